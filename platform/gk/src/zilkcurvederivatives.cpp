// Position and derivative lists of curve evaluations.
#include "gk/zilkcurvederivatives.h"

namespace {
// Gives one shared point per point type. The index operators return a reference, so for an index
// out of range they need an object that outlives the call.
template <class P>
const P& ZeroPoint() {
  static const P zero;
  return zero;
}
}  // namespace

ZILKPoint3D ZILKCurveDerivatives3D::getDerivative(int i) const {
  return i >= 0 && i < size() ? d_[static_cast<size_t>(i)] : ZILKPoint3D();
}
void ZILKCurveDerivatives3D::setDerivative(int i, const ZILKPoint3D& p) {
  // An index outside the list is dropped silently, so evaluators may write only as many
  // derivatives as the caller made room for.
  if (i >= 0 && i < size()) d_[static_cast<size_t>(i)] = p;
}
const ZILKPoint3D& ZILKCurveDerivatives3D::operator[](int i) const {
  return i >= 0 && i < size() ? d_[static_cast<size_t>(i)] : ZeroPoint<ZILKPoint3D>();
}

ZILKPoint2D ZILKCurveDerivatives2D::getDerivative(int i) const {
  return i >= 0 && i < size() ? d_[static_cast<size_t>(i)] : ZILKPoint2D();
}
void ZILKCurveDerivatives2D::setDerivative(int i, const ZILKPoint2D& p) {
  if (i >= 0 && i < size()) d_[static_cast<size_t>(i)] = p;
}
const ZILKPoint2D& ZILKCurveDerivatives2D::operator[](int i) const {
  return i >= 0 && i < size() ? d_[static_cast<size_t>(i)] : ZeroPoint<ZILKPoint2D>();
}
