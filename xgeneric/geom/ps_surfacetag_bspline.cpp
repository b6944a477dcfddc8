// Surface tag: the B-spline form of a kernel surface, found by the kernel's conversion over a
// span with a search over the export tolerances.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "geom/ps_surfacetag.h"
#include "geom/ps_surfacetagoptions.h"
#include "gk/gk_errmgr.h"
#include "util/ps_optiondoc.h"
#include "util/ps_span.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// The surface's own span, read without the guard after a span that was too large (the kernel
// said so already) and through it otherwise.
ZILKMILSpan OwnSpan(int surface, ZILKMILResult lastTry) {
  ZILKMILSpan own;
  // After a span too large the surface may have none of its own to give: no surprise.
  if (lastTry == zilkmil::kResultSpanTooLarge) {
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILSurfaceGetSpan, surface, &own) != zilkmil::kResultOk)
      own = ZILKMILSpan();
  } else
    PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, surface, &own);
  return own;
}

void Shrink(ZILKMILSpan& s, const ZILKMILSpan& p) {
  if (p.u_low > s.u_low) s.u_low = p.u_low;
  if (p.u_high < s.u_high) s.u_high = p.u_high;
  if (p.v_low > s.v_low) s.v_low = p.v_low;
  if (p.v_high < s.v_high) s.v_high = p.v_high;
}

void Grow(ZILKMILSpan& s, const ZILKMILSpan& p) {
  if (p.u_low < s.u_low) s.u_low = p.u_low;
  if (p.u_high > s.u_high) s.u_high = p.u_high;
  if (p.v_low < s.v_low) s.v_low = p.v_low;
  if (p.v_high > s.v_high) s.v_high = p.v_high;
}

// One conversion search: tries the tolerances from tmin by the step while they stay within
// tmax, stopping at the first success. With shrink, the span is shrunk to the surface's own
// after each failed try.
class Search {
 public:
  Search(int surface, double tmin, double step) : surface_(surface), tmin_(tmin), step_(step) {}

  ZILKMILResult Pass(ZILKMILSpan& span, ZILKMILLogical nonRational, double tmax, bool shrink) {
    ZILKMILResult r = zilkmil::kResultOk;
    for (double t = tmin_; t <= tmax; t *= step_) {
      ZILKMILLogical exact = 1;
      r = ZILKMILSurfaceConvertToBSpline(surface_, span, 0, nonRational, t, &result_, &exact);
      if (r == zilkmil::kResultOk) break;
      if (shrink) Shrink(span, OwnSpan(surface_, r));
      // A step that does not grow the tolerance would try the same value for ever.
      if (!(step_ > 1.0)) break;
    }
    return r;
  }
  int result() const { return result_; }

 private:
  int surface_;
  double tmin_;
  double step_;
  int result_ = 0;
};

}  // namespace

ZILKBSplineNetDef3D Ps_SurfaceTag::ToBSpline(Gk_Span& span) const {
  if (GetType() == kBSpline) return ReadBSplineSurface(GetTag());
  const double tmin = Ps_SurfaceOptionValue(Ps_OptionDoc::ApproxSurfTolMin, 1e-6);
  const double tmax = Ps_SurfaceOptionValue(Ps_OptionDoc::ApproxSurfTolMax, 1e-3);
  const double step = Ps_SurfaceOptionValue(Ps_OptionDoc::ApproxSurfTolIncr, 10.0);
  const ZILKMILLogical nonRational = Ps_SurfaceOptionOn(Ps_OptionDoc::SplineAsRational) ? 0 : 1;
  ZILKMILSpan s = static_cast<ZILKMILSpan>(Ps_Span(span));
  Search search(GetTag(), tmin, step);
  ZILKMILResult r = zilkmil::kResultOk;
  if (!(tmax < tmin)) {
    ZILKMILLogical f = nonRational;
    r = search.Pass(s, f, tmax, true);
    if (r == zilkmil::kResultNoConvergence) {
      // The other rational choice may converge where this one does not.
      f = nonRational == 1 ? 0 : 1;
      r = search.Pass(s, f, 10.0 * tmax, true);
      if (r == zilkmil::kResultNoConvergence) {
        f = nonRational;
        Grow(s, OwnSpan(GetTag(), zilkmil::kResultSpanTooLarge));
        r = search.Pass(s, f, 10.0 * tmax, false);
      }
    }
    if (r == zilkmil::kResultSpanTooLarge) {
      Grow(s, OwnSpan(GetTag(), zilkmil::kResultSpanTooLarge));
      r = search.Pass(s, f, 10.0 * tmax, false);
    }
  }
  Gk_ErrMgr::checkAbort();
  if (r != zilkmil::kResultOk) Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  const int made = search.result();
  if (made == 0) return ZILKBSplineNetDef3D();
  ZILKBSplineNetDef3D net = ReadBSplineSurface(made);
  PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &made);
  return net;
}

ZILKBSplineNetDef3D Ps_SurfaceTag::GetApproxBSpline(const Gk_Domain& u, const Gk_Domain& v) const {
  Gk_Span span(u, v);
  return ToBSpline(span);
}
