// Evaluation of curves and surfaces: points and derivatives, normals, curvature, parameter
// domains and periodicity, boxes.
#pragma once

#include <vector>

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// Point, then n_derivs derivatives (n_derivs 0..3).
[[nodiscard]] Status EvaluateCurve(const CurveGeom& curve, double t, int n_derivs,
                                   std::vector<Point3>& results);
// The unit tangent; kAtSingularity where the curve stops (zero first derivative).
[[nodiscard]] Status CurveTangent(const CurveGeom& curve, double t, Point3& tangent);
// (nu + 1) x (nv + 1) vectors, u fastest: results[j * (nu + 1) + i] = d^(i+j) S / du^i dv^j.
// With `triangular` only the entries with i + j <= max(nu, nv) are computed (others zero).
[[nodiscard]] Status EvaluateSurface(const SurfaceGeom& surface, double u, double v, int nu, int nv,
                                     bool triangular, std::vector<Point3>& results);
// The unit normal (du x dv); kAtSingularity where it is undefined.
[[nodiscard]] Status SurfaceNormal(const SurfaceGeom& surface, double u, double v, Point3& normal);

struct SurfaceCurvature {
  Point3 normal;
  Point3 direction_1;  // principal direction of curvature_1 (the larger)
  Point3 direction_2;
  double curvature_1 = 0.0;
  double curvature_2 = 0.0;
};
[[nodiscard]] Status EvaluateSurfaceCurvature(const SurfaceGeom& surface, double u, double v,
                                              SurfaceCurvature& curvature);
// Curvature of a curve (1 / radius) at t.
[[nodiscard]] Status EvaluateCurveCurvature(const CurveGeom& curve, double t, double& curvature);

// One parameter direction: its range (infinite ends as +-1e100), and whether it is periodic
// (with its period) or closed.
struct ParamRange {
  double low = 0.0;
  double high = 0.0;
  bool bounded_low = true;
  bool bounded_high = true;
  bool periodic = false;
  bool closed = false;
  double period = 0.0;
};
[[nodiscard]] Status CurveRange(const CurveGeom& curve, ParamRange& range);
[[nodiscard]] Status SurfaceRanges(const SurfaceGeom& surface, ParamRange& u, ParamRange& v);

// Axis-aligned boxes, enlarged by nothing but the engine's own bounding accuracy.
struct Box3 {
  Point3 low;
  Point3 high;
};
[[nodiscard]] Status CurveBox(const CurveGeom& curve, double low, double high, Box3& box);
[[nodiscard]] Status SurfaceBox(const SurfaceGeom& surface, double u_low, double u_high,
                                double v_low, double v_high, Box3& box);

}  // namespace occt
}  // namespace zilkmil
