// ZILKMorph3D: the toolkit's 3D transformation: scale s, linear part A (ZILKAffine3D) and
// translation t, mapping a point p to s * (A p + t) and a vector v to s * (A v).
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkaffine3d.h"
#include "gk/zilkmorph.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilk_relocatable.h"

class GK_API ZILKMorph3D : public ZILKMorph {
 public:
  ZILKMorph3D();  // identity, scale 1
  // Uniform scaling about the origin by factor (a factor of 0 gives the zero map, which callers
  // use as a placeholder until a real morph is set).
  explicit ZILKMorph3D(double factor);
  ZILKMorph3D(const ZILKAffine3D& linear, const ZILKPoint3D& translation, double scale = 1.0);
  ZILKMorph3D(const ZILKMorph3D&) = default;
  ZILKMorph3D& operator=(const ZILKMorph3D&) = default;
  ~ZILKMorph3D() override = default;

  void setScale(double scale) override { scale_ = scale; }
  // Replaces this morph by its inverse and answers true; a singular morph (zero scale or singular
  // linear part) answers false and stays unchanged.
  [[nodiscard]] virtual bool Inverse();
  // Composition: afterwards this morph applies the old this first, then other. Answers false and
  // changes nothing when this morph's scale is zero (the composition is then not a morph of this
  // form).
  [[nodiscard]] virtual bool Multiply(const ZILKMorph3D& other);
  // Same effective map (s A and s t) within tol, element by element.
  virtual bool isEqual(const ZILKMorph3D& other, double tol = 1.0e-12) const;
  virtual ZILKPoint3D GetTranslation() const { return translation_; }
  virtual ZILKAffine3D GetAffine() const { return affine_; }

  bool isIdentity(double tol = 1.0e-12) const override;
  [[nodiscard]] bool GetInverse(ZILKMorph3D& out) const;

  const ZILKAffine3D& affine() const { return affine_; }
  ZILKAffine3D& affine() { return affine_; }
  const ZILKPoint3D& translation() const { return translation_; }
  ZILKPoint3D& translation() { return translation_; }

  ZILKPoint3D applyToPoint(const ZILKPoint3D& p) const;
  ZILKPoint3D applyToVector(const ZILKPoint3D& v) const;

 protected:
  ZILKAffine3D affine_;
  ZILKPoint3D translation_;
};

// Values only (no pointer into the object itself): morphs may live in the array store.
template <>
struct ZILKIsRelocatable<ZILKMorph3D> : std::true_type {};
