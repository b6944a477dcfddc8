// ZILKMIL edge and coedge geometry: the curve an edge runs on, the parameter interval it spans
// there (the range the edge keeps, else found from its vertices) and which of the
// edge's entities holds a position.
//
// Conventions: the interval is in the curve's own parameters, low < high, whichever way the edge
// runs; the sense is 1 when the edge (coedge) runs along the curve. A closed edge on a periodic
// curve spans one period from its vertex, which may end beyond the curve's domain. The start and
// end vectors are the curve's points where the edge (coedge) starts and ends.
//
// Deviation between two edges, by method: 1, both ways (each edge sampled against the other);
// 2, the shorter edge sampled against the longer (how far it strays from the stretch it lies
// along). Each sample gives its distance and the point pair (on edge 1, on edge 2); the largest
// deviation comes first, the rest follow each sampled edge's direction.
#include <algorithm>
#include <cmath>
#include <vector>

#include "api/geometry_support.h"
#include "occt/geometry.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;
using zilkmil::api::Out;

namespace {

constexpr int kDeviationBothWays = 1;
constexpr int kDeviationShorterOnLonger = 2;
constexpr int kDeviationSamples = 21;

// The position of a vertex's point; false for a vertex without one.
bool VertexPosition(const Store& store, int vertex, record::Point3& at) {
  const Vertex* v = store.Get<Vertex>(vertex);
  const Point* p = v ? store.Get<Point>(v->point) : nullptr;
  if (!p) return false;
  at = record::Point3{p->position[0], p->position[1], p->position[2]};
  return true;
}

// The interval of an edge on `curve` (the edge's own curve or a coedge's SP-curve, both running
// like the edge's curve).
ZILKMILResult EdgeInterval(const Store& store, const Edge& edge, const CurveRef& curve,
                           ZILKMILDomain& interval) {
  // The range the edge keeps on its own curve, as the engine had it.
  const Curve* own = edge.has_range ? store.Get<Curve>(edge.curve) : nullptr;
  if (own && own->geom == curve) {
    interval = ZILKMILDomain{std::min(edge.range[0], edge.range[1]),
                             std::max(edge.range[0], edge.range[1])};
    return kResultOk;
  }
  const int first = edge.curve_sense ? edge.vertices[0] : edge.vertices[1];
  const int last = edge.curve_sense ? edge.vertices[1] : edge.vertices[0];
  record::Point3 from, to;
  const record::Point3* from_ptr = nullptr;
  const record::Point3* to_ptr = nullptr;
  if (first != 0 || last != 0) {
    if (!VertexPosition(store, first, from) || !VertexPosition(store, last, to))
      return kResultFailure;
    from_ptr = &from;
    to_ptr = first == last ? &from : &to;
  }
  double low = 0.0, high = 0.0;
  if (ZILKMILResult r = FromStatus(occt::EdgeCurveInterval(curve, from_ptr, to_ptr, low, high)))
    return r;
  interval = ZILKMILDomain{low, high};
  return kResultOk;
}

// The interval of an edge without a curve: the range of the first bounded pcurve one of its
// coedges holds (all of them run like the edge). False when none is held.
bool HeldPCurveInterval(const Store& store, const Edge& edge, ZILKMILDomain& interval) {
  if (edge.has_range) {
    interval = ZILKMILDomain{std::min(edge.range[0], edge.range[1]),
                             std::max(edge.range[0], edge.range[1])};
    return true;
  }
  for (int coedge : edge.coedges) {
    const Coedge* ce = store.Get<Coedge>(coedge);
    const PCurve* pc = ce ? store.Get<PCurve>(ce->curve) : nullptr;
    double low = 0.0, high = 0.0;
    if (pc && pc->geom && occt::BoundedPCurveRange(*pc->geom, low, high) == record::Status::kOk) {
      interval = ZILKMILDomain{low, high};
      return true;
    }
  }
  return false;
}

// The geometry answer shared by edges and coedges: `along` tells whether the entity runs along
// the curve.
ZILKMILResult WriteGeometry(const Store& store, const Edge& edge, int curve_tag, bool along,
                            ZILKMILLogical want_ends, int* curve, int* curve_class,
                            ZILKMILVector* start, ZILKMILVector* end, ZILKMILDomain* interval,
                            ZILKMILLogical* sense) {
  if (curve_tag == 0) {
    *curve = 0;
    *sense = along ? 1 : 0;
    // An edge without a curve (a pole) runs over the parameters its coedges' pcurves are held
    // over; its ends are its vertices.
    ZILKMILDomain d;
    record::Point3 p0, p1;
    if (want_ends && HeldPCurveInterval(store, edge, d) &&
        VertexPosition(store, edge.vertices[0], p0) &&
        VertexPosition(store, edge.vertices[1], p1)) {
      if (start) *start = Out(along ? p0 : p1);
      if (end) *end = Out(along ? p1 : p0);
      if (interval) *interval = d;
    }
    return kResultOk;
  }
  const Curve* c = nullptr;
  if (ZILKMILResult r = api::Lookup(store, curve_tag, &c)) return r;
  ZILKMILDomain d;
  ZILKMILVector p0, p1;
  if (want_ends) {
    if (ZILKMILResult r = EdgeInterval(store, edge, c->geom, d)) return r;
    std::vector<record::Point3> at_low, at_high;
    if (occt::EvaluateCurve(*c->geom, d.low, 0, at_low) != record::Status::kOk ||
        occt::EvaluateCurve(*c->geom, d.high, 0, at_high) != record::Status::kOk)
      return kResultEvaluationFailed;
    p0 = Out(along ? at_low[0] : at_high[0]);
    p1 = Out(along ? at_high[0] : at_low[0]);
  }
  *curve = curve_tag;
  if (curve_class) *curve_class = c->entity_class();
  *sense = along ? 1 : 0;
  if (want_ends) {
    if (start) *start = p0;
    if (end) *end = p1;
    if (interval) *interval = d;
  }
  return kResultOk;
}

}  // namespace

ZILKMILResult ZILKMILEdgeGetGeometry(int edge, ZILKMILLogical want_ends, int* curve,
                                     int* curve_class, ZILKMILVector* start, ZILKMILVector* end,
                                     ZILKMILDomain* interval, ZILKMILLogical* sense) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!curve || !sense) return kResultBadArgument;
  const Edge* e = s->store.Get<Edge>(edge);
  if (!e) return s->store.IsLive(edge) ? kResultWrongEntityType : kResultNotAnEntity;
  return WriteGeometry(s->store, *e, e->curve, e->curve_sense, want_ends, curve, curve_class, start,
                       end, interval, sense);
}

ZILKMILResult ZILKMILEdgeGetDomain(int edge, ZILKMILDomain* interval) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!interval) return kResultBadArgument;
  const Edge* e = s->store.Get<Edge>(edge);
  if (!e) return s->store.IsLive(edge) ? kResultWrongEntityType : kResultNotAnEntity;
  // An edge without a curve has no parameters to give.
  if (e->curve == 0) return kResultFailure;
  const Curve* c = nullptr;
  if (ZILKMILResult r = api::Lookup(s->store, e->curve, &c)) return r;
  return EdgeInterval(s->store, *e, c->geom, *interval);
}

ZILKMILResult ZILKMILCoedgeGetGeom(int coedge, ZILKMILLogical want_ends, int* curve,
                                   int* curve_class, ZILKMILVector* start, ZILKMILVector* end,
                                   ZILKMILDomain* interval, ZILKMILLogical* sense) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!curve || !sense) return kResultBadArgument;
  const Coedge* ce = s->store.Get<Coedge>(coedge);
  if (!ce) return s->store.IsLive(coedge) ? kResultWrongEntityType : kResultNotAnEntity;
  const Edge* e = s->store.Get<Edge>(ce->edge);
  if (!e) return kResultFailure;
  // The coedge's own 3D curve (an SP-curve) when it has one; a 2D pcurve is no 3D geometry, so
  // the edge's curve answers then.
  const int own = ce->curve && s->store.Get<Curve>(ce->curve) ? ce->curve : e->curve;
  const bool along = ce->forward == e->curve_sense;
  return WriteGeometry(s->store, *e, own, along, want_ends, curve, curve_class, start, end,
                       interval, sense);
}

ZILKMILResult ZILKMILEdgeContainsVector(int edge, ZILKMILVector position, int* entity) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!entity || !std::isfinite(position.x) || !std::isfinite(position.y) ||
      !std::isfinite(position.z))
    return kResultBadArgument;
  const Edge* e = s->store.Get<Edge>(edge);
  if (!e) return s->store.IsLive(edge) ? kResultWrongEntityType : kResultNotAnEntity;
  const record::Point3 at{position.x, position.y, position.z};
  // A vertex first: a position at an end of the edge is the vertex's, the nearer one when both
  // ends are within their tolerances.
  int found = 0;
  double nearest = 0.0;
  for (int v : e->vertices) {
    record::Point3 p;
    if (v == 0 || !VertexPosition(s->store, v, p)) continue;
    const double d = std::hypot(p.x - at.x, p.y - at.y, p.z - at.z);
    const Vertex* vr = s->store.Get<Vertex>(v);
    if (d <= std::max(vr->tolerance, s->precision) && (found == 0 || d < nearest)) {
      found = v;
      nearest = d;
    }
  }
  if (found == 0 && e->curve != 0) {
    const Curve* c = nullptr;
    if (ZILKMILResult r = api::Lookup(s->store, e->curve, &c)) return r;
    ZILKMILDomain d;
    if (ZILKMILResult r = EdgeInterval(s->store, *e, c->geom, d)) return r;
    double t = 0.0, distance = 0.0;
    if (ZILKMILResult r =
            FromStatus(occt::NearestOnCurveInterval(*c->geom, d.low, d.high, at, t, distance)))
      return r;
    if (distance <= std::max(e->tolerance, s->precision)) found = edge;
  }
  *entity = found;
  return kResultOk;
}

ZILKMILResult ZILKMILEdgeGetDeviation(int edge_1, int edge_2, int method, int* n,
                                      double** deviations, ZILKMILVector** points_1,
                                      ZILKMILVector** points_2) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n || (method != kDeviationBothWays && method != kDeviationShorterOnLonger))
    return kResultBadArgument;
  const Edge* e[2] = {s->store.Get<Edge>(edge_1), s->store.Get<Edge>(edge_2)};
  for (int i = 0; i < 2; ++i) {
    const int tag = i == 0 ? edge_1 : edge_2;
    if (!e[i]) return s->store.IsLive(tag) ? kResultWrongEntityType : kResultNotAnEntity;
    if (e[i]->curve == 0) return kResultFailure;  // no curve: nothing to measure
  }
  const Curve* c[2] = {nullptr, nullptr};
  ZILKMILDomain d[2];
  double length[2] = {0.0, 0.0};
  for (int i = 0; i < 2; ++i) {
    if (ZILKMILResult r = api::Lookup(s->store, e[i]->curve, &c[i])) return r;
    if (ZILKMILResult r = EdgeInterval(s->store, *e[i], c[i]->geom, d[i])) return r;
    if (ZILKMILResult r =
            FromStatus(occt::CurveLength(*c[i]->geom, d[i].low, d[i].high, length[i])))
      return r;
  }
  // Each pass samples one edge against the other; the points stay in (edge 1, edge 2) order.
  std::vector<int> from;
  if (method == kDeviationBothWays)
    from = {0, 1};
  else
    from = {length[1] < length[0] ? 1 : 0};
  std::vector<double> dev;
  std::vector<ZILKMILVector> p1, p2;
  for (int a : from) {
    const int b = 1 - a;
    occt::Deviation found;
    if (ZILKMILResult r =
            FromStatus(occt::CurveDeviation(*c[a]->geom, d[a].low, d[a].high, *c[b]->geom, d[b].low,
                                            d[b].high, kDeviationSamples, found)))
      return r;
    for (size_t i = 0; i < found.distance.size(); ++i) {
      dev.push_back(found.distance[i]);
      p1.push_back(Out(a == 0 ? found.on_a[i] : found.on_b[i]));
      p2.push_back(Out(a == 0 ? found.on_b[i] : found.on_a[i]));
    }
  }
  // The largest deviation first (each pass already leads with its own largest).
  if (from.size() == 2 && dev[kDeviationSamples] > dev[0]) {
    const auto mid = static_cast<std::ptrdiff_t>(kDeviationSamples);
    std::rotate(dev.begin(), dev.begin() + mid, dev.end());
    std::rotate(p1.begin(), p1.begin() + mid, p1.end());
    std::rotate(p2.begin(), p2.begin() + mid, p2.end());
  }
  core::OutputList(dev, n, deviations);
  core::OutputList(p1, n, points_1);
  core::OutputList(p2, n, points_2);
  return kResultOk;
}
