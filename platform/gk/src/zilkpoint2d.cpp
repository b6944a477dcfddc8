// 2D points: coordinates, products and transformation by morphs.
#include "gk/zilkpoint2d.h"

#include "gk/gk_errmgr.h"
#include "gk/zilkaffine2d.h"
#include "gk/zilkmorph2d.h"

ZILKPoint2D& ZILKPoint2D::operator=(const ZILKPoint2D& other) {
  c_[0] = other.c_[0];
  c_[1] = other.c_[1];
  return *this;
}

double& ZILKPoint2D::operator[](int i) {
  if (i < 0 || i > 1) {
    Gk_ErrMgr::doAssert("point index out of range", __FILE__, __LINE__);
    return Scratch();
  }
  return c_[i];
}

double ZILKPoint2D::operator[](int i) const {
  if (i < 0 || i > 1) {
    Gk_ErrMgr::doAssert("point index out of range", __FILE__, __LINE__);
    return 0.0;
  }
  return c_[i];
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
  double len = Length();
  if (len == 0.0) {
    Gk_ErrMgr::doAssert("normalising a zero vector", __FILE__, __LINE__);
    return 0.0;
  }
  c_[0] /= len;
  c_[1] /= len;
  return len;
}

double ZILKPoint2D::VectorProduct(const ZILKPoint2D& o) const {
  return c_[0] * o.c_[1] - c_[1] * o.c_[0];
}

double ZILKPoint2D::ScalarProduct(const ZILKPoint2D& o) const {
  return c_[0] * o.c_[0] + c_[1] * o.c_[1];
}

ZILKPoint2D ZILKPoint2D::operator+(const ZILKPoint2D& o) const {
  return ZILKPoint2D(c_[0] + o.c_[0], c_[1] + o.c_[1]);
}

ZILKPoint2D ZILKPoint2D::operator-(const ZILKPoint2D& o) const {
  return ZILKPoint2D(c_[0] - o.c_[0], c_[1] - o.c_[1]);
}

bool ZILKPoint2D::operator==(const ZILKPoint2D& o) const {
  return c_[0] == o.c_[0] && c_[1] == o.c_[1];
}
