// ZILKMorph2D: the toolkit's 2D transformation: scale s, linear part A (ZILKAffine2D) and
// translation t, mapping a point p to s * (A p + t) and a vector v to s * (A v).
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkaffine2d.h"
#include "gk/zilkmorph.h"
#include "gk/zilkpoint2d.h"

class GK_API ZILKMorph2D : public ZILKMorph {
 public:
  ZILKMorph2D();  // identity, scale 1
  explicit ZILKMorph2D(double factor);
  ZILKMorph2D(const ZILKAffine2D& linear, const ZILKPoint2D& translation, double scale = 1.0);
  ZILKMorph2D(const ZILKMorph2D&) = default;
  ZILKMorph2D& operator=(const ZILKMorph2D&) = default;
  ~ZILKMorph2D() override = default;

  // As ZILKMorph3D.
  [[nodiscard]] virtual bool Inverse();
  [[nodiscard]] virtual bool Multiply(const ZILKMorph2D& other);
  virtual bool isEqual(const ZILKMorph2D& other, double tol = 1.0e-12) const;
  virtual ZILKPoint2D GetTranslation() const { return translation_; }
  virtual ZILKAffine2D GetAffine() const { return affine_; }

  bool isIdentity(double tol = 1.0e-12) const override;
  [[nodiscard]] bool GetInverse(ZILKMorph2D& out) const;

  const ZILKAffine2D& affine() const { return affine_; }
  ZILKAffine2D& affine() { return affine_; }
  const ZILKPoint2D& translation() const { return translation_; }
  ZILKPoint2D& translation() { return translation_; }

  ZILKPoint2D applyToPoint(const ZILKPoint2D& p) const;
  ZILKPoint2D applyToVector(const ZILKPoint2D& v) const;

 protected:
  ZILKAffine2D affine_;
  ZILKPoint2D translation_;
};
