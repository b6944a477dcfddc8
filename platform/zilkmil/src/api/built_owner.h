// The built engine shape of a face's body, kept for read-only questions about single faces: a
// walk over a body's faces builds its shape once instead of once per face.
#pragma once

#include <memory>

#include "api/api_support.h"
#include "occt/geometry.h"

namespace zilkmil::api {

// The shape of the body owning `face` (a live face; 63 for a dead tag, 41 for another kind): read
// and built when the store changed since it was last built (Store::revision), else the kept one.
// Only read-only questions may use it, and never between an Edit and the change made through it.
[[nodiscard]] ZILKMILResult ReadBuiltOwner(core::Session& s, int face,
                                           std::shared_ptr<const occt::BuiltBody>& out);

}  // namespace zilkmil::api
