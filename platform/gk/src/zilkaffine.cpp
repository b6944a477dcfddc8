// Square linear maps in 2D and 3D.
#include <cmath>

#include "gk/gk_errmgr.h"
#include "gk/zilkaffine2d.h"
#include "gk/zilkaffine3d.h"

// Square linear maps in 2D and 3D, stored by row and applied to column vectors. Indexed access
// goes through one shared range check, while the arithmetic reads the storage directly. Products
// compose from right to left, so (a * b).apply(v) matches a.apply(b.apply(v)) up to rounding. The
// identity test works for both sizes through GetDimension and GetElement and compares each element
// with an absolute tolerance.
bool ZILKAffine::isIdentity(double tol) const {
  for (int i = 0; i < GetDimension(); ++i)
    for (int j = 0; j < GetDimension(); ++j)
      if (std::fabs(GetElement(i, j) - (i == j ? 1.0 : 0.0)) > tol) return false;
  return true;
}

namespace {
// When the assertion returns, the false result makes reads yield 0.0 and writes do nothing.
bool InRange(int row, int column, int n) {
  if (row >= 0 && row < n && column >= 0 && column < n) return true;
  Gk_ErrMgr::doAssert("matrix index out of range", __FILE__, __LINE__);
  return false;
}
}  // namespace

ZILKAffine3D::ZILKAffine3D() : m_{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

// The nine values come row by row: m[5] lands in row 1, column 2.
ZILKAffine3D::ZILKAffine3D(const double m[9]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m_[i][j] = m[i * 3 + j];
}

double ZILKAffine3D::GetElement(int row, int column) const {
  return InRange(row, column, 3) ? m_[row][column] : 0.0;
}

void ZILKAffine3D::SetElement(int row, int column, double value) {
  if (InRange(row, column, 3)) m_[row][column] = value;
}

// Expands along the first row; a diagonal of 2, 3, 4 gives 24.
double ZILKAffine3D::Determinant() const {
  return m_[0][0] * (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) -
         m_[0][1] * (m_[1][0] * m_[2][2] - m_[1][2] * m_[2][0]) +
         m_[0][2] * (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]);
}

ZILKPoint3D ZILKAffine3D::apply(const ZILKPoint3D& v) const {
  return ZILKPoint3D(m_[0][0] * v.x() + m_[0][1] * v.y() + m_[0][2] * v.z(),
                     m_[1][0] * v.x() + m_[1][1] * v.y() + m_[1][2] * v.z(),
                     m_[2][0] * v.x() + m_[2][1] * v.y() + m_[2][2] * v.z());
}

ZILKAffine3D ZILKAffine3D::operator*(const ZILKAffine3D& o) const {
  // The product is gathered in its own matrix, so either operand may be the same object, as in a *
  // a.
  ZILKAffine3D r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += m_[i][k] * o.m_[k][j];
      r.m_[i][j] = s;
    }
  return r;
}

ZILKAffine3D ZILKAffine3D::Transposed() const {
  ZILKAffine3D r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m_[i][j] = m_[j][i];
  return r;
}

bool ZILKAffine3D::GetInverse(ZILKAffine3D& out, double tol) const {
  double det = Determinant();
  // The negated comparison also refuses a NaN determinant. The bound is absolute: a uniform scale
  // of 0.001 has determinant 1e-9 and fails with a tol of 1e-8.
  if (!(std::fabs(det) > tol)) return false;
  ZILKAffine3D r;
  // Each entry is a cofactor of the transposed position over the determinant, so [0][1] comes from
  // the minor of [1][0] with its sign flipped.
  r.m_[0][0] = (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) / det;
  r.m_[0][1] = (m_[0][2] * m_[2][1] - m_[0][1] * m_[2][2]) / det;
  r.m_[0][2] = (m_[0][1] * m_[1][2] - m_[0][2] * m_[1][1]) / det;
  r.m_[1][0] = (m_[1][2] * m_[2][0] - m_[1][0] * m_[2][2]) / det;
  r.m_[1][1] = (m_[0][0] * m_[2][2] - m_[0][2] * m_[2][0]) / det;
  r.m_[1][2] = (m_[0][2] * m_[1][0] - m_[0][0] * m_[1][2]) / det;
  r.m_[2][0] = (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]) / det;
  r.m_[2][1] = (m_[0][1] * m_[2][0] - m_[0][0] * m_[2][1]) / det;
  r.m_[2][2] = (m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0]) / det;
  // Assigned last, so out may be this very matrix, and it keeps its value on failure.
  out = r;
  return true;
}

ZILKAffine2D::ZILKAffine2D() : m_{{1, 0}, {0, 1}} {}

ZILKAffine2D::ZILKAffine2D(double m00, double m01, double m10, double m11)
    : m_{{m00, m01}, {m10, m11}} {}

double ZILKAffine2D::GetElement(int row, int column) const {
  return InRange(row, column, 2) ? m_[row][column] : 0.0;
}

void ZILKAffine2D::SetElement(int row, int column, double value) {
  if (InRange(row, column, 2)) m_[row][column] = value;
}

double ZILKAffine2D::Determinant() const {
  return m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0];
}

ZILKPoint2D ZILKAffine2D::apply(const ZILKPoint2D& v) const {
  return ZILKPoint2D(m_[0][0] * v.x() + m_[0][1] * v.y(), m_[1][0] * v.x() + m_[1][1] * v.y());
}

ZILKAffine2D ZILKAffine2D::operator*(const ZILKAffine2D& o) const {
  return ZILKAffine2D(
      m_[0][0] * o.m_[0][0] + m_[0][1] * o.m_[1][0], m_[0][0] * o.m_[0][1] + m_[0][1] * o.m_[1][1],
      m_[1][0] * o.m_[0][0] + m_[1][1] * o.m_[1][0], m_[1][0] * o.m_[0][1] + m_[1][1] * o.m_[1][1]);
}

bool ZILKAffine2D::GetInverse(ZILKAffine2D& out, double tol) const {
  double det = Determinant();
  if (!(std::fabs(det) > tol)) return false;
  // Swaps the diagonal and negates the rest: rows (2, 1) and (1, 1) with determinant 1 invert to
  // (1, -1) and (-1, 2).
  out = ZILKAffine2D(m_[1][1] / det, -m_[0][1] / det, -m_[1][0] / det, m_[0][0] / det);
  return true;
}
