// Recognition of analytic curves and surfaces in B-splines.
#include "occt/geometry/analytic_fit.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <ShapeCustom_Surface.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Vec2d.hxx>
#include <vector>

namespace zilkmil {
namespace occt {

static constexpr int kFitSamples = 24;

static bool SameWeights(const TColStd_Array1OfReal& w) {
  for (int i = w.Lower() + 1; i <= w.Upper(); ++i)
    if (std::abs(w(i) - w(w.Lower())) > 1e-12 * std::abs(w(w.Lower()))) return false;
  return true;
}
static bool SameWeights(const TColStd_Array2OfReal& w) {
  const double w0 = w(w.LowerRow(), w.LowerCol());
  for (int i = w.LowerRow(); i <= w.UpperRow(); ++i)
    for (int j = w.LowerCol(); j <= w.UpperCol(); ++j)
      if (std::abs(w(i, j) - w0) > 1e-12 * std::abs(w0)) return false;
  return true;
}

// A rational B-spline whose weights are all equal, as a non-rational one with the same
// parametrisation; null otherwise.
Handle(Geom_Curve) NonRationalTwin(const Handle(Geom_Curve) & c) {
  Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
  if (b.IsNull() || !b->IsRational()) return nullptr;
  TColStd_Array1OfReal w(1, b->NbPoles());
  b->Weights(w);
  if (!SameWeights(w)) return nullptr;
  return new Geom_BSplineCurve(b->Poles(), b->Knots(), b->Multiplicities(), b->Degree(),
                               b->IsPeriodic());
}
Handle(Geom_Surface) NonRationalTwin(const Handle(Geom_Surface) & s) {
  Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s);
  if (b.IsNull() || !(b->IsURational() || b->IsVRational())) return nullptr;
  TColStd_Array2OfReal w(1, b->NbUPoles(), 1, b->NbVPoles());
  b->Weights(w);
  if (!SameWeights(w)) return nullptr;
  return new Geom_BSplineSurface(b->Poles(), b->UKnots(), b->VKnots(), b->UMultiplicities(),
                                 b->VMultiplicities(), b->UDegree(), b->VDegree(), b->IsUPeriodic(),
                                 b->IsVPeriodic());
}

bool IsFreeForm(const Handle(Geom_Surface) & s) {
  return !Handle(Geom_BSplineSurface)::DownCast(s).IsNull() ||
         !Handle(Geom_BezierSurface)::DownCast(s).IsNull();
}
bool IsFreeForm(const Handle(Geom_Curve) & c) {
  return !Handle(Geom_BSplineCurve)::DownCast(c).IsNull() ||
         !Handle(Geom_BezierCurve)::DownCast(c).IsNull();
}

// Distance of the free-form surface's points over the box from `analytic` stays within tol.
static bool SurfaceFits(const Handle(Geom_Surface) & s, const Handle(Geom_Surface) & analytic,
                        double u1, double u2, double v1, double v2, double tol) {
  for (int i = 0; i <= 6; ++i)
    for (int j = 0; j <= 6; ++j) {
      const gp_Pnt p = s->Value(u1 + (u2 - u1) * i / 6.0, v1 + (v2 - v1) * j / 6.0);
      GeomAPI_ProjectPointOnSurf proj(p, analytic);
      if (!proj.IsDone() || proj.NbPoints() == 0 || proj.LowerDistance() > tol) return false;
    }
  return true;
}

// A cylinder through the surface over the box: its iso lines one way circles about one axis, the
// other way lines along it (the engine's own recognition misses rational B-spline cylinders).
static Handle(Geom_Surface)
    FitCylinder(const Handle(Geom_Surface) & s, double u1, double u2, double v1, double v2) {
  for (bool circles_along_u : {true, false}) {
    const double um = 0.5 * (u1 + u2), vm = 0.5 * (v1 + v2);
    const Handle(Geom_Curve) round = circles_along_u ? s->VIso(vm) : s->UIso(um);
    const Handle(Geom_Curve) straight = circles_along_u ? s->UIso(um) : s->VIso(vm);
    CurveReplacement circle_fit, line_fit;
    const double a = circles_along_u ? u1 : v1, b = circles_along_u ? u2 : v2;
    const double c = circles_along_u ? v1 : u1, d = circles_along_u ? v2 : u2;
    if (!FitAnalyticCurve(round, a, b, a, b, FitReach::kAll, circle_fit) ||
        !FitAnalyticCurve(straight, c, d, c, d, FitReach::kPlanesAndLines, line_fit))
      continue;
    Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(circle_fit.curve);
    Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(line_fit.curve);
    if (circle.IsNull() || line.IsNull()) continue;
    const gp_Ax2 pos = circle->Position();
    if (!line->Lin().Direction().IsParallel(pos.Direction(), 1e-9)) continue;
    return new Geom_CylindricalSurface(gp_Ax3(pos), circle->Radius());
  }
  return nullptr;
}

// A surface of revolution (cylinder, cone, sphere, torus: u is the angle about the axis) turned
// about its axis so that its seam lies in the widest angular gap of the face's boundary: the
// face's pcurves, made one by one, then all fall in one period.
static Handle(Geom_Surface)
    SeamAwayFrom(const TopoDS_Face& face, const Handle(Geom_ElementarySurface) & surface) {
  std::vector<double> angles;
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    double f, l;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(it.Current()), f, l);
    if (c.IsNull()) continue;
    for (int i = 0; i <= 8; ++i) {
      GeomAPI_ProjectPointOnSurf proj(c->Value(f + (l - f) * i / 8), surface);
      if (!proj.IsDone() || proj.NbPoints() == 0) return nullptr;
      double u, v;
      proj.LowerDistanceParameters(u, v);
      angles.push_back(ElCLib::InPeriod(u, 0.0, 2 * M_PI));
    }
  }
  if (angles.empty()) return nullptr;
  std::sort(angles.begin(), angles.end());
  double gap = angles.front() + 2 * M_PI - angles.back(), seam = angles.back() + 0.5 * gap;
  for (size_t i = 1; i < angles.size(); ++i)
    if (angles[i] - angles[i - 1] > gap) {
      gap = angles[i] - angles[i - 1];
      seam = angles[i - 1] + 0.5 * gap;
    }
  Handle(Geom_ElementarySurface) turned = Handle(Geom_ElementarySurface)::DownCast(surface->Copy());
  turned->Rotate(turned->Position().Axis(), ElCLib::InPeriod(seam, 0.0, 2 * M_PI));
  return turned;
}

// A surface of revolution turned about its axis so that its seam (u = 0) lies on the face's own
// seam edge.
static Handle(Geom_Surface)
    SeamOn(const TopoDS_Edge& seam, const Handle(Geom_ElementarySurface) & surface) {
  double f, l;
  const Handle(Geom_Curve) c = BRep_Tool::Curve(seam, f, l);
  if (c.IsNull()) return nullptr;
  GeomAPI_ProjectPointOnSurf proj(c->Value(0.5 * (f + l)), surface);
  if (!proj.IsDone() || proj.NbPoints() == 0) return nullptr;
  double u, v;
  proj.LowerDistanceParameters(u, v);
  Handle(Geom_ElementarySurface) turned = Handle(Geom_ElementarySurface)::DownCast(surface->Copy());
  turned->Rotate(turned->Position().Axis(), ElCLib::InPeriod(u, 0.0, 2 * M_PI));
  return turned;
}

// The face's seam edge when it has one along u (its two pcurves a period apart in u); `pole` is
// set for a degenerate edge, `v_seam` for a seam along v.
TopoDS_Edge FaceUSeam(const TopoDS_Face& face, bool& pole, bool& v_seam) {
  pole = v_seam = false;
  TopoDS_Edge seam;
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& e = TopoDS::Edge(it.Current());
    if (BRep_Tool::Degenerated(e)) pole = true;
    if (!BRep_Tool::IsClosed(e, face) || e.IsSame(seam)) continue;  // a seam is met twice
    double f, l;
    const Handle(Geom2d_Curve) c1 =
        BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), face, f, l);
    const Handle(Geom2d_Curve) c2 =
        BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Oriented(TopAbs_REVERSED)), face, f, l);
    if (c1.IsNull() || c2.IsNull()) {
      v_seam = true;
      continue;
    }
    const gp_Vec2d d(c1->Value(0.5 * (f + l)), c2->Value(0.5 * (f + l)));
    if (std::abs(d.Y()) >= std::abs(d.X()) || !seam.IsNull())
      v_seam = true;
    else
      seam = e;
  }
  return seam;
}

// The analytic surface for the face, with its normal along the free-form one; null when none
// fits. A face with a seam along u gets a surface whose seam lies on that edge.
Handle(Geom_Surface)
    FitAnalyticSurface(const TopoDS_Face& face, const Handle(Geom_Surface) & s, bool local,
                       FitReach reach, const TopoDS_Edge& seam, SurfaceReplacement& out) {
  double u1, u2, v1, v2;
  BRepTools::UVBounds(face, u1, u2, v1, v2);
  Handle(Geom_Surface) candidate = s;
  if (local) {
    Handle(Geom_BSplineSurface) b = GeomConvert::SurfaceToBSplineSurface(s);
    b = Handle(Geom_BSplineSurface)::DownCast(b->Copy());
    double su1, su2, sv1, sv2;
    b->Bounds(su1, su2, sv1, sv2);
    if (!b->IsUPeriodic() && !b->IsVPeriodic() && u1 >= su1 && u2 <= su2 && v1 >= sv1 &&
        v2 <= sv2 && u2 > u1 && v2 > v1) {
      b->Segment(u1, u2, v1, v2);
      candidate = b;
    }
  }
  ShapeCustom_Surface convert(candidate);
  Handle(Geom_Surface) analytic = convert.ConvertToAnalytical(kSimplifyTolerance, Standard_False);
  if (analytic.IsNull() || convert.Gap() > kSimplifyTolerance) {
    // Judged over the face's box, or over the whole surface when it is bounded.
    double a1 = u1, a2 = u2, b1 = v1, b2 = v2;
    if (!local) {
      double su1, su2, sv1, sv2;
      s->Bounds(su1, su2, sv1, sv2);
      if (std::isfinite(su1) && std::isfinite(su2) && std::isfinite(sv1) && std::isfinite(sv2))
        a1 = su1, a2 = su2, b1 = sv1, b2 = sv2;
    }
    analytic = FitCylinder(s, a1, a2, b1, b2);
    if (analytic.IsNull()) return nullptr;
  }
  Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(analytic);
  if (reach == FitReach::kPlanesAndLines && plane.IsNull()) return nullptr;
  Handle(Geom_ElementarySurface) elementary = Handle(Geom_ElementarySurface)::DownCast(analytic);
  if (elementary.IsNull()) return nullptr;
  if (!SurfaceFits(s, analytic, u1, u2, v1, v2, kSimplifyTolerance)) return nullptr;
  // The face's sides stay where they were: the new surface's normal runs along the old one.
  const double uc = 0.5 * (u1 + u2), vc = 0.5 * (v1 + v2);
  GeomLProp_SLProps old_props(s, uc, vc, 1, 1e-9);
  if (!old_props.IsNormalDefined()) return nullptr;
  GeomAPI_ProjectPointOnSurf proj(old_props.Value(), analytic);
  if (!proj.IsDone() || proj.NbPoints() == 0) return nullptr;
  double ua, va;
  proj.LowerDistanceParameters(ua, va);
  GeomLProp_SLProps new_props(analytic, ua, va, 1, 1e-9);
  if (!new_props.IsNormalDefined()) return nullptr;
  const bool along = new_props.Normal().Dot(old_props.Normal()) > 0.0;
  if (!plane.IsNull()) {
    if (!seam.IsNull()) return nullptr;
    const gp_Ax3 pos = plane->Position();
    const gp_Dir n = along ? pos.Direction() : pos.Direction().Reversed();
    return new Geom_Plane(gp_Ax3(pos.Location(), n, pos.XDirection()));
  }
  // Other surfaces keep a right-handed frame (the store's definitions have no other kind).
  if (!along || !elementary->Position().Direct()) return nullptr;
  out.same_sense =
      new_props.D1U().Dot(old_props.D1U()) > 0.0 || old_props.D1U().Magnitude() < 1e-12;
  double su1, su2, sv1, sv2;
  s->Bounds(su1, su2, sv1, sv2);
  out.old_u_middle = 0.5 * (su1 + su2);
  return seam.IsNull() ? SeamAwayFrom(face, elementary) : SeamOn(seam, elementary);
}

static double Param(const Handle(Geom_Curve) & c, const gp_Pnt& p) {
  if (auto line = Handle(Geom_Line)::DownCast(c)) return ElCLib::Parameter(line->Lin(), p);
  return ElCLib::Parameter(Handle(Geom_Circle)::DownCast(c)->Circ(), p);
}

// A line or circle through the curve over [a, b], within tolerance, with the edge's range [f, l]
// on it; false when none fits.
bool FitAnalyticCurve(const Handle(Geom_Curve) & c, double a, double b, double f, double l,
                      FitReach reach, CurveReplacement& out) {
  const gp_Pnt pa = c->Value(a), pb = c->Value(b), pm = c->Value(0.5 * (a + b));
  const bool closed = pa.Distance(pb) <= kSimplifyTolerance;
  Handle(Geom_Curve) fit;
  if (!closed && pa.Distance(pb) > 10 * kSimplifyTolerance) {
    const gp_Dir d(gp_Vec(pa, pb));
    Handle(Geom_Line) line = new Geom_Line(pa, d);
    bool fits = true;
    for (int i = 0; i <= kFitSamples && fits; ++i)
      fits = line->Lin().Distance(c->Value(a + (b - a) * i / kFitSamples)) <= kSimplifyTolerance;
    if (fits) fit = line;
  }
  if (fit.IsNull() && reach == FitReach::kAll) {
    const gp_Pnt p1 = closed ? c->Value(a + (b - a) / 3) : pm;
    const gp_Pnt p2 = closed ? c->Value(a + 2 * (b - a) / 3) : pb;
    GC_MakeCircle make(pa, p1, p2);
    if (make.IsDone()) {
      Handle(Geom_Circle) circle = make.Value();
      bool fits = true;
      for (int i = 0; i <= kFitSamples && fits; ++i) {
        const gp_Pnt p = c->Value(a + (b - a) * i / kFitSamples);
        fits = circle->Circ().Distance(p) <= kSimplifyTolerance;
      }
      if (fits) fit = circle;
    }
  }
  if (fit.IsNull()) return false;
  // The edge's ends on the new curve, in the same direction: parameters must rise along it.
  const double period = fit->IsPeriodic() ? fit->Period() : 0.0;
  const double first = Param(fit, c->Value(f));
  double previous = first;
  for (int i = 1; i <= kFitSamples; ++i) {
    double t = Param(fit, c->Value(f + (l - f) * i / kFitSamples));
    if (period > 0.0) {
      while (t < previous - 1e-9) t += period;
      if (i == kFitSamples && c->Value(f).Distance(c->Value(l)) <= kSimplifyTolerance && t <= first)
        t = first + period;
    }
    if (t <= previous) return false;
    previous = t;
  }
  if (period > 0.0 && previous - first > period + 1e-9) return false;
  out.curve = fit;
  out.first = first;
  out.last = previous;
  out.reparametrised = true;
  return true;
}

}  // namespace occt
}  // namespace zilkmil
