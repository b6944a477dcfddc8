// Our own checks of curves and surfaces, where the engine has none: degeneracy, tangent breaks,
// self-intersection. Faults come back as the body check's records (entity tag left 0: the caller
// knows which geometry it asked about).
#pragma once

#include <vector>

#include "occt/algorithms/body_check.h"
#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

struct GeometryCheckOptions {
  int max_faults = 0;  // 0: no limit
  bool degeneracy = true;
  bool continuity = true;
  bool self_intersection = false;  // the costly one
  double tolerance = 1.0e-7;       // lengths below this count as collapsed
};

// Degeneracy: a curve with no length, or whose derivative vanishes inside its domain.
// Continuity: a B-spline with a tangent break. Self-intersection: two parts of the curve closer
// than the tolerance that are not neighbours along it.
[[nodiscard]] Status CheckCurve(const CurveGeom& curve, const GeometryCheckOptions& options,
                                std::vector<Fault>& faults);

// Degeneracy: a surface whose normal vanishes at an interior point (a collapsed iso line; the
// natural poles of spheres, cones and tori on their boundaries are not faults). Continuity:
// a B-spline with a tangent-plane break. Self-intersection: an offset surface whose distance
// exceeds its base's radius of curvature somewhere (it folds over there), a swept or spun
// surface whose profile crosses itself, or a B-spline or Bezier surface one of whose iso lines
// crosses itself (the measure of the body check's fold).
[[nodiscard]] Status CheckSurface(const SurfaceGeom& surface, const GeometryCheckOptions& options,
                                  std::vector<Fault>& faults);

}  // namespace occt
}  // namespace zilkmil
