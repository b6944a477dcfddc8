// Whether a split or an imprint kept the area of the face it cut.
#pragma once

#include "occt/algorithms/face_imprint.h"
#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// Whether the pieces of the face `face_index` of `before` in `outcome` (the new faces and the
// face of the result that keeps the face's tag) cover the face's area: the two areas agree to
// 1e-9 (relative) beyond the errors their integrations report, or, for pieces on the face's own
// surface, the areas they cover in its parameters agree to rounding. A split or an imprint cuts
// nothing away; a result that left a piece out or cut one short did not keep the area.
[[nodiscard]] Status FaceAreaKept(const BodyData& before, int face_index,
                                  const ImprintOutcome& outcome, bool& kept);

}  // namespace occt
}  // namespace zilkmil
