// Axis-aligned boxes of bodies and of their faces, edges and vertices.
#pragma once

#include "occt/base/record_names.h"
#include "occt/geometry/geometry_eval.h"

namespace zilkmil {
namespace occt {

// The box of the whole body. The engine's boxes are widened by each entity's tolerance; this one
// is not (so a 10 mm cube reads as 10 mm), beyond the engine's own bounding accuracy.
[[nodiscard]] Status BodyBox(const BodyData& body, Box3& box);

// A box certain to hold the whole body, from the engine's fast bounder: control polygons of
// B-splines, each entity widened by its tolerance and the engine's gap. It may reach beyond
// BodyBox, never fall short of it; the cheap first answer to "does the body stay inside...".
[[nodiscard]] Status BodyLooseBox(const BodyData& body, Box3& box);

// The box of one face, edge or vertex of the body, by its index in the record's vectors.
[[nodiscard]] Status FaceBox(const BodyData& body, int face, Box3& box);
[[nodiscard]] Status EdgeBox(const BodyData& body, int edge, Box3& box);

}  // namespace occt
}  // namespace zilkmil
