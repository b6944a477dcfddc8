// Tangent breaks, conversion to B-splines and lofting.
#include "occt/geometry/geometry_bspline.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <GeomFill_AppSurf.hxx>
#include <GeomFill_Line.hxx>
#include <GeomFill_SectionGenerator.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <algorithm>
#include <cmath>
#include <utility>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/loft_interpolate.h"

namespace zilkmil {
namespace occt {
namespace {

constexpr double kSessionPrecision = 1.0e-7;

// Tangent direction just before and after knot `index` of a B-spline curve.
bool TangentJump(const Handle(Geom_BSplineCurve) & c, int index) {
  const double t = c->Knot(index);
  gp_Pnt p;
  gp_Vec left, right;
  c->LocalD1(t, index - 1, index, p, left);
  c->LocalD1(t, index, index + 1, p, right);
  if (left.Magnitude() <= gp::Resolution() || right.Magnitude() <= gp::Resolution()) return true;
  return left.Angle(right) > kG1AngleTolerance;
}

// True where the surface has no normal to compare: a collapsed iso line (a pole, or the axis point
// of a spindle torus), where one derivative vanishes but for rounding and the cross product's
// direction is noise.
bool NoNormal(const gp_Vec& normal, const gp_Vec& du, const gp_Vec& dv) {
  constexpr double kCollapsed = 1.0e-9;
  return normal.Magnitude() <= gp::Resolution() ||
         normal.Magnitude() <= kCollapsed * (du.SquareMagnitude() + dv.SquareMagnitude());
}

// Where a knot line of a B-spline surface is judged: points of the other parameter, each with the
// knot span [index, index + 1] that holds it, for a local evaluation (the engine's local
// evaluators do not look for the span of a parameter: given several spans they carry one span's
// polynomial over all of them). Evenly over the range, and in every span at its start and at its
// quarters, so that a break confined to a few spans is met.
std::vector<std::pair<double, int>> KnotLineSamples(const Handle(Geom_BSplineSurface) & s,
                                                    bool along_u) {
  const int first = along_u ? s->FirstUKnotIndex() : s->FirstVKnotIndex();
  const int last = along_u ? s->LastUKnotIndex() : s->LastVKnotIndex();
  auto knot = [&](int i) { return along_u ? s->UKnot(i) : s->VKnot(i); };
  auto span_of = [&](double t) {
    int span = first;
    while (span + 1 < last && t >= knot(span + 1)) ++span;
    return span;
  };
  constexpr int kSamples = 9;
  constexpr int kPerSpan = 4;
  const double low = knot(first), high = knot(last);
  std::vector<std::pair<double, int>> samples;
  for (int j = 0; j <= kSamples; ++j) {
    const double t = low + (high - low) * j / kSamples;
    samples.emplace_back(t, span_of(t));
  }
  for (int span = first; span < last; ++span)
    for (int m = 0; m < kPerSpan; ++m)
      samples.emplace_back(knot(span) + (knot(span + 1) - knot(span)) * m / kPerSpan, span);
  return samples;
}

// The sampled distance from `approx` to `exact` over a span: points of `exact` projected onto
// `approx`.
double SurfaceGap(const Handle(Geom_Surface) & exact, const Handle(Geom_Surface) & approx,
                  double u0, double u1, double v0, double v1) {
  constexpr int kGrid = 12;
  double gap = 0.0;
  double au0, au1, av0, av1;
  approx->Bounds(au0, au1, av0, av1);
  for (int i = 0; i <= kGrid; ++i) {
    for (int j = 0; j <= kGrid; ++j) {
      const double u = u0 + (u1 - u0) * i / kGrid;
      const double v = v0 + (v1 - v0) * j / kGrid;
      const gp_Pnt p = exact->Value(u, v);
      GeomAPI_ProjectPointOnSurf projector(p, approx, au0, au1, av0, av1);
      if (projector.NbPoints() == 0) return Precision::Infinite();
      gap = std::max(gap, projector.LowerDistance());
    }
  }
  return gap;
}

// How near a span must come to a whole period to be taken as one: spans read from edge ranges
// and face boxes miss the period by rounding errors grown past the parameter confusion.
constexpr double kPeriodSnap = 1.0e-8;

// True when [low, high] is one whole period of a periodic curve (within kPeriodSnap).
bool WholePeriod(const Handle(Geom_Curve) & basis, double low, double high) {
  return basis->IsPeriodic() && std::abs((high - low) - basis->Period()) <= kPeriodSnap;
}

// The same curve with its parameters moved on by `shift`.
void ShiftKnots(const Handle(Geom_BSplineCurve) & curve, double shift) {
  TColStd_Array1OfReal knots(1, curve->NbKnots());
  curve->Knots(knots);
  for (int i = knots.Lower(); i <= knots.Upper(); ++i) knots(i) += shift;
  curve->SetKnots(knots);
}

// The periodic B-spline of a whole periodic curve (a circle, an ellipse, a periodic B-spline),
// its period starting at `low`; null when the engine gives no periodic form.
Handle(Geom_BSplineCurve) WholePeriodicBSpline(const Handle(Geom_Curve) & basis, double low) {
  if (auto circle = Handle(Geom_Circle)::DownCast(basis); !circle.IsNull()) {
    // The circle turned on by `low` about its axis starts where the period asked for does: the
    // B-spline meets the circle at its ends and knots parameter for parameter.
    Handle(Geom_BSplineCurve) result = GeomConvert::CurveToBSplineCurve(
        Handle(Geom_Curve)::DownCast(circle->Rotated(circle->Axis(), low)));
    if (result.IsNull() || !result->IsPeriodic()) return Handle(Geom_BSplineCurve)();
    ShiftKnots(result, low - result->FirstParameter());
    return result;
  }
  Handle(Geom_BSplineCurve) result =
      Handle(Geom_BSplineCurve)::DownCast(GeomConvert::CurveToBSplineCurve(basis)->Copy());
  if (result.IsNull() || !result->IsPeriodic()) return Handle(Geom_BSplineCurve)();
  // Otherwise a knot at `low` starts the period (the curve's parameters are kept), and whole
  // periods move the domain to [low, low + period].
  const double offset = std::remainder(low - result->FirstParameter(), result->Period());
  if (std::abs(offset) > Precision::PConfusion()) result->SetOrigin(low, Precision::PConfusion());
  const double shift = low - result->FirstParameter();
  if (std::abs(shift) > Precision::PConfusion()) ShiftKnots(result, shift);
  return result;
}

// Whether [low, high] fits in one period, moving high onto low + period when it misses it
// either way by no more than kPeriodSnap.
bool SnapToPeriod(double period, double low, double& high) {
  const double excess = (high - low) - period;
  if (excess > kPeriodSnap) return false;
  if (excess >= -kPeriodSnap) high = low + period;
  return true;
}

}  // namespace

Status FindG1BreaksOnCurve(const CurveGeom& curve, std::vector<double>& params) {
  Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve.Curve());
  if (c.IsNull()) {
    Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(curve.Curve());
    if (!t.IsNull()) c = Handle(Geom_BSplineCurve)::DownCast(t->BasisCurve());
  }
  if (c.IsNull()) return Status::kUnsupported;
  return Guarded([&]() {
    std::vector<double> out;
    for (int i = c->FirstUKnotIndex() + 1; i < c->LastUKnotIndex(); ++i) {
      // Below multiplicity `degree` the curve is at least C1 across the knot.
      if (c->Multiplicity(i) < c->Degree()) continue;
      if (TangentJump(c, i)) out.push_back(c->Knot(i));
    }
    // A periodic curve's first knot is interior too: its end runs into its start there.
    const int first = c->FirstUKnotIndex(), last = c->LastUKnotIndex();
    if (c->IsPeriodic() && last > first && c->Multiplicity(first) >= c->Degree()) {
      gp_Pnt p;
      gp_Vec left, right;
      c->LocalD1(c->Knot(last), last - 1, last, p, left);
      c->LocalD1(c->Knot(first), first, first + 1, p, right);
      if (left.Magnitude() <= gp::Resolution() || right.Magnitude() <= gp::Resolution() ||
          left.Angle(right) > kG1AngleTolerance) {
        out.push_back(c->Knot(first));
      }
    }
    // Callers split a curve at its breaks in order: the seam, found last, is its first knot.
    std::sort(out.begin(), out.end());
    params = std::move(out);
    return Status::kOk;
  });
}

Status FindG1BreaksOnSurface(const SurfaceGeom& surface, std::vector<double>& u,
                             std::vector<double>& v) {
  Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(surface.Surface());
  if (s.IsNull() || surface.IsBlend()) return Status::kUnsupported;
  return Guarded([&]() {
    std::vector<double> out_u, out_v;
    // Across a u knot: compare the normals of the patches on either side along the iso line.
    const std::vector<std::pair<double, int>> along_v = KnotLineSamples(s, false);
    for (int i = s->FirstUKnotIndex() + 1; i < s->LastUKnotIndex(); ++i) {
      if (s->UMultiplicity(i) < s->UDegree()) continue;
      const double k = s->UKnot(i);
      bool broken = false;
      for (size_t j = 0; j < along_v.size() && !broken; ++j) {
        const auto [vv, span] = along_v[j];
        gp_Pnt p;
        gp_Vec du_l, dv_l, du_r, dv_r;
        s->LocalD1(k, vv, i - 1, i, span, span + 1, p, du_l, dv_l);
        s->LocalD1(k, vv, i, i + 1, span, span + 1, p, du_r, dv_r);
        const gp_Vec nl = du_l.Crossed(dv_l);
        const gp_Vec nr = du_r.Crossed(dv_r);
        if (NoNormal(nl, du_l, dv_l) || NoNormal(nr, du_r, dv_r)) continue;
        broken = nl.Angle(nr) > kG1AngleTolerance;
      }
      if (broken) out_u.push_back(k);
    }
    const std::vector<std::pair<double, int>> along_u = KnotLineSamples(s, true);
    for (int i = s->FirstVKnotIndex() + 1; i < s->LastVKnotIndex(); ++i) {
      if (s->VMultiplicity(i) < s->VDegree()) continue;
      const double k = s->VKnot(i);
      bool broken = false;
      for (size_t j = 0; j < along_u.size() && !broken; ++j) {
        const auto [uu, span] = along_u[j];
        gp_Pnt p;
        gp_Vec du_l, dv_l, du_r, dv_r;
        s->LocalD1(uu, k, span, span + 1, i - 1, i, p, du_l, dv_l);
        s->LocalD1(uu, k, span, span + 1, i, i + 1, p, du_r, dv_r);
        const gp_Vec nl = du_l.Crossed(dv_l);
        const gp_Vec nr = du_r.Crossed(dv_r);
        if (NoNormal(nl, du_l, dv_l) || NoNormal(nr, du_r, dv_r)) continue;
        broken = nl.Angle(nr) > kG1AngleTolerance;
      }
      if (broken) out_v.push_back(k);
    }
    u = std::move(out_u);
    v = std::move(out_v);
    return Status::kOk;
  });
}

Status ConvertCurveToBSpline(const CurveGeom& curve, double low, double high, double tolerance,
                             CurveRef& bcurve, BSplineConversion& report) {
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low) || tolerance < 0.0) {
    return Status::kBadArgument;
  }
  const Handle(Geom_Curve)& c = curve.Curve();
  if (!c->IsPeriodic() && (low < c->FirstParameter() - Precision::PConfusion() ||
                           high > c->LastParameter() + Precision::PConfusion())) {
    return Status::kOutOfDomain;
  }
  const double tol = tolerance > 0.0 ? tolerance : kSessionPrecision;
  return Guarded([&]() {
    Handle(Geom_Curve) basis = c;
    if (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(c); !t.IsNull()) {
      basis = t->BasisCurve();
    }
    const bool exact_kind = basis->IsKind(STANDARD_TYPE(Geom_Line)) ||
                            basis->IsKind(STANDARD_TYPE(Geom_Conic)) ||
                            basis->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) ||
                            basis->IsKind(STANDARD_TYPE(Geom_BezierCurve));
    BSplineConversion out;
    Handle(Geom_BSplineCurve) result;
    if (exact_kind && WholePeriod(basis, low, high)) {
      // The whole of a closed periodic curve stays periodic, starting at `low`: a trimmed piece
      // would be clamped, with a seam the curve does not have.
      result = WholePeriodicBSpline(basis, low);
      if (result.IsNull()) return Status::kAlgorithmFailed;
      bcurve = CurveGeom::Make(result);
      out.exact = true;
      report = out;
      return Status::kOk;
    }
    Handle(Geom_TrimmedCurve) piece = new Geom_TrimmedCurve(c, low, high);
    if (exact_kind) {
      result = GeomConvert::CurveToBSplineCurve(piece);
      out.exact = true;
    } else {
      GeomConvert_ApproxCurve approx(piece, tol, GeomAbs_C2, 200, 9);
      if (!approx.HasResult()) return Status::kAlgorithmFailed;
      result = approx.Curve();
      out.error = approx.MaxError();
      if (out.error > tol) return Status::kToleranceNotMet;
    }
    if (result.IsNull()) return Status::kAlgorithmFailed;
    bcurve = CurveGeom::Make(result);
    report = out;
    return Status::kOk;
  });
}

Status ConvertSurfaceToBSpline(const SurfaceGeom& surface, double u_low, double u_high,
                               double v_low, double v_high, bool non_rational, double tolerance,
                               SurfaceRef& bsurface, BSplineConversion& report) {
  if (!(u_high > u_low) || !(v_high > v_low) || tolerance < 0.0 || !std::isfinite(u_low) ||
      !std::isfinite(u_high) || !std::isfinite(v_low) || !std::isfinite(v_high)) {
    return Status::kBadArgument;
  }
  const Handle(Geom_Surface)& s = surface.Surface();
  if (surface.IsBlend()) {
    // The stored approximation is the blend's B-spline, good to its measured error.
    const BlendRecord& b = *surface.Blend();
    if (u_low < b.u_low - 1e-9 || u_high > b.u_high + 1e-9 || v_low < -1e-9 ||
        v_high > 1.0 + 1e-9) {
      return Status::kSpanTooLarge;
    }
    const double wanted = tolerance > 0.0 ? tolerance : kSessionPrecision;
    if (surface.ApproximationError() > wanted) return Status::kToleranceNotMet;
    bsurface = SurfaceGeom::Make(Handle(Geom_Surface)::DownCast(s->Copy()));
    report = {false, surface.ApproximationError()};
    return Status::kOk;
  }
  double su0, su1, sv0, sv1;
  s->Bounds(su0, su1, sv0, sv1);
  const double pt = Precision::PConfusion();
  if ((!s->IsUPeriodic() && (u_low < su0 - pt || u_high > su1 + pt)) ||
      (!s->IsVPeriodic() && (v_low < sv0 - pt || v_high > sv1 + pt))) {
    return Status::kSpanTooLarge;
  }
  // A span read from edge ranges can miss a whole period by a rounding error; the engine's
  // conversion refuses a span past it, and one just short of it leaves a seam the surface does
  // not have, so such a span is taken as the period itself. A span longer than a period has no
  // single-valued B-spline.
  if (s->IsUPeriodic() && !SnapToPeriod(s->UPeriod(), u_low, u_high)) return Status::kSpanTooLarge;
  if (s->IsVPeriodic() && !SnapToPeriod(s->VPeriod(), v_low, v_high)) return Status::kSpanTooLarge;
  const double tol = tolerance > 0.0 ? tolerance : kSessionPrecision;
  return Guarded([&]() {
    Handle(Geom_Surface) basis = s;
    if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s); !t.IsNull())
      basis = t->BasisSurface();
    const bool exact_kind = basis->IsKind(STANDARD_TYPE(Geom_ElementarySurface)) ||
                            basis->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ||
                            basis->IsKind(STANDARD_TYPE(Geom_BezierSurface));
    Handle(Geom_RectangularTrimmedSurface) piece =
        new Geom_RectangularTrimmedSurface(s, u_low, u_high, v_low, v_high);
    BSplineConversion out;
    Handle(Geom_BSplineSurface) result;
    if (exact_kind) {
      result = GeomConvert::SurfaceToBSplineSurface(piece);
      out.exact = true;
    }
    const bool needs_approx =
        result.IsNull() || (non_rational && (result->IsURational() || result->IsVRational()));
    if (needs_approx) {
      // No exact form (offsets, sweeps of approximated curves) or a rational form refused:
      // approximate, and measure the result instead of trusting the approximation's estimate.
      GeomConvert_ApproxSurface approx(piece, tol, GeomAbs_C1, GeomAbs_C1, 9, 9, 100, 0);
      if (!approx.HasResult()) return Status::kAlgorithmFailed;
      result = approx.Surface();
      out.exact = false;
      out.error = std::max(approx.MaxError(), SurfaceGap(s, result, u_low, u_high, v_low, v_high));
      if (out.error > tol) return Status::kToleranceNotMet;
    }
    if (result.IsNull()) return Status::kAlgorithmFailed;
    bsurface = SurfaceGeom::Make(result);
    report = out;
    return Status::kOk;
  });
}

Status LoftCurves(const std::vector<CurveRef>& curves, const std::vector<double>& parameters,
                  int degree, bool periodic, bool across_u, SurfaceRef& surface) {
  if (curves.size() < 2 || degree < 1 || degree > 9) return Status::kBadArgument;
  if (!parameters.empty() && (periodic || parameters.size() != curves.size()))
    return Status::kBadArgument;
  for (size_t i = 1; i < parameters.size(); ++i)
    if (!(parameters[i] > parameters[i - 1])) return Status::kBadArgument;
  std::vector<Handle(Geom_BSplineCurve)> sections;
  for (const CurveRef& c : curves) {
    if (!c) return Status::kBadArgument;
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c->Curve());
    if (b.IsNull()) return Status::kUnsupported;
    sections.push_back(b);
  }
  if (periodic && curves.size() < 3) return Status::kBadArgument;
  return Guarded([&]() {
    // Curves of one basis (iso-curves of one surface) are interpolated: every curve lies on the
    // loft, and curves whose ends are not clamped need no knot insertion.
    std::vector<Handle(Geom_BSplineCurve)> through = sections;
    if (periodic) through.push_back(sections.front());
    if (Handle(Geom_BSplineSurface) s = InterpolateSections(through, parameters, degree);
        !s.IsNull()) {
      if (across_u) s->ExchangeUV();
      surface = SurfaceGeom::Make(s);
      return Status::kOk;
    }
    GeomFill_SectionGenerator generator;
    for (const auto& b : sections)
      generator.AddCurve(Handle(Geom_BSplineCurve)::DownCast(b->Copy()));
    if (periodic) generator.AddCurve(Handle(Geom_BSplineCurve)::DownCast(sections.front()->Copy()));
    generator.Perform(Precision::PConfusion());
    const int n = static_cast<int>(sections.size()) + (periodic ? 1 : 0);
    Handle(GeomFill_Line) line = new GeomFill_Line(n);
    const int deg = std::min<int>(degree, n - 1);
    GeomFill_AppSurf app(std::min(2, deg), std::max(deg, 1), Precision::Confusion(),
                         Precision::PConfusion(), 0);
    app.Perform(line, generator);
    if (!app.IsDone()) return Status::kAlgorithmFailed;
    Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(
        app.SurfPoles(), app.SurfWeights(), app.SurfUKnots(), app.SurfVKnots(), app.SurfUMults(),
        app.SurfVMults(), app.UDegree(), app.VDegree());
    if (across_u) s->ExchangeUV();
    surface = SurfaceGeom::Make(s);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
