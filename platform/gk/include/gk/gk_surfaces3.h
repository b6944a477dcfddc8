// The toolkit's surfaces over their definitions, one per kind: Gk_PlaneSurface3,
// Gk_ConeSurface3, Gk_EllipsoidSurface3, Gk_TorusSurface3, Gk_SpunSurface3, Gk_SweptSurface3,
// Gk_OffsetSurface3, Gk_BSSurface3 and Gk_BlendSurface3, each a Gk_DefSurface3 over its
// definition and held through a Gk_BaseSurface3Handle (or wrapped in a Gk_Surface3).
#pragma once

#include "gk/gk_basesurface3.h"
#include "gk/gk_cone3def.h"
#include "gk/gk_ellipsoid3def.h"
#include "gk/gk_offsetsurface3def.h"
#include "gk/gk_plane3def.h"
#include "gk/gk_spunsurface3def.h"
#include "gk/gk_sweptsurface3def.h"
#include "gk/gk_torus3def.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkconstradiusrbblenddef.h"

// A surface whose geometry is its definition: evaluation, span and traverse come from the
// definition, and traverse hands the definition to the callback's overload of its kind.
template <class Def>
class GK_API Gk_DefSurface3 : public Gk_BaseSurface3 {
 public:
  explicit Gk_DefSurface3(const Def& def) : def_(def) {}
  const char* GetName() const override;
  const Def& getDef() const { return def_; }

  // A deep copy: the sub-geometry of spun, swept, offset and blend surfaces is copied too.
  Gk_BaseSurface3Handle clone() const override;
  Gk_SurfaceType3::Enum GetGkSurfaceType3() const override;
  bool isDefined() const override;
  bool isAnalytic() const override;
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const override {
    return def_.eval(uv, ders);
  }
  ZILKPoint2D invert(const ZILKPoint3D& p, ZILKMatrixOfZILKPoint3D* ders = nullptr) const override;
  bool isUPeriodic() const override;
  bool isVPeriodic() const override;
  using Gk_BaseSurface3::bspline;
  ZILKBSplineNetDef3D bspline(const Gk_Span& span, double tol, ZILPResult* err) const override;
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const override;
  void apply(const ZILKMorph3D& morph) override;
  void traverse(Gk_SurfaceCallback3* callback) const override;
  Gk_Span GetSpan() const override;

 private:
  Def def_;
};

using Gk_PlaneSurface3 = Gk_DefSurface3<Gk_Plane3Def>;
using Gk_ConeSurface3 = Gk_DefSurface3<Gk_Cone3Def>;
using Gk_EllipsoidSurface3 = Gk_DefSurface3<Gk_Ellipsoid3Def>;
using Gk_TorusSurface3 = Gk_DefSurface3<Gk_Torus3Def>;
using Gk_SpunSurface3 = Gk_DefSurface3<Gk_SpunSurface3Def>;
using Gk_SweptSurface3 = Gk_DefSurface3<Gk_SweptSurface3Def>;
using Gk_OffsetSurface3 = Gk_DefSurface3<Gk_OffsetSurface3Def>;
using Gk_BSSurface3 = Gk_DefSurface3<ZILKBSplineNetDef3D>;
using Gk_BlendSurface3 = Gk_DefSurface3<ZILKConstRadiusRBBlendDef>;

// Kinds with exact forms of their own: a plane inverts by projection, a B-spline surface's
// B-spline form is its net cut to the span and its box the hull of that net.
template <>
ZILKPoint2D Gk_DefSurface3<Gk_Plane3Def>::invert(const ZILKPoint3D& p,
                                                 ZILKMatrixOfZILKPoint3D* ders) const;
template <>
ZILKBSplineNetDef3D Gk_DefSurface3<ZILKBSplineNetDef3D>::bspline(const Gk_Span& span, double tol,
                                                                 ZILPResult* err) const;
template <>
ZILPResult Gk_DefSurface3<ZILKBSplineNetDef3D>::GetBoundingBox(const Gk_Span& span,
                                                               ZILKBox3D& box) const;

extern template class Gk_DefSurface3<Gk_Plane3Def>;
extern template class Gk_DefSurface3<Gk_Cone3Def>;
extern template class Gk_DefSurface3<Gk_Ellipsoid3Def>;
extern template class Gk_DefSurface3<Gk_Torus3Def>;
extern template class Gk_DefSurface3<Gk_SpunSurface3Def>;
extern template class Gk_DefSurface3<Gk_SweptSurface3Def>;
extern template class Gk_DefSurface3<Gk_OffsetSurface3Def>;
extern template class Gk_DefSurface3<ZILKBSplineNetDef3D>;
extern template class Gk_DefSurface3<ZILKConstRadiusRBBlendDef>;
