// Gk_SweptSurface3Def: a profile curve swept along a direction, S(u, v) = C(u) + v D: u runs over
// the profile's domain, v is unbounded, and the length of D scales v.
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"

class GK_API Gk_SweptSurface3Def {
 public:
  Gk_SweptSurface3Def() = default;  // empty: no profile
  Gk_SweptSurface3Def(const ZILKCurve3DHandle& profile, const ZILKPoint3D& direction)
      : profile_(profile), dir_(direction) {}
  Gk_SweptSurface3Def(const ZILKBaseCurve3DHandle& profile, const ZILKPoint3D& direction);

  const ZILKCurve3DHandle& SweptCurve() const { return profile_; }
  const ZILKPoint3D& direction() const { return dir_; }
  bool isDefined() const;
  Gk_Span span() const;
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  // Moves the direction and a copy of the profile (the caller's profile is left alone).
  void apply(const ZILKMorph3D& morph);
  Gk_SweptSurface3Def Copy() const;

 private:
  ZILKCurve3DHandle profile_;
  ZILKPoint3D dir_;
};
