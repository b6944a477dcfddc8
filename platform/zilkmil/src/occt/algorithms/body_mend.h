// Mending a body at given edges: gaps in loops closed by merging the vertices on either side,
// vertices moved to where their edges' curves meet, and the tolerances of the edges and their
// vertices fitted to what is left.
#pragma once

#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// Two distinct vertices at a loop's joint are merged when they lie at most this far apart.
constexpr double kMaxMendGap = 1.0e-3;

struct MendOutcome {
  // The mended body: the survivor of a vertex merge is the older vertex (smaller tag); the other
  // dies with a kMerge event.
  BodyResult result;
  // Indices in result.body of what the mend touched: the edges at a moved or merged vertex and
  // the edges whose tolerance grew; the vertices moved, kept by a merge, or widened.
  std::vector<int> edges;
  std::vector<int> vertices;
};

// `edge_indices` are indices into body.edges (each once).
[[nodiscard]] Status MendEdges(const BodyData& body, const std::vector<int>& edge_indices,
                               MendOutcome& out);

}  // namespace occt
}  // namespace zilkmil
