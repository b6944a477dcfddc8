// Imprinting a curve into a wire body: the curve's stretch becomes edges of the body, joined to
// it wherever it meets the body's edges or vertices (those edges split there).
#pragma once

#include "occt/algorithms/face_imprint.h"
#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// The curve over [t_low, t_high] is fused with the body's edges: where they meet, both are split
// and share one vertex; an end of the curve on a vertex of the body joins it. The body's pieces
// follow the history rules (the longest piece of a split edge keeps its tag); outcome.new_edges
// are the pieces made from the curve (outcome.faces stays empty).
[[nodiscard]] Status ImprintCurveOnWire(const BodyData& body, const CurveRef& curve, double t_low,
                                        double t_high, ImprintOutcome& outcome);

}  // namespace occt
}  // namespace zilkmil
