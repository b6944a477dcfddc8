// The shape checks of attach calls, gated by the session's switches.
#include "core/geometry_checks.h"

#include "core/session.h"

namespace zilkmil::core {

// Picks, kind by kind, a test's check over the library's own and runs it when the session's
// switches ask; both sets are shared statics that start out null.
GeometryChecks& InstalledGeometryChecks() {
  static GeometryChecks checks;
  return checks;
}

GeometryChecks& BuiltInGeometryChecks() {
  static GeometryChecks checks;
  return checks;
}

GeometryChecks ActiveGeometryChecks() {
  // A copy, so filling its gaps leaves the installed set as it was.
  GeometryChecks active = InstalledGeometryChecks();
  const GeometryChecks& own = BuiltInGeometryChecks();
  if (!active.curve) active.curve = own.curve;
  if (!active.surface) active.surface = own.surface;
  if (!active.point_on_curve) active.point_on_curve = own.point_on_curve;
  return active;
}

namespace {
ZILKMILResult Run(ZILKMILResult (*check)(int, bool, bool), int geometry) {
  const Session* s = CurrentSession();
  // One switch is enough to run the check, which learns from its two flags which tests are wanted.
  if (!s || !check || (!s->continuity_check && !s->self_intersection_check)) return kResultOk;
  return check(geometry, s->continuity_check, s->self_intersection_check);
}
}  // namespace

ZILKMILResult CheckCurveForAttach(int curve) {
  return Run(ActiveGeometryChecks().curve, curve);
}

ZILKMILResult CheckSurfaceForAttach(int surface) {
  return Run(ActiveGeometryChecks().surface, surface);
}

}  // namespace zilkmil::core
