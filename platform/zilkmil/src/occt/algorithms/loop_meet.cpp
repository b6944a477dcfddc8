// Crossings of a face's boundary with itself, found between the pcurves of its edges.
#include "occt/algorithms/loop_meet.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "occt/algorithms/pcurve_loops.h"
#include "occt/convert/point3.h"

namespace zilkmil {
namespace occt {
namespace {

// Tells whether a face's boundary touches itself, and finds a point to report for it. The
// yes-or-no test tries coinciding vertices, then neighbouring edges that double back, then
// crossing pcurves, and stops at the first hit. The point search is separate: it intersects the
// pcurves pair by pair, mapping each hit through the surface into space, then falls back to a
// vertex the boundary passes more than once, and last to the first vertex. It therefore returns a
// point even when nothing meets, and its result is no proof of a crossing.
struct BoundaryEdge {
  TopoDS_Edge edge;
  Handle(Geom2d_Curve) pcurve;
  double first = 0.0;
  double last = 0.0;
  TopoDS_Vertex ends[2];
};

// True when the point lies at a vertex both edges end at.
bool AtSharedVertex(const BoundaryEdge& a, const BoundaryEdge& b, const gp_Pnt& p) {
  for (const TopoDS_Vertex& va : a.ends) {
    if (va.IsNull()) continue;
    for (const TopoDS_Vertex& vb : b.ends) {
      if (vb.IsNull() || !va.IsSame(vb)) continue;
      // Edges meeting at a small angle can intersect a little away from their common vertex, so
      // the room is wider than the tolerance. With Confusion at 1e-7 it is at least 1e-4; a vertex
      // tolerance of 1e-3 makes it 1e-2.
      const double room = std::max(10.0 * BRep_Tool::Tolerance(va), 1.0e3 * Precision::Confusion());
      if (BRep_Tool::Pnt(va).Distance(p) <= room) return true;
    }
  }
  return false;
}

// The first point where the two edges meet away from their shared vertices.
bool Meet(const Handle(Geom_Surface) & surface, const BoundaryEdge& a, const BoundaryEdge& b,
          gp_Pnt& where) {
  // Trimming keeps crossings on the unused parts of the pcurves from counting.
  Handle(Geom2d_TrimmedCurve) ca = new Geom2d_TrimmedCurve(a.pcurve, a.first, a.last);
  Handle(Geom2d_TrimmedCurve) cb = new Geom2d_TrimmedCurve(b.pcurve, b.first, b.last);
  Geom2dAPI_InterCurveCurve meet(ca, cb, Precision::PConfusion());
  const Geom2dInt_GInter& found = meet.Intersector();
  if (!found.IsDone()) return false;
  for (int i = 1; i <= found.NbPoints(); ++i) {
    const gp_Pnt2d uv = found.Point(i).Value();
    // The hit is in the surface's parameters, while the vertex test measures distances in space.
    const gp_Pnt p = surface->Value(uv.X(), uv.Y());
    if (!AtSharedVertex(a, b, p)) {
      where = p;
      return true;
    }
  }
  for (int i = 1; i <= found.NbSegments(); ++i) {
    const IntRes2d_IntersectionSegment& segment = found.Segment(i);
    if (!segment.HasFirstPoint() || !segment.HasLastPoint()) continue;
    // An overlap is reported at its middle. The shared-vertex test is not applied here, since
    // edges lying on one another over a stretch meet beyond their common vertex.
    const double t =
        0.5 * (segment.FirstPoint().ParamOnFirst() + segment.LastPoint().ParamOnFirst());
    const gp_Pnt2d uv = ca->Value(t);
    where = surface->Value(uv.X(), uv.Y());
    return true;
  }
  return false;
}

// The unit tangent of an edge as its loop runs it, at the loop's start (at_end false) or end of it.
bool LoopTangent(const TopoDS_Edge& edge, bool at_end, gp_Vec& tangent) {
  if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge)) return false;
  BRepAdaptor_Curve curve(edge);
  const bool forward = edge.Orientation() != TopAbs_REVERSED;
  // For a reversed edge the loop's end is the curve's start: at_end true against forward false
  // picks the first parameter, and the tangent is turned round below.
  const double t = at_end == forward ? curve.LastParameter() : curve.FirstParameter();
  gp_Pnt p;
  curve.D1(t, p, tangent);
  // A vanishing derivative has no direction, and normalising it would raise an exception.
  if (tangent.Magnitude() <= gp::Resolution()) return false;
  tangent.Normalize();
  if (!forward) tangent.Reverse();
  return true;
}

// Compares every two distinct vertices of the face. The indexed map holds each vertex once, so one
// shared by several edges is not measured against itself.
bool TwoVerticesAtOnePoint(const TopoDS_Face& face, Point3& where) {
  TopTools_IndexedMapOfShape vertices;
  TopExp::MapShapes(face, TopAbs_VERTEX, vertices);
  // Vertices an edge joins are that edge's business (a short edge), not the boundary's.
  std::set<std::pair<const void*, const void*>> joined;
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
    TopoDS_Vertex a, b;
    TopExp::Vertices(TopoDS::Edge(ex.Current()), a, b);
    if (a.IsNull() || b.IsNull()) continue;
    // Both orders go in, so the lookup below need not care which vertex comes first.
    joined.insert({a.TShape().get(), b.TShape().get()});
    joined.insert({b.TShape().get(), a.TShape().get()});
  }
  for (int i = 1; i <= vertices.Extent(); ++i) {
    const TopoDS_Vertex& a = TopoDS::Vertex(vertices(i));
    const gp_Pnt pa = BRep_Tool::Pnt(a);
    for (int j = i + 1; j <= vertices.Extent(); ++j) {
      const TopoDS_Vertex& b = TopoDS::Vertex(vertices(j));
      if (joined.count({a.TShape().get(), b.TShape().get()})) continue;
      // Two vertices coincide when their tolerance spheres touch: with 1e-4 and 2e-4, up to 3e-4
      // apart.
      if (pa.Distance(BRep_Tool::Pnt(b)) <= BRep_Tool::Tolerance(a) + BRep_Tool::Tolerance(b)) {
        where = ToPoint3(pa);
        return true;
      }
    }
  }
  return false;
}

// True when a point a quarter along edge `b` lies on edge `a` (within their tolerances): the two
// run along one another, where a cusp between two curves only touches.
bool RunsAlong(const TopoDS_Edge& b, const TopoDS_Edge& a) {
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) cb = BRep_Tool::Curve(b, first, last);
  double a0 = 0.0, a1 = 0.0;
  const Handle(Geom_Curve) ca = BRep_Tool::Curve(a, a0, a1);
  if (cb.IsNull() || ca.IsNull()) return false;
  // The quarter is counted from where the loop enters the edge, the side of the turn being tested.
  // Over the range 0 to 8 that is parameter 2 for a forward edge and 6 for a reversed one.
  const bool forward = b.Orientation() != TopAbs_REVERSED;
  const gp_Pnt p =
      cb->Value(forward ? first + 0.25 * (last - first) : last - 0.25 * (last - first));
  GeomAPI_ProjectPointOnCurve project(p, ca, std::min(a0, a1), std::max(a0, a1));
  // Without a perpendicular foot within the range of `a` there is no distance to judge, and the
  // edges count as not running along one another.
  if (project.NbPoints() == 0) return false;
  const double room =
      10.0 * std::max({BRep_Tool::Tolerance(a), BRep_Tool::Tolerance(b), Precision::Confusion()});
  return project.LowerDistance() <= room;
}

bool TurnsStraightBack(const TopoDS_Face& face, Point3& where) {
  // The cosine between unit tangents; this limit lets through directions within about 4.5e-5
  // radians of exactly opposite.
  constexpr double kAntiparallel = -1.0 + 1.0e-9;
  for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
    std::vector<TopoDS_Edge> edges;
    // The wire explorer yields the edges in the order they connect, which the comparison of each
    // edge with its successor relies on.
    for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current()), face); e.More(); e.Next())
      edges.push_back(e.Current());
    // The index wraps, so the last edge is also compared with the first; a loop of one edge has no
    // neighbour to compare.
    for (size_t i = 0; i < edges.size() && edges.size() > 1; ++i) {
      const TopoDS_Edge& a = edges[i];
      const TopoDS_Edge& b = edges[(i + 1) % edges.size()];
      if (a.IsSame(b)) continue;  // a seam or slit edge used both ways
      gp_Vec in, out;
      if (!LoopTangent(a, true, in) || !LoopTangent(b, false, out)) continue;
      if (in.Dot(out) <= kAntiparallel && RunsAlong(b, a)) {
        TopoDS_Vertex first, last;
        TopExp::Vertices(a, first, last, Standard_True);
        if (last.IsNull()) continue;
        where = ToPoint3(BRep_Tool::Pnt(last));
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool BoundaryTouchesItself(const TopoDS_Face& face, Point3& where) {
  return TwoVerticesAtOnePoint(face, where) || TurnsStraightBack(face, where) ||
         PCurveCrossesItself(face, where);
}

Point3 BoundaryMeetPoint(const TopoDS_Face& face) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  std::vector<BoundaryEdge> edges;
  std::map<const void*, int> visits;  // vertex -> starts of edges there
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
    BoundaryEdge b;
    b.edge = TopoDS::Edge(ex.Current());
    b.pcurve = BRep_Tool::CurveOnSurface(b.edge, face, b.first, b.last);
    TopExp::Vertices(b.edge, b.ends[0], b.ends[1], Standard_True);
    // A boundary passing a vertex once starts one edge there, so a count above one marks a vertex
    // passed again. Closed edges, which start and end at the same vertex, are not counted.
    if (!b.ends[0].IsNull() && !b.ends[0].IsSame(b.ends[1])) ++visits[b.ends[0].TShape().get()];
    // An edge without a pcurve cannot be intersected, but its start has still been counted for the
    // fallback.
    if (!b.pcurve.IsNull()) edges.push_back(b);
  }
  if (!surface.IsNull()) {
    for (size_t i = 0; i < edges.size(); ++i) {
      for (size_t j = i + 1; j < edges.size(); ++j) {
        if (edges[i].edge.IsSame(edges[j].edge)) continue;  // the two sides of a seam
        gp_Pnt where;
        if (Meet(surface, edges[i], edges[j], where)) return ToPoint3(where);
      }
    }
  }
  TopoDS_Vertex first;
  for (TopExp_Explorer ex(face, TopAbs_VERTEX); ex.More(); ex.Next()) {
    const TopoDS_Vertex& v = TopoDS::Vertex(ex.Current());
    if (first.IsNull()) first = v;
    auto it = visits.find(v.TShape().get());
    if (it != visits.end() && it->second > 1) return ToPoint3(BRep_Tool::Pnt(v));
  }
  // A face without vertices gives a default point.
  return first.IsNull() ? Point3{} : ToPoint3(BRep_Tool::Pnt(first));
}

}  // namespace occt
}  // namespace zilkmil
