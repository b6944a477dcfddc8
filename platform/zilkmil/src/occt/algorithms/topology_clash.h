// How two bodies lie against each other: apart, one inside the other, or with their faces
// touching or crossing.
#pragma once

#include "occt/algorithms/body_transform.h"
#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

enum class ClashKind : int {
  kNone = 0,          // apart: neither meets nor contains the other
  kTargetInside = 1,  // the target lies inside the tool (in its material, not in a void)
  kToolInside = 2,    // the tool lies inside the target
  kTouch = 3,         // their faces meet without the solids' material crossing
  kCross = 4,         // their faces cross: each solid has material inside and outside the other
};

// Classifies target against tool, each placed by its map when given (null for none). Faces
// closer than `tolerance` meet. Containment is only answered for solids whose faces stay apart;
// a solid inside another with touching faces, and any meeting of sheets or wires, is kTouch.
[[nodiscard]] Status ClassifyClash(const BodyData& target, const Transform3* target_map,
                                   const BodyData& tool, const Transform3* tool_map,
                                   double tolerance, ClashKind& kind);

}  // namespace occt
}  // namespace zilkmil
