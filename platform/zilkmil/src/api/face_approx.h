// The faces' approximation setting as the face queries read it.
#pragma once

#include "record/body_data.h"
#include "store/store.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::api {

// When the face `face` (a face of `body`, read from the store) has its approximation set, its
// procedural surface in the record becomes a B-spline approximation for the query at hand.
[[nodiscard]] ZILKMILResult UseFaceApprox(const store::Store& store, record::BodyData& body,
                                          int face);

}  // namespace zilkmil::api
