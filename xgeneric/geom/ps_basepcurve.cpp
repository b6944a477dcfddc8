// The pcurve adapter: every question forwarded to the pcurve tag; the kernel curve owned.
#include "geom/ps_basepcurve.h"

#include <new>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_pcurvetag.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkbscurvedef.h"
#include "zilkmil/zilkmil_entity.h"

// Presents a kernel pcurve to the toolkit as a 2D curve, with the tag pointer as its only state.
// The destructor deletes the kernel entity, so two adapters must not hold the same tag; the copy
// constructor and Copy therefore duplicate the kernel curve first. Without a curve, the measuring
// and conversion methods answer 0 or an empty value.
Ps_BasePCurve::Ps_BasePCurve(const Ps_BasePCurve& other)
    : ZILKBaseCurve2D(other), pcurve_(other.pcurve_ != nullptr ? other.pcurve_->Copy() : nullptr) {}

Ps_BasePCurve::~Ps_BasePCurve() {
  const int tag = Ps_TagValue(pcurve_);
  // Tag 0 stands for an adapter without a curve, so there is no entity to delete.
  if (tag != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
}

// Returns null when there is no curve or its copy fails, where the copy constructor would still
// build an adapter.
Ps_BasePCurve* Ps_BasePCurve::Copy() const {
  if (pcurve_ == nullptr) return nullptr;
  Ps_PCurveTag* copy = pcurve_->Copy();
  if (copy == nullptr) return nullptr;
  return new (std::nothrow) Ps_BasePCurve(copy);
}

ZILKPoint2D Ps_BasePCurve::eval(double t, ZILKCurveDerivatives2D* ders) const {
  // Unlike invert, this passes the tag by number, so a missing curve is left to Evaluate.
  return Ps_PCurveTag::Evaluate(Ps_TagValue(pcurve_), t, ders);
}

double Ps_BasePCurve::invert(const ZILKPoint2D& p, ZILKCurveDerivatives2D* ders) const {
  if (pcurve_ == nullptr) return 0.0;
  return pcurve_->Invert(p, ders);
}

double Ps_BasePCurve::length(const Gk_Domain& domain) const {
  if (pcurve_ == nullptr) return 0.0;
  const Gk_Domain copy(domain);
  return pcurve_->GetLength(copy);
}

Gk_Domain Ps_BasePCurve::principalRange() const {
  if (pcurve_ == nullptr) return Gk_Domain();
  return pcurve_->GetParametrization();
}

void Ps_BasePCurve::apply(const ZILKMorph2D& /*morph*/) {
  Gk_ErrMgr::checkAbort();
  Gk_ErrMgr::doAssert("a kernel pcurve is not moved through its adapter", __FILE__, __LINE__);
}

ZILPResult Ps_BasePCurve::GetBoundingBox(const Gk_Domain& domain, ZILKBox2D& box) const {
  if (pcurve_ == nullptr) return zilk_result::kNullArgument;
  const Gk_Domain copy(domain);
  return pcurve_->GetBoundingBox(copy, box);
}

ZILKBSplineDef2D Ps_BasePCurve::bspline(const Gk_Domain& domain, double /*tol*/,
                                        ZILPResult* /*err*/) const {
  // The one-argument overload does the work: tol has no effect and err is never written.
  return bspline(Gk_Domain(domain));
}

ZILKBSplineDef2D Ps_BasePCurve::bspline(Gk_Domain domain) const {
  if (pcurve_ == nullptr) return ZILKBSplineDef2D();
  return pcurve_->ToBSpline(domain);
}

Gk_Domain Ps_BasePCurve::getDomain() const {
  if (pcurve_ == nullptr) return Gk_Domain();
  return pcurve_->GetDomain();
}

void Ps_BasePCurve::traverse(ZILKCurveCallback2D* callback) const {
  if (pcurve_ == nullptr || callback == nullptr) return;
  const int kind = pcurve_->GetType();
  Gk_ErrMgr::checkAbort();
  // The callback is only given the B-spline form, so any kind but 3 raises an assertion first.
  if (kind != 3) Gk_ErrMgr::doAssert("a pcurve that is not a kernel B-spline", __FILE__, __LINE__);
  callback->doCallback(ZILKBSCurveDef2D(pcurve_->GetBSpline()));
}
