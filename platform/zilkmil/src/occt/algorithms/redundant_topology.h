// Removing topology that separates nothing: edges between faces on one surface, vertices
// between edges on one curve.
#pragma once

#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// Merges faces that lie on the same surface and edges that lie on the same curve. Tags follow
// the history rules (convert/tag_history.h): of merged faces and edges the oldest survives.
[[nodiscard]] Status DeleteRedundantTopology(const BodyData& body, BodyResult& out);
// The same over a region of the body: only edges whose faces are all in `faces` (face tags) and
// vertices whose faces are all in it may go, so only faces of the region merge.
[[nodiscard]] Status DeleteRedundantTopologyOfFaces(const BodyData& body,
                                                    const std::vector<int>& faces, BodyResult& out);

}  // namespace occt
}  // namespace zilkmil
