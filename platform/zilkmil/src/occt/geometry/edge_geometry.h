// Where an edge lies on its curve: the curve parameters of its ends, the nearest curve point of
// the edge to a position, and the deviation between two edges.
#pragma once

#include <vector>

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// The curve parameters [low, high] (low < high) an edge spans on `curve`. `from` and `to` are the
// edge's ends in the curve's direction: both null for a ring edge (the curve's whole domain, one
// period of a periodic curve), the same pointer for a closed edge. On a periodic curve an edge
// across the curve's seam ends beyond the curve's domain (high - low is at most one period).
// kNoSolution when an end cannot be placed on the curve, kBadArgument when the ends do not
// follow each other along the curve or an unbounded curve has no ends.
[[nodiscard]] Status EdgeCurveInterval(const CurveRef& curve, const Point3* from, const Point3* to,
                                       double& low, double& high);

// The point of the curve over [low, high] nearest `position`: its parameter and distance (the
// interval's ends included).
[[nodiscard]] Status NearestOnCurveInterval(const CurveGeom& curve, double low, double high,
                                            const Point3& position, double& t, double& distance);

// Deviation between two curve stretches: the curve A over [a_low, a_high] is sampled at `samples`
// points (samples >= 2) and each sample's nearest point on B over [b_low, b_high] found.
// `deviation` lists those distances, `on_a` and `on_b` the point pairs, largest distance first.
struct Deviation {
  std::vector<double> distance;
  std::vector<Point3> on_a;
  std::vector<Point3> on_b;
};
[[nodiscard]] Status CurveDeviation(const CurveGeom& a, double a_low, double a_high,
                                    const CurveGeom& b, double b_low, double b_high, int samples,
                                    Deviation& deviation);

}  // namespace occt
}  // namespace zilkmil
