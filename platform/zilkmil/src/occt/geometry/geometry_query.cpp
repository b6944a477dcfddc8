// Inversion, distances, lengths, iso curves, pcurves and intersections.
#include "occt/geometry/geometry_query.h"

#include <BRepIntCurveSurface_Inter.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ExtremaCurveSurface.hxx>
#include <GeomAPI_ExtremaSurfaceSurface.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomProjLib.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <cmath>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/point3.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/blend_query.h"
#include "occt/geometry/blend_surface.h"
#include "occt/geometry/kept_surface_projector.h"
#include "occt/geometry/pcurve_projection.h"

namespace zilkmil {
namespace occt {
namespace {

// True when the iso line u = param (along_u) or v = param collapses to one point: a sphere's or a
// cone's pole, a B-spline's collapsed edge. Sampled over the other direction's range (a stretch
// of it when that is unbounded: a line never collapses).
bool IsoCollapses(const Handle(Geom_Surface) & s, bool along_u, double param) {
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  double low = along_u ? v0 : u0;
  double high = along_u ? v1 : u1;
  if (Precision::IsInfinite(low)) low = Precision::IsInfinite(high) ? -1.0 : high - 2.0;
  if (Precision::IsInfinite(high)) high = low + 2.0;
  constexpr int kSamples = 8;
  const gp_Pnt first = along_u ? s->Value(param, low) : s->Value(low, param);
  for (int i = 1; i <= kSamples; ++i) {
    const double t = low + (high - low) * i / kSamples;
    const gp_Pnt p = along_u ? s->Value(param, t) : s->Value(t, param);
    if (p.Distance(first) > Precision::Confusion()) return false;
  }
  return true;
}

bool Finite(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Closed-form geometry against infinite curves and surfaces: the engine's extrema need bounds.
bool Infinite(const Handle(Geom_Curve) & c) {
  return Precision::IsInfinite(c->FirstParameter()) || Precision::IsInfinite(c->LastParameter());
}

// Inversion on a blend: start from the stored approximation (which follows the blend's own
// parameters), then Gauss-Newton steps on our evaluator.
Status InvertOnBlend(const SurfaceGeom& surface, const gp_Pnt& target, double& u_out,
                     double& v_out) {
  const BlendRecord& blend = *surface.Blend();
  GeomAPI_ProjectPointOnSurf start(target, surface.Surface());
  if (start.NbPoints() == 0) return Status::kNoSolution;
  double u = 0.0;
  double v = 0.0;
  start.LowerDistanceParameters(u, v);
  for (int iteration = 0; iteration < 20; ++iteration) {
    u = std::clamp(u, blend.u_low, blend.u_high);
    v = std::clamp(v, 0.0, 1.0);
    std::vector<Point3> d;
    const Status status = EvaluateBlendDerivatives(blend, u, v, 1, 1, d);
    if (status != Status::kOk) return status;
    const gp_Vec r(ToGpPnt(d[0]), target);
    const gp_Vec su(d[1].x, d[1].y, d[1].z);
    const gp_Vec sv(d[2].x, d[2].y, d[2].z);
    const double a = su.Dot(su), b = su.Dot(sv), c = sv.Dot(sv);
    const double det = a * c - b * b;
    if (!(std::abs(det) > 1e-30)) break;
    const double du = (c * r.Dot(su) - b * r.Dot(sv)) / det;
    const double dv = (a * r.Dot(sv) - b * r.Dot(su)) / det;
    u += du;
    v += dv;
    if (std::abs(du) < 1e-13 * std::max(1.0, std::abs(u)) && std::abs(dv) < 1e-13) break;
  }
  u_out = std::clamp(u, blend.u_low, blend.u_high);
  v_out = std::clamp(v, 0.0, 1.0);
  return Status::kOk;
}

// How far a parameter-space point lies outside the bounded directions of a surface's range (0
// inside; periodic and unbounded directions never count).
double RangeExcess(const gp_Pnt2d& uv, const Handle(Geom_Surface) & s) {
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  double excess = 0.0;
  if (!s->IsUPeriodic())
    excess = std::max({excess, Precision::IsInfinite(u0) ? 0.0 : u0 - uv.X(),
                       Precision::IsInfinite(u1) ? 0.0 : uv.X() - u1});
  if (!s->IsVPeriodic())
    excess = std::max({excess, Precision::IsInfinite(v0) ? 0.0 : v0 - uv.Y(),
                       Precision::IsInfinite(v1) ? 0.0 : uv.Y() - v1});
  return excess;
}

// A projection onto a bounded surface of a curve that runs along the surface's boundary strays
// just outside the range (by the approximation's error), where the surface cannot be evaluated.
// Such a stray is taken back into the range by moving the pcurve's control points onto it: a
// B-spline lies in the box of its control points and moves by no more than they do, and the
// caller measures the 3D gap afterwards. A pcurve well outside the range does not lie on the
// surface: refused.
Status KeepInSurfaceRange(Handle(Geom2d_Curve) & c2d, double low, double high,
                          const Handle(Geom_Surface) & s) {
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  const bool bound_u =
      !s->IsUPeriodic() && !Precision::IsInfinite(u0) && !Precision::IsInfinite(u1);
  const bool bound_v =
      !s->IsVPeriodic() && !Precision::IsInfinite(v0) && !Precision::IsInfinite(v1);
  if (!bound_u && !bound_v) return Status::kOk;
  // The stray allowed: a thousandth of the range's width.
  const double slack = 1.0e-3 * std::max(bound_u ? u1 - u0 : 0.0, bound_v ? v1 - v0 : 0.0);
  constexpr int kSamples = 64;
  double worst = 0.0;
  for (int i = 0; i <= kSamples; ++i)
    worst = std::max(worst, RangeExcess(c2d->Value(low + (high - low) * i / kSamples), s));
  if (worst > slack) return Status::kToleranceNotMet;
  Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(c2d);
  if (!spline.IsNull()) {
    double pole_excess = 0.0;
    for (int i = 1; i <= spline->NbPoles(); ++i)
      pole_excess = std::max(pole_excess, RangeExcess(spline->Pole(i), s));
    if (pole_excess == 0.0) return Status::kOk;
    spline = Handle(Geom2d_BSplineCurve)::DownCast(spline->Copy());
  } else if (worst == 0.0) {
    return Status::kOk;
  } else if (Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(c2d); !line.IsNull()) {
    // A line keeps its parameters as a one-span linear B-spline over the interval.
    TColgp_Array1OfPnt2d poles(1, 2);
    poles(1) = line->Value(low);
    poles(2) = line->Value(high);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = low;
    knots(2) = high;
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(2);
    spline = new Geom2d_BSplineCurve(poles, knots, mults, 1);
  } else {
    // Other shapes as B-splines; a conversion that changes the parameters shows in the caller's
    // gap measurement.
    spline = Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(c2d, low, high));
  }
  if (spline.IsNull()) return Status::kAlgorithmFailed;
  for (int i = 1; i <= spline->NbPoles(); ++i) {
    gp_Pnt2d p = spline->Pole(i);
    if (bound_u) p.SetX(std::clamp(p.X(), u0, u1));
    if (bound_v) p.SetY(std::clamp(p.Y(), v0, v1));
    spline->SetPole(i, p);
  }
  c2d = spline;
  return Status::kOk;
}

// Nearest points of a curve and a blend: the engine's answer on the stored approximation,
// refined on our evaluator, so that the distance and both ends are the blend's own.
Status CurveToBlendDistance(const CurveGeom& curve, const SurfaceGeom& surface,
                            DistanceReport& report) {
  return Guarded([&]() {
    const Handle(Geom_Curve)& c = curve.Curve();
    GeomAPI_ExtremaCurveSurface extrema(c, surface.Surface());
    if (extrema.NbExtrema() == 0) return Status::kNoSolution;
    double t = 0.0, u = 0.0, v = 0.0;
    extrema.LowerDistanceParameters(t, u, v);
    const Status status =
        RefineCurveOnBlend(*surface.Blend(), c, c->FirstParameter(), c->LastParameter(), t, u, v);
    if (status != Status::kOk) return status;
    Point3 foot;
    if (Status s = EvaluateBlend(*surface.Blend(), u, v, foot); s != Status::kOk) return s;
    DistanceReport r;
    r.end[0].position = ToPoint3(c->Value(t));
    r.end[0].parameter[0] = t;
    r.end[1].position = foot;
    r.end[1].parameter[0] = u;
    r.end[1].parameter[1] = v;
    r.distance = ToGpPnt(r.end[0].position).Distance(ToGpPnt(foot));
    report = r;
    return Status::kOk;
  });
}

}  // namespace

Status InvertOnCurve(const CurveGeom& curve, const Point3& position, double& t) {
  if (!Finite(position)) return Status::kBadArgument;
  return Guarded([&]() {
    GeomAPI_ProjectPointOnCurve projector(ToGpPnt(position), curve.Curve());
    if (projector.NbPoints() == 0) return Status::kNoSolution;
    t = projector.LowerDistanceParameter();
    return Status::kOk;
  });
}

Status InvertOnSurface(const SurfaceGeom& surface, const Point3& position, double& u, double& v) {
  if (!Finite(position)) return Status::kBadArgument;
  if (surface.IsBlend())
    return Guarded([&]() { return InvertOnBlend(surface, ToGpPnt(position), u, v); });
  return Guarded([&]() {
    GeomAPI_ProjectPointOnSurf projector(ToGpPnt(position), surface.Surface());
    if (projector.NbPoints() == 0) return Status::kNoSolution;
    double pu = 0.0;
    double pv = 0.0;
    projector.LowerDistanceParameters(pu, pv);
    u = pu;
    v = pv;
    return Status::kOk;
  });
}

Status PointToCurveDistance(const Point3& point, const CurveGeom& curve, DistanceReport& report) {
  if (!Finite(point)) return Status::kBadArgument;
  return Guarded([&]() {
    const Handle(Geom_Curve)& c = curve.Curve();
    GeomAPI_ProjectPointOnCurve projector(ToGpPnt(point), c);
    DistanceReport r;
    bool found = false;
    if (projector.NbPoints() > 0) {
      r.distance = projector.LowerDistance();
      r.end[1].position = ToPoint3(projector.NearestPoint());
      r.end[1].parameter[0] = projector.LowerDistanceParameter();
      found = true;
    }
    // The projection finds the feet of perpendiculars only; on a bounded curve the nearest point
    // may be an end, where there is none (a point just beyond the end of an edge's curve).
    if (!c->IsPeriodic()) {
      for (double t : {c->FirstParameter(), c->LastParameter()}) {
        if (Precision::IsInfinite(t)) continue;
        const gp_Pnt end = c->Value(t);
        const double d = end.Distance(ToGpPnt(point));
        if (!found || d < r.distance) {
          r.distance = d;
          r.end[1].position = ToPoint3(end);
          r.end[1].parameter[0] = t;
          found = true;
        }
      }
    }
    if (!found) return Status::kNoSolution;
    r.end[0].position = point;
    report = r;
    return Status::kOk;
  });
}

Status PointToSurfaceDistance(const Point3& point, const SurfaceGeom& surface,
                              DistanceReport& report) {
  if (!Finite(point)) return Status::kBadArgument;
  if (surface.IsBlend()) {
    return Guarded([&]() {
      double u = 0.0;
      double v = 0.0;
      Status status = InvertOnBlend(surface, ToGpPnt(point), u, v);
      if (status != Status::kOk) return status;
      Point3 foot;
      status = EvaluateBlend(*surface.Blend(), u, v, foot);
      if (status != Status::kOk) return status;
      DistanceReport r;
      r.distance = ToGpPnt(point).Distance(ToGpPnt(foot));
      r.end[0].position = point;
      r.end[1].position = foot;
      r.end[1].parameter[0] = u;
      r.end[1].parameter[1] = v;
      report = r;
      return Status::kOk;
    });
  }
  return Guarded([&]() {
    const std::shared_ptr<GeomAPI_ProjectPointOnSurf> kept = KeptSurfaceProjector(surface.Surface());
    GeomAPI_ProjectPointOnSurf& projector = *kept;
    try {
      projector.Perform(ToGpPnt(point));
    } catch (...) {
      DropSurfaceProjector(surface.Surface());
      throw;
    }
    if (projector.NbPoints() == 0) return Status::kNoSolution;
    DistanceReport r;
    r.distance = projector.LowerDistance();
    r.end[0].position = point;
    r.end[1].position = ToPoint3(projector.NearestPoint());
    projector.LowerDistanceParameters(r.end[1].parameter[0], r.end[1].parameter[1]);
    report = r;
    return Status::kOk;
  });
}

Status CurveToCurveDistance(const CurveGeom& a, const CurveGeom& b, DistanceReport& report) {
  return Guarded([&]() {
    GeomAPI_ExtremaCurveCurve extrema(a.Curve(), b.Curve());
    DistanceReport r;
    if (extrema.NbExtrema() == 0) {
      if (extrema.Extrema().IsParallel()) {
        // Parallel curves: every point is nearest; measure from the first one's start.
        GeomAPI_ProjectPointOnCurve projector;
        const double t = Infinite(a.Curve()) ? 0.0 : a.Curve()->FirstParameter();
        projector.Init(a.Curve()->Value(t), b.Curve());
        if (projector.NbPoints() == 0) return Status::kNoSolution;
        r.distance = projector.LowerDistance();
        r.end[0].position = ToPoint3(a.Curve()->Value(t));
        r.end[0].parameter[0] = t;
        r.end[1].position = ToPoint3(projector.NearestPoint());
        r.end[1].parameter[0] = projector.LowerDistanceParameter();
        report = r;
        return Status::kOk;
      }
      return Status::kNoSolution;
    }
    gp_Pnt p1, p2;
    extrema.NearestPoints(p1, p2);
    double t1 = 0.0;
    double t2 = 0.0;
    extrema.LowerDistanceParameters(t1, t2);
    r.distance = extrema.LowerDistance();
    r.end[0].position = ToPoint3(p1);
    r.end[0].parameter[0] = t1;
    r.end[1].position = ToPoint3(p2);
    r.end[1].parameter[0] = t2;
    report = r;
    return Status::kOk;
  });
}

Status CurveToSurfaceDistance(const CurveGeom& curve, const SurfaceGeom& surface,
                              DistanceReport& report) {
  if (surface.IsBlend()) return CurveToBlendDistance(curve, surface, report);
  return Guarded([&]() {
    GeomAPI_ExtremaCurveSurface extrema(curve.Curve(), surface.Surface());
    if (extrema.NbExtrema() == 0) return Status::kNoSolution;
    DistanceReport r;
    gp_Pnt p1, p2;
    extrema.NearestPoints(p1, p2);
    double t = 0.0;
    double u = 0.0;
    double v = 0.0;
    extrema.LowerDistanceParameters(t, u, v);
    r.distance = extrema.LowerDistance();
    r.end[0].position = ToPoint3(p1);
    r.end[0].parameter[0] = t;
    r.end[1].position = ToPoint3(p2);
    r.end[1].parameter[0] = u;
    r.end[1].parameter[1] = v;
    report = r;
    return Status::kOk;
  });
}

Status SurfaceToSurfaceDistance(const SurfaceGeom& a, const SurfaceGeom& b,
                                DistanceReport& report) {
  // Not served on blends yet: the approximation's nearest points are off the blend by up to its
  // error and a distance report has no room to say so; refining needs a two-surface search.
  if (a.IsBlend() || b.IsBlend()) return Status::kNotImplemented;
  return Guarded([&]() {
    double au0, au1, av0, av1, bu0, bu1, bv0, bv1;
    a.Surface()->Bounds(au0, au1, av0, av1);
    b.Surface()->Bounds(bu0, bu1, bv0, bv1);
    for (double x : {au0, au1, av0, av1, bu0, bu1, bv0, bv1}) {
      if (Precision::IsInfinite(x)) return Status::kUnsupported;  // bound the surfaces first
    }
    GeomAPI_ExtremaSurfaceSurface extrema(a.Surface(), b.Surface(), au0, au1, av0, av1, bu0, bu1,
                                          bv0, bv1);
    if (extrema.NbExtrema() == 0) return Status::kNoSolution;
    DistanceReport r;
    gp_Pnt p1, p2;
    extrema.NearestPoints(p1, p2);
    extrema.LowerDistanceParameters(r.end[0].parameter[0], r.end[0].parameter[1],
                                    r.end[1].parameter[0], r.end[1].parameter[1]);
    r.distance = extrema.LowerDistance();
    r.end[0].position = ToPoint3(p1);
    r.end[1].position = ToPoint3(p2);
    report = r;
    return Status::kOk;
  });
}

// Requests of one projection at most, and the finest tolerance it is asked for.
constexpr int kProjectionRounds = 3;
constexpr double kFinestProjectionRequest = 1e-10;

// Relative accuracy of curve lengths.
constexpr double kLengthTolerance = 1e-10;

Status CurveLength(const CurveGeom& curve, double low, double high, double& length) {
  if (!std::isfinite(low) || !std::isfinite(high) || high < low) return Status::kBadArgument;
  const Handle(Geom_Curve)& c = curve.Curve();
  if (!c->IsPeriodic() && (low < c->FirstParameter() - Precision::PConfusion() ||
                           high > c->LastParameter() + Precision::PConfusion())) {
    return Status::kOutOfDomain;
  }
  return Guarded([&]() {
    // With a tolerance the integration refines until it holds; without one it takes a fixed
    // number of points per span and misses lengths by parts in a million.
    GeomAdaptor_Curve adaptor(c, low, high);
    length = GCPnts_AbscissaPoint::Length(adaptor, low, high, kLengthTolerance);
    return Status::kOk;
  });
}

Status PerpendicularVector(const Point3& a, const Point3& ref, Point3& perp) {
  const gp_Vec va(a.x, a.y, a.z);
  if (!Finite(a) || !(va.Magnitude() > gp::Resolution())) return Status::kDegenerate;
  const gp_Dir da(va);
  gp_Vec candidate(0, 0, 0);
  if (Finite(ref)) {
    const gp_Vec vr(ref.x, ref.y, ref.z);
    candidate = vr - gp_Vec(da) * vr.Dot(gp_Vec(da));
  }
  if (candidate.Magnitude() <= 1.0e-9 * std::max(1.0, gp_Vec(ref.x, ref.y, ref.z).Magnitude())) {
    // The fixed choice: the coordinate axis least aligned with a, made perpendicular.
    const double ax = std::abs(da.X()), ay = std::abs(da.Y()), az = std::abs(da.Z());
    const gp_Vec axis =
        (ax <= ay && ax <= az) ? gp_Vec(1, 0, 0) : (ay <= az ? gp_Vec(0, 1, 0) : gp_Vec(0, 0, 1));
    candidate = axis - gp_Vec(da) * axis.Dot(gp_Vec(da));
  }
  candidate.Normalize();
  perp = {candidate.X(), candidate.Y(), candidate.Z()};
  return Status::kOk;
}

Status IsoCurve(const SurfaceGeom& surface, bool along_u, double param, CurveRef& curve) {
  if (!std::isfinite(param)) return Status::kBadArgument;
  // An iso curve of the approximation lies off the blend by up to its error, and a curve carries
  // no tolerance to say so: refused rather than handed out as exact.
  if (surface.IsBlend()) return Status::kNotImplemented;
  const Handle(Geom_Surface)& s = surface.Surface();
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  const double tol = Precision::PConfusion();
  if (along_u && !s->IsUPeriodic() && (param < u0 - tol || param > u1 + tol))
    return Status::kOutOfDomain;
  if (!along_u && !s->IsVPeriodic() && (param < v0 - tol || param > v1 + tol))
    return Status::kOutOfDomain;
  return Guarded([&]() {
    if (IsoCollapses(s, along_u, param)) return Status::kCollapsed;
    Handle(Geom_Curve) iso = along_u ? s->UIso(param) : s->VIso(param);
    if (iso.IsNull()) return Status::kAlgorithmFailed;
    curve = CurveGeom::Make(iso);
    return Status::kOk;
  });
}

Status PCurveFromCurve(const CurveGeom& curve, double low, double high, const SurfaceGeom& surface,
                       double tolerance, PCurveRef& pcurve, double& achieved) {
  if (!(high > low) || tolerance < 0.0) return Status::kBadArgument;
  // On a blend the projection runs on the stored approximation (it follows the blend's
  // parameters); the gap is then measured on the blend itself and the achieved tolerance carries
  // the approximation's error.
  const double error = surface.IsBlend() ? surface.ApproximationError() : 0.0;
  const double tol = tolerance > 0.0 ? tolerance : kDefaultTolerance;
  return Guarded([&]() {
    // The engine's projection reports the error it reached, but it judges its approximation at
    // its own points only and strays farther between them (several times the tolerance on a
    // cylinder), and its shortcut for a circle on a torus whose tube crosses the axis lands on the
    // other sheet of the surface. What it makes is measured: when that misses the tolerance it is
    // asked again, tighter by what it missed, while that still helps; at last the curve's points
    // are inverted onto the surface one by one.
    Handle(Geom2d_Curve) c2d;
    double gap = 0.0;
    double reached = tol;
    Status refused = Status::kAlgorithmFailed;
    // On a surface of no analytic kind the engine's projection inverts every point it tries from
    // scratch (a new search grid over the whole surface each time); inverting the curve's points
    // with one grid is far cheaper and, measured the same way, as good. The projection remains
    // for what the inversion cannot do.
    const GeomAbs_SurfaceType kind = GeomAdaptor_Surface(surface.Surface()).GetType();
    const bool analytic = kind == GeomAbs_Plane || kind == GeomAbs_Cylinder ||
                          kind == GeomAbs_Cone || kind == GeomAbs_Sphere || kind == GeomAbs_Torus;
    if (!analytic && !surface.IsBlend()) {
      Handle(Geom2d_Curve) fitted;
      bool off_surface = false;
      const Status inverted =
          PCurveByInversion(curve, low, high, surface, tol, fitted, off_surface);
      // A point of the curve farther from the surface than the tolerance: no pcurve keeps within
      // it, and the engine's projection would only spend its time finding that out.
      if (off_surface) return Status::kToleranceNotMet;
      if (inverted == Status::kOk &&
          KeepInSurfaceRange(fitted, low, high, surface.Surface()) == Status::kOk &&
          ProjectionGap(curve, fitted, low, high, surface, gap) == Status::kOk && gap <= tol) {
        c2d = fitted;
        reached = gap;
      }
    }
    double ask = tol;
    double previous = 0.0;
    for (int round = 0; round < kProjectionRounds && (c2d.IsNull() || gap > tol); ++round) {
      double got = ask;
      Handle(Geom2d_Curve) made =
          GeomProjLib::Curve2d(curve.Curve(), low, high, surface.Surface(), got);
      if (made.IsNull()) break;
      if (Status st = KeepInSurfaceRange(made, low, high, surface.Surface()); st != Status::kOk) {
        if (c2d.IsNull()) refused = st;
        break;
      }
      double measured = 0.0;
      if (Status st = ProjectionGap(curve, made, low, high, surface, measured); st != Status::kOk)
        return st;
      if (c2d.IsNull() || measured < gap) {
        c2d = made;
        gap = measured;
        reached = got;
      }
      // Met, or no longer shrinking: what is left is the curve's own distance from the surface.
      if (measured <= tol || (round > 0 && measured > 0.5 * previous)) break;
      previous = measured;
      ask = std::max(ask * 0.5 * tol / measured, kFinestProjectionRequest);
    }
    if ((c2d.IsNull() || gap > tol) && analytic) {
      Handle(Geom2d_Curve) fitted;
      double measured = 0.0;
      bool off_surface = false;
      if (PCurveByInversion(curve, low, high, surface, tol, fitted, off_surface) == Status::kOk &&
          KeepInSurfaceRange(fitted, low, high, surface.Surface()) == Status::kOk &&
          ProjectionGap(curve, fitted, low, high, surface, measured) == Status::kOk &&
          (c2d.IsNull() || measured < gap)) {
        c2d = fitted;
        gap = measured;
        reached = measured;
      }
    }
    if (c2d.IsNull()) return refused;
    const double worst = std::max(gap, reached + error);
    if (worst > tol * 1.001 && gap > tol) return Status::kToleranceNotMet;
    pcurve = PCurveGeom::Make(c2d);
    achieved = std::max(gap, std::min(reached, tol) + error);
    return Status::kOk;
  });
}

Status PCurveGapOnInterval(const CurveGeom& curve, double low, double high,
                           const SurfaceGeom& surface, const PCurveGeom& pcurve, double& gap) {
  if (!(high > low)) return Status::kBadArgument;
  if (surface.IsBlend()) return Status::kNotImplemented;
  const Handle(Geom_Curve)& c = curve.Curve();
  const Handle(Geom2d_Curve)& c2d = pcurve.Curve();
  const double tol = Precision::PConfusion() * std::max({1.0, std::abs(low), std::abs(high)});
  if (!c2d->IsPeriodic() &&
      (low < c2d->FirstParameter() - tol || high > c2d->LastParameter() + tol))
    return Status::kOutOfDomain;
  if (!c->IsPeriodic() && (low < c->FirstParameter() - tol || high > c->LastParameter() + tol))
    return Status::kOutOfDomain;
  return Guarded([&]() {
    const Handle(Geom_Surface)& s = surface.Surface();
    double worst = 0.0;
    constexpr int kSamples = 32;
    for (int i = 0; i <= kSamples; ++i) {
      const double t = low + (high - low) * i / kSamples;
      const gp_Pnt2d uv = c2d->Value(t);
      if (RangeExcess(uv, s) >
          Precision::PConfusion() * std::max({1.0, std::abs(uv.X()), std::abs(uv.Y())}))
        return Status::kOutOfDomain;
      worst = std::max(worst, c->Value(t).Distance(s->Value(uv.X(), uv.Y())));
    }
    gap = worst;
    return Status::kOk;
  });
}

Status BoundedPCurveRange(const PCurveGeom& pcurve, double& low, double& high) {
  const Handle(Geom2d_Curve)& c = pcurve.Curve();
  if (c.IsNull()) return Status::kBadArgument;
  return Guarded([&]() {
    const double first = c->FirstParameter(), last = c->LastParameter();
    if (Precision::IsInfinite(first) || Precision::IsInfinite(last) || !(last > first))
      return Status::kUnsupported;
    low = first;
    high = last;
    return Status::kOk;
  });
}

Status PlaceSeamPCurve(const PCurveRef& pcurve, const SurfaceGeom& surface, bool face_on_left,
                       PCurveRef& placed) {
  if (!pcurve || pcurve->Curve().IsNull()) return Status::kBadArgument;
  placed = pcurve;
  if (surface.IsBlend()) return Status::kOk;
  return Guarded([&]() {
    const Handle(Geom2d_Curve)& c = pcurve->Curve();
    const double first = c->FirstParameter(), last = c->LastParameter();
    if (Precision::IsInfinite(first) || Precision::IsInfinite(last)) return Status::kOk;
    gp_Pnt2d at;
    gp_Vec2d d;
    c->D1(0.5 * (first + last), at, d);
    const Handle(Geom_Surface)& s = surface.Surface();
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    // The face lies to the left of the direction d: on the side of (-d.y, d.x).
    const double sign = face_on_left ? 1.0 : -1.0;
    // A surface closed without being periodic (a B-spline whose first and last rows of poles
    // coincide) closes over its whole parameter range: that range is its period here.
    const double u_period = s->IsUPeriodic() ? s->UPeriod() : s->IsUClosed() ? u1 - u0 : 0.0;
    const double v_period = s->IsVPeriodic() ? s->VPeriod() : s->IsVClosed() ? v1 - v0 : 0.0;
    double low = 0.0, period = 0.0, value = 0.0, inward = 0.0;
    bool along_u = false;
    if (u_period > 0.0 && std::abs(d.Y()) > 1e3 * std::abs(d.X())) {
      low = u0, period = u_period, value = at.X(), inward = -sign * d.Y();
      along_u = true;
    } else if (v_period > 0.0 && std::abs(d.X()) > 1e3 * std::abs(d.Y())) {
      low = v0, period = v_period, value = at.Y(), inward = sign * d.X();
    } else {
      return Status::kOk;
    }
    // The strip's low side in [low, low + period); a value a hair below low + period is low.
    double offset = value - low - period * std::floor((value - low) / period);
    if (offset > period - Precision::PConfusion() * std::max(1.0, period)) offset -= period;
    const double target = low + offset + (inward > 0.0 ? 0.0 : period);
    const double shift = target - value;
    if (std::abs(shift) <= Precision::PConfusion() * std::max(1.0, std::abs(value))) {
      return Status::kOk;
    }
    Handle(Geom2d_Curve) moved = Handle(Geom2d_Curve)::DownCast(
        c->Translated(along_u ? gp_Vec2d(shift, 0.0) : gp_Vec2d(0.0, shift)));
    if (moved.IsNull()) return Status::kAlgorithmFailed;
    placed = PCurveGeom::Make(moved);
    return Status::kOk;
  });
}

Status IntersectCurves(const CurveGeom& a, double a_low, double a_high, const CurveGeom& b,
                       double b_low, double b_high, double tolerance,
                       std::vector<CurvePointHit>& hits) {
  if (!(a_high > a_low) || !(b_high > b_low) || tolerance < 0.0) return Status::kBadArgument;
  const double tol = tolerance > 0.0 ? tolerance : kDefaultTolerance;
  return Guarded([&]() {
    GeomAPI_ExtremaCurveCurve extrema(a.Curve(), b.Curve(), a_low, a_high, b_low, b_high);
    std::vector<CurvePointHit> out;
    if (extrema.NbExtrema() == 0 && extrema.Extrema().IsParallel()) {
      if (extrema.Extrema().SquareDistance(1) <= tol * tol) {
        // Overlapping curves: the ends of the overlap.
        for (double t : {a_low, a_high}) {
          GeomAPI_ProjectPointOnCurve projector(a.Curve()->Value(t), b.Curve(), b_low, b_high);
          if (projector.NbPoints() > 0 && projector.LowerDistance() <= tol) {
            out.push_back({ToPoint3(a.Curve()->Value(t)), t, projector.LowerDistanceParameter(),
                           IntersectionKind::kCoincident});
          }
        }
      }
      hits = std::move(out);
      return Status::kOk;
    }
    for (int i = 1; i <= extrema.NbExtrema(); ++i) {
      if (extrema.Distance(i) > tol) continue;
      double t1 = 0.0;
      double t2 = 0.0;
      extrema.Parameters(i, t1, t2);
      gp_Pnt p1, p2;
      extrema.Points(i, p1, p2);
      // Tangent when the curves run parallel there.
      gp_Pnt q;
      gp_Vec d1, d2;
      a.Curve()->D1(t1, q, d1);
      b.Curve()->D1(t2, q, d2);
      IntersectionKind kind = IntersectionKind::kCrossing;
      if (d1.Magnitude() > gp::Resolution() && d2.Magnitude() > gp::Resolution() &&
          d1.IsParallel(d2, 1.0e-6)) {
        kind = IntersectionKind::kTangent;
      }
      const gp_Pnt mid((p1.XYZ() + p2.XYZ()) * 0.5);
      bool duplicate = false;
      for (const CurvePointHit& h : out) duplicate |= ToGpPnt(h.position).Distance(mid) <= tol;
      if (!duplicate) out.push_back({ToPoint3(mid), t1, t2, kind});
    }
    std::sort(out.begin(), out.end(), [](const CurvePointHit& x, const CurvePointHit& y) {
      return x.parameter_1 < y.parameter_1;
    });
    hits = std::move(out);
    return Status::kOk;
  });
}

Status IntersectSurfaces(const SurfaceGeom& a, const SurfaceGeom& b, double tolerance,
                         SurfaceHits& hits) {
  if (tolerance < 0.0) return Status::kBadArgument;
  // Intersection curves of the approximation would be off the blend by up to its error while
  // claiming the caller's tolerance: refused.
  if (a.IsBlend() || b.IsBlend()) return Status::kNotImplemented;
  const double tol = tolerance > 0.0 ? tolerance : kDefaultTolerance;
  return Guarded([&]() {
    GeomAPI_IntSS inter(a.Surface(), b.Surface(), tol);
    if (!inter.IsDone()) return Status::kAlgorithmFailed;
    SurfaceHits out;
    for (int i = 1; i <= inter.NbLines(); ++i) {
      Handle(Geom_Curve) c = inter.Line(i);
      if (c.IsNull()) continue;
      out.curves.push_back(CurveGeom::Make(c));
      out.low.push_back(c->FirstParameter());
      out.high.push_back(c->LastParameter());
    }
    hits = std::move(out);
    return Status::kOk;
  });
}

Status IntersectFaceWithCurve(const BodyData& body, int face_index, const CurveGeom& curve,
                              double low, double high, std::vector<CurvePointHit>& hits) {
  if (face_index < 0 || face_index >= static_cast<int>(body.faces.size()) || !(high > low)) {
    return Status::kBadArgument;
  }
  TopoDS_Shape shape;
  ShapeTagMap tags;
  Status status = BodyToShape(body, shape, tags);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    // Faces are built in record order, so the index map follows the record where tags are 0.
    TopoDS_Face face;
    const int tag = body.faces[static_cast<size_t>(face_index)].tag;
    for (int i = 1; i <= faces.Extent() && face.IsNull(); ++i) {
      if (tag != 0 ? tags.Find(faces(i)) == tag : i - 1 == face_index)
        face = TopoDS::Face(faces(i));
    }
    if (face.IsNull()) return Status::kBadArgument;
    const SurfaceRef& surface = body.faces[static_cast<size_t>(face_index)].surface;
    const BlendRecord* blend = surface ? surface->Blend() : nullptr;
    BRepIntCurveSurface_Inter inter;
    GeomAdaptor_Curve adaptor(curve.Curve(), low, high);
    inter.Init(face, adaptor, Precision::Confusion());
    std::vector<CurvePointHit> out;
    for (; inter.More(); inter.Next()) {
      CurvePointHit h;
      h.position = ToPoint3(inter.Pnt());
      h.parameter_1 = inter.W();
      if (blend) {
        // The face's shape carries the approximation: move the hit onto the blend itself.
        double t = inter.W(), u = inter.U(), v = inter.V();
        if (RefineCurveOnBlend(*blend, curve.Curve(), low, high, t, u, v) == Status::kOk) {
          h.parameter_1 = t;
          h.position = ToPoint3(curve.Curve()->Value(t));
        }
      }
      h.kind = inter.Transition() == IntCurveSurface_Tangent ? IntersectionKind::kTangent
                                                             : IntersectionKind::kCrossing;
      out.push_back(h);
    }
    std::sort(out.begin(), out.end(), [](const CurvePointHit& x, const CurvePointHit& y) {
      return x.parameter_1 < y.parameter_1;
    });
    hits = std::move(out);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
