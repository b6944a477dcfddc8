// A one-face sheet body of a surface over a rectangle of its parameters.
#pragma once

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

struct SheetSpan {
  double u_low = 0.0;
  double v_low = 0.0;
  double u_high = 0.0;
  double v_high = 0.0;
};

// Makes the sheet (all tags 0). kBadArgument for a null surface or a non-finite span,
// kDegenerate for an empty or inverted span, kSpanTooLarge for a span beyond the surface's own
// range (or wider than one period of a periodic direction), kAlgorithmFailed when the engine
// cannot make the face.
[[nodiscard]] Status MakeSheetFromSurface(const SurfaceRef& surface, const SheetSpan& span,
                                          BodyResult& result);

}  // namespace occt
}  // namespace zilkmil
