// Crossings of wire edges, found on sampled polylines and settled on the curves themselves.
#include "occt/algorithms/wire_crossings.h"

#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <cmath>

#include "occt/geometry/segments.h"

namespace zilkmil {
namespace occt {
namespace {

// One wire edge, sampled along its curve.
struct SampledEdge {
  TopoDS_Edge edge;
  int tag = 0;
  Handle(Geom_Curve) curve;
  double low = 0.0;
  double high = 0.0;
  double tolerance = 0.0;
  TopoDS_Vertex start, end;
  bool closed = false;
  bool straight = false;  // its curve is a line
  std::vector<gp_Pnt> points;
  std::vector<double> params;
  std::vector<Bnd_Box> boxes;  // of each segment, enlarged by half its length
  Bnd_Box box;
};

int SampleCount(const Handle(Geom_Curve) & curve, double low, double high) {
  GeomAdaptor_Curve adaptor(curve, low, high);
  int spans = 1;
  if (adaptor.GetType() == GeomAbs_BSplineCurve) spans = std::max(1, adaptor.NbKnots() - 1);
  return std::clamp(16 * spans, 256, 2048);
}

bool Sample(const TopoDS_Edge& edge, int tag, SampledEdge& out) {
  double low = 0.0, high = 0.0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, low, high);
  if (curve.IsNull() || Precision::IsInfinite(low) || Precision::IsInfinite(high) || high <= low)
    return false;
  out.edge = edge;
  out.tag = tag;
  out.curve = curve;
  out.low = low;
  out.high = high;
  out.tolerance = BRep_Tool::Tolerance(edge);
  out.straight = GeomAdaptor_Curve(curve).GetType() == GeomAbs_Line;
  TopExp::Vertices(edge, out.start, out.end);
  out.closed =
      (!out.start.IsNull() && out.start.IsSame(out.end)) ||
      (out.start.IsNull() && curve->Value(low).Distance(curve->Value(high)) <= out.tolerance);
  const int n = SampleCount(curve, low, high);
  for (int i = 0; i <= n; ++i) {
    const double t = i == n ? high : low + (high - low) * i / n;
    out.params.push_back(t);
    out.points.push_back(curve->Value(t));
  }
  for (int i = 0; i < n; ++i) {
    const gp_Pnt& a = out.points[static_cast<size_t>(i)];
    const gp_Pnt& b = out.points[static_cast<size_t>(i + 1)];
    Bnd_Box segment;
    segment.Add(a);
    segment.Add(b);
    segment.Enlarge(0.5 * a.Distance(b) + out.tolerance);
    out.box.Add(segment);
    out.boxes.push_back(segment);
  }
  return true;
}

// Settles the nearest points of two curves from a start (s on a, t on b) by Gauss-Newton steps,
// each parameter kept in its edge's range. Answers their distance.
double Settle(const SampledEdge& a, const SampledEdge& b, double& s, double& t) {
  for (int iteration = 0; iteration < 40; ++iteration) {
    gp_Pnt pa, pb;
    gp_Vec da, db;
    a.curve->D1(s, pa, da);
    b.curve->D1(t, pb, db);
    const gp_Vec f(pb, pa);
    // Minimise |C_a(s) - C_b(t)|: normal equations of the linearised residual.
    const double m11 = da.Dot(da), m12 = -da.Dot(db), m22 = db.Dot(db);
    const double g1 = da.Dot(f), g2 = -db.Dot(f);
    const double det = m11 * m22 - m12 * m12;
    double ds = 0.0, dt = 0.0;
    if (std::fabs(det) > 1e-24 * (m11 * m22 + 1e-300)) {
      ds = -(m22 * g1 - m12 * g2) / det;
      dt = -(m11 * g2 - m12 * g1) / det;
    } else {
      // Parallel tangents: step along each alone.
      if (m11 > 1e-30) ds = -g1 / m11;
      if (m22 > 1e-30) dt = -g2 / m22;
    }
    const double ns = std::clamp(s + ds, a.low, a.high);
    const double nt = std::clamp(t + dt, b.low, b.high);
    const bool done = std::fabs(ns - s) <= 1e-14 * (1.0 + std::fabs(s)) &&
                      std::fabs(nt - t) <= 1e-14 * (1.0 + std::fabs(t));
    s = ns;
    t = nt;
    if (done) break;
  }
  return a.curve->Value(s).Distance(b.curve->Value(t));
}

// True when the curve runs away from its point at s on the way to t: the two parameters are
// two passes through one place, not one place found twice.
bool LeavesBetween(const SampledEdge& e, double s, double t, double reach) {
  const gp_Pnt p = e.curve->Value(s);
  for (int i = 1; i < 16; ++i) {
    if (e.curve->Value(s + (t - s) * i / 16.0).Distance(p) > reach) return true;
  }
  return false;
}

bool NearVertex(const TopoDS_Vertex& v, const gp_Pnt& p, double reach) {
  return !v.IsNull() && BRep_Tool::Pnt(v).Distance(p) <= reach + BRep_Tool::Tolerance(v);
}

Fault CrossingFault(FaultKind kind, int tag, int second_tag, const gp_Pnt& where) {
  Fault fault;
  fault.kind = kind;
  fault.entity = EntityKind::kEdge;
  fault.tag = tag;
  fault.second_tag = second_tag;
  fault.position = {where.X(), where.Y(), where.Z()};
  return fault;
}

// Where the edge's curve runs through itself, if anywhere.
bool FindSelfCrossing(const SampledEdge& e, gp_Pnt& where) {
  // A straight edge never comes back to where it was: two of its points within the tolerance of
  // each other have nothing between them farther away than that, so no pair of its segments can
  // pass the test below.
  if (e.straight) return false;
  const double tolerance = e.tolerance;
  const int n = static_cast<int>(e.boxes.size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 2; j < n; ++j) {
      if (e.boxes[static_cast<size_t>(i)].IsOut(e.boxes[static_cast<size_t>(j)])) continue;
      double fs = 0.0, ft = 0.0;
      ClosestOnSegments(e.points[static_cast<size_t>(i)], e.points[static_cast<size_t>(i + 1)],
                        e.points[static_cast<size_t>(j)], e.points[static_cast<size_t>(j + 1)], fs,
                        ft);
      double s = e.params[static_cast<size_t>(i)] +
                 fs * (e.params[static_cast<size_t>(i + 1)] - e.params[static_cast<size_t>(i)]);
      double t = e.params[static_cast<size_t>(j)] +
                 ft * (e.params[static_cast<size_t>(j + 1)] - e.params[static_cast<size_t>(j)]);
      if (Settle(e, e, s, t) > tolerance) continue;
      if (s > t) std::swap(s, t);
      if (!LeavesBetween(e, s, t, 10.0 * tolerance)) continue;
      const gp_Pnt p = e.curve->Value(s);
      // A closed edge meets itself where it closes.
      if (e.closed && (NearVertex(e.start, p, tolerance) ||
                       (e.start.IsNull() && s - e.low <= 1e-9 * (e.high - e.low) &&
                        e.high - t <= 1e-9 * (e.high - e.low)))) {
        continue;
      }
      where = gp_Pnt((p.XYZ() + e.curve->Value(t).XYZ()) * 0.5);
      return true;
    }
  }
  return false;
}

// Where two edges meet away from the vertices they share, if anywhere.
bool FindPairCrossing(const SampledEdge& a, const SampledEdge& b, gp_Pnt& where) {
  if (a.box.IsOut(b.box)) return false;
  const double tolerance = std::max(a.tolerance, b.tolerance);
  std::vector<TopoDS_Vertex> shared;
  for (const TopoDS_Vertex& va : {a.start, a.end}) {
    for (const TopoDS_Vertex& vb : {b.start, b.end}) {
      if (!va.IsNull() && va.IsSame(vb)) shared.push_back(va);
    }
  }
  std::vector<int> near_a, near_b;
  for (int i = 0; i < static_cast<int>(a.boxes.size()); ++i)
    if (!a.boxes[static_cast<size_t>(i)].IsOut(b.box)) near_a.push_back(i);
  for (int j = 0; j < static_cast<int>(b.boxes.size()); ++j)
    if (!b.boxes[static_cast<size_t>(j)].IsOut(a.box)) near_b.push_back(j);
  for (int i : near_a) {
    for (int j : near_b) {
      if (a.boxes[static_cast<size_t>(i)].IsOut(b.boxes[static_cast<size_t>(j)])) continue;
      double fs = 0.0, ft = 0.0;
      ClosestOnSegments(a.points[static_cast<size_t>(i)], a.points[static_cast<size_t>(i + 1)],
                        b.points[static_cast<size_t>(j)], b.points[static_cast<size_t>(j + 1)], fs,
                        ft);
      double s = a.params[static_cast<size_t>(i)] +
                 fs * (a.params[static_cast<size_t>(i + 1)] - a.params[static_cast<size_t>(i)]);
      double t = b.params[static_cast<size_t>(j)] +
                 ft * (b.params[static_cast<size_t>(j + 1)] - b.params[static_cast<size_t>(j)]);
      if (Settle(a, b, s, t) > tolerance) continue;
      const gp_Pnt p = a.curve->Value(s);
      bool at_shared = false;
      for (const TopoDS_Vertex& v : shared) at_shared = at_shared || NearVertex(v, p, tolerance);
      if (at_shared) continue;
      where = gp_Pnt((p.XYZ() + b.curve->Value(t).XYZ()) * 0.5);
      return true;
    }
  }
  return false;
}

}  // namespace

void FindWireCrossings(const TopoDS_Shape& shape, const ShapeTagMap& tags, int limit,
                       std::vector<Fault>& faults) {
  TopTools_IndexedDataMapOfShapeListOfShape faces_of_edge;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces_of_edge);
  std::vector<SampledEdge> edges;
  for (int i = 1; i <= faces_of_edge.Extent(); ++i) {
    if (!faces_of_edge(i).IsEmpty()) continue;
    const TopoDS_Edge& edge = TopoDS::Edge(faces_of_edge.FindKey(i));
    if (BRep_Tool::Degenerated(edge)) continue;
    SampledEdge sampled;
    if (Sample(edge, tags.Find(edge), sampled)) edges.push_back(std::move(sampled));
  }
  auto full = [&]() { return static_cast<int>(faults.size()) >= limit; };
  for (const SampledEdge& e : edges) {
    if (full()) return;
    gp_Pnt where;
    if (FindSelfCrossing(e, where))
      faults.push_back(CrossingFault(FaultKind::kGeomSelfIntersects, e.tag, 0, where));
  }
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      if (full()) return;
      gp_Pnt where;
      if (FindPairCrossing(edges[i], edges[j], where)) {
        faults.push_back(CrossingFault(FaultKind::kEdgesCross, edges[i].tag, edges[j].tag, where));
      }
    }
  }
}

}  // namespace occt
}  // namespace zilkmil
