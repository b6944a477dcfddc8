// Snapping of 2D points and directions under a snap controller's tolerances.
#include "gk/zilksnapper.h"

#include <cmath>

bool ZILKSnapper2D::snapPoint(ZILKPoint2D& /*point*/) const {
  return false;
}

bool ZILKSnapper2D::snapUnitVector(ZILKPoint2D& direction) const {
  const ZILKSnapController2D* cntl = getCntl();
  if (cntl == nullptr || !cntl->isOrthoSnap()) return false;
  // For a unit direction, the other coordinate is the sine of its angle to an axis.
  const double tol = cntl->getVecTol();
  if (direction.y() != 0.0 && std::fabs(direction.y()) <= tol && direction.x() != 0.0) {
    direction.Set(direction.x() > 0.0 ? 1.0 : -1.0, 0.0);
    return true;
  }
  if (direction.x() != 0.0 && std::fabs(direction.x()) <= tol && direction.y() != 0.0) {
    direction.Set(0.0, direction.y() > 0.0 ? 1.0 : -1.0);
    return true;
  }
  return false;
}
