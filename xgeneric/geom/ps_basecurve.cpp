// The curve adapter: forwards the toolkit's questions to the curve tag and dispatches traverse
// by the curve's kind.
#include "geom/ps_basecurve.h"

#include <new>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_curveoption.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkcurvecallback.h"

Ps_BaseCurve::Ps_BaseCurve(Ps_CurveTag* curve, Gk_Domain domain) : curve_(curve), domain_(domain) {}

Ps_BaseCurve::Ps_BaseCurve(const Ps_BaseCurve& other)
    : ZILKBaseCurve3D(other), curve_(other.curve_), domain_(other.domain_) {}

ZILKBaseCurve3DHandle Ps_BaseCurve::clone() const {
  if (curve_ == nullptr) return ZILKBaseCurve3DHandle();
  Ps_CurveTag* copy = curve_->Copy();
  Ps_BaseCurve* made = new (std::nothrow) Ps_BaseCurve(copy, domain_);
  return ZILKBaseCurve3DHandle(made);
}

ZILKCurveType::Enum Ps_BaseCurve::GetZILKCurveType() const {
  if (curve_ == nullptr) return ZILKCurveType::kUnknown;
  const int kind = Ps_CurveTag::GetType(Ps_TagValue(curve_));
  if (kind < ZILKCurveType::kLine || kind > ZILKCurveType::kIntersection)
    return ZILKCurveType::kUnknown;
  return static_cast<ZILKCurveType::Enum>(kind);
}

bool Ps_BaseCurve::GetParamScale(double& /*scale*/) const {
  return false;
}

ZILKPoint3D Ps_BaseCurve::eval(double t, ZILKCurveDerivatives3D* ders) const {
  if (curve_ == nullptr) return ZILKPoint3D();
  return curve_->Evaluate(t, ders);
}

double Ps_BaseCurve::invert(const ZILKPoint3D& p, ZILKCurveDerivatives3D* ders) const {
  if (curve_ == nullptr) return 0.0;
  return curve_->Invert(p, ders);
}

double Ps_BaseCurve::length(const Gk_Domain& domain) const {
  if (curve_ == nullptr) return 0.0;
  return curve_->GetLength(Gk_Domain(domain));
}

Gk_Domain Ps_BaseCurve::principalRange() const {
  if (curve_ == nullptr) return Gk_Domain();
  return curve_->GetParametrization();
}

void Ps_BaseCurve::apply(const ZILKMorph3D& /*morph*/) {
  Gk_ErrMgr::checkAbort();
  Gk_ErrMgr::doAssert(__FILE__, __LINE__);
}

ZILPResult Ps_BaseCurve::GetBoundingBox(const Gk_Domain& domain, ZILKBox3D& box) const {
  if (curve_ == nullptr) return zilk_result::kNullArgument;
  return curve_->GetBoundingBox(domain, box);
}

ZILKBSplineDef3D Ps_BaseCurve::bspline() const {
  return bspline(domain_);
}

ZILKBSplineDef3D Ps_BaseCurve::bspline(const Gk_Domain& domain, double /*tol*/,
                                       ZILPResult* /*err*/) const {
  return bspline(domain);
}

ZILKBSplineDef3D Ps_BaseCurve::bspline(const Gk_Domain& domain) const {
  if (curve_ == nullptr) return ZILKBSplineDef3D();
  return curve_->ToBSpline(domain, Gk_Def::FuzzPos);
}

Gk_Domain Ps_BaseCurve::getDomain() const {
  if (curve_ == nullptr) return Gk_Domain();
  const Gk_Domain own = curve_->GetDomain();
  // An unbounded curve (a hyperbola, a parabola) has no B-spline over its whole domain: the part
  // the edge uses stands for it.
  return own.isFinite() || !domain_.isFinite() ? own : domain_;
}

void Ps_BaseCurve::traverse(ZILKCurveCallback3D* callback) const {
  if (curve_ == nullptr || callback == nullptr) return;
  const int kind = curve_->GetType();
  switch (kind) {
    case Ps_CurveTag::kIntersection:
      if (Ps_CurveOption(Ps_OptionDoc::CreateIntersectionCurve, false)) {
        callback->doCallback(curve_->GetICurve());
        return;
      }
      break;  // handed over as a B-spline
    case Ps_CurveTag::kLine:
      callback->doCallback(curve_->GetLine());
      return;
    case Ps_CurveTag::kConic:
      callback->doCallback(curve_->GetEllipse());
      return;
    case Ps_CurveTag::kOther: {
      // A trimmed line or conic goes over as its basis: the trimmed curve runs on the basis's
      // parameters, and a conic's B-spline form would not keep them.
      ZILKLineDef3D line;
      ZILKEllipseDef3D ellipse;
      const int trimmed = curve_->GetTrimmedConic(line, ellipse);
      if (trimmed == Ps_CurveTag::kLine) {
        callback->doCallback(line);
        return;
      }
      if (trimmed == Ps_CurveTag::kConic) {
        callback->doCallback(ellipse);
        return;
      }
      break;
    }
    default:
      return;
  }
  const ZILKBSplineDef3D def = curve_->GetBSpline(Gk_Domain(domain_));
  if (def.numPoles() == 0 && !def.knots().isValid()) return;
  callback->doCallback(ZILKBSCurveDef3D(def));
}
