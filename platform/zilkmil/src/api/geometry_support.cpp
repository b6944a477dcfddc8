// Shared helpers of the geometry functions.
#include "api/geometry_support.h"

#include <vector>

#include "core/geometry_checks.h"
#include "occt/conversion.h"
#include "occt/geometry.h"
#include "record/result_codes.h"
#include "topology/body_ops.h"

namespace zilkmil::api {

using namespace store;

// Runs the adapter's shape checks on curves and surfaces, turns their status and faults into
// result codes, and stores accepted geometry as new entities. Geometry held by reference and
// geometry named by tag meet in the same two RefCheck functions, so both routes give the same
// codes. The tag versions are placed in the shared check table during static initialization, while
// the CheckNew functions take their switches from the current session. Creating an entity does not
// check it, so a caller wanting the check must ask for it separately.
ZILKMILResult FromStatus(record::Status status) {
  return record::ToResult(status);
}

namespace {

occt::GeometryCheckOptions Options(bool continuity, bool self_intersection) {
  occt::GeometryCheckOptions o;
  // One fault is enough because FaultResult reads only the first entry.
  o.max_faults = 1;
  // Collapsed stretches have no switch of their own; they are looked for exactly when continuity
  // is.
  o.degeneracy = continuity;
  o.continuity = continuity;
  o.self_intersection = self_intersection;
  return o;
}

ZILKMILResult FaultResult(record::Status status, const std::vector<record::Fault>& faults) {
  // A failed check outranks whatever faults it had gathered.
  if (status != record::Status::kOk) return FromStatus(status);
  // Returns on the first pass, so the loop only tells an empty list from a filled one. Any kind
  // other than self-intersection, a collapsed stretch included, comes out as not G1 continuous.
  for (const record::Fault& f : faults)
    return f.kind == record::FaultKind::kGeomSelfIntersects ? kResultSelfIntersecting
                                                            : kResultNotG1Continuous;
  return kResultOk;
}

ZILKMILResult CurveRefCheck(const CurveRef& curve, bool continuity, bool self_intersection) {
  std::vector<record::Fault> faults;
  const record::Status st =
      occt::CheckCurve(*curve, Options(continuity, self_intersection), faults);
  return FaultResult(st, faults);
}

ZILKMILResult SurfaceRefCheck(const SurfaceRef& surface, bool continuity, bool self_intersection) {
  std::vector<record::Fault> faults;
  const record::Status st =
      occt::CheckSurface(*surface, Options(continuity, self_intersection), faults);
  return FaultResult(st, faults);
}

// The checks attach calls run, by tag.
ZILKMILResult CurveTagCheck(int tag, bool continuity, bool self_intersection) {
  const core::Session* s = core::CurrentSession();
  const Curve* c = s ? s->store.Get<Curve>(tag) : nullptr;
  // No session, no such curve or a bare record all pass, since there is no shape to find fault
  // with.
  if (!c || !c->geom) return kResultOk;
  return CurveRefCheck(c->geom, continuity, self_intersection);
}
ZILKMILResult SurfaceTagCheck(int tag, bool continuity, bool self_intersection) {
  const core::Session* s = core::CurrentSession();
  const Surface* c = s ? s->store.Get<Surface>(tag) : nullptr;
  if (!c || !c->geom) return kResultOk;
  return SurfaceRefCheck(c->geom, continuity, self_intersection);
}

// The adapter's shape checks serve the attach calls from the library's start (tests may put
// their own in place afterwards).
ZILKMILResult PointOnCurveCheck(int curve, int point, double tolerance) {
  const core::Session* s = core::CurrentSession();
  const Curve* c = s ? s->store.Get<Curve>(curve) : nullptr;
  const Point* p = s ? s->store.Get<Point>(point) : nullptr;
  // Unlike the tag checks above, a missing entity fails here, because the answer is about a
  // relation between two entities.
  if (!c || !p) return kResultFailure;
  if (!c->geom) return kResultNotImplemented;  // a bare record: no shape to test against
  occt::DistanceReport report;
  const record::Point3 at{p->position[0], p->position[1], p->position[2]};
  if (occt::PointToCurveDistance(at, *c->geom, report) != record::Status::kOk)
    return kResultFailure;
  // The bound is inclusive: with a tolerance of 0.01, a distance of 0.01 passes and 0.011 fails.
  return report.distance <= tolerance ? kResultOk : kResultFailure;
}

// The constant exists so that its initializer runs the assignments without anyone calling them.
const bool kInstalled = [] {
  core::GeometryChecks& checks = core::BuiltInGeometryChecks();
  checks.curve = CurveTagCheck;
  checks.surface = SurfaceTagCheck;
  checks.point_on_curve = PointOnCurveCheck;
  return true;
}();

}  // namespace

ZILKMILResult CheckNewCurve(const CurveRef& curve) {
  const core::Session* s = core::CurrentSession();
  // With both switches off the adapter is not called at all.
  if (!s || (!s->continuity_check && !s->self_intersection_check)) return kResultOk;
  return CurveRefCheck(curve, s->continuity_check, s->self_intersection_check);
}

ZILKMILResult CheckNewSurface(const SurfaceRef& surface) {
  const core::Session* s = core::CurrentSession();
  if (!s || (!s->continuity_check && !s->self_intersection_check)) return kResultOk;
  return SurfaceRefCheck(surface, s->continuity_check, s->self_intersection_check);
}

int NewCurve(Store& store, const CurveRef& curve, std::initializer_list<int> bases) {
  Curve* c = store.Create<Curve>(occt::CurveClass(*curve));
  c->geom = curve;
  // The tag is taken before the dependencies are added, so the record pointer is not used after
  // those calls.
  const int tag = c->tag();
  for (int b : bases) topology::AddGeometryDependency(store, tag, b);
  return tag;
}

void MarkParameterPlane(Store& store, int curve) {
  // A tag that yields no editable curve is silently ignored.
  if (Curve* c = store.Edit<Curve>(curve)) c->parameter_plane = true;
}

int NewSurface(Store& store, const SurfaceRef& surface, std::initializer_list<int> bases) {
  Surface* c = store.Create<Surface>(occt::SurfaceClass(*surface));
  c->geom = surface;
  const int tag = c->tag();
  for (int b : bases) topology::AddGeometryDependency(store, tag, b);
  return tag;
}

}  // namespace zilkmil::api
