// The shape checks that attach calls run when the session's check switches are on. The numerical
// adapter installs them (it is the only code that can look at a shape); until it does, no curve
// or surface exists that could need one.
#pragma once

#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::core {

struct GeometryChecks {
  // Each answers 0 to accept, 84 for a shape that is not G1 continuous, 86 for one that
  // intersects itself. The flags say which checks the session asks for.
  ZILKMILResult (*curve)(int curve, bool continuity, bool self_intersection) = nullptr;
  ZILKMILResult (*surface)(int surface, bool continuity, bool self_intersection) = nullptr;
  // Answers 0 when the point lies on the curve within the tolerance, 157 when it does not.
  ZILKMILResult (*point_on_curve)(int curve, int point, double tolerance) = nullptr;
};

// Checks put in place by tests; where one is empty the library's own (below) runs.
GeometryChecks& InstalledGeometryChecks();
// The library's own checks, filled by the geometry layer when the library loads.
GeometryChecks& BuiltInGeometryChecks();
// The check in force for each kind: the installed one, else the built-in one.
GeometryChecks ActiveGeometryChecks();

// Runs the checks of the session's switches on a curve or a surface.
[[nodiscard]] ZILKMILResult CheckCurveForAttach(int curve);
[[nodiscard]] ZILKMILResult CheckSurfaceForAttach(int surface);

}  // namespace zilkmil::core
