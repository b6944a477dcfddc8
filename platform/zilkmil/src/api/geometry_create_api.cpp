// ZILKMIL geometry creation and definitions: every record goes through the numerical adapter,
// which refuses what it cannot hold, then through the session's shape checks; the new entity is
// an ordinary store entity (tag, partition, journal).
#include <cmath>
#include <vector>

#include "api/geometry_bases.h"
#include "api/geometry_support.h"
#include "occt/conversion.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;
using zilkmil::api::Lookup;

namespace {

// The session's checks and the store's entities for new curves and surfaces.
ZILKMILResult CheckNew(const CurveRef& made) {
  return api::CheckNewCurve(made);
}
// Overloading on the reference type lets the one Create template serve both kinds of geometry: its
// Ref argument settles which check runs here and which StoreNew call follows.
ZILKMILResult CheckNew(const SurfaceRef& made) {
  return api::CheckNewSurface(made);
}
// The order of `bases` must be kept as given, because the getters later find each base again by
// its place in the list, through BaseTag.
int StoreNew(Store& store, const CurveRef& made, std::initializer_list<int> bases) {
  return api::NewCurve(store, made, bases);
}
int StoreNew(Store& store, const SurfaceRef& made, std::initializer_list<int> bases) {
  return api::NewSurface(store, made, bases);
}

// Makes a curve or surface with `make` (an adapter call filling a CurveRef or SurfaceRef),
// checks it and stores it.
template <class Ref, class Make>
ZILKMILResult Create(int* out, Make&& make, std::initializer_list<int> bases = {}) {
  ZILKMIL_SESSION(s);
  // `out` is tested here for the callers that pass it on untested, so a null pointer is refused
  // before the adapter does any work.
  if (!out) return kResultBadArgument;
  // The new geometry stays in this local until both tests below have passed. A refusal therefore
  // adds no entity to the store and leaves the caller's tag as it was.
  Ref made;
  // The `if` form depends on kResultOk being zero: another code is true and returns at once. The
  // adapter has to run before CheckNew, which needs a filled reference to look at.
  if (ZILKMILResult r = FromStatus(make(made))) return r;
  if (ZILKMILResult r = CheckNew(made)) return r;
  *out = StoreNew(s->store, made, bases);
  return kResultOk;
}

// Makes a curve or surface from a definition record alone.
template <class Def, class Ref>
ZILKMILResult CreateFromDef(const Def* def, int* out, record::Status (*make)(const Def&, Ref&)) {
  // The lambda below dereferences `def`, so null has to be refused first. The output pointer is
  // left for Create to test.
  if (!def) return kResultBadArgument;
  // Ref is named here because Create cannot deduce it from a lambda. It comes from the signature
  // of `make`, so passing the adapter function alone settles whether a curve or a surface is
  // checked and stored.
  return Create<Ref>(out, [&](Ref& made) { return make(*def, made); });
}

// Makes a surface built on one other geometry entity (the profile of a swept or spun surface, the
// base of an offset one), which becomes its recorded base.
template <class Base, class Def, class BaseRef>
ZILKMILResult CreateOnBase(const Def* def, int Def::*base_field, int* out,
                           record::Status (*make)(const Def&, const BaseRef&, SurfaceRef&)) {
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  // The member pointer says which field of the record holds the base's tag: with
  // &ZILKMILSweptSurfaceDef::profile this reads def->profile.
  const int base_tag = def->*base_field;
  const Base* base = nullptr;
  // Base gives the kind of entity the tag is looked up as. The lookup must succeed before the
  // adapter runs, since the adapter needs the base's geometry and not its tag.
  if (ZILKMILResult r = Lookup(s->store, base_tag, &base)) return r;
  const BaseRef b = base->geom;
  // The adapter gets the geometry `b`, while the store gets the tag. Being the one entry in the
  // list, the tag lands at index 0, where the offset, swept and spun getters look for it.
  return Create<SurfaceRef>(out, [&](SurfaceRef& g) { return make(*def, b, g); }, {base_tag});
}

// Reads a definition back from a curve or surface entity: `get` fills a fresh record from the
// entity (its geometry and, for dependent geometry, its bases); the caller's record changes only
// on success.
template <class Entity, class Def, class Get>
ZILKMILResult GetDef(int tag, Def* def, Get&& get) {
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Entity* e = nullptr;
  if (ZILKMILResult r = Lookup(s->store, tag, &e)) return r;
  Def out;
  // A failing `get` returns before the caller's record is assigned. The B-spline getters allocate
  // their arrays only after the adapter has succeeded, so this early return has no arrays to
  // release.
  if (ZILKMILResult r = get(*e, out)) return r;
  *def = out;
  return kResultOk;
}

// A definition that the adapter reads from the geometry alone.
template <class Entity, class Def, class Geom>
ZILKMILResult GetPlainDef(int tag, Def* def, record::Status (*get)(const Geom&, Def&)) {
  // `get` is a plain function pointer, captured by value. Def is deduced from it and from `def`,
  // which leaves Entity as the one argument the callers must name.
  return GetDef<Entity>(tag, def,
                        [get](const Entity& e, Def& out) { return FromStatus(get(*e.geom, out)); });
}

// The geometry a dependent one is built on, by its place in the dependent's bases (the order
// the creating call recorded them in: the one base of a trimmed curve, offset, swept or spun
// surface; supports then spine of a blend). 0 when there is none.
int BaseTag(const std::vector<int>& bases, size_t index) {
  // With bases {12, 15, 40}, index 1 gives 15 and index 2 gives 40, while index 3 gives 0. An
  // empty list gives 0 for every index, and the offset, swept and spun getters take that 0 as the
  // sign to record a base.
  return index < bases.size() ? bases[index] : 0;
}

// Fills a B-spline record in two steps: the whole of data.def first, then the three array
// pointers. The order matters, because assigning data.def afterwards would overwrite the pointers
// just set.
void OutputCurveData(occt::BSplineCurveData& data, ZILKMILBSplCrvDef* def) {
  *def = data.def;
  // `data` is a local of the getter and dies with it, so the record must point at separately
  // allocated copies and not into the vectors themselves.
  def->vertex = core::AllocateCopy(data.vertex);
  def->knot = core::AllocateCopy(data.knot);
  def->knot_mult = core::AllocateCopy(data.knot_mult);
}

}  // namespace

// ---- Points -------------------------------------------------------------------------------------

ZILKMILResult ZILKMILCreatePoint(const ZILKMILPointDef* def, int* point) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def || !point) return kResultBadArgument;
  const ZILKMILVector& p = def->position;
  // A point does not pass through the adapter or CheckNew, so this is the test that keeps
  // infinities and NaN out of the stored position.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return kResultBadArgument;
  // The entity is made only after the tests above, so a refused record leaves no half-filled point
  // behind in the store.
  Point* made = s->store.Create<Point>();
  made->position[0] = p.x;
  made->position[1] = p.y;
  made->position[2] = p.z;
  *point = made->tag();
  return kResultOk;
}

ZILKMILResult ZILKMILGetPoint(int point, ZILKMILPointDef* def) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!def) return kResultBadArgument;
  const Point* p = nullptr;
  if (ZILKMILResult r = Lookup(s->store, point, &p)) return r;
  // Nothing can fail after the lookup, so the record is written directly and not built up in a
  // local as GetDef does.
  def->position = ZILKMILVector{p->position[0], p->position[1], p->position[2]};
  return kResultOk;
}

// ---- Curves -------------------------------------------------------------------------------------

ZILKMILResult ZILKMILCreateLine(const ZILKMILLineDef* def, int* curve) {
  ZILKMIL_ENTRY();
  // MakeLine fills a CurveRef, and from that the template picks the curve check and the curve
  // store call. The other creators from a plain record work the same way.
  return CreateFromDef(def, curve, occt::MakeLine);
}

ZILKMILResult ZILKMILCreateCircle(const ZILKMILCircleDef* def, int* curve) {
  ZILKMIL_ENTRY();
  return CreateFromDef(def, curve, occt::MakeCircle);
}

ZILKMILResult ZILKMILCreateEllipse(const ZILKMILEllipseDef* def, int* curve) {
  ZILKMIL_ENTRY();
  return CreateFromDef(def, curve, occt::MakeEllipse);
}

ZILKMILResult ZILKMILCreateBSplineCurve(const ZILKMILBSplCrvDef* def, int* curve) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // Success here also proves that `def` and `curve` are not null and that *curve holds the new
  // tag, which the marking step below relies on.
  if (ZILKMILResult r = CreateFromDef(def, curve, occt::MakeBSplineCurve)) return r;
  // A 2D record makes a curve of a parameter plane, which embedding reads as (u, v).
  if (occt::IsPlanarRecord(*def)) api::MarkParameterPlane(s->store, *curve);
  return kResultOk;
}

ZILKMILResult ZILKMILCreateBSplineCurve_2(int dim, int order, int n, const double* vertices,
                                          const double* knots, ZILKMILLogical periodic,
                                          int* curve) {
  ZILKMIL_ENTRY();
  // Only the two arrays are tested here, as `curve` is tested in Create. The dimension, order and
  // count go to the adapter as given, and `vertices` and `knots` must be long enough for them.
  if (!vertices || !knots) return kResultBadArgument;
  return Create<CurveRef>(curve, [&](CurveRef& c) {
    return occt::MakeBSplineCurveFromKnotVector(dim, order, n, vertices, knots, periodic != 0, c);
  });
}

ZILKMILResult ZILKMILCreateTrimCurve(int basis, double low, double high, int* curve) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  const Curve* b = nullptr;
  if (ZILKMILResult r = Lookup(s->store, basis, &b)) return r;
  // The basis is looked up first, so a bad tag is reported ahead of a reversed interval. Limits 2
  // and 1 are refused here, while 1 and 1 pass on to the adapter to judge.
  if (low > high) return kResultIntervalReversed;
  const CurveRef base = b->geom;
  return Create<CurveRef>(
      curve, [&](CurveRef& c) { return occt::MakeTrimCurve(base, low, high, c); }, {basis});
}

ZILKMILResult ZILKMILGetLine(int curve, ZILKMILLineDef* def) {
  ZILKMIL_ENTRY();
  return GetPlainDef<Curve>(curve, def, occt::GetLine);
}

ZILKMILResult ZILKMILGetCircle(int curve, ZILKMILCircleDef* def) {
  ZILKMIL_ENTRY();
  return GetPlainDef<Curve>(curve, def, occt::GetCircle);
}

ZILKMILResult ZILKMILGetEllipse(int curve, ZILKMILEllipseDef* def) {
  ZILKMIL_ENTRY();
  return GetPlainDef<Curve>(curve, def, occt::GetEllipse);
}

ZILKMILResult ZILKMILGetBSplineCurve(int curve, ZILKMILBSplCrvDef* def) {
  ZILKMIL_ENTRY();
  return GetDef<Curve>(curve, def, [](const Curve& c, ZILKMILBSplCrvDef& out) {
    occt::BSplineCurveData data;
    if (ZILKMILResult r = FromStatus(occt::GetBSplineCurve(*c.geom, data))) return r;
    // This runs only once the adapter has succeeded, so a curve that is not a B-spline costs no
    // allocation.
    OutputCurveData(data, &out);
    return kResultOk;
  });
}

ZILKMILResult ZILKMILGetTrimCurveData(int curve, ZILKMILTrimCurveDef* def) {
  ZILKMIL_ENTRY();
  return GetDef<Curve>(curve, def, [](const Curve& c, ZILKMILTrimCurveDef& out) {
    CurveRef basis;
    // The adapter hands back the basis geometry as well, but the record names its basis by tag.
    // The reference is therefore dropped and the tag is taken from the recorded bases.
    if (ZILKMILResult r = FromStatus(occt::GetTrimCurve(*c.geom, basis, out))) return r;
    out.basis_curve = BaseTag(c.bases, 0);
    return kResultOk;
  });
}

// ---- Surfaces -----------------------------------------------------------------------------------

ZILKMILResult ZILKMILCreatePlane(const ZILKMILPlaneDef* def, int* surface) {
  ZILKMIL_ENTRY();
  return CreateFromDef(def, surface, occt::MakePlane);
}

ZILKMILResult ZILKMILCreateSphere(const ZILKMILSphereDef* def, int* surface) {
  ZILKMIL_ENTRY();
  return CreateFromDef(def, surface, occt::MakeSphere);
}

ZILKMILResult ZILKMILCreateCylinder(const ZILKMILCylinderDef* def, int* surface) {
  ZILKMIL_ENTRY();
  return CreateFromDef(def, surface, occt::MakeCylinder);
}

ZILKMILResult ZILKMILCreateCone(const ZILKMILConeDef* def, int* surface) {
  ZILKMIL_ENTRY();
  return CreateFromDef(def, surface, occt::MakeCone);
}

ZILKMILResult ZILKMILCreateTorus(const ZILKMILTorusDef* def, int* surface) {
  ZILKMIL_ENTRY();
  return CreateFromDef(def, surface, occt::MakeTorus);
}

ZILKMILResult ZILKMILCreateSweptSurface(const ZILKMILSweptSurfaceDef* def, int* surface) {
  ZILKMIL_ENTRY();
  // Curve has to be named because nothing in the arguments shows which entity kind the profile tag
  // should be looked up as. The other template types are deduced.
  return CreateOnBase<Curve>(def, &ZILKMILSweptSurfaceDef::profile, surface, occt::MakeSwept);
}

ZILKMILResult ZILKMILCreateSpunSurface(const ZILKMILSpunSurfaceDef* def, int* surface) {
  ZILKMIL_ENTRY();
  return CreateOnBase<Curve>(def, &ZILKMILSpunSurfaceDef::profile, surface, occt::MakeSpun);
}

ZILKMILResult ZILKMILCreateOffsetSurface(const ZILKMILOffsetSurfaceDef* def, int* surface) {
  ZILKMIL_ENTRY();
  // Here the base is a surface, so the tag is looked up as one, and `make` receives a SurfaceRef
  // as its base.
  return CreateOnBase<Surface>(def, &ZILKMILOffsetSurfaceDef::base_surface, surface,
                               occt::MakeOffset);
}

ZILKMILResult ZILKMILCreateBSplSurface(const ZILKMILBSplSrfDef* def, int* surface) {
  ZILKMIL_ENTRY();
  return CreateFromDef(def, surface, occt::MakeBSplineSurface);
}

ZILKMILResult ZILKMILCreateBSplSurface_2(int dim, int u_order, int v_order, int nu, int nv,
                                         const double* vertices, const double* u_knots,
                                         const double* v_knots, ZILKMILLogical u_periodic,
                                         ZILKMILLogical v_periodic, int* surface) {
  ZILKMIL_ENTRY();
  if (!vertices || !u_knots || !v_knots) return kResultBadArgument;
  return Create<SurfaceRef>(surface, [&](SurfaceRef& g) {
    // The logicals are compared with 0, so a nonzero value other than 1 also counts as periodic.
    return occt::MakeBSplineSurfaceFromKnotVectors(dim, u_order, v_order, nu, nv, vertices, u_knots,
                                                   v_knots, u_periodic != 0, v_periodic != 0, g);
  });
}

ZILKMILResult ZILKMILGetPlane(int surface, ZILKMILPlaneDef* def) {
  ZILKMIL_ENTRY();
  return GetPlainDef<Surface>(surface, def, occt::GetPlane);
}

ZILKMILResult ZILKMILGetSphere(int surface, ZILKMILSphereDef* def) {
  ZILKMIL_ENTRY();
  return GetPlainDef<Surface>(surface, def, occt::GetSphere);
}

ZILKMILResult ZILKMILGetCylinder(int surface, ZILKMILCylinderDef* def) {
  ZILKMIL_ENTRY();
  return GetPlainDef<Surface>(surface, def, occt::GetCylinder);
}

ZILKMILResult ZILKMILGetCone(int surface, ZILKMILConeDef* def) {
  ZILKMIL_ENTRY();
  return GetPlainDef<Surface>(surface, def, occt::GetCone);
}

ZILKMILResult ZILKMILGetTorus(int surface, ZILKMILTorusDef* def) {
  ZILKMIL_ENTRY();
  return GetPlainDef<Surface>(surface, def, occt::GetTorus);
}

ZILKMILResult ZILKMILGetBSplineSurface(int surface, ZILKMILBSplSrfDef* def) {
  ZILKMIL_ENTRY();
  return GetDef<Surface>(surface, def, [](const Surface& f, ZILKMILBSplSrfDef& out) {
    occt::BSplineSurfaceData data;
    if (ZILKMILResult r = FromStatus(occt::GetBSplineSurface(*f.geom, data))) return r;
    // The whole-record copy comes first because it also sets the pointer fields. The five lines
    // below then replace them with arrays that outlive `data`.
    out = data.def;
    out.vertex = core::AllocateCopy(data.vertex);
    out.u_knot = core::AllocateCopy(data.u_knot);
    out.v_knot = core::AllocateCopy(data.v_knot);
    out.u_knot_mult = core::AllocateCopy(data.u_knot_mult);
    out.v_knot_mult = core::AllocateCopy(data.v_knot_mult);
    return kResultOk;
  });
}

ZILKMILResult ZILKMILGetOffsetSurface(int surface, ZILKMILOffsetSurfaceDef* def) {
  ZILKMIL_ENTRY();
  // `base` is declared outside the lambda because it is needed again after GetDef has returned,
  // when the surface turns out to have no recorded base.
  SurfaceRef base;
  const ZILKMILResult result =
      GetDef<Surface>(surface, def, [&base](const Surface& f, ZILKMILOffsetSurfaceDef& out) {
        if (ZILKMILResult r = FromStatus(occt::GetOffset(*f.geom, base, out))) return r;
        out.base_surface = BaseTag(f.bases, 0);
        return kResultOk;
      });
  // A good result proves `def` is not null. A base_surface of 0 means the entity lists no base, so
  // the geometry the adapter found is handed to RecordSurfaceBase, which supplies the tag to
  // report.
  if (result == kResultOk && def->base_surface == 0)
    def->base_surface = api::RecordSurfaceBase(surface, base);
  return result;
}

ZILKMILResult ZILKMILGetSweptSurface(int surface, ZILKMILSweptSurfaceDef* def) {
  ZILKMIL_ENTRY();
  CurveRef profile;
  const ZILKMILResult result =
      GetDef<Surface>(surface, def, [&profile](const Surface& f, ZILKMILSweptSurfaceDef& out) {
        if (ZILKMILResult r = FromStatus(occt::GetSwept(*f.geom, profile, out))) return r;
        out.profile = BaseTag(f.bases, 0);
        return kResultOk;
      });
  // As for offset surfaces, a profile that has no recorded tag gets one from the geometry the
  // adapter returned. The test on `result` must come first, since `def` may be null after a
  // failure.
  if (result == kResultOk && def->profile == 0)
    def->profile = api::RecordCurveBase(surface, profile);
  return result;
}

ZILKMILResult ZILKMILGetSpunSurface(int surface, ZILKMILSpunSurfaceDef* def) {
  ZILKMIL_ENTRY();
  CurveRef profile;
  const ZILKMILResult result =
      GetDef<Surface>(surface, def, [&profile](const Surface& f, ZILKMILSpunSurfaceDef& out) {
        if (ZILKMILResult r = FromStatus(occt::GetSpun(*f.geom, profile, out))) return r;
        out.profile = BaseTag(f.bases, 0);
        return kResultOk;
      });
  // The same late step as for swept surfaces: it is skipped when bases already gave a tag, so a
  // spun surface created through this interface reports the curve it was made from.
  if (result == kResultOk && def->profile == 0)
    def->profile = api::RecordCurveBase(surface, profile);
  return result;
}

ZILKMILResult ZILKMILGetBlendSurface(int surface, ZILKMILBlendSurfDef* def) {
  ZILKMIL_ENTRY();
  return GetDef<Surface>(surface, def, [](const Surface& f, ZILKMILBlendSurfDef& out) {
    SurfaceRef support_1, support_2;
    CurveRef spine;
    // The adapter needs places for both supports and the spine, but the three references are not
    // used further. The record identifies them by the tags read below.
    if (ZILKMILResult r = FromStatus(occt::GetBlend(*f.geom, support_1, support_2, spine, out)))
      return r;
    // The indexes must follow the recorded order, supports before spine. With bases {12, 15} the
    // supports are 12 and 15 and the spine is 0, and that 0 is returned as it stands.
    out.support_1 = BaseTag(f.bases, 0);
    out.support_2 = BaseTag(f.bases, 1);
    out.spine = BaseTag(f.bases, 2);
    return kResultOk;
  });
}
