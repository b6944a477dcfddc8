// Rigid motions and uniform scalings of bodies.
#pragma once

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// p' = M p + t, row-major: matrix[r][0..2] is row r of M, matrix[r][3] is t[r]. M must be a
// rotation (or reflection) times a uniform positive scale.
struct Transform3 {
  double matrix[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

// Transforms a copy of the body; every entity keeps its tag. A reflection turns faces and loops
// so that the result is a valid body again. Tolerances scale with the body (listed as widened
// when the scale is above 1; outcome.tolerance_scale is the scale, so that the tolerances the
// store records scale too). Shears and non-uniform scales answer kBadTransform.
[[nodiscard]] Status TransformBody(const BodyData& body, const Transform3& transform,
                                   BodyResult& outcome);

// Any invertible affine map (shears and non-uniform scales included) on a body whose geometry
// the map carries over exactly: planes, lines and B-splines (their poles move). Curved analytic
// geometry under such a map (a cylinder stretched across its axis) would have to be rebuilt as
// B-splines with a new parametrisation, which the store's pcurves cannot follow: kBadTransform,
// as for a singular matrix. Every entity keeps its tag. Similarities go through TransformBody.
// The tolerances asked for grow or shrink with the map's largest stretch of a length
// (outcome.tolerance_scale), which covers the image of each tolerance ball.
[[nodiscard]] Status AffineTransformBody(const BodyData& body, const Transform3& transform,
                                         BodyResult& outcome);

}  // namespace occt
}  // namespace zilkmil
