// What the healer's edge curve repairs share: their limits, the gap between an edge's vertices,
// the intersection curve chosen for an edge, the clean-up of curves they made or replaced, and
// the knot layout of the B-spline curves they make.
#pragma once

#include <vector>

#include "zilkmil/zilkmil_codes.h"

class ZILKBSplineDef3D;

namespace ps_healercurve {

// Vertices this close are one point: merged instead of joined by a curve, and a short edge's
// vertices this close are merged at once. A tangent break this close to an end of an edge is no
// break, and the pieces before each break are re-made within it.
constexpr double kCoincident = 1e-8;
// The last piece of a wire edge split at its tangent breaks is re-made within this.
constexpr double kLastPieceTolerance = 1e-4;
// A short edge whose vertices lie farther apart than this is left alone; one shorter than this
// is merged; a B-spline whose first and last control points lie within this can be closed.
constexpr double kShortEdgeGap = 1e-5;
constexpr double kShortEdgeLength = 1e-5;
constexpr double kClosingDistance = 1e-5;
// A short edge is also merged when a vertex tolerance spans its gap and it is shorter than this.
constexpr double kTolerantEdgeLength = 1e-4;
// The lowest tolerance a short edge's vertex is lowered to, the step between tries and the tries.
constexpr double kLowestVertexTolerance = 5e-9;
constexpr double kVertexToleranceStep = 3.0;
constexpr int kVertexToleranceTries = 3;
// The gap taken for vertices whose distance the kernel cannot measure: never merged.
constexpr double kUnmeasuredGap = 1000.0;
// The tolerance reset's outcome when the edge's geometry really lies apart.
constexpr int kResetGeometryApart = 1;

// The distance between the points of two vertices; false when the kernel cannot measure it.
[[nodiscard]] bool VertexGap(int vertex1, int vertex2, double& gap);

// The curve where the surfaces of the edge's first two faces meet, the one nearest the edge's
// vertices when they meet in several (the first of equal ones), and only when it passes the
// geometry check; 0 otherwise. The curves not chosen are deleted.
[[nodiscard]] int ChooseIntersectionCurve(int edge);

// Deletes geometry nothing uses; the kernel refuses (and nothing happens) while a topology
// entity still uses it. Tag 0 is ignored.
void DeleteGeometry(int geometry);

// Puts the curve on the edge in a rollback bracket; with `replace` the edge's present curve is
// taken off first (its tolerance reset before when `resetTolerance`). 0 only when the attach
// stood; the curve taken off is then deleted when nothing else uses it. Otherwise the refusal
// (157 when the step failed without one): the edge keeps the curve it had (put back by hand when
// rollback is off) and the new curve, unused, is deleted.
[[nodiscard]] ZILKMILResult PutCurveOnEdge(int edge, int curve, bool replace, bool resetTolerance);

// Puts the curve back on the edge when the edge no longer carries it (a refused replacement
// with rollback off). Tag 0 is ignored.
void RestoreEdgeCurve(int edge, int curve);

// The knots and vertex count a definition is handed to the kernel with: its knot list with
// repetition and its control point count; for a periodic definition the first `degree` knots and
// the last one go and the count becomes count + multiplicity of the first knot - degree - 1.
struct KnotLayout {
  std::vector<double> knots;
  int count = 0;
};
[[nodiscard]] KnotLayout CurveKnotLayout(const ZILKBSplineDef3D& def);

}  // namespace ps_healercurve
