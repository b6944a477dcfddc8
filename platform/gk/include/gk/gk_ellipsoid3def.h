// Gk_Ellipsoid3Def: an ellipsoid (a sphere when the three axes have one length),
// S(u, v) = centre + cos v (cos u a1 + sin u a2) + sin v a3, u in [0, 2 pi] (periodic) the
// longitude, v in [-pi/2, pi/2] the latitude, with poles at both ends of v.
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"

class GK_API Gk_Ellipsoid3Def {
 public:
  Gk_Ellipsoid3Def() = default;  // empty: everything zero
  Gk_Ellipsoid3Def(const ZILKPoint3D& centre, const ZILKPoint3D& a1, const ZILKPoint3D& a2,
                   const ZILKPoint3D& a3)
      : centre_(centre), a_{a1, a2, a3} {}

  const ZILKPoint3D& centre() const { return centre_; }
  // Axis 1, 2 or 3 (the vectors given; an index out of range reads axis 3).
  const ZILKPoint3D& axis(int i) const { return a_[i == 1 ? 0 : i == 2 ? 1 : 2]; }
  const ZILKPoint3D& a1() const { return a_[0]; }
  const ZILKPoint3D& a2() const { return a_[1]; }
  const ZILKPoint3D& a3() const { return a_[2]; }
  // Three mutually orthogonal axes of one length, within tol.
  bool isSphere(double tol) const;
  bool isDefined() const;
  Gk_Span span() const;
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  void apply(const ZILKMorph3D& morph);

 private:
  ZILKPoint3D centre_;
  ZILKPoint3D a_[3];
};
