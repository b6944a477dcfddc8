// Ps_BasePCurve: a kernel pcurve offered to the toolkit as a toolkit 2D curve. The adapter owns
// its kernel curve: the curve lives exactly as long as the adapter.
#pragma once

#include "gk/zilkbasecurve2d.h"
#include "gk/zilkcurvecallback.h"

class Ps_PCurveTag;

class Ps_BasePCurve : public ZILKBaseCurve2D {
 public:
  // Takes over the kernel curve: whoever wraps a curve hands it over and must not delete it.
  explicit Ps_BasePCurve(Ps_PCurveTag* pcurve) : pcurve_(pcurve) {}
  // A copy owns a copy of the kernel curve, so that no kernel curve ever has two owners.
  Ps_BasePCurve(const Ps_BasePCurve& other);
  Ps_BasePCurve& operator=(const Ps_BasePCurve&) = delete;
  // Deletes the kernel curve.
  ~Ps_BasePCurve() override;

  const char* GetName() const override { return "Ps_BasePCurve"; }
  Ps_PCurveTag* GetPCurveTag() const { return pcurve_; }
  // A new adapter over a copy of the kernel curve; null when no copy was made.
  Ps_BasePCurve* Copy() const;

  ZILKPoint2D eval(double t, ZILKCurveDerivatives2D* ders = nullptr) const override;
  double invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders = nullptr) const override;
  double length(const Gk_Domain& domain) const override;
  Gk_Domain principalRange() const override;
  // A kernel pcurve is not moved through its adapter: an assertion, nothing changes.
  void apply(const ZILKMorph2D& morph) override;
  [[nodiscard]] ZILPResult GetBoundingBox(const Gk_Domain& domain, ZILKBox2D& box) const override;
  using ZILKBaseCurve2D::bspline;
  // The kernel B-spline itself; the domain, tolerance and error are not needed.
  ZILKBSplineDef2D bspline(const Gk_Domain& domain, double tol,
                           ZILPResult* err = nullptr) const override;
  ZILKBSplineDef2D bspline(Gk_Domain domain) const;
  // The kernel curve's own domain.
  Gk_Domain getDomain() const override;
  // Hands the B-spline definition to the callback's B-spline overload.
  void traverse(ZILKCurveCallback2D* callback) const override;
  ZILKSnapper2D* getSnapper() const override { return nullptr; }
  void dump() const override {}

 private:
  Ps_PCurveTag* pcurve_ = nullptr;
};
