// Enclosing a closed sheet: its faces come to bound solid regions of their own.
#pragma once

#include "store/store.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::api {

// For a sheet body whose faces bound nothing once (no edge bounds a single face: a whole sphere
// or torus, or sheets sewn closed) and enclose a volume: each shell of the exterior region that
// holds both sides of its faces gets a solid region of its own behind the faces, the exterior
// keeping their fronts; a sheet whose faces point into the volume is turned over first. 171 when
// the body is not such a sheet; nothing changes then.
[[nodiscard]] ZILKMILResult EncloseSheet(store::Store& store, int body);

}  // namespace zilkmil::api
