// Weighted control points in homogeneous form.
#include "gk/zilkweightpoint3d.h"

#include "gk/gk_errmgr.h"

// Keeps a control point as weighted coordinates plus weight, so (1, 2, 3) with weight 2 is held as
// (2, 4, 6). With cartesian false the given coordinates count as already weighted.
ZILKWeightPoint3D::ZILKWeightPoint3D(const ZILKPoint3D& p, double weight, bool cartesian)
    : h_(cartesian ? p * weight : p), w_(weight) {}

ZILKPoint3D ZILKWeightPoint3D::GetCoords() const {
  if (w_ == 0.0) {
    Gk_ErrMgr::doAssert("control point of weight zero", __FILE__, __LINE__);
    // With no weight to divide by, the stored coordinates are returned as they are.
    return h_;
  }
  return h_ * (1.0 / w_);
}

void ZILKWeightPoint3D::SetWeight(double weight) {
  // Testing the weight here avoids the assertion in GetCoords.
  ZILKPoint3D p = w_ == 0.0 ? h_ : GetCoords();
  w_ = weight;
  h_ = p * weight;
}

bool ZILKWeightPoint3D::IsWithinTolerance(const ZILKWeightPoint3D& other, double tol) const {
  return GetCoords().IsWithinTolerance(other.GetCoords(), tol);
}

ZILKWeightPoint2D::ZILKWeightPoint2D(const ZILKPoint2D& p, double weight, bool cartesian)
    : h_(cartesian ? p * weight : p), w_(weight) {}

ZILKPoint2D ZILKWeightPoint2D::GetCoords() const {
  if (w_ == 0.0) {
    Gk_ErrMgr::doAssert("control point of weight zero", __FILE__, __LINE__);
    return h_;
  }
  return h_ * (1.0 / w_);
}

void ZILKWeightPoint2D::SetWeight(double weight) {
  ZILKPoint2D p = w_ == 0.0 ? h_ : GetCoords();
  w_ = weight;
  h_ = p * weight;
}

bool ZILKWeightPoint2D::IsWithinTolerance(const ZILKWeightPoint2D& other, double tol) const {
  // Compares positions after division; weights themselves may differ.
  return GetCoords().IsWithinTolerance(other.GetCoords(), tol);
}
