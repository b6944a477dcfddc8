// 4x4 transform arithmetic.
#include "assembly/transform_math.h"

#include <cmath>

namespace zilkmil::assembly {

namespace {
// Absolute limit on each dot product: a column of length 1 + 6e-10 gives about 1 + 1.2e-9 and
// fails.
constexpr double kOrthonormalTolerance = 1e-9;
}

bool IsUsableTransform(const Matrix& m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(m[i][j])) return false;
  // Relies on the finite test above: NaN != 0.0 is true, so a NaN would pass here.
  return m[3][3] != 0.0;
}

bool IsRigidMotion(const Matrix& m) {
  if (!IsUsableTransform(m) || m[3][3] <= 0.0) return false;
  if (m[3][0] != 0.0 || m[3][1] != 0.0 || m[3][2] != 0.0) return false;
  // Columns of the linear part orthonormal, and a proper rotation (no mirror).
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double dot = 0.0;
      for (int k = 0; k < 3; ++k) dot += m[k][a] * m[k][b];
      if (std::fabs(dot - (a == b ? 1.0 : 0.0)) > kOrthonormalTolerance) return false;
    }
  // Orthonormal columns leave a determinant near 1 or -1, so its sign decides: diag(1, 1, -1)
  // passes the tests above but gives -1, a mirror.
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  return det > 0.0;
}

void Multiply(const Matrix& a, const Matrix& b, Matrix& out) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
      // With out the same array as a, out[0][0] would be overwritten before out[0][1] reads
      // a[0][0].
      out[i][j] = sum;
    }
}

// Exact, without tolerance: an off-diagonal term of 1e-16 already gives false.
bool IsIdentity(const Matrix& m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != (i == j ? 1.0 : 0.0)) return false;
  return true;
}

}  // namespace zilkmil::assembly
