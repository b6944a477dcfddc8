// ZILKConstRadiusRBBlendDef: a constant-radius rolling-ball blend between two supporting surfaces
// along a spine curve, the locus of the ball's centre. At spine parameter u the ball touches the
// supports at their points nearest the centre C(u); the cross-section is the circular arc of the
// ball from the first contact (v = cross low) to the second (v = cross high), the shorter way
// round.
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/gk_surface3.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"

class GK_API ZILKConstRadiusRBBlendDef {
 public:
  ZILKConstRadiusRBBlendDef() = default;  // empty
  // radii: the two signed distances of the spine from the supports (the ball radius is
  // |radii[0]|; null reads 0); crossLow, crossHigh: the parameter range of the cross-section
  // (0 and 1 when they are equal); type: the blend kind as the kernel numbers it (2 for a
  // rolling-ball blend), kept and answered.
  ZILKConstRadiusRBBlendDef(const Gk_Surface3Handle& first, const Gk_Surface3Handle& second,
                            const ZILKCurve3DHandle& spine, const double* radii, double crossLow,
                            double crossHigh, int type);
  ZILKConstRadiusRBBlendDef(const Gk_BaseSurface3Handle& first, const Gk_BaseSurface3Handle& second,
                            const ZILKCurve3DHandle& spine, const double* radii, double crossLow,
                            double crossHigh, int type);

  const Gk_Surface3Handle& FirstSupportSurface() const { return first_; }
  const Gk_Surface3Handle& SecondSupportSurface() const { return second_; }
  const ZILKCurve3DHandle& GetSpineCurve() const { return spine_; }
  double radius(int i) const { return radii_[i == 0 ? 0 : 1]; }
  double crossLow() const { return low_; }
  double crossHigh() const { return high_; }
  int type() const { return type_; }
  bool isDefined() const;
  // u: the spine's domain, v: [cross low, cross high].
  Gk_Span span() const;
  // Position; derivatives by central differences (the contact points come from inverting the
  // supports), accurate to about 1e-6 of their size.
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  void apply(const ZILKMorph3D& morph);
  ZILKConstRadiusRBBlendDef Copy() const;

 private:
  ZILKPoint3D position(double u, double v) const;

  Gk_Surface3Handle first_;
  Gk_Surface3Handle second_;
  ZILKCurve3DHandle spine_;
  double radii_[2] = {0.0, 0.0};
  double low_ = 0.0;
  double high_ = 1.0;
  int type_ = 2;
};
