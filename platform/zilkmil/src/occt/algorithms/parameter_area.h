// The area faces cover in their surface's parameters.
#pragma once

#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// The signed area the faces `face_indices` of a body cover in their surfaces' parameters (the
// loops' 2D curves integrated along the loops: anticlockwise loops count positive on a face of
// its surface's sense). `exact` tells whether every 2D curve was integrated exactly, up to
// rounding: lines and polynomial B-splines are (enough Gauss points on each span); other curves
// are integrated closely but not exactly.
[[nodiscard]] Status FaceSetParameterArea(const BodyData& body,
                                          const std::vector<int>& face_indices, double& area,
                                          bool& exact);

}  // namespace occt
}  // namespace zilkmil
