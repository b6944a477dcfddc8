// Whether a face repair left the face worse than it found it.
#pragma once

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// The verdict on a face repair's result: kAlgorithmFailed (and `after` emptied) when the faces
// the face `face_index` of `before` became in `after` (the one that kept its tag and the pieces
// split from it) have, by the body check's face check, a fault of a kind the face did not have,
// or more faults of a kind than it had. A repair that leaves the face worse is no repair. A face
// the repair removed is not judged here.
[[nodiscard]] Status JudgeFaceRepair(const BodyData& before, int face_index, BodyResult& after);

}  // namespace occt
}  // namespace zilkmil
