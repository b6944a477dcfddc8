// ZILKMIL wire bodies from curves: one edge per curve over its interval, edges whose ends meet
// sharing a vertex, written as a new body in the current partition.
//
// Each edge runs along its curve and carries the curve entity itself (a copy when the curve lies
// in another partition); an interval covering a whole period of a periodic curve (or the whole of
// a closed curve) makes a closed edge on one vertex. Ends meet when they are within the options'
// tolerance (the session precision when that is 0). Each connected group of edges is one shell.
#include <cmath>
#include <vector>

#include "api/algorithm_support.h"
#include "api/geometry_support.h"
#include "occt/geometry.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "topology/euler_ops.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;

namespace {

double PointGap(const record::Point3& a, const record::Point3& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// One edge to make: its curve and interval, and whether it closes on itself.
struct Piece {
  int curve = 0;
  CurveRef geom;
  double low = 0.0;
  double high = 0.0;
  bool closed = false;
  record::Point3 start;
  record::Point3 end;
};

// Checks a curve's interval and finds the edge's ends: 43 reversed, 64 beyond the curve's
// domain (more than one period of a periodic curve), 1 for an empty interval.
ZILKMILResult MakePiece(const Store& store, int curve, const ZILKMILDomain& d, double precision,
                        Piece& piece) {
  if (!std::isfinite(d.low) || !std::isfinite(d.high)) return kResultBadArgument;
  if (d.low > d.high) return kResultIntervalReversed;
  const Curve* c = nullptr;
  if (ZILKMILResult r = api::Lookup(store, curve, &c)) return r;
  occt::ParamRange range;
  if (ZILKMILResult r = FromStatus(occt::CurveRange(*c->geom, range))) return r;
  const double length = d.high - d.low;
  const double width =
      range.bounded_low && range.bounded_high ? std::abs(range.high - range.low) : 1.0;
  const double fuzz = std::max(precision, 1e-12) * std::max(1.0, width);
  if (!(length > fuzz)) return kResultBadArgument;
  if (range.periodic) {
    if (length > range.period + fuzz) return kResultIntervalOutsideCurve;
    piece.closed = length >= range.period - fuzz;
  } else {
    if ((range.bounded_low && d.low < range.low - fuzz) ||
        (range.bounded_high && d.high > range.high + fuzz))
      return kResultIntervalOutsideCurve;
  }
  std::vector<record::Point3> a, b;
  if (occt::EvaluateCurve(*c->geom, d.low, 0, a) != record::Status::kOk ||
      occt::EvaluateCurve(*c->geom, d.high, 0, b) != record::Status::kOk)
    return kResultEvaluationFailed;
  // A closed curve over its whole domain closes the edge too.
  if (!range.periodic && range.closed && std::abs(d.low - range.low) <= fuzz &&
      std::abs(d.high - range.high) <= fuzz)
    piece.closed = true;
  piece.curve = curve;
  piece.geom = c->geom;
  piece.low = d.low;
  piece.high = d.high;
  piece.start = a[0];
  piece.end = b[0];
  return kResultOk;
}

// Index of a vertex at `p` (within tol), adding one when none is there.
int VertexAt(record::BodyData& body, const record::Point3& p, double tol) {
  for (size_t i = 0; i < body.vertices.size(); ++i)
    if (PointGap(body.vertices[i].point, p) <= tol) return static_cast<int>(i);
  record::VertexData v;
  v.point = p;
  body.vertices.push_back(v);
  return static_cast<int>(body.vertices.size()) - 1;
}

// The record of the wire: edges in piece order, one shell per connected group. False when the
// groups are several and `allow_disjoint` is off.
bool WireRecord(const std::vector<Piece>& pieces, double tol, bool allow_disjoint,
                record::BodyData& body) {
  body.type = record::BodyType::kWire;
  for (const Piece& p : pieces) {
    record::EdgeData e;
    e.curve = p.geom;
    e.start = VertexAt(body, p.start, tol);
    e.end = p.closed ? e.start : VertexAt(body, p.end, tol);
    e.curve_forward = true;
    e.has_params = true;
    e.t_start = p.low;
    e.t_end = p.high;
    body.edges.push_back(e);
  }
  // Connected groups through shared vertices (union-find on vertices).
  std::vector<int> parent(body.vertices.size());
  for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
  auto find = [&](int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (const record::EdgeData& e : body.edges) parent[find(e.start)] = find(e.end);
  std::vector<int> group_shell(body.vertices.size(), -1);
  record::RegionData exterior;
  for (size_t i = 0; i < body.edges.size(); ++i) {
    const int root = find(body.edges[i].start);
    if (group_shell[root] < 0) {
      group_shell[root] = static_cast<int>(exterior.shells.size());
      exterior.shells.emplace_back();
    }
    exterior.shells[group_shell[root]].wire_edges.push_back(static_cast<int>(i));
  }
  if (exterior.shells.size() > 1 && !allow_disjoint) return false;
  body.regions.push_back(exterior);
  return true;
}

ZILKMILResult MakeWire(int n, const int* curves, const ZILKMILDomain* intervals,
                       const ZILKMILCreateWireBodyFromCurveOpt& options, int* body,
                       std::vector<int>* edges, std::vector<int>* indices) {
  ZILKMIL_SESSION(s);
  if (n < 1 || !curves || !intervals || !body || !(options.tolerance >= 0.0))
    return kResultBadArgument;
  std::vector<Piece> pieces(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (ZILKMILResult r = MakePiece(s->store, curves[i], intervals[i], s->precision, pieces[i]))
      return r;
    if (options.check)
      if (ZILKMILResult r = api::CheckNewCurve(pieces[i].geom)) return r;
  }
  const double tol = std::max(options.tolerance, s->precision);
  record::BodyResult result;
  if (!WireRecord(pieces, tol, options.allow_disjoint != 0, result.body)) return kResultFailure;
  return api::Protected([&]() -> ZILKMILResult {
    bridge::WrittenBody written;
    if (ZILKMILResult r = bridge::WriteBody(s->store, result, {}, &written)) return r;
    // The edges carry the given curve entities (the write made records of their shapes).
    const int partition = s->store.Find(written.body)->partition();
    for (int i = 0; i < n; ++i) {
      const int edge = written.edges[static_cast<size_t>(i)];
      const int made = s->store.Get<Edge>(edge)->curve;
      if (s->store.Find(curves[i])->partition() != partition || made == curves[i]) continue;
      if (ZILKMILResult r = topology::AttachEdgeCurve(s->store, edge, curves[i])) return r;
      if (topology::GeometryIsFree(s->store, made)) topology::DeleteGeometry(s->store, made);
    }
    *body = written.body;
    if (edges) *edges = written.edges;
    if (indices)
      for (int i = 0; i < n; ++i) indices->push_back(i);
    return kResultOk;
  });
}

}  // namespace

ZILKMILResult ZILKMILCreateWireBodyFromCurve(int curve, ZILKMILDomain interval, int* body) {
  ZILKMIL_ENTRY();
  // The session's switched-on checks apply, as they do to a curve attached to an edge.
  const ZILKMILCreateWireBodyFromCurveOpt options;
  return MakeWire(1, &curve, &interval, options, body, nullptr, nullptr);
}

ZILKMILResult ZILKMILCreateWireBodyFromCurve_2(int n, const int* curves,
                                               const ZILKMILDomain* intervals,
                                               const ZILKMILCreateWireBodyFromCurveOpt* options,
                                               int* body, int* n_edges, int** edges,
                                               int** indices) {
  ZILKMIL_ENTRY();
  const ZILKMILCreateWireBodyFromCurveOpt defaults;
  const ZILKMILCreateWireBodyFromCurveOpt& o = options ? *options : defaults;
  if ((o.want_edges || o.want_indices) && !n_edges) return kResultBadArgument;
  std::vector<int> made_edges, made_indices;
  int made = 0;
  if (ZILKMILResult r = MakeWire(n, curves, intervals, o, &made, &made_edges, &made_indices))
    return r;
  *body = made;
  if (o.want_edges) core::OutputList(made_edges, n_edges, edges);
  if (o.want_indices) core::OutputList(made_indices, n_edges, indices);
  if (n_edges && !o.want_edges && !o.want_indices) *n_edges = static_cast<int>(made_edges.size());
  return kResultOk;
}
