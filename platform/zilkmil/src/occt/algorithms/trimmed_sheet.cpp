// Trimmed sheets through the engine's builders, checks and face repair; face trimming data read
// from the shape built from the body record.
#include "occt/algorithms/trimmed_sheet.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeFix_Face.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Vec2d.hxx>
#include <map>

#include "occt/algorithms/curve_projection.h"
#include "occt/algorithms/trim_regions.h"
#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/geometry_bspline.h"

namespace zilkmil {
namespace occt {
namespace {

// The worse of two outcomes for the caller: any fault outranks a repair, a repair a valid face.
TrimCheck Worse(TrimCheck a, TrimCheck b) {
  auto rank = [](TrimCheck c) {
    switch (c) {
      case TrimCheck::kValid:
        return 0;
      case TrimCheck::kRepaired:
        return 1;
      case TrimCheck::kLoopReversed:
        return 2;
      default:
        return 3;
    }
  };
  return rank(b) > rank(a) ? b : a;
}

// Puts the curves of a loop whose list order does not close in an order in which their ends
// meet: from the first curve on, each time a curve starting where the last one ends (within tol on
// the surface), the whole closing on the first. Of several starting there, as on a seam, the one
// starting nearest in the parameters is tried first; a choice that leaves curves that no longer
// chain is taken back and the next tried (a loop running up a seam and down it again meets the
// same point twice, and only one way round takes in every curve). The order stays as listed when
// it closes, or when no order closes within tol.
void ChainLoop(const Handle(Geom_Surface) & surface, std::vector<const TrimCurve*>& loop,
               double tol) {
  const size_t n = loop.size();
  std::vector<gp_Pnt2d> start2d(n), end2d(n);
  std::vector<gp_Pnt> start(n), end(n);
  for (size_t i = 0; i < n; ++i) {
    const Handle(Geom2d_Curve)& c = loop[i]->pcurve->Curve();
    start2d[i] = c->Value(loop[i]->low);
    end2d[i] = c->Value(loop[i]->high);
    start[i] = surface->Value(start2d[i].X(), start2d[i].Y());
    end[i] = surface->Value(end2d[i].X(), end2d[i].Y());
  }
  bool closes = true;
  for (size_t i = 0; i < n && closes; ++i) closes = end[(i + n - 1) % n].Distance(start[i]) <= tol;
  if (closes) return;
  // The curves that may follow each one, nearest in the parameters first.
  std::vector<std::vector<size_t>> next(n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 1; j < n; ++j)
      if (j != i && end[i].Distance(start[j]) <= tol) next[i].push_back(j);
    std::stable_sort(next[i].begin(), next[i].end(), [&](size_t a, size_t b) {
      return end2d[i].Distance(start2d[a]) < end2d[i].Distance(start2d[b]);
    });
  }
  // A depth-first search, bounded: a loop whose ends meet in many places at once could otherwise
  // take a time growing as the number of its orders.
  constexpr size_t kStepsPerCurve = 64;
  size_t steps = kStepsPerCurve * n;
  std::vector<size_t> order{0};
  std::vector<size_t> tried{0};  // per depth: how many of the candidates were taken
  std::vector<char> used(n, 0);
  used[0] = 1;
  while (!order.empty()) {
    if (order.size() == n) {
      if (end[order.back()].Distance(start[0]) <= tol) break;
    } else if (steps > 0) {
      const std::vector<size_t>& candidates = next[order.back()];
      size_t& at = tried.back();
      while (at < candidates.size() && used[candidates[at]]) ++at;
      if (at < candidates.size()) {
        const size_t j = candidates[at++];
        --steps;
        used[j] = 1;
        order.push_back(j);
        tried.push_back(0);
        continue;
      }
    } else {
      return;
    }
    // Nothing more to try here: back one curve.
    used[order.back()] = 0;
    order.pop_back();
    tried.pop_back();
  }
  if (order.size() != n) return;
  std::vector<const TrimCurve*> chained;
  for (size_t i : order) chained.push_back(loop[i]);
  loop.swap(chained);
}

// The periods of a surface in u and v (0 in a direction where it is not periodic).
struct SurfacePeriods {
  explicit SurfacePeriods(const Handle(Geom_Surface) & surface)
      : u(surface->IsUPeriodic() ? surface->UPeriod() : 0.0),
        v(surface->IsVPeriodic() ? surface->VPeriod() : 0.0) {}
  bool Any() const { return u > 0.0 || v > 0.0; }
  // The whole periods that take `from` nearest to `to`, as a move in the parameters.
  gp_Vec2d Between(const gp_Pnt2d& from, const gp_Pnt2d& to) const {
    auto whole = [](double a, double b, double period) {
      return period > 0.0 ? std::round((b - a) / period) * period : 0.0;
    };
    return gp_Vec2d(whole(from.X(), to.X(), u), whole(from.Y(), to.Y(), v));
  }
  double u;
  double v;
};

// Moves the trim curve by `by` in the parameters (whole periods, or across a closure: the same
// points in space). `curve` points into `curves`, which are moved.
void MoveCurve(const TrimCurve* curve, const gp_Vec2d& by, std::vector<TrimCurve>& curves) {
  if (by.X() == 0.0 && by.Y() == 0.0) return;
  TrimCurve& moved = curves[static_cast<size_t>(curve - curves.data())];
  const Handle(Geom2d_Curve) shape =
      Handle(Geom2d_Curve)::DownCast(moved.pcurve->Curve()->Translated(by));
  if (!shape.IsNull()) moved.pcurve = PCurveGeom::Make(shape);
}

// Moves each curve of a loop after the first by whole periods of the surface, so that it starts
// where the curve before it ends in the parameters as well as on the surface: curves made one by
// one (each projected or imported on its own) may lie in different periods of a periodic surface,
// and a loop that closes on the surface would then jump in the parameters.
void AlignLoopPeriods(const SurfacePeriods& periods, const std::vector<const TrimCurve*>& loop,
                      std::vector<TrimCurve>& curves) {
  if (!periods.Any()) return;
  for (size_t i = 1; i < loop.size(); ++i) {
    const TrimCurve& before = *loop[i - 1];
    const gp_Pnt2d end = before.pcurve->Curve()->Value(before.high);
    const gp_Pnt2d start = loop[i]->pcurve->Curve()->Value(loop[i]->low);
    MoveCurve(loop[i], periods.Between(start, end), curves);
  }
}

// Moves each curve of a loop that lies along the closure of a surface closed in a direction it
// is not periodic in (its first and last iso lines are one line in space) to the end of the
// parameters where the curve before it ends: a curve made on its own (projected, or a source's
// edge of such a closure) may lie at either end, and the loop would then jump across the
// surface's whole parameter range.
void AlignLoopClosures(const Handle(Geom_Surface) & surface,
                       const std::vector<const TrimCurve*>& loop, std::vector<TrimCurve>& curves) {
  const bool u_closed = !surface->IsUPeriodic() && surface->IsUClosed();
  const bool v_closed = !surface->IsVPeriodic() && surface->IsVClosed();
  if (!u_closed && !v_closed) return;
  double u0, u1, v0, v1;
  surface->Bounds(u0, u1, v0, v1);
  constexpr int kSamples = 8;
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const TrimCurve& before = *loop[(i + n - 1) % n];
    const gp_Pnt2d end = before.pcurve->Curve()->Value(before.high);
    const Handle(Geom2d_Curve)& c = loop[i]->pcurve->Curve();
    // True when the curve keeps to the iso line at `at` (u when `along_u`, else v).
    auto along = [&](bool along_u, double at) {
      const double near = Precision::PConfusion() * std::max(1.0, std::abs(at));
      for (int k = 0; k <= kSamples; ++k) {
        const gp_Pnt2d p = c->Value(loop[i]->low + (loop[i]->high - loop[i]->low) * k / kSamples);
        if (std::abs((along_u ? p.X() : p.Y()) - at) > near) return false;
      }
      return true;
    };
    // The move to the other end when the curve lies at one end and the curve before it ends
    // nearer the other.
    auto across = [&](bool closed, bool along_u, double low, double high, double ended) {
      if (!closed) return 0.0;
      if (along(along_u, low) && std::abs(ended - high) < std::abs(ended - low)) return high - low;
      if (along(along_u, high) && std::abs(ended - low) < std::abs(ended - high)) return low - high;
      return 0.0;
    };
    MoveCurve(
        loop[i],
        gp_Vec2d(across(u_closed, true, u0, u1, end.X()), across(v_closed, false, v0, v1, end.Y())),
        curves);
  }
}

// How far the image on the surface of a 2D curve over [low, high] reaches from its start when
// the curve runs along a pole of the surface (its 2D curve moves where the surface's points barely
// do: a surface closed to a point, or a spline's row of poles drawn together); -1 for any other
// curve.
double PoleExtent(const Handle(Geom_Surface) & surface, const Handle(Geom2d_Curve) & c,
                  double low, double high) {
  constexpr int kSamples = 16;
  constexpr double kSingular = 1e-3;  // 3D speed to 2D speed, against the surface's own
  const gp_Pnt2d first = c->Value(low);
  const gp_Pnt origin = surface->Value(first.X(), first.Y());
  double extent = 0.0;
  for (int k = 0; k <= kSamples; ++k) {
    gp_Pnt2d uv;
    gp_Vec2d d;
    c->D1(low + (high - low) * k / kSamples, uv, d);
    gp_Pnt p;
    gp_Vec su, sv;
    surface->D1(uv.X(), uv.Y(), p, su, sv);
    extent = std::max(extent, p.Distance(origin));
    const double speed = (su * d.X() + sv * d.Y()).Magnitude();
    const double scale = std::max(su.Magnitude(), sv.Magnitude()) * d.Magnitude();
    if (k > 0 && k < kSamples && speed > kSingular * scale) return -1.0;
  }
  return extent;
}
double PoleExtent(const Handle(Geom_Surface) & surface, const TrimCurve& curve) {
  return PoleExtent(surface, curve.pcurve->Curve(), curve.low, curve.high);
}

// How far past the tolerance a pole may reach and still make a pole's edge: as far as the
// sheet's edge tolerances are fitted.
constexpr double kPoleReach = 10.0;
// How far in the parameters a pole's edge may stop from its neighbours' ends on its own curve.
constexpr double kPoleGap2d = 1e-7;

// Whether the 2D curve turns a corner at t: a knot of full multiplicity there across which its
// tangent direction jumps. Curves of other kinds run on smoothly inside their range.
bool CornerOf2dCurve(const Handle(Geom2d_Curve) & c, double t) {
  Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(c);
  if (spline.IsNull()) {
    const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(c);
    if (!trimmed.IsNull()) spline = Handle(Geom2d_BSplineCurve)::DownCast(trimmed->BasisCurve());
  }
  if (spline.IsNull()) return false;
  for (int i = spline->FirstUKnotIndex() + 1; i < spline->LastUKnotIndex(); ++i) {
    if (std::abs(spline->Knot(i) - t) > Precision::PConfusion()) continue;
    if (spline->Multiplicity(i) < spline->Degree()) return false;
    gp_Pnt2d p;
    gp_Vec2d left, right;
    spline->LocalD1(spline->Knot(i), i - 1, i, p, left);
    spline->LocalD1(spline->Knot(i), i, i + 1, p, right);
    return left.Magnitude() <= gp::Resolution() || right.Magnitude() <= gp::Resolution() ||
           std::abs(left.Angle(right)) > kG1AngleTolerance;
  }
  return false;
}

// BRepLib builds an edge's 3D curve in pieces joined by knots of full multiplicity, and the joins
// can break the tangent (by a tenth of a degree where a piece spans a sliver of the 2D curve, as
// surface fitting leaves them at its start; by microradians elsewhere) although the 2D curve runs
// on smoothly. Such a knot is lowered to a tangent-continuous one where that moves the curve by no
// more than the confusion distance, or, where the 2D curve runs on smoothly, by no more than a
// tenth of the tolerance the curve was built to (the edge's tolerance is fitted to the curve
// afterwards). A real corner of the 2D curve stays.
void SmoothSliverJoins(const TopoDS_Edge& edge, const Handle(Geom2d_Curve) & curve2d,
                       double tolerance) {
  TopLoc_Location location;
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
  Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
  if (spline.IsNull()) {
    const Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve);
    if (!trimmed.IsNull()) spline = Handle(Geom_BSplineCurve)::DownCast(trimmed->BasisCurve());
  }
  if (spline.IsNull() || spline->Degree() < 2) return;
  const Handle(Geom_BSplineCurve) smoothed = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
  const double budget = std::max(0.1 * tolerance, Precision::Confusion());
  bool changed = false;
  for (int i = smoothed->LastUKnotIndex() - 1; i > smoothed->FirstUKnotIndex(); --i) {
    if (smoothed->Multiplicity(i) < smoothed->Degree()) continue;
    if (smoothed->RemoveKnot(i, smoothed->Degree() - 1, Precision::Confusion()) ||
        (!CornerOf2dCurve(curve2d, smoothed->Knot(i)) &&
         smoothed->RemoveKnot(i, smoothed->Degree() - 1, budget)))
      changed = true;
  }
  if (!changed) return;
  BRep_Builder builder;
  builder.UpdateEdge(edge, smoothed, location, BRep_Tool::Tolerance(edge));
  builder.Range(edge, first, last, Standard_True);
}

// A loop of trimming curves as a wire on the surface: consecutive curves share a vertex placed
// between their ends, and ends at one position share one vertex (a seam meets a closed curve
// there). kLoopsOpen when two ends are farther apart than tol (a wider tolerance may close the
// loop); kToleranceNotMet when a curve cannot make an edge between its vertices, as when its two
// ends fall on one vertex (a curve shorter than tol: a narrower tolerance keeps it); kValid when
// the wire is made. A curve along a pole makes a pole's edge between its neighbours' ends; two
// curves meeting on a pole apart in the parameters get a pole's edge between them.
TrimCheck MakeLoopWire(const Handle(Geom_Surface) & surface,
                       const std::vector<const TrimCurve*>& loop, double tol,
                       std::vector<TopoDS_Vertex>& pool, TopoDS_Wire& wire) {
  const size_t n = loop.size();
  std::vector<gp_Pnt> start(n), end(n);
  for (size_t i = 0; i < n; ++i) {
    const Handle(Geom2d_Curve)& c = loop[i]->pcurve->Curve();
    const gp_Pnt2d a = c->Value(loop[i]->low), b = c->Value(loop[i]->high);
    start[i] = surface->Value(a.X(), a.Y());
    end[i] = surface->Value(b.X(), b.Y());
  }
  BRep_Builder builder;
  std::vector<TopoDS_Vertex> vertices(n);
  for (size_t i = 0; i < n; ++i) {
    const gp_Pnt& before = end[(i + n - 1) % n];
    const double gap = before.Distance(start[i]);
    if (gap > tol) return TrimCheck::kLoopsOpen;
    const gp_Pnt at((before.XYZ() + start[i].XYZ()) / 2.0);
    for (const TopoDS_Vertex& v : pool)
      if (BRep_Tool::Pnt(v).Distance(at) <= std::max(tol, BRep_Tool::Tolerance(v))) vertices[i] = v;
    if (vertices[i].IsNull()) {
      builder.MakeVertex(vertices[i], at, std::max(gap, Precision::Confusion()));
      pool.push_back(vertices[i]);
    }
  }
  // A curve along a pole within the tolerance makes a pole's edge: its two ends one vertex,
  // widened to hold the pole's reach, and no 3D curve (an edge of no length would be too short).
  std::vector<char> pole(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const double extent = PoleExtent(surface, *loop[i]);
    if (extent < 0.0 || extent > kPoleReach * tol) continue;
    pole[i] = 1;
    const TopoDS_Vertex kept = vertices[i], gone = vertices[(i + 1) % n];
    if (kept.IsSame(gone)) continue;
    const double reach =
        BRep_Tool::Pnt(kept).Distance(BRep_Tool::Pnt(gone)) + BRep_Tool::Tolerance(gone);
    builder.UpdateVertex(kept, std::max({BRep_Tool::Tolerance(kept), reach, extent}));
    for (TopoDS_Vertex& v : vertices)
      if (v.IsSame(gone)) v = kept;
    for (TopoDS_Vertex& v : pool)
      if (v.IsSame(gone)) v = kept;
  }
  // Two curves meeting on a pole at different places in the parameters (two meridians of a
  // sphere at its pole) need the pole's edge between them: a line in the parameters along the
  // pole from where the one ends to where the other starts, on the vertex they share, widened to
  // hold the pole's reach. A curve along the pole on either side bridges the gap already.
  std::vector<Handle(Geom2d_Line)> pole_between(n);
  for (size_t i = 0; i < n && n > 1; ++i) {
    const size_t prev = (i + n - 1) % n;
    if (pole[i] || pole[prev]) continue;
    const gp_Pnt2d from = loop[prev]->pcurve->Curve()->Value(loop[prev]->high);
    const gp_Pnt2d to = loop[i]->pcurve->Curve()->Value(loop[i]->low);
    const double length = from.Distance(to);
    if (length <= Precision::PConfusion()) continue;
    const Handle(Geom2d_Line) line = new Geom2d_Line(from, gp_Dir2d(gp_Vec2d(from, to)));
    const double extent = PoleExtent(surface, line, 0.0, length);
    if (extent < 0.0 || extent > kPoleReach * tol) continue;
    pole_between[i] = line;
    const double reach = 0.5 * end[prev].Distance(start[i]) + extent;
    builder.UpdateVertex(vertices[i], std::max(BRep_Tool::Tolerance(vertices[i]), reach));
  }
  builder.MakeWire(wire);
  for (size_t i = 0; i < n; ++i) {
    if (!pole_between[i].IsNull()) {
      const gp_Pnt2d to = loop[i]->pcurve->Curve()->Value(loop[i]->low);
      BRepBuilderAPI_MakeEdge maker(pole_between[i], surface, vertices[i], vertices[i], 0.0,
                                    pole_between[i]->Location().Distance(to));
      if (!maker.IsDone()) return TrimCheck::kToleranceNotMet;
      TopoDS_Edge edge = maker.Edge();
      builder.Degenerated(edge, Standard_True);
      builder.Add(wire, edge);
    }
    Handle(Geom2d_Curve) curve = loop[i]->pcurve->Curve();
    double low = loop[i]->low, high = loop[i]->high;
    if (pole[i] && n > 1) {
      // Along the pole, from where the curve before it ends to where the one after it starts.
      const TrimCurve& before = *loop[(i + n - 1) % n];
      const TrimCurve& after = *loop[(i + 1) % n];
      const gp_Pnt2d from = before.pcurve->Curve()->Value(before.high);
      const gp_Pnt2d to = after.pcurve->Curve()->Value(after.low);
      // Its own curve over the stretch nearest those points when that reaches them, so that the
      // edge still carries the given curve; else a line between them.
      Geom2dAPI_ProjectPointOnCurve onto_from(from, curve, low, high),
          onto_to(to, curve, low, high);
      const double near_from = onto_from.NbPoints() > 0 ? onto_from.LowerDistanceParameter() : low;
      const double near_to = onto_to.NbPoints() > 0 ? onto_to.LowerDistanceParameter() : high;
      if (near_to > near_from && curve->Value(near_from).Distance(from) <= kPoleGap2d &&
          curve->Value(near_to).Distance(to) <= kPoleGap2d) {
        low = near_from;
        high = near_to;
      } else if (from.Distance(to) > Precision::PConfusion()) {
        curve = new Geom2d_Line(from, gp_Dir2d(gp_Vec2d(from, to)));
        low = 0.0;
        high = from.Distance(to);
      }
    }
    BRepBuilderAPI_MakeEdge maker(curve, surface, vertices[i], vertices[(i + 1) % n], low, high);
    if (!maker.IsDone()) return TrimCheck::kToleranceNotMet;
    TopoDS_Edge edge = maker.Edge();
    if (pole[i]) {
      builder.Degenerated(edge, Standard_True);
    } else {
      BRepLib::BuildCurve3d(edge, std::max(tol, Precision::Confusion()));
      SmoothSliverJoins(edge, curve, std::max(tol, Precision::Confusion()));
    }
    builder.Add(wire, edge);
  }
  wire.Closed(Standard_True);
  return TrimCheck::kValid;
}

// Fits each edge's tolerance to how far its 3D curve really lies from its 2D curve on the face
// (the 3D curves are approximations of the 2D ones and, on rational surfaces, can miss them by
// a little more than the approximation aimed at), up to `limit`: a greater gap is left for the
// check to report.
void FitEdgeTolerances(const TopoDS_Face& face, double limit) {
  BRep_Builder builder;
  ShapeAnalysis_Edge analysis;
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
    double deviation = 0.0;
    analysis.CheckSameParameter(edge, face, deviation);
    if (deviation > BRep_Tool::Tolerance(edge) && deviation <= limit)
      builder.UpdateEdge(edge, deviation);
  }
}

// True when a set's outer loop runs clockwise in the surface's parameters: as it stands the face
// would bound everything outside it. The outer loop is the one enclosing the most of the
// parameter plane, wherever it comes in the set.
bool OuterLoopClockwise(const std::vector<const std::vector<const TrimCurve*>*>& set_loops) {
  double outer = 0.0;
  for (const std::vector<const TrimCurve*>* loop : set_loops) {
    const double area = LoopArea(*loop);
    if (std::fabs(area) > std::fabs(outer)) outer = area;
  }
  return outer < 0.0;
}

// The middle of the box of a loop's curves in the surface's parameters, from samples.
gp_Pnt2d LoopMiddle(const std::vector<const TrimCurve*>& loop) {
  constexpr int kSamples = 16;
  Bnd_Box2d box;
  for (const TrimCurve* c : loop)
    for (int i = 0; i <= kSamples; ++i)
      box.Add(c->pcurve->Curve()->Value(c->low + (c->high - c->low) * i / kSamples));
  double u0 = 0.0, v0 = 0.0, u1 = 0.0, v1 = 0.0;
  box.Get(u0, v0, u1, v1);
  return gp_Pnt2d(0.5 * (u0 + u1), 0.5 * (v0 + v1));
}

// Moves each loop of a set by whole periods of the surface so that it lies in the period of the
// set's outer loop (its middle nearest the outer loop's): loops made one by one may lie in
// different periods, and the face would then lose its holes in the parameters.
void AlignSetPeriods(const SurfacePeriods& periods,
                     const std::vector<const std::vector<const TrimCurve*>*>& set_loops,
                     std::vector<TrimCurve>& curves) {
  if (!periods.Any() || set_loops.size() < 2) return;
  const std::vector<const TrimCurve*>* outer = nullptr;
  double outer_area = 0.0;
  for (const std::vector<const TrimCurve*>* loop : set_loops)
    if (const double area = std::fabs(LoopArea(*loop)); !outer || area > outer_area) {
      outer = loop;
      outer_area = area;
    }
  const gp_Pnt2d middle = LoopMiddle(*outer);
  for (const std::vector<const TrimCurve*>* loop : set_loops) {
    if (loop == outer) continue;
    const gp_Vec2d by = periods.Between(LoopMiddle(*loop), middle);
    for (const TrimCurve* c : *loop) MoveCurve(c, by, curves);
  }
}

// What the engine's check says of the face.
TrimCheck CheckFace(const TopoDS_Face& face) {
  BRepCheck_Analyzer analyzer(face);
  if (analyzer.IsValid()) return TrimCheck::kValid;
  TrimCheck found = TrimCheck::kToleranceNotMet;
  auto read = [&](const TopoDS_Shape& shape) {
    const Handle(BRepCheck_Result)& r = analyzer.Result(shape);
    if (r.IsNull()) return;
    for (BRepCheck_ListIteratorOfListOfStatus it(r->Status()); it.More(); it.Next()) {
      if (it.Value() == BRepCheck_IntersectingWires) found = TrimCheck::kCurvesCross;
      if (it.Value() == BRepCheck_SelfIntersectingWire && found != TrimCheck::kCurvesCross)
        found = TrimCheck::kFaceSelfIntersects;
    }
  };
  read(face);
  for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next()) read(ex.Current());
  return found;
}

// A seam edge projected onto a replacement surface closed across the seam lands on one side of
// it or the other; this use of the edge is put on the side the face's own 2D curve for it takes
// (the lower side when it lies below the other use's).
Handle(Geom2d_Curve)
    OnSeamSide(const TopoDS_Edge& edge, const TopoDS_Face& face, const Handle(Geom_Surface) & other,
               bool in_face, const Handle(Geom2d_Curve) & c2d, double first, double last) {
  double f1 = 0.0, l1 = 0.0, f2 = 0.0, l2 = 0.0;
  const Handle(Geom2d_Curve) mine = BRep_Tool::CurveOnSurface(
      TopoDS::Edge(edge.Oriented(in_face ? TopAbs_FORWARD : TopAbs_REVERSED)), face, f1, l1);
  const Handle(Geom2d_Curve) theirs = BRep_Tool::CurveOnSurface(
      TopoDS::Edge(edge.Oriented(in_face ? TopAbs_REVERSED : TopAbs_FORWARD)), face, f2, l2);
  if (mine.IsNull() || theirs.IsNull()) return c2d;
  const gp_Pnt2d a = mine->Value(0.5 * (f1 + l1)), b = theirs->Value(0.5 * (f2 + l2));
  const bool in_u = std::fabs(a.X() - b.X()) >= std::fabs(a.Y() - b.Y());
  if (in_u ? !other->IsUClosed() : !other->IsVClosed()) return c2d;
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  other->Bounds(u0, u1, v0, v1);
  const double low = in_u ? u0 : v0, high = in_u ? u1 : v1;
  const bool lower = in_u ? a.X() < b.X() : a.Y() < b.Y();
  const gp_Pnt2d p = c2d->Value(0.5 * (first + last));
  const double at = in_u ? p.X() : p.Y();
  const double want = lower ? low : high;
  if (std::fabs(at - want) <= 0.5 * (high - low)) return c2d;
  const double shift = lower ? low - high : high - low;
  return Handle(Geom2d_Curve)::DownCast(
      c2d->Translated(in_u ? gp_Vec2d(shift, 0.0) : gp_Vec2d(0.0, shift)));
}

// The 2D curve over [first, last] as a non-rational B-spline on the same parameters, as the
// projections are made: a spline as it is, a line exactly, another curve interpolated through
// its points until it keeps to them between them within the parameter confusion. Null when no
// interpolation gets there.
Handle(Geom2d_Curve) AsPlainSpline(const Handle(Geom2d_Curve) & c2d, double first, double last) {
  if (const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(c2d);
      !spline.IsNull()) {
    // Over [first, last] only: the spline may run on far past the edge's ends (off the
    // replacement surface), and bringing that stretch into the surface's range would move the
    // stretch the edge uses too.
    const double fuzz = Precision::PConfusion();
    if (spline->IsPeriodic() || (spline->FirstParameter() >= first - fuzz &&
                                 spline->LastParameter() <= last + fuzz))
      return c2d;
    const Handle(Geom2d_BSplineCurve) piece = Handle(Geom2d_BSplineCurve)::DownCast(spline->Copy());
    piece->Segment(std::max(first, piece->FirstParameter()), std::min(last, piece->LastParameter()));
    return Handle(Geom2d_Curve)(piece);
  }
  if (c2d->IsKind(STANDARD_TYPE(Geom2d_Line)))
    return Handle(Geom2d_Curve)(
        Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(c2d, first, last)));
  for (int segments = 16; segments <= 1024; segments *= 2) {
    const Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, segments + 1);
    const Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, segments + 1);
    for (int i = 0; i <= segments; ++i) {
      const double t = i == segments ? last : first + (last - first) * i / segments;
      points->SetValue(i + 1, c2d->Value(t));
      params->SetValue(i + 1, t);
    }
    Geom2dAPI_Interpolate interpolate(points, params, Standard_False, Precision::PConfusion());
    interpolate.Perform();
    if (!interpolate.IsDone()) continue;
    const Handle(Geom2d_BSplineCurve) made = interpolate.Curve();
    double worst = 0.0;
    for (int i = 0; i < 2 * segments; ++i) {
      const double t = first + (last - first) * (i + 0.5) / (2 * segments);
      worst = std::max(worst, made->Value(t).Distance(c2d->Value(t)));
    }
    if (worst <= Precision::PConfusion()) return Handle(Geom2d_Curve)(made);
  }
  return Handle(Geom2d_Curve)();
}

// The face's own 2D curve of this use of the edge as a 2D curve on the replacement surface
// `other`, where the face has one on the edge's own parameters (the replacement keeps the face's
// parametrisation when converted over its span): moved by whole periods of the face's surface
// to lie where `near` does (the projection, when there is one) or else inside the replacement's
// bounds. Null when the face has no such curve.
Handle(Geom2d_Curve) FaceOwnCurve(const TopoDS_Edge& edge, const TopoDS_Face& face,
                                  const Handle(Geom_Surface) & other, bool in_face, double first,
                                  double last, const Handle(Geom2d_Curve) & near) {
  double f = 0.0, l = 0.0;
  Handle(Geom2d_Curve) own = BRep_Tool::CurveOnSurface(
      TopoDS::Edge(edge.Oriented(in_face ? TopAbs_FORWARD : TopAbs_REVERSED)), face, f, l);
  const double fuzz = Precision::PConfusion() * std::max(1.0, std::max(std::fabs(f), std::fabs(l)));
  if (own.IsNull() || std::fabs(f - first) > fuzz || std::fabs(l - last) > fuzz)
    return Handle(Geom2d_Curve)();
  own = AsPlainSpline(own, first, last);
  if (own.IsNull()) return own;
  const SurfacePeriods periods(BRep_Tool::Surface(face));
  if (!periods.Any()) return own;
  const gp_Pnt2d middle = own->Value(0.5 * (first + last));
  gp_Pnt2d target;
  if (!near.IsNull()) {
    target = near->Value(0.5 * (first + last));
  } else {
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    other->Bounds(u0, u1, v0, v1);
    // Into the bounds: the nearest whole periods that bring the middle within them.
    auto into = [](double x, double low, double high, double period) {
      if (!(period > 0.0) || Precision::IsInfinite(low) || Precision::IsInfinite(high)) return x;
      if (x < low) return x + std::ceil((low - x) / period) * period;
      if (x > high) return x - std::ceil((x - high) / period) * period;
      return x;
    };
    target.SetCoord(into(middle.X(), u0, u1, periods.u), into(middle.Y(), v0, v1, periods.v));
  }
  const gp_Vec2d by = periods.Between(middle, target);
  if (by.X() == 0.0 && by.Y() == 0.0) return own;
  return Handle(Geom2d_Curve)::DownCast(own->Translated(by));
}

// True when the 3D curve turns a corner at t: a knot of full multiplicity there across which its
// tangent direction jumps. Curves of other kinds run on smoothly inside their range.
bool CornerOf3dCurve(const Handle(Geom_Curve) & c, double t) {
  Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(c);
  if (spline.IsNull()) {
    const Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(c);
    if (!trimmed.IsNull()) spline = Handle(Geom_BSplineCurve)::DownCast(trimmed->BasisCurve());
  }
  if (spline.IsNull()) return false;
  for (int i = spline->FirstUKnotIndex() + 1; i < spline->LastUKnotIndex(); ++i) {
    if (std::abs(spline->Knot(i) - t) > Precision::PConfusion()) continue;
    if (spline->Multiplicity(i) < spline->Degree()) return false;
    gp_Pnt p;
    gp_Vec left, right;
    spline->LocalD1(spline->Knot(i), i - 1, i, p, left);
    spline->LocalD1(spline->Knot(i), i, i + 1, p, right);
    return left.Magnitude() <= gp::Resolution() || right.Magnitude() <= gp::Resolution() ||
           left.Angle(right) > kG1AngleTolerance;
  }
  return false;
}

// True when the 2D curve, on the edge's parameters, turns a corner inside [first, last] where the
// edge's 3D curve runs on smoothly: the engine's projection joins its pieces with knots of full
// multiplicity, and its tangent can break across them by a few microradians, enough for the
// kernel to refuse the curve for continuity when it is made again.
bool BreaksWhereEdgeIsSmooth(const Handle(Geom2d_Curve) & c2d, const Handle(Geom_Curve) & c3d,
                             double first, double last) {
  Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(c2d);
  if (spline.IsNull()) {
    const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(c2d);
    if (!trimmed.IsNull()) spline = Handle(Geom2d_BSplineCurve)::DownCast(trimmed->BasisCurve());
  }
  if (spline.IsNull()) return false;
  for (int i = spline->FirstUKnotIndex() + 1; i < spline->LastUKnotIndex(); ++i) {
    const double t = spline->Knot(i);
    if (t <= first + Precision::PConfusion() || t >= last - Precision::PConfusion()) continue;
    if (CornerOf2dCurve(spline, t) && !CornerOf3dCurve(c3d, t)) return true;
  }
  return false;
}

// The face's 2D curve of an edge, running along the edge's curve when `along` is set, else
// against it. `in_face` is the edge's orientation in the face taken forward: of a seam's two 2D
// curves, it picks the one of this use of the edge.
bool OrientedCurve(const TopoDS_Edge& edge, const TopoDS_Face& face,
                   const Handle(Geom_Surface) & other, double tol, bool along, bool in_face,
                   TrimCurve& out) {
  double first = 0.0, last = 0.0;
  Handle(Geom2d_Curve) c2d;
  if (other.IsNull()) {
    c2d = BRep_Tool::CurveOnSurface(
        TopoDS::Edge(edge.Oriented(in_face ? TopAbs_FORWARD : TopAbs_REVERSED)), face, first, last);
  } else {
    Handle(Geom_Curve) c3d = BRep_Tool::Curve(edge, first, last);
    if (c3d.IsNull()) return false;
    // The projection is made to tol; what it reaches also holds how far the edge lies off the
    // surface, which its own tolerance allows.
    double reached = tol;
    c2d = GeomProjLib::Curve2d(c3d, first, last, other, reached);
    // The engine's projection may stop short of the tolerance on an edge lying just off the
    // surface: the curve through the edge's points projected one by one is taken unless the
    // engine's keeps closer to the edge.
    if (!c2d.IsNull()) c2d = CurveWithinBounds(c2d, other);
    const Handle(Geom2d_Curve) sampled = ProjectBySamples(c3d, first, last, other, c2d, tol);
    if (!sampled.IsNull()) {
      double apart = 0.0, engine_apart = 0.0;
      const double excess = ProjectionExcess(c3d, first, last, other, sampled, 65, apart);
      const double engine = ProjectionExcess(c3d, first, last, other, c2d, 65, engine_apart);
      if (excess >= 0.0 && (engine < 0.0 || excess < engine)) {
        c2d = sampled;
        reached = apart;
      }
    }
    const double allowed = (tol + BRep_Tool::Tolerance(edge)) * 1.001;
    if (!c2d.IsNull() && BRep_Tool::IsClosed(edge, face))
      c2d = OnSeamSide(edge, face, other, in_face, c2d, first, last);
    // The face's own 2D curve is offered too: taken where the projection misses the edge by
    // more than the tolerances allow, or by more than the face's own curve does (a projection
    // can follow a wrong branch of a surface folding near the edge), or where the projection's
    // tangent breaks and the edge's and the face's own curve's do not.
    if (Handle(Geom2d_Curve) own = FaceOwnCurve(edge, face, other, in_face, first, last, c2d);
        !own.IsNull()) {
      if (BRep_Tool::IsClosed(edge, face))
        own = OnSeamSide(edge, face, other, in_face, own, first, last);
      own = CurveWithinBounds(own, other);
      double apart = 0.0, projected_apart = 0.0;
      const bool projected_fits =
          !c2d.IsNull() &&
          ProjectionExcess(c3d, first, last, other, c2d, 65, projected_apart) >= 0.0 &&
          std::max(projected_apart, reached) <= allowed;
      if (ProjectionExcess(c3d, first, last, other, own, 65, apart) >= 0.0 && apart <= allowed &&
          (!projected_fits || apart + 0.1 * tol < projected_apart ||
           (BreaksWhereEdgeIsSmooth(c2d, c3d, first, last) &&
            !BreaksWhereEdgeIsSmooth(own, c3d, first, last)))) {
        c2d = own;
        reached = apart;
      }
    }
    if (!c2d.IsNull() && reached > allowed) return false;
    if (!c2d.IsNull()) c2d = CurveWithinBounds(c2d, other);
  }
  if (c2d.IsNull()) return false;
  if (!along) {
    const double low = c2d->ReversedParameter(last), high = c2d->ReversedParameter(first);
    c2d = c2d->Reversed();
    first = low;
    last = high;
  }
  out.pcurve = PCurveGeom::Make(c2d);
  out.low = first;
  out.high = last;
  return true;
}

// True when the face's 2D curve of the edge over [first, last] is the trim curve over its own
// interval moved by `by`: the same parameters at the ends and the same points there and halfway.
bool SameTrimCurve(const TrimCurve& trim, const gp_Vec2d& by, const Handle(Geom2d_Curve) & c2d,
                   double first, double last) {
  const double fuzz = Precision::PConfusion();
  auto near = [fuzz](double a, double b) {
    return std::fabs(a - b) <= fuzz * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
  };
  if (!near(first, trim.low) || !near(last, trim.high)) return false;
  const Handle(Geom2d_Curve)& own = trim.pcurve->Curve();
  for (const double t : {trim.low, 0.5 * (trim.low + trim.high), trim.high}) {
    const gp_Pnt2d a = own->Value(t).Translated(by), b = c2d->Value(t);
    if (!near(a.X(), b.X()) || !near(a.Y(), b.Y())) return false;
  }
  return true;
}

// True when the face's 2D curve of a pole's edge over [first, last] is the trim curve over a
// stretch of its interval: a pole's edge runs only between its neighbours' ends.
bool StretchOfTrimCurve(const TrimCurve& trim, const Handle(Geom2d_Curve) & c2d, double first,
                        double last) {
  const double fuzz = Precision::PConfusion();
  if (first < trim.low - fuzz || last > trim.high + fuzz) return false;
  const Handle(Geom2d_Curve)& own = trim.pcurve->Curve();
  for (const double t : {first, 0.5 * (first + last), last})
    if (own->Value(t).Distance(c2d->Value(t)) > fuzz) return false;
  return true;
}

// Names each coedge of the shape whose 2D curve is a trim curve over its interval with that
// curve's number (its index + 1), each trim curve at most once. The face's check or repair may
// have moved a curve by whole periods of the surface: such a curve names its coedge too, and is
// moved in `curves` as the coedge has it.
void NameCoedgesByTrimCurve(const TopoDS_Shape& shape, const SurfacePeriods& periods,
                            std::vector<TrimCurve>& curves, ShapeTagMap& tags) {
  std::vector<char> named(curves.size(), 0);
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
      if (wires.Value().ShapeType() != TopAbs_WIRE) continue;
      for (TopoDS_Iterator edges(wires.Value()); edges.More(); edges.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges.Value());
        if (edge.Orientation() == TopAbs_EXTERNAL) continue;
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) c2d = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (c2d.IsNull()) continue;
        const bool pole = BRep_Tool::Degenerated(edge);
        size_t found = curves.size();
        gp_Vec2d by(0.0, 0.0);
        for (size_t i = 0; i < curves.size() && found == curves.size(); ++i)
          if (!named[i] && (SameTrimCurve(curves[i], by, c2d, first, last) ||
                            (pole && StretchOfTrimCurve(curves[i], c2d, first, last))))
            found = i;
        for (size_t i = 0; i < curves.size() && found == curves.size() && periods.Any(); ++i) {
          if (named[i]) continue;
          by = periods.Between(curves[i].pcurve->Curve()->Value(curves[i].low), c2d->Value(first));
          if ((by.X() != 0.0 || by.Y() != 0.0) && SameTrimCurve(curves[i], by, c2d, first, last))
            found = i;
        }
        if (found == curves.size()) continue;
        named[found] = 1;
        MoveCurve(&curves[found], by, curves);
        tags.AddCoedge(face, edge, edge.Orientation() != TopAbs_REVERSED,
                       static_cast<int>(found) + 1);
      }
    }
  }
}

// The face of one region: its loops' wires on the surface, turned round when its outer loop runs
// clockwise and the options ask for it, checked and repaired as the options ask; what the check
// found joins `outcome`.
TopoDS_Face MakeRegionFace(const Handle(Geom_Surface) & surf, const std::vector<TopoDS_Wire>& wires,
                           const std::vector<const std::vector<const TrimCurve*>*>& region_loops,
                           double tol, const TrimmedSheetOptions& options, TrimCheck& outcome) {
  BRep_Builder builder;
  auto make_face = [&](bool reversed) {
    TopoDS_Face face;
    builder.MakeFace(face, surf, Precision::Confusion());
    for (const TopoDS_Wire& w : wires) builder.Add(face, reversed ? TopoDS::Wire(w.Reversed()) : w);
    // Edges built from their 2D curves: same parameters on both curves, tolerances fitted.
    BRepLib::SameParameter(face, tol);
    FitEdgeTolerances(face, 10.0 * tol);
    BRepLib::UpdateTolerances(face, Standard_False);
    return face;
  };
  TopoDS_Face face = make_face(false);
  TrimCheck face_check = TrimCheck::kValid;
  if (OuterLoopClockwise(region_loops)) {
    if (options.correct_orientation)
      face = make_face(true);
    else
      face_check = TrimCheck::kLoopReversed;
  }
  if (options.check_loops && face_check != TrimCheck::kLoopReversed) {
    TrimCheck found = CheckFace(face);
    if (found != TrimCheck::kValid && options.repair) {
      ShapeFix_Face fixer(face);
      fixer.Perform();
      const TopoDS_Face fixed = fixer.Face();
      if (CheckFace(fixed) == TrimCheck::kValid) {
        face = fixed;
        found = TrimCheck::kRepaired;
      }
    }
    face_check = Worse(face_check, found);
  }
  outcome = Worse(outcome, face_check);
  return face;
}

}  // namespace

Status MakeTrimmedSheet(const SurfaceRef& surface, std::vector<TrimCurve>& curves,
                        const TrimmedSheetOptions& options, BodyResult& result, TrimCheck& check) {
  if (!surface || surface->Surface().IsNull() || curves.empty() || !(options.tolerance >= 0.0))
    return Status::kBadArgument;
  for (const TrimCurve& c : curves)
    if (!c.pcurve || c.pcurve->Curve().IsNull() || !(c.high > c.low)) return Status::kBadArgument;
  // Sets, then loops, in order of first appearance.
  std::vector<int> set_order;
  std::map<int, std::vector<int>> loop_order;
  std::map<std::pair<int, int>, std::vector<const TrimCurve*>> loops;
  for (const TrimCurve& c : curves) {
    if (std::find(set_order.begin(), set_order.end(), c.set) == set_order.end())
      set_order.push_back(c.set);
    std::vector<int>& order = loop_order[c.set];
    if (std::find(order.begin(), order.end(), c.loop) == order.end()) order.push_back(c.loop);
    loops[{c.set, c.loop}].push_back(&c);
  }
  const double tol = std::max(options.tolerance, Precision::Confusion());
  return Guarded([&]() {
    const Handle(Geom_Surface)& surf = surface->Surface();
    const SurfacePeriods periods(surf);
    for (auto& entry : loops) {
      ChainLoop(surf, entry.second, tol);
      AlignLoopPeriods(periods, entry.second, curves);
      AlignLoopClosures(surf, entry.second, curves);
    }
    for (int set : set_order) {
      std::vector<const std::vector<const TrimCurve*>*> set_loops;
      for (int loop : loop_order[set]) set_loops.push_back(&loops[{set, loop}]);
      AlignSetPeriods(periods, set_loops, curves);
    }
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    TrimCheck outcome = TrimCheck::kValid;
    for (int set : set_order) {
      std::vector<TopoDS_Wire> set_wires;
      std::vector<TopoDS_Vertex> pool;
      std::vector<const std::vector<const TrimCurve*>*> set_loops;
      for (int loop : loop_order[set]) {
        TopoDS_Wire wire;
        if (const TrimCheck made = MakeLoopWire(surf, loops[{set, loop}], tol, pool, wire);
            made != TrimCheck::kValid) {
          result = BodyResult{};
          check = made;
          return Status::kOk;
        }
        set_wires.push_back(wire);
        set_loops.push_back(&loops[{set, loop}]);
      }
      // Loops bounding regions apart make a face each, with the holes inside them.
      for (const std::vector<size_t>& region : SortLoopsIntoRegions(surf, set_loops)) {
        std::vector<TopoDS_Wire> wires;
        std::vector<const std::vector<const TrimCurve*>*> region_loops;
        for (size_t i : region) {
          wires.push_back(set_wires[i]);
          region_loops.push_back(set_loops[i]);
        }
        builder.Add(shell, MakeRegionFace(surf, wires, region_loops, tol, options, outcome));
      }
    }
    // Boundary edges lying on one another become one edge: the seam of a face closing round a
    // periodic surface, the edge between two faces that meet.
    BRepBuilderAPI_Sewing sewing(tol);
    sewing.Add(shell);
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    const TopoDS_Shape sheet = sewn.IsNull() ? TopoDS_Shape(shell) : sewn;
    ShapeTagMap trim_numbers;
    NameCoedgesByTrimCurve(sheet, periods, curves, trim_numbers);
    BodyResult made;
    if (Status st = ShapeToBody(sheet, &trim_numbers, made.body); st != Status::kOk) return st;
    result = std::move(made);
    check = outcome;
    return Status::kOk;
  });
}

Status FaceTrimCurves(const BodyData& body, int face_index, const SurfaceRef& surface,
                      double tolerance, std::vector<FaceTrimCurve>& curves) {
  if (face_index < 0 || face_index >= static_cast<int>(body.faces.size()))
    return Status::kBadArgument;
  TopoDS_Shape shape;
  ShapeTagMap tags;
  if (Status st = BodyToShape(body, shape, tags); st != Status::kOk) return st;
  return FaceTrimCurves(body, face_index, shape, tags, surface, tolerance, curves);
}

Status FaceTrimCurves(const BodyData& body, int face_index, const TopoDS_Shape& shape,
                      const ShapeTagMap& tags, const SurfaceRef& surface, double tolerance,
                      std::vector<FaceTrimCurve>& curves) {
  if (face_index < 0 || face_index >= static_cast<int>(body.faces.size()))
    return Status::kBadArgument;
  return Guarded([&]() {
    const FaceData& fd = body.faces[static_cast<size_t>(face_index)];
    TopTools_IndexedMapOfShape faces, edges;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopoDS_Face face;
    for (int i = 1; i <= faces.Extent() && face.IsNull(); ++i)
      if (tags.Find(faces(i)) == fd.tag) face = TopoDS::Face(faces(i).Oriented(TopAbs_FORWARD));
    if (face.IsNull()) return Status::kBadArgument;
    const Handle(Geom_Surface) other = surface ? surface->Surface() : Handle(Geom_Surface)();
    std::vector<FaceTrimCurve> out;
    int loop_number = 0;
    for (const LoopData& loop : fd.loops) {
      ++loop_number;
      for (const CoedgeData& c : loop.coedges) {
        const EdgeData& ed = body.edges[static_cast<size_t>(c.edge)];
        TopoDS_Edge edge;
        for (int i = 1; i <= edges.Extent() && edge.IsNull(); ++i)
          if (tags.Find(edges(i)) == ed.tag) edge = TopoDS::Edge(edges(i));
        if (edge.IsNull() || BRep_Tool::Degenerated(edge)) return Status::kUnsupported;
        FaceTrimCurve t;
        // Engine edges run along their curves: the coedge runs the curve's way when it runs
        // the way its edge runs along the curve. The face is read taken forward, where a
        // reversed face's edges are used the other way round.
        const bool along = c.forward == ed.curve_forward;
        if (!OrientedCurve(edge, face, other, tolerance, along, along == fd.forward, t.trim))
          return Status::kToleranceNotMet;
        t.trim.loop = loop_number;
        t.trim.set = 1;
        t.coedge_tag = c.tag;
        t.edge_index = c.edge;
        out.push_back(t);
      }
    }
    curves = std::move(out);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
