// The surfaces over definitions: what differs by kind (type, name, periodicity, copies,
// inversion, boxes and B-spline forms) and the explicit instantiations.
#include "gk/gk_surfaces3.h"

#include "gk/gk_bsplnetutil.h"
#include "gk/gk_surfacecallback3.h"

namespace {

// ---- per kind ----

struct KindInfo {
  // One record answers several queries, so a kind's type, name and flags are stated together in
  // its Info overload. The overloads fill it by position, so the field order here must match their
  // braces.
  Gk_SurfaceType3::Enum type;
  const char* name;
  // True for the plane, cone, ellipsoid and torus.
  bool analytic;
  // Fixed for most kinds, but read from the definition for B-spline nets and from the base for
  // offsets.
  bool uPeriodic;
  bool vPeriodic;
};

// The overload is chosen by the definition's type; the plane, like the other kinds with fixed
// answers, leaves its argument unread.
KindInfo Info(const Gk_Plane3Def&) {
  return {Gk_SurfaceType3::Plane, "Gk_PlaneSurface3", true, false, false};
}
KindInfo Info(const Gk_Cone3Def&) {
  return {Gk_SurfaceType3::Cone, "Gk_ConeSurface3", true, true, false};
}
KindInfo Info(const Gk_Ellipsoid3Def&) {
  return {Gk_SurfaceType3::Ellipsoid, "Gk_EllipsoidSurface3", true, true, false};
}
KindInfo Info(const Gk_Torus3Def&) {
  // Both parameters are angles over a full turn, as the torus span shows.
  return {Gk_SurfaceType3::Torus, "Gk_TorusSurface3", true, true, true};
}
KindInfo Info(const Gk_SpunSurface3Def&) {
  // v is the angle of rotation. u follows the profile and is reported as not periodic whatever the
  // profile is.
  return {Gk_SurfaceType3::Spun, "Gk_SpunSurface3", false, false, true};
}
KindInfo Info(const Gk_SweptSurface3Def&) {
  return {Gk_SurfaceType3::Swept, "Gk_SweptSurface3", false, false, false};
}
KindInfo Info(const Gk_OffsetSurface3Def& d) {
  // The answer comes from the base beneath the reference surface. Without a valid reference the
  // pointer is null and both directions count as not periodic.
  const Gk_BaseSurface3* b =
      d.ReferenceSurface().IsValid() ? d.ReferenceSurface()->getBase().get() : nullptr;
  return {Gk_SurfaceType3::Offset, "Gk_OffsetSurface3", false, b != nullptr && b->isUPeriodic(),
          b != nullptr && b->isVPeriodic()};
}
KindInfo Info(const ZILKBSplineNetDef3D& d) {
  return {Gk_SurfaceType3::BSpline, "Gk_BSSurface3", false, d.isUPeriodic(), d.isVPeriodic()};
}
KindInfo Info(const ZILKConstRadiusRBBlendDef&) {
  return {Gk_SurfaceType3::Blend, "Gk_BlendSurface3", false, false, false};
}

// Serves definitions for which plain copying is enough. The overloads below win for their exact
// types and call Copy, because a plain copy of a spun or swept definition would share its profile
// handle. A new definition that holds geometry by handle needs its own overload.
template <class Def>
Def DeepCopy(const Def& d) {
  return d;
}
Gk_SpunSurface3Def DeepCopy(const Gk_SpunSurface3Def& d) {
  return d.Copy();
}
Gk_SweptSurface3Def DeepCopy(const Gk_SweptSurface3Def& d) {
  return d.Copy();
}
Gk_OffsetSurface3Def DeepCopy(const Gk_OffsetSurface3Def& d) {
  return d.Copy();
}
ZILKConstRadiusRBBlendDef DeepCopy(const ZILKConstRadiusRBBlendDef& d) {
  return d.Copy();
}

}  // namespace

template <class Def>
const char* Gk_DefSurface3<Def>::GetName() const {
  // The name is a string literal, so the pointer stays valid after the temporary record is gone.
  return Info(def_).name;
}

template <class Def>
Gk_BaseSurface3Handle Gk_DefSurface3<Def>::clone() const {
  // DeepCopy gives the clone its own geometry, which Gk_Surface3::Copy depends on.
  return Gk_BaseSurface3Handle(new Gk_DefSurface3<Def>(DeepCopy(def_)));
}

template <class Def>
Gk_SurfaceType3::Enum Gk_DefSurface3<Def>::GetGkSurfaceType3() const {
  return Info(def_).type;
}

template <class Def>
bool Gk_DefSurface3<Def>::isDefined() const {
  return def_.isDefined();
}

template <class Def>
bool Gk_DefSurface3<Def>::isAnalytic() const {
  return Info(def_).analytic;
}

template <class Def>
bool Gk_DefSurface3<Def>::isUPeriodic() const {
  return Info(def_).uPeriodic;
}

template <class Def>
bool Gk_DefSurface3<Def>::isVPeriodic() const {
  return Info(def_).vPeriodic;
}

template <class Def>
Gk_Span Gk_DefSurface3<Def>::GetSpan() const {
  return def_.span();
}

template <class Def>
void Gk_DefSurface3<Def>::apply(const ZILKMorph3D& morph) {
  // Changes the definition in place, so a Gk_Surface3 that shares this base sees the result. Clone
  // first to keep the old shape.
  def_.apply(morph);
}

template <class Def>
void Gk_DefSurface3<Def>::traverse(Gk_SurfaceCallback3* callback) const {
  // Def fixes the overload at compile time and the callback's own type decides which override
  // runs. A null callback is ignored.
  if (callback != nullptr) callback->doCallback(def_, true);
}

template <class Def>
ZILKPoint2D Gk_DefSurface3<Def>::invert(const ZILKPoint3D& p, ZILKMatrixOfZILKPoint3D* ders) const {
  // Kinds without a specialisation use the general method of the base class. The specialisations
  // must stand before the explicit instantiations at the end.
  return Gk_BaseSurface3::invert(p, ders);
}

// A plane inverts exactly.
template <>
ZILKPoint2D Gk_DefSurface3<Gk_Plane3Def>::invert(const ZILKPoint3D& p,
                                                 ZILKMatrixOfZILKPoint3D* ders) const {
  const ZILKPoint2D uv = def_.invert(p);
  // Derivatives are taken at the parameters found, so the matrix describes the foot of p on the
  // plane, even when p lies off it.
  if (ders != nullptr) def_.eval(uv, ders);
  return uv;
}

template <class Def>
ZILKBSplineNetDef3D Gk_DefSurface3<Def>::bspline(const Gk_Span& span, double tol,
                                                 ZILPResult* err) const {
  return Gk_BaseSurface3::bspline(span, tol, err);
}

// A B-spline surface's form is its own net cut to the span: exact.
template <>
ZILKBSplineNetDef3D Gk_DefSurface3<ZILKBSplineNetDef3D>::bspline(const Gk_Span& span, double,
                                                                 ZILPResult* err) const {
  // The tolerance is unnamed because cutting the net involves no approximation.
  ZILKBSplineNetDef3D out;
  const ZILPResult r = Gk_BSplNetUtil::subset(def_, span, out);
  // out is returned whatever the outcome, so a caller needs err to tell a failed cut.
  if (err != nullptr) *err = r;
  return out;
}

template <class Def>
ZILPResult Gk_DefSurface3<Def>::GetBoundingBox(const Gk_Span& span, ZILKBox3D& box) const {
  return Gk_BaseSurface3::GetBoundingBox(span, box);
}

// The net's hull bounds a B-spline surface exactly.
template <>
ZILPResult Gk_DefSurface3<ZILKBSplineNetDef3D>::GetBoundingBox(const Gk_Span& span,
                                                               ZILKBox3D& box) const {
  return def_.GetBoundingBox(span, box);
}

// The member bodies live in this source file, so other files can link only against the kinds
// instantiated here. A new kind needs a line in this list as well as an Info overload.
template class Gk_DefSurface3<Gk_Plane3Def>;
template class Gk_DefSurface3<Gk_Cone3Def>;
template class Gk_DefSurface3<Gk_Ellipsoid3Def>;
template class Gk_DefSurface3<Gk_Torus3Def>;
template class Gk_DefSurface3<Gk_SpunSurface3Def>;
template class Gk_DefSurface3<Gk_SweptSurface3Def>;
template class Gk_DefSurface3<Gk_OffsetSurface3Def>;
template class Gk_DefSurface3<ZILKBSplineNetDef3D>;
template class Gk_DefSurface3<ZILKConstRadiusRBBlendDef>;
