// Replacing a body's B-spline geometry by analytic or non-rational forms where they describe the
// same shape within a tight tolerance, tags kept (every face and edge keeps its tag).
#pragma once

#include <vector>

#include "occt/base/record_names.h"
#include "occt/geometry/analytic_fit.h"

namespace zilkmil {
namespace occt {

struct SimplifyOutcome {
  BodyResult result;
  // Indices in result.body of the faces whose surface and of the edges whose curve were replaced.
  std::vector<int> faces;
  std::vector<int> edges;
};

// With `local` a geometry is judged over the part its face or edge uses (a B-spline that is flat
// only where its face lies becomes a plane); without, the whole geometry must fit. A surface
// becomes a plane, cylinder, cone, sphere or torus; a curve a line or a circle; a rational
// B-spline whose weights are all equal its non-rational twin (same parametrisation). A face with
// a seam along u gets a surface whose seam lies on that edge; faces with a pole or a seam along
// v keep their surface. The result is kept only when it is as sound as the input
// (engine check); otherwise nothing is replaced (both lists empty, the body unchanged).
[[nodiscard]] Status SimplifyGeometry(const BodyData& body, bool local, SimplifyOutcome& out);

}  // namespace occt
}  // namespace zilkmil
