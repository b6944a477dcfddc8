// A vertex's parameter on its edge's curve, found by projection when the record gives none.
// Projections are remembered for the next conversion of the same curve and point (see
// shape_convert_memo.h).
#pragma once

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// The parameter of the point of `curve` nearest to `point` (the engine's projection, lowest
// distance, or where it finds none, a bounded curve's nearer end); false when neither gives one.
// May throw engine exceptions.
[[nodiscard]] bool ProjectOnCurve(const CurveRef& curve, const Point3& point, double& t);

}  // namespace occt
}  // namespace zilkmil
