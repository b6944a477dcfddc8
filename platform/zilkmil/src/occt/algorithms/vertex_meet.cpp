// Moving a vertex onto the common point of its edges' curves.
#include "occt/algorithms/vertex_meet.h"

#include <BRep_Builder.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_LocateExtPC.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zilkmil {
namespace occt {
namespace {

// One edge at the vertex: its curve in the shape's frame, its range and which end the vertex is.
struct MeetEdge {
  TopoDS_Edge edge;
  Handle(Geom_Curve) curve;
  double first = 0.0;
  double last = 0.0;
  bool at_first = true;
  double t = 0.0;  // the parameter of the latest projection, starting at the vertex's end
};

// The curve's point nearest to `p` found from the edge's latest parameter; false when the local
// search finds none. Searches over the range widened by its length on both sides.
bool ProjectNear(MeetEdge& e, const gp_Pnt& p, gp_Pnt& on) {
  GeomAdaptor_Curve adaptor(e.curve);
  const double span = e.last - e.first;
  const double lo = std::max(adaptor.FirstParameter(), e.first - span);
  const double hi = std::min(adaptor.LastParameter(), e.last + span);
  Extrema_LocateExtPC locate(p, adaptor, e.t, lo, hi, Precision::PConfusion());
  if (!locate.IsDone()) return false;
  e.t = locate.Point().Parameter();
  on = locate.Point().Value();
  return true;
}

// The edges at the vertex as plain open edges, or false when one is not.
bool CollectEdges(const TopoDS_Vertex& vertex, const TopTools_ListOfShape& edges,
                  std::vector<MeetEdge>& out) {
  for (const TopoDS_Shape& s : edges) {
    const TopoDS_Edge edge = TopoDS::Edge(s);
    if (std::any_of(out.begin(), out.end(), [&](const MeetEdge& m) { return m.edge.IsSame(edge); }))
      continue;
    if (BRep_Tool::Degenerated(edge) || !BRep_Tool::SameParameter(edge) ||
        !BRep_Tool::SameRange(edge))
      return false;
    MeetEdge m;
    m.edge = edge;
    TopLoc_Location location;
    m.curve = BRep_Tool::Curve(edge, location, m.first, m.last);
    if (m.curve.IsNull() || !(m.last > m.first)) return false;
    if (!location.IsIdentity()) {
      const gp_Trsf& trsf = location.Transformation();
      // Only a rigid placement keeps the curve's parameters as the edge's.
      if (std::fabs(std::fabs(trsf.ScaleFactor()) - 1.0) > Precision::PConfusion()) return false;
      m.curve = Handle(Geom_Curve)::DownCast(m.curve->Transformed(trsf));
      if (m.curve.IsNull()) return false;
    }
    TopoDS_Vertex v_first, v_last;
    TopExp::Vertices(edge, v_first, v_last);
    const bool is_first = v_first.IsSame(vertex);
    const bool is_last = v_last.IsSame(vertex);
    if (is_first == is_last) return false;  // closed, or the vertex is no end of it
    m.at_first = is_first;
    m.t = is_first ? m.first : m.last;
    out.push_back(m);
  }
  return out.size() >= 2;
}

// The point nearest, in least squares, to the curves' tangent lines at their latest projections,
// found by re-projecting a few times; false when the tangents are too near parallel to fix it.
bool SolveMeet(std::vector<MeetEdge>& edges, gp_Pnt& point) {
  for (int iteration = 0; iteration < 12; ++iteration) {
    gp_Mat a(0, 0, 0, 0, 0, 0, 0, 0, 0);
    gp_XYZ b(0, 0, 0);
    for (MeetEdge& e : edges) {
      gp_Pnt on;
      if (!ProjectNear(e, point, on)) return false;
      gp_Pnt p;
      gp_Vec d1;
      e.curve->D1(e.t, p, d1);
      if (d1.Magnitude() <= gp::Resolution()) return false;
      const gp_XYZ d = d1.Normalized().XYZ();
      gp_Mat m(1 - d.X() * d.X(), -d.X() * d.Y(), -d.X() * d.Z(), -d.Y() * d.X(), 1 - d.Y() * d.Y(),
               -d.Y() * d.Z(), -d.Z() * d.X(), -d.Z() * d.Y(), 1 - d.Z() * d.Z());
      a += m;
      b += on.XYZ().Multiplied(m);
    }
    // Two tangents at an angle a give 2 sin^2 a: some 6e-4 a degree apart.
    if (a.Determinant() < 1e-4) return false;
    const gp_Pnt next(b.Multiplied(a.Inverted()));
    const double step = next.Distance(point);
    point = next;
    if (step <= 1e-3 * Precision::Confusion()) break;
  }
  return true;
}

}  // namespace

bool MoveVertexToEdgesMeet(const TopoDS_Vertex& vertex, const TopTools_ListOfShape& edges,
                           double tolerance, double max_move) {
  // A vertex that knows its parameters on curves or surfaces keeps them: it is left as it is.
  const Handle(BRep_TVertex) tv = Handle(BRep_TVertex)::DownCast(vertex.TShape());
  if (tv.IsNull() || !tv->Points().IsEmpty()) return false;
  std::vector<MeetEdge> at;
  if (!CollectEdges(vertex, edges, at)) return false;
  const gp_Pnt start = BRep_Tool::Pnt(vertex);
  // Off every curve: a vertex on one of them stays where it is.
  double gap = 0.0;
  for (MeetEdge& e : at) {
    gp_Pnt on;
    if (!ProjectNear(e, start, on)) return false;
    const double d = start.Distance(on);
    if (d <= Precision::Confusion()) return false;
    gap = std::max(gap, d);
  }
  gp_Pnt meet = start;
  if (!SolveMeet(at, meet)) return false;
  const double move = meet.Distance(start);
  if (move > 2.0 * gap || (max_move > 0.0 && move > max_move)) return false;
  // The curves pass through the point, each near the vertex's end of its range.
  std::vector<std::pair<double, double>> ranges;
  for (MeetEdge& e : at) {
    gp_Pnt on;
    if (!ProjectNear(e, meet, on) || on.Distance(meet) > Precision::Confusion()) return false;
    const double first = e.at_first ? e.t : e.first;
    const double last = e.at_first ? e.last : e.t;
    if (!(last - first > 0.5 * (e.last - e.first))) return false;
    ranges.emplace_back(first, last);
  }
  BRep_Builder builder;
  double own = tolerance;
  for (size_t i = 0; i < at.size(); ++i) {
    builder.Range(at[i].edge, ranges[i].first, ranges[i].second);
    own = std::max(own, BRep_Tool::Tolerance(at[i].edge));
  }
  // Back to the tolerance it had before any widening to reach the old ends.
  builder.UpdateVertex(vertex, meet, own);
  tv->Tolerance(own);
  return true;
}

}  // namespace occt
}  // namespace zilkmil
