// Ps_BaseCurve: a kernel 3D curve offered to the toolkit as a toolkit curve over a parameter
// domain; every question goes to the curve tag, and traverse hands the curve's definition to the
// callback overload of its kind.
#pragma once

#include "geom/ps_curvetag.h"
#include "gk/gk_domain.h"
#include "gk/zilkbasecurve3d.h"

class Ps_BaseCurve : public ZILKBaseCurve3D {
 public:
  // The tag names a kernel curve that outlives the adapter; the adapter never deletes it.
  Ps_BaseCurve(Ps_CurveTag* curve, Gk_Domain domain);
  Ps_BaseCurve(const Ps_BaseCurve& other);
  ~Ps_BaseCurve() override = default;

  const char* GetName() const override { return "Ps_BaseCurve"; }
  // A new adapter over a copy of the kernel curve, with the same domain.
  ZILKBaseCurve3DHandle clone() const override;
  ZILKCurveType::Enum GetZILKCurveType() const override;
  // The kernel curve carries no parameter scale of its own.
  bool GetParamScale(double& scale) const override;
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const override;
  double invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders = nullptr) const override;
  double length(const Gk_Domain& domain) const override;
  Gk_Domain principalRange() const override;
  // Kernel curves are not moved through the adapter: an assertion, nothing changes.
  void apply(const ZILKMorph3D& morph) override;
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const override;
  // The B-spline form over the adapter's domain or the given one, at the positional fuzz.
  ZILKBSplineDef3D bspline() const override;
  ZILKBSplineDef3D bspline(const Gk_Domain& domain, double tol,
                           ZILPResult* err = nullptr) const override;
  ZILKBSplineDef3D bspline(const Gk_Domain& domain) const;
  Gk_Domain getDomain() const override;
  void traverse(ZILKCurveCallback3D* callback) const override;
  ZILKSnapper3D* getSnapper() const override { return nullptr; }
  void dump() const override {}

  Ps_CurveTag* GetCurveTag() const { return curve_; }
  const Gk_Domain& GetAdapterDomain() const { return domain_; }

 private:
  Ps_CurveTag* curve_;
  Gk_Domain domain_;
};
