// The store's 4x4 matrices as the adapter's affine maps.
#pragma once

#include <cmath>

#include "occt/algorithms/body_transform.h"

namespace zilkmil::api {

// The store's 4x4 matrix as the adapter's affine map: no perspective terms, the reciprocal
// scale in the last term divided out; false for perspective terms or a bad scale.
inline bool ToAffine(const double (&m)[4][4], occt::Transform3& out) {
  if (m[3][0] != 0.0 || m[3][1] != 0.0 || m[3][2] != 0.0) return false;
  if (!(m[3][3] > 0.0) || !std::isfinite(m[3][3])) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      out.matrix[r][c] = m[r][c] / m[3][3];
      if (!std::isfinite(out.matrix[r][c])) return false;
    }
  return true;
}

}  // namespace zilkmil::api
