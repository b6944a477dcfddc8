// Simplification of B-spline geometry to analytic or non-rational forms, through the engine's
// shape modifier (faces and edges rebuilt on the new geometry, pcurves made again where the
// parametrisation changed).
#include "occt/geometry_simplify.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_Modification.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GC_MakeCircle.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <NCollection_DataMap.hxx>
#include <ShapeCustom_Surface.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Vec2d.hxx>

#include "occt/guard.h"
#include "occt/shape_convert.h"
#include "occt/tag_history.h"

namespace zilkmil {
namespace occt {
namespace {

constexpr int kSamples = 24;

struct NewSurface {
  Handle(Geom_Surface) surface;
  bool reparametrised = false;
  // For a new surface periodic in u: whether its u runs the way the old surface's did, and the
  // middle of the old u range (a seam's old pcurve below it lies on the old range's low side).
  bool same_sense = true;
  double old_u_middle = 0.0;
};

struct NewCurve {
  Handle(Geom_Curve) curve;
  double first = 0.0;  // parameters of the edge's ends on the new curve
  double last = 0.0;
  bool reparametrised = false;
};

using FaceMap = NCollection_DataMap<TopoDS_Shape, NewSurface, TopTools_ShapeMapHasher>;
using EdgeMap = NCollection_DataMap<TopoDS_Shape, NewCurve, TopTools_ShapeMapHasher>;

// Which replacements a pass may make: the second, cautious pass keeps to planes and lines.
enum class Reach { kAll, kPlanesAndLines };

bool SameWeights(const TColStd_Array1OfReal& w) {
  for (int i = w.Lower() + 1; i <= w.Upper(); ++i)
    if (std::abs(w(i) - w(w.Lower())) > 1e-12 * std::abs(w(w.Lower()))) return false;
  return true;
}
bool SameWeights(const TColStd_Array2OfReal& w) {
  const double w0 = w(w.LowerRow(), w.LowerCol());
  for (int i = w.LowerRow(); i <= w.UpperRow(); ++i)
    for (int j = w.LowerCol(); j <= w.UpperCol(); ++j)
      if (std::abs(w(i, j) - w0) > 1e-12 * std::abs(w0)) return false;
  return true;
}

// A rational B-spline whose weights are all equal, as a non-rational one with the same
// parametrisation; null otherwise.
Handle(Geom_Curve) NonRational(const Handle(Geom_Curve) & c) {
  Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
  if (b.IsNull() || !b->IsRational()) return nullptr;
  TColStd_Array1OfReal w(1, b->NbPoles());
  b->Weights(w);
  if (!SameWeights(w)) return nullptr;
  return new Geom_BSplineCurve(b->Poles(), b->Knots(), b->Multiplicities(), b->Degree(),
                               b->IsPeriodic());
}
Handle(Geom_Surface) NonRational(const Handle(Geom_Surface) & s) {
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
bool SurfaceFits(const Handle(Geom_Surface) & s, const Handle(Geom_Surface) & analytic, double u1,
                 double u2, double v1, double v2, double tol) {
  for (int i = 0; i <= 6; ++i)
    for (int j = 0; j <= 6; ++j) {
      const gp_Pnt p = s->Value(u1 + (u2 - u1) * i / 6.0, v1 + (v2 - v1) * j / 6.0);
      GeomAPI_ProjectPointOnSurf proj(p, analytic);
      if (!proj.IsDone() || proj.NbPoints() == 0 || proj.LowerDistance() > tol) return false;
    }
  return true;
}

bool AnalyticCurve(const Handle(Geom_Curve) & c, double a, double b, double f, double l,
                   Reach reach, NewCurve& out);

// A cylinder through the surface over the box: its iso lines one way circles about one axis, the
// other way lines along it (the engine's own recognition misses rational B-spline cylinders).
Handle(Geom_Surface)
    FitCylinder(const Handle(Geom_Surface) & s, double u1, double u2, double v1, double v2) {
  for (bool circles_along_u : {true, false}) {
    const double um = 0.5 * (u1 + u2), vm = 0.5 * (v1 + v2);
    const Handle(Geom_Curve) round = circles_along_u ? s->VIso(vm) : s->UIso(um);
    const Handle(Geom_Curve) straight = circles_along_u ? s->UIso(um) : s->VIso(vm);
    NewCurve circle_fit, line_fit;
    const double a = circles_along_u ? u1 : v1, b = circles_along_u ? u2 : v2;
    const double c = circles_along_u ? v1 : u1, d = circles_along_u ? v2 : u2;
    if (!AnalyticCurve(round, a, b, a, b, Reach::kAll, circle_fit) ||
        !AnalyticCurve(straight, c, d, c, d, Reach::kPlanesAndLines, line_fit))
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
Handle(Geom_Surface)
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
Handle(Geom_Surface)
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
TopoDS_Edge USeam(const TopoDS_Face& face, bool& pole, bool& v_seam) {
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
    AnalyticSurface(const TopoDS_Face& face, const Handle(Geom_Surface) & s, bool local,
                    Reach reach, const TopoDS_Edge& seam, NewSurface& out) {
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
  if (reach == Reach::kPlanesAndLines && plane.IsNull()) return nullptr;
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

double Param(const Handle(Geom_Curve) & c, const gp_Pnt& p) {
  if (auto line = Handle(Geom_Line)::DownCast(c)) return ElCLib::Parameter(line->Lin(), p);
  return ElCLib::Parameter(Handle(Geom_Circle)::DownCast(c)->Circ(), p);
}

// A line or circle through the curve over [a, b], within tolerance, with the edge's range [f, l]
// on it; false when none fits.
bool AnalyticCurve(const Handle(Geom_Curve) & c, double a, double b, double f, double l,
                   Reach reach, NewCurve& out) {
  const gp_Pnt pa = c->Value(a), pb = c->Value(b), pm = c->Value(0.5 * (a + b));
  const bool closed = pa.Distance(pb) <= kSimplifyTolerance;
  Handle(Geom_Curve) fit;
  if (!closed && pa.Distance(pb) > 10 * kSimplifyTolerance) {
    const gp_Dir d(gp_Vec(pa, pb));
    Handle(Geom_Line) line = new Geom_Line(pa, d);
    bool fits = true;
    for (int i = 0; i <= kSamples && fits; ++i)
      fits = line->Lin().Distance(c->Value(a + (b - a) * i / kSamples)) <= kSimplifyTolerance;
    if (fits) fit = line;
  }
  if (fit.IsNull() && reach == Reach::kAll) {
    const gp_Pnt p1 = closed ? c->Value(a + (b - a) / 3) : pm;
    const gp_Pnt p2 = closed ? c->Value(a + 2 * (b - a) / 3) : pb;
    GC_MakeCircle make(pa, p1, p2);
    if (make.IsDone()) {
      Handle(Geom_Circle) circle = make.Value();
      bool fits = true;
      for (int i = 0; i <= kSamples && fits; ++i) {
        const gp_Pnt p = c->Value(a + (b - a) * i / kSamples);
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
  for (int i = 1; i <= kSamples; ++i) {
    double t = Param(fit, c->Value(f + (l - f) * i / kSamples));
    if (period > 0.0) {
      while (t < previous - 1e-9) t += period;
      if (i == kSamples && c->Value(f).Distance(c->Value(l)) <= kSimplifyTolerance && t <= first)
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

// The modification the engine's modifier applies: new surfaces and curves as decided, pcurves
// projected again wherever a parametrisation changed.
class Simplification : public BRepTools_Modification {
 public:
  Simplification(const FaceMap& faces, const EdgeMap& edges) : faces_(faces), edges_(edges) {}

  Standard_Boolean NewSurface(const TopoDS_Face& F, Handle(Geom_Surface) & S, TopLoc_Location& L,
                              Standard_Real& Tol, Standard_Boolean& RevWires,
                              Standard_Boolean& RevFace) override {
    const struct NewSurface* found = faces_.Seek(F);
    if (!found) return Standard_False;
    S = found->surface;
    L = TopLoc_Location();
    Tol = BRep_Tool::Tolerance(F);
    RevWires = RevFace = Standard_False;
    return Standard_True;
  }
  Standard_Boolean NewCurve(const TopoDS_Edge& E, Handle(Geom_Curve) & C, TopLoc_Location& L,
                            Standard_Real& Tol) override {
    const struct NewCurve* found = edges_.Seek(E);
    if (!found) return Standard_False;
    C = found->curve;
    L = TopLoc_Location();
    Tol = BRep_Tool::Tolerance(E);
    return Standard_True;
  }
  Standard_Boolean NewPoint(const TopoDS_Vertex&, gp_Pnt&, Standard_Real&) override {
    return Standard_False;
  }
  Standard_Boolean NewCurve2d(const TopoDS_Edge& E, const TopoDS_Face& F, const TopoDS_Edge&,
                              const TopoDS_Face&, Handle(Geom2d_Curve) & C,
                              Standard_Real& Tol) override {
    const struct NewCurve* edge = edges_.Seek(E);
    const struct NewSurface* face = faces_.Seek(F);
    const bool edge_moved = edge && edge->reparametrised;
    const bool face_moved = face && face->reparametrised;
    if (!edge_moved && !face_moved) return Standard_False;
    double f = 0.0, l = 0.0;
    Handle(Geom_Curve) curve;
    if (edge) {
      curve = edge->curve;
      if (edge_moved) {
        f = edge->first, l = edge->last;
      } else {
        BRep_Tool::Range(E, f, l);
      }
    } else {
      curve = BRep_Tool::Curve(E, f, l);
    }
    const Handle(Geom_Surface) surface = face ? face->surface : BRep_Tool::Surface(F);
    double reached = 0.0;
    if (curve.IsNull() || surface.IsNull()) {
      failed_ = true;
      return Standard_False;
    }
    C = GeomProjLib::Curve2d(curve, f, l, surface, reached);
    if (C.IsNull()) {
      failed_ = true;
      return Standard_False;
    }
    if (face && face->reparametrised && surface->IsUPeriodic())
      C = IntoPeriod(E, F, *face, C, f, l);
    Tol = std::max(BRep_Tool::Tolerance(E), reached);
    return Standard_True;
  }
  Standard_Boolean NewParameter(const TopoDS_Vertex& V, const TopoDS_Edge& E, Standard_Real& P,
                                Standard_Real& Tol) override {
    const struct NewCurve* edge = edges_.Seek(E);
    if (!edge || !edge->reparametrised) return Standard_False;
    // The vertex at the edge's end takes the last parameter; on a closed edge both ends are one
    // vertex and its orientation in the edge (as handed, possibly through a reversed edge) tells.
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Edge(E.Oriented(TopAbs_FORWARD)), first, last);
    bool at_end = V.IsSame(last);
    if (first.IsSame(last))
      at_end = (V.Orientation() == TopAbs_REVERSED) != (E.Orientation() == TopAbs_REVERSED);
    P = at_end ? edge->last : edge->first;
    Tol = BRep_Tool::Tolerance(V);
    return Standard_True;
  }
  GeomAbs_Shape Continuity(const TopoDS_Edge& E, const TopoDS_Face& F1, const TopoDS_Face& F2,
                           const TopoDS_Edge&, const TopoDS_Face&, const TopoDS_Face&) override {
    return BRep_Tool::Continuity(E, F1, F2);
  }
  bool failed() const { return failed_; }

 private:
  // The face's pcurves on a new periodic surface (seam at u = 0) all in [0, period]: a seam's
  // two pcurves go to u = 0 and u = period, on the sides their old pcurves had.
  static Handle(Geom2d_Curve)
      IntoPeriod(const TopoDS_Edge& E, const TopoDS_Face& F, const struct NewSurface& face,
                 const Handle(Geom2d_Curve) & C, double f, double l) {
    const double period = face.surface->UPeriod();
    const double u = C->Value(0.5 * (f + l)).X();
    double shift = -period * std::floor(u / period);
    if (BRep_Tool::IsClosed(E, F)) {
      double of, ol;
      const Handle(Geom2d_Curve) old = BRep_Tool::CurveOnSurface(E, F, of, ol);
      const bool low = old->Value(0.5 * (of + ol)).X() < face.old_u_middle;
      const double target = low == face.same_sense ? 0.0 : period;
      shift = period * std::round((target - u) / period);
    }
    if (shift == 0.0) return C;
    return Handle(Geom2d_Curve)::DownCast(C->Translated(gp_Vec2d(shift, 0.0)));
  }

  const FaceMap& faces_;
  const EdgeMap& edges_;
  bool failed_ = false;
};

void Decide(const TopoDS_Shape& shape, bool local, Reach reach, FaceMap& faces, EdgeMap& edges) {
  TopTools_IndexedMapOfShape face_map, edge_map;
  TopExp::MapShapes(shape, TopAbs_FACE, face_map);
  TopExp::MapShapes(shape, TopAbs_EDGE, edge_map);
  for (int i = 1; i <= face_map.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(face_map(i));
    const Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    if (s.IsNull() || !IsFreeForm(s)) continue;
    try {
      bool pole = false, v_seam = false;
      const TopoDS_Edge seam = USeam(face, pole, v_seam);
      NewSurface replacement;
      if (!pole && !v_seam)
        if (Handle(Geom_Surface) a = AnalyticSurface(face, s, local, reach, seam, replacement);
            !a.IsNull()) {
          replacement.surface = a;
          replacement.reparametrised = true;
          faces.Bind(face, replacement);
          continue;
        }
      if (Handle(Geom_Surface) n = NonRational(s); !n.IsNull()) {
        replacement = NewSurface();
        replacement.surface = n;
        faces.Bind(face, replacement);
      }
    } catch (const Standard_Failure&) {
      // This face keeps its surface; the others are still looked at.
    }
  }
  for (int i = 1; i <= edge_map.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edge_map(i));
    if (BRep_Tool::Degenerated(edge)) continue;
    double f, l;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull() || !IsFreeForm(c)) continue;
    try {
      NewCurve analytic;
      const double a = local ? f : c->FirstParameter(), b = local ? l : c->LastParameter();
      if (std::isfinite(a) && std::isfinite(b) && b > a &&
          AnalyticCurve(c, a, b, f, l, reach, analytic)) {
        edges.Bind(edge, analytic);
        continue;
      }
      if (Handle(Geom_Curve) n = NonRational(c); !n.IsNull())
        edges.Bind(edge, NewCurve{n, f, l, false});
    } catch (const Standard_Failure&) {
      // This edge keeps its curve.
    }
  }
}

bool IsSound(const TopoDS_Shape& shape) {
  return BRepCheck_Analyzer(shape).IsValid();
}

// One pass: the modified shape and its history; false when the modifier failed or the result is
// less sound than the input.
bool Apply(const TopoDS_Shape& shape, bool input_sound, const FaceMap& faces, const EdgeMap& edges,
           TopoDS_Shape& result, Handle(BRepTools_History) & history) {
  Handle(Simplification) modification = new Simplification(faces, edges);
  BRepTools_Modifier modifier(shape, modification);
  if (!modifier.IsDone() || modification->failed()) return false;
  result = modifier.ModifiedShape(shape);
  if (result.IsNull()) return false;
  BRepLib::SameParameter(result, kDefaultTolerance, Standard_False);
  if (input_sound && !IsSound(result)) return false;
  history = new BRepTools_History();
  for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    for (int i = 1; i <= map.Extent(); ++i) {
      const TopoDS_Shape modified = modifier.ModifiedShape(map(i));
      if (!modified.IsSame(map(i))) history->AddModified(map(i), modified);
    }
  }
  return true;
}

}  // namespace

Status SimplifyGeometry(const BodyData& body, bool local, SimplifyOutcome& out) {
  TaggedInput input;
  input.body = &body;
  if (Status st = BodyToShape(body, input.shape, input.tags); st != Status::kOk) return st;
  TopoDS_Shape result = input.shape;
  Handle(BRepTools_History) history;
  std::vector<int> face_tags, edge_tags;
  const Status st = Guarded([&]() {
    const bool sound = IsSound(input.shape);
    for (Reach reach : {Reach::kAll, Reach::kPlanesAndLines}) {
      FaceMap faces;
      EdgeMap edges;
      Decide(input.shape, local, reach, faces, edges);
      if (faces.IsEmpty() && edges.IsEmpty()) return Status::kOk;
      TopoDS_Shape modified;
      Handle(BRepTools_History) h;
      if (!Apply(input.shape, sound, faces, edges, modified, h)) continue;
      result = modified;
      history = h;
      for (FaceMap::Iterator it(faces); it.More(); it.Next())
        face_tags.push_back(input.tags.Find(it.Key()));
      for (EdgeMap::Iterator it(edges); it.More(); it.Next())
        edge_tags.push_back(input.tags.Find(it.Key()));
      return Status::kOk;
    }
    return Status::kOk;  // nothing fitted soundly: the body stays as it was
  });
  if (st != Status::kOk) return st;
  if (Status rb = ReadBackWithHistory(result, {&input}, history, out.result); rb != Status::kOk)
    return rb;
  // In the body's own order, each once.
  std::sort(face_tags.begin(), face_tags.end());
  std::sort(edge_tags.begin(), edge_tags.end());
  const BodyData& b = out.result.body;
  for (size_t i = 0; i < b.faces.size(); ++i)
    if (std::binary_search(face_tags.begin(), face_tags.end(), b.faces[i].tag))
      out.faces.push_back(static_cast<int>(i));
  for (size_t i = 0; i < b.edges.size(); ++i)
    if (std::binary_search(edge_tags.begin(), edge_tags.end(), b.edges[i].tag))
      out.edges.push_back(static_cast<int>(i));
  return Status::kOk;
}

}  // namespace occt
}  // namespace zilkmil
