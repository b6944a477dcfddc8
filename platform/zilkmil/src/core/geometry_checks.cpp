// The shape checks of attach calls, gated by the session's switches.
#include "core/geometry_checks.h"

#include "core/session.h"

namespace zilkmil::core {

GeometryChecks& InstalledGeometryChecks() {
  static GeometryChecks checks;
  return checks;
}

namespace {
ZILKMILResult Run(ZILKMILResult (*check)(int, bool, bool), int geometry) {
  const Session* s = CurrentSession();
  if (!s || !check || (!s->continuity_check && !s->self_intersection_check)) return kResultOk;
  return check(geometry, s->continuity_check, s->self_intersection_check);
}
}  // namespace

ZILKMILResult CheckCurveForAttach(int curve) {
  return Run(InstalledGeometryChecks().curve, curve);
}

ZILKMILResult CheckSurfaceForAttach(int surface) {
  return Run(InstalledGeometryChecks().surface, surface);
}

}  // namespace zilkmil::core
