// 3D points: coordinates, products and transformation by morphs.
#include "gk/zilkpoint3d.h"

#include "gk/gk_errmgr.h"
#include "gk/zilkaffine3d.h"
#include "gk/zilkmorph3d.h"

ZILKPoint3D& ZILKPoint3D::operator=(const ZILKPoint3D& other) {
  c_[0] = other.c_[0];
  c_[1] = other.c_[1];
  c_[2] = other.c_[2];
  return *this;
}

double& ZILKPoint3D::operator[](int i) {
  if (i < 0 || i > 2) {
    Gk_ErrMgr::doAssert("point index out of range", __FILE__, __LINE__);
    return Scratch();
  }
  return c_[i];
}

double ZILKPoint3D::operator[](int i) const {
  if (i < 0 || i > 2) {
    Gk_ErrMgr::doAssert("point index out of range", __FILE__, __LINE__);
    return 0.0;
  }
  return c_[i];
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
  double len = Length();
  if (len == 0.0) {
    Gk_ErrMgr::doAssert("normalising a zero vector", __FILE__, __LINE__);
    return 0.0;
  }
  c_[0] /= len;
  c_[1] /= len;
  c_[2] /= len;
  return len;
}

ZILKPoint3D ZILKPoint3D::VectorProduct(const ZILKPoint3D& o) const {
  return ZILKPoint3D(c_[1] * o.c_[2] - c_[2] * o.c_[1], c_[2] * o.c_[0] - c_[0] * o.c_[2],
                     c_[0] * o.c_[1] - c_[1] * o.c_[0]);
}

double ZILKPoint3D::ScalarProduct(const ZILKPoint3D& o) const {
  return c_[0] * o.c_[0] + c_[1] * o.c_[1] + c_[2] * o.c_[2];
}

ZILKPoint3D ZILKPoint3D::operator+(const ZILKPoint3D& o) const {
  return ZILKPoint3D(c_[0] + o.c_[0], c_[1] + o.c_[1], c_[2] + o.c_[2]);
}

ZILKPoint3D ZILKPoint3D::operator-(const ZILKPoint3D& o) const {
  return ZILKPoint3D(c_[0] - o.c_[0], c_[1] - o.c_[1], c_[2] - o.c_[2]);
}

bool ZILKPoint3D::operator==(const ZILKPoint3D& o) const {
  return c_[0] == o.c_[0] && c_[1] == o.c_[1] && c_[2] == o.c_[2];
}
