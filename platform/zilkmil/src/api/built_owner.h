// The built engine shape answering read-only questions about single faces, kept for the next
// question while the store is unchanged.
#pragma once

#include <memory>

#include "api/api_support.h"
#include "occt/geometry.h"

namespace zilkmil::api {

// A shape holding `face` (a live face; 63 for a dead tag, 41 for another kind) as the shape of its
// whole body holds it: the same engine face, tolerances and ranges. Kept shapes are reused while
// the store's shape revision is unchanged (Store::shape_revision). The first question about a
// body at a revision builds only what the face depends on (bridge::ReadFaceSurroundings), so that a
// question asked between two changes costs the face's size, not its body's; a second face of the
// same body at that revision builds the whole body once for the walk it is part of.
// Only read-only questions may use it, and never between an Edit and the change made through it.
[[nodiscard]] ZILKMILResult ReadBuiltFace(core::Session& s, int face,
                                          std::shared_ptr<const occt::BuiltBody>& out);

// Drops the kept shapes when the store's shape revision has moved on since they were built: no
// question uses them again, and they hold the geometry of what was deleted (a whole body's, when
// a body goes) until the next question, which may never come.
void ForgetStaleBuiltShapes(core::Session& s);

}  // namespace zilkmil::api
