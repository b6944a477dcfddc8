// What a repair changed of a body's edges and vertices in place: their geometry, ranges and
// tolerances, the topology untouched. Each entry names its entity by tag; the store writes only
// these entities, as the whole body's write-back would write them.
#pragma once

#include <vector>

#include "record/body_data.h"

namespace zilkmil {
namespace record {

struct EdgeEdits {
  // Curve, sense, range and tolerance of each edge (start and end are not used).
  std::vector<EdgeData> edges;
  // Pcurve and own range of every coedge of those edges (edge is not used).
  std::vector<CoedgeData> coedges;
  // Point and tolerance.
  std::vector<VertexData> vertices;

  bool empty() const { return edges.empty() && coedges.empty() && vertices.empty(); }
};

}  // namespace record
}  // namespace zilkmil
