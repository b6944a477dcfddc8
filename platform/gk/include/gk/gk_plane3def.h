// Gk_Plane3Def: a plane, S(u, v) = origin + u * uAxis + v * vAxis (the axes need not be unit or
// orthogonal; their lengths scale the parameters).
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"

class GK_API Gk_Plane3Def {
 public:
  Gk_Plane3Def() = default;  // empty: everything zero
  Gk_Plane3Def(const ZILKPoint3D& origin, const ZILKPoint3D& uAxis, const ZILKPoint3D& vAxis)
      : origin_(origin), u_(uAxis), v_(vAxis) {}

  const ZILKPoint3D& origin() const { return origin_; }
  const ZILKPoint3D& uAxis() const { return u_; }
  const ZILKPoint3D& vAxis() const { return v_; }
  // Unit normal uAxis x vAxis (zero when the axes are parallel).
  ZILKPoint3D normal() const;
  bool isDefined() const;
  // Both directions unbounded.
  Gk_Span span() const;
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  // The parameters of the orthogonal projection of p (exact).
  ZILKPoint2D invert(const ZILKPoint3D& p) const;
  void apply(const ZILKMorph3D& morph);

 private:
  ZILKPoint3D origin_;
  ZILKPoint3D u_;
  ZILKPoint3D v_;
};
