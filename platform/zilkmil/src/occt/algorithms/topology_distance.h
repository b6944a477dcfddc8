// The minimum distance between two entities of bodies (a vertex, edge, face or whole body each).
#pragma once

#include "occt/base/record_names.h"
#include "occt/geometry/geometry_query.h"

namespace zilkmil {
namespace occt {

// The nearest points of the entity `tag_a` of body `a` and the entity `tag_b` of body `b` (a tag
// equal to the body's own names the whole body). Each end's parameters are the curve parameter
// on an edge or (u, v) on a face; `support_a` / `support_b` receive the tag of the vertex, edge
// or face each nearest point lies on. kBadArgument when a tag names nothing in its body.
[[nodiscard]] Status TopologyDistance(const BodyData& a, int tag_a, const BodyData& b, int tag_b,
                                      DistanceReport& report, int& support_a, int& support_b);

}  // namespace occt
}  // namespace zilkmil
