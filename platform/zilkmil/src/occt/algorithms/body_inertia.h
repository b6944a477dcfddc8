// Moments of inertia of a body (unit density), beside the mass properties of mass_props.h.
#pragma once

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// The 3x3 inertia tensor, row by row: of the volume for solids, of the area for sheets, of the
// length for wires; about the body's centre of mass, or about the origin when `about_origin`.
[[nodiscard]] Status ComputeInertia(const BodyData& body, bool about_origin, double tensor[9]);

}  // namespace occt
}  // namespace zilkmil
