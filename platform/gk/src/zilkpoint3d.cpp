// 3D points: coordinates, products and transformation by morphs.
#include "gk/zilkpoint3d.h"

#include "detail/zilkpoint_impl.h"
#include "gk/zilkaffine3d.h"
#include "gk/zilkmorph3d.h"

// Stores three coordinates and gives the general point operations their indexed access. Assignment
// copies coordinates only and leaves the reference count of the target alone. Morphs can treat the
// value as a point or as a vector, which decides whether the translation applies.
ZILKPoint3D& ZILKPoint3D::operator=(const ZILKPoint3D& other) {
  c_[0] = other.c_[0];
  c_[1] = other.c_[1];
  c_[2] = other.c_[2];
  return *this;
}

double& ZILKPoint3D::operator[](int i) {
  return gk_detail::CoordinateIndexValid<3>(i, __FILE__, __LINE__) ? c_[i] : Scratch();
}

double ZILKPoint3D::operator[](int i) const {
  // Reading with a bad index gives 0, whereas the writable operator hands out a scratch variable.
  return gk_detail::CoordinateIndexValid<3>(i, __FILE__, __LINE__) ? c_[i] : 0.0;
}

void ZILKPoint3D::Set(double x, double y, double z) {
  c_[0] = x;
  c_[1] = y;
  c_[2] = z;
}

void ZILKPoint3D::Transform(const ZILKMorph3D& morph, bool asVector) {
  *this = asVector ? morph.applyToVector(*this) : morph.applyToPoint(*this);
}

void ZILKPoint3D::Transform(const ZILKAffine3D& affine) {
  *this = affine.apply(*this);
}

double ZILKPoint3D::Normalize() {
  return gk_detail::NormalizeCoordinates(c_, Length(), __FILE__, __LINE__);
}

ZILKPoint3D ZILKPoint3D::VectorProduct(const ZILKPoint3D& o) const {
  // Perpendicular to both factors, and swapping them flips the sign: (1, 0, 0) with (0, 1, 0)
  // gives (0, 0, 1). Parallel vectors give the zero vector.
  return ZILKPoint3D(c_[1] * o.c_[2] - c_[2] * o.c_[1], c_[2] * o.c_[0] - c_[0] * o.c_[2],
                     c_[0] * o.c_[1] - c_[1] * o.c_[0]);
}

double ZILKPoint3D::ScalarProduct(const ZILKPoint3D& o) const {
  return gk_detail::Dot(c_, o.c_);
}

ZILKPoint3D ZILKPoint3D::operator+(const ZILKPoint3D& o) const {
  return ZILKPoint3D(c_[0] + o.c_[0], c_[1] + o.c_[1], c_[2] + o.c_[2]);
}

ZILKPoint3D ZILKPoint3D::operator-(const ZILKPoint3D& o) const {
  return ZILKPoint3D(c_[0] - o.c_[0], c_[1] - o.c_[1], c_[2] - o.c_[2]);
}

bool ZILKPoint3D::operator==(const ZILKPoint3D& o) const {
  // No tolerance is applied, so rounding alone can make two points differ.
  return c_[0] == o.c_[0] && c_[1] == o.c_[1] && c_[2] == o.c_[2];
}
