// Queries on our own blend surfaces that the engine cannot answer on the blend itself: each
// starts from the stored approximation's answer and is refined on our exact evaluator, so what
// it reports is the blend's, not the approximation's.
#pragma once

#include <Geom_Curve.hxx>

#include "occt/base/record_names.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/geometry_eval.h"

namespace zilkmil {
namespace occt {

// Refines (t on the curve, u and v on the blend) towards the nearest pair of points by
// Gauss-Newton steps on the exact evaluator, t kept within [t_low, t_high] (either may be
// infinite), u and v within the blend's domain. The result is never farther apart than the
// start; kOk unless the blend cannot be evaluated at the start.
[[nodiscard]] Status RefineCurveOnBlend(const BlendRecord& blend, const Handle(Geom_Curve) & curve,
                                        double t_low, double t_high, double& t, double& u,
                                        double& v);

// Principal curvatures and directions from the exact evaluator's first and second derivatives.
[[nodiscard]] Status BlendCurvature(const BlendRecord& blend, double u, double v,
                                    SurfaceCurvature& curvature);

}  // namespace occt
}  // namespace zilkmil
