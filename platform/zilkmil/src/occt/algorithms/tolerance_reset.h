// Resetting edge and vertex tolerances to what the geometry really needs.
#pragma once

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// Each edge's tolerance becomes the largest measured gap between its curve and its pcurves on
// the faces that use it (at least the session precision); each vertex's the largest of its
// edges' tolerances and its distance to their curve ends. Topology and tags are unchanged;
// `outcome.widened` lists the entities that ended above what the input had.
[[nodiscard]] Status ResetTolerances(const BodyData& body, BodyResult& outcome);

}  // namespace occt
}  // namespace zilkmil
