// Gk_SpunSurface3Def: a profile curve spun about an axis. S(u, v) is the profile point at u
// turned by the angle v (right-handed about the axis direction): u runs over the profile's
// domain, v over [0, 2 pi] (periodic).
#pragma once

#include "gk/gk_domain.h"
#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilklinedef.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"

class GK_API Gk_SpunSurface3Def {
 public:
  Gk_SpunSurface3Def() = default;  // empty: no profile
  // The profile over domain (in the profile's parameter), the axis through axisPoint along
  // axisDirection (normalised here; a zero direction leaves the definition undefined).
  Gk_SpunSurface3Def(const ZILKCurve3DHandle& profile, const ZILKPoint3D& axisPoint,
                     const ZILKPoint3D& axisDirection, const Gk_Domain& domain);
  // The same over a base curve (seen through the identity map).
  Gk_SpunSurface3Def(const ZILKBaseCurve3DHandle& profile, const ZILKPoint3D& axisPoint,
                     const ZILKPoint3D& axisDirection, const Gk_Domain& domain);

  // The profile curve; spinCurve and RevolvedCurve are two names of it.
  const ZILKCurve3DHandle& spinCurve() const { return profile_; }
  const ZILKCurve3DHandle& RevolvedCurve() const { return profile_; }
  const Gk_Domain& getSpinCurveDomain() const { return domain_; }
  // The axis: root point and unit direction.
  ZILKLineDef3D axis() const { return ZILKLineDef3D(point_, dir_); }
  bool isDefined() const;
  Gk_Span span() const;
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  // Moves the axis and a copy of the profile (the caller's profile is left alone).
  void apply(const ZILKMorph3D& morph);
  // A copy with its own copy of the profile.
  Gk_SpunSurface3Def Copy() const;

 private:
  ZILKCurve3DHandle profile_;
  ZILKPoint3D point_;
  ZILKPoint3D dir_;
  Gk_Domain domain_;
};
