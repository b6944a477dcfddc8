// 2D curves as B-splines over the same parameters: converted where exact, approximated elsewhere.
#include "occt/convert/same_parameter_bspline.h"

#include <Geom2dConvert.hxx>
#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <algorithm>

#include "occt/base/guard.h"

namespace zilkmil {
namespace occt {
namespace {

// The basis of trimmed curves (their parameters are the basis's).
Handle(Geom2d_Curve) Untrimmed(Handle(Geom2d_Curve) c) {
  while (auto t = Handle(Geom2d_TrimmedCurve)::DownCast(c)) c = t->BasisCurve();
  return c;
}

// Shapes whose B-spline form keeps their parameters exactly (polynomial in the parameter).
bool ConvertsExactly(const Handle(Geom2d_Curve) & c) {
  const Handle(Geom2d_Curve) basis = Untrimmed(c);
  return basis->IsKind(STANDARD_TYPE(Geom2d_Line)) ||
         basis->IsKind(STANDARD_TYPE(Geom2d_BezierCurve)) ||
         basis->IsKind(STANDARD_TYPE(Geom2d_BSplineCurve));
}

// Largest distance between the curves at shared parameters over [low, high].
double Gap(const Handle(Geom2d_Curve) & a, const Handle(Geom2d_Curve) & b, double low,
           double high) {
  constexpr int kSamples = 200;
  double gap = 0.0;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = low + (high - low) * i / kSamples;
    gap = std::max(gap, a->Value(t).Distance(b->Value(t)));
  }
  return gap;
}

}  // namespace

Status SameParameterBSpline(const Handle(Geom2d_Curve) & curve, double tolerance,
                            Handle(Geom2d_BSplineCurve) & spline) {
  spline.Nullify();
  if (curve.IsNull() || !(tolerance > 0.0)) return Status::kBadArgument;
  const double first = curve->FirstParameter(), last = curve->LastParameter();
  if (Precision::IsInfinite(first) || Precision::IsInfinite(last)) return Status::kBadArgument;
  return Guarded([&]() {
    if (ConvertsExactly(curve)) {
      spline = Geom2dConvert::CurveToBSplineCurve(curve);
      return spline.IsNull() ? Status::kAlgorithmFailed : Status::kOk;
    }
    // Conics and offsets: an approximation over the same parameters, finer until it holds.
    for (int segments : {32, 128, 512}) {
      Geom2dConvert_ApproxCurve approx(curve, tolerance * 0.5, GeomAbs_C2, segments, 14);
      if (!approx.HasResult()) continue;
      Handle(Geom2d_BSplineCurve) made = approx.Curve();
      if (Gap(curve, made, first, last) <= tolerance) {
        spline = made;
        return Status::kOk;
      }
    }
    return Status::kToleranceNotMet;
  });
}

}  // namespace occt
}  // namespace zilkmil
