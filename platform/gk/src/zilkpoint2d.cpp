// 2D points: coordinates, products and transformation by morphs.
#include "gk/zilkpoint2d.h"

#include "detail/zilkpoint_impl.h"
#include "gk/zilkaffine2d.h"
#include "gk/zilkmorph2d.h"

// Stores two coordinates and supplies the indexed access that the general point operations rely
// on. Assignment copies the coordinates alone, so the target keeps its own reference count.
// Transformations delegate to the morph or affine map and store the result back here.
ZILKPoint2D& ZILKPoint2D::operator=(const ZILKPoint2D& other) {
  c_[0] = other.c_[0];
  c_[1] = other.c_[1];
  return *this;
}

double& ZILKPoint2D::operator[](int i) {
  // A bad index yields the shared scratch value, so a write through it never reaches the
  // coordinates.
  return gk_detail::CoordinateIndexValid<2>(i, __FILE__, __LINE__) ? c_[i] : Scratch();
}

double ZILKPoint2D::operator[](int i) const {
  return gk_detail::CoordinateIndexValid<2>(i, __FILE__, __LINE__) ? c_[i] : 0.0;
}

void ZILKPoint2D::Set(double x, double y) {
  c_[0] = x;
  c_[1] = y;
}

void ZILKPoint2D::Transform(const ZILKMorph2D& morph, bool asVector) {
  *this = asVector ? morph.applyToVector(*this) : morph.applyToPoint(*this);
}

void ZILKPoint2D::Transform(const ZILKAffine2D& affine) {
  *this = affine.apply(*this);
}

double ZILKPoint2D::Normalize() {
  return gk_detail::NormalizeCoordinates(c_, Length(), __FILE__, __LINE__);
}

double ZILKPoint2D::VectorProduct(const ZILKPoint2D& o) const {
  // Positive when o lies counterclockwise from this vector: (1, 0) with (0, 1) gives 1. Parallel
  // vectors give 0.
  return c_[0] * o.c_[1] - c_[1] * o.c_[0];
}

double ZILKPoint2D::ScalarProduct(const ZILKPoint2D& o) const {
  return gk_detail::Dot(c_, o.c_);
}

ZILKPoint2D ZILKPoint2D::operator+(const ZILKPoint2D& o) const {
  return ZILKPoint2D(c_[0] + o.c_[0], c_[1] + o.c_[1]);
}

ZILKPoint2D ZILKPoint2D::operator-(const ZILKPoint2D& o) const {
  return ZILKPoint2D(c_[0] - o.c_[0], c_[1] - o.c_[1]);
}

bool ZILKPoint2D::operator==(const ZILKPoint2D& o) const {
  // Exact comparison; use IsWithinTolerance for computed points.
  return c_[0] == o.c_[0] && c_[1] == o.c_[1];
}
