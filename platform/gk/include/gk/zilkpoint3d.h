// ZILKPoint3D: the toolkit's 3D point and vector value.
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkpoint.h"

class ZILKMorph3D;
class ZILKAffine3D;

class GK_API ZILKPoint3D : public ZILKPoint {
 public:
  ZILKPoint3D() = default;
  ZILKPoint3D(double x, double y, double z) : c_{x, y, z} {}
  ZILKPoint3D(const ZILKPoint3D& other)
      : ZILKPoint(other), c_{other.c_[0], other.c_[1], other.c_[2]} {}
  ZILKPoint3D& operator=(const ZILKPoint3D& other);
  ~ZILKPoint3D() override = default;

  const char* GetName() const override { return "ZILKPoint3D"; }
  int GetDimension() const override { return 3; }
  double& operator[](int i) override;
  double operator[](int i) const override;

  double x() const { return c_[0]; }
  double y() const { return c_[1]; }
  double z() const { return c_[2]; }
  void Set(double x, double y, double z);

  // Transforms in place by a morph: as a point (scale, linear part and translation) or, with
  // asVector, as a direction (scale and linear part, no translation).
  virtual void Transform(const ZILKMorph3D& morph, bool asVector = false);
  // Multiplies by a 3x3 linear map.
  virtual void Transform(const ZILKAffine3D& affine);

  // Scales to unit length and returns the former length. A zero vector reports an assertion and
  // stays unchanged (the result is then 0).
  double Normalize();
  // this x other.
  ZILKPoint3D VectorProduct(const ZILKPoint3D& other) const;
  double ScalarProduct(const ZILKPoint3D& other) const;

  ZILKPoint3D operator+(const ZILKPoint3D& o) const;
  ZILKPoint3D operator-(const ZILKPoint3D& o) const;
  ZILKPoint3D operator-() const { return ZILKPoint3D(-c_[0], -c_[1], -c_[2]); }
  ZILKPoint3D operator*(double s) const { return ZILKPoint3D(c_[0] * s, c_[1] * s, c_[2] * s); }
  // Dot product.
  double operator*(const ZILKPoint3D& o) const { return ScalarProduct(o); }
  // Exact coordinate equality; use IsWithinTolerance for geometry.
  bool operator==(const ZILKPoint3D& o) const;
  bool operator!=(const ZILKPoint3D& o) const { return !(*this == o); }

 private:
  double c_[3] = {0.0, 0.0, 0.0};
};

inline ZILKPoint3D operator*(double s, const ZILKPoint3D& p) {
  return p * s;
}
