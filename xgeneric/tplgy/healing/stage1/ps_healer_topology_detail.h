// What the healer's vertex merges, small-edge and loop repairs share: the length of an edge, the
// distance between two vertices and the far distance that stands in when it cannot be measured.
#pragma once

#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

namespace ps_healertopology {

// The distance assumed where the kernel cannot measure one.
constexpr double kUnmeasured = 1000.0;

// The length of the edge's curve over the edge's interval (the edge's geometry as it runs);
// false when the edge has no curve or the kernel could not measure it.
[[nodiscard]] bool EdgeLength(int edge, double& length);

// The distance between the points of two vertices as the kernel's range report gives it, taken
// as it comes: 0, the report's preset, when the kernel measured nothing.
[[nodiscard]] double ReportedDistance(int vertex1, int vertex2);

// The distance between the points of two vertices, kUnmeasured when it cannot be measured.
[[nodiscard]] double VertexDistanceOrFar(int vertex1, int vertex2);

// The distance from a vertex's point to a position, kUnmeasured when it cannot be measured.
[[nodiscard]] double VertexDistanceOrFar(int vertex, const ZILKMILVector& position);

// The edge's two vertices (0 where it has none); false when the kernel refused.
[[nodiscard]] bool EdgeVertices(int edge, int (&vertices)[2]);

}  // namespace ps_healertopology
