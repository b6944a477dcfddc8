// ZILKMIL attachment of geometry to topology. Each call checks every pair first (entities alive,
// of the right kinds, in one partition, shapes accepted by the session's checks) and attaches
// nothing when one pair is refused.
#include <algorithm>

#include "api/algorithm_support.h"
#include "api/api_support.h"
#include "core/geometry_checks.h"
#include "occt/geometry.h"
#include "occt/geometry/pcurve_chain.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "topology/euler_ops.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;
using namespace zilkmil::store;

namespace {

template <class Topology>
ZILKMILResult CheckPair(const Store& store, int topology, int geometry) {
  if (!store.Get<Topology>(topology))
    return store.IsLive(topology) ? kResultWrongEntityType : kResultNotAnEntity;
  const Entity* g = store.Find(geometry);
  if (!g) return kResultNotAnEntity;
  if (g->partition() != store.Find(topology)->partition()) return kResultWrongPartition;
  return kResultOk;
}

bool ValidCounts(int n, const int* a, const void* b) {
  return n >= 0 && (n == 0 || (a && b));
}

// The largest distance between an edge's curve and a pcurve projected for it that is taken (the
// edge's tolerance widens to it in the engine's shapes).
constexpr double kPCurveLimit = 1e-6;
constexpr double kToleranceRoom = 10.0;

// A face that takes a new surface takes pcurves on it: each coedge pcurve that lies in another
// surface's parameters is carried over (kept where it still lies on the new surface, the edge's
// curve projected otherwise) or, when none is found within the edge's tolerance, taken off, so
// that the engine projects the curve again.
bool HasPCurvesOffSurface(const Store& store, int face, int surface) {
  for (int loop : store.Get<Face>(face)->loops) {
    for (int coedge : store.Get<Loop>(loop)->coedges) {
      const PCurve* pc = store.Get<PCurve>(store.Get<Coedge>(coedge)->curve);
      if (pc && pc->surface != 0 && pc->surface != surface) return true;
    }
  }
  return false;
}

// The point of the parameter plane where a loop's last pcurve ended, when known.
struct LoopEnd {
  bool known = false;
  double u = 0.0, v = 0.0;
  static LoopEnd At(const PCurveRef& pcurve, double t) {
    LoopEnd end;
    end.known = occt::PCurvePoint(pcurve, t, end.u, end.v);
    return end;
  }
};

// Where the coedge's pcurve ends, the coedge run along: its own parameters where the record gives
// them, the edge curve's otherwise.
LoopEnd EndOf(const record::BodyData& body, const record::CoedgeData& c, const PCurveRef& pcurve) {
  if (c.has_params) return LoopEnd::At(pcurve, c.forward ? c.t_end : c.t_start);
  const record::EdgeData& e = body.edges[static_cast<size_t>(c.edge)];
  double first = 0.0, last = 0.0;
  if (!e.curve || !occt::EdgeCurveRange(body, c.edge, first, last)) return LoopEnd{};
  return LoopEnd::At(pcurve, (c.forward == e.curve_forward) ? last : first);
}

void RemakePCurves(core::Session& s, int face) {
  Store& store = s.store;
  const int surface = store.Get<Face>(face)->surface;
  const Surface* sf = store.Get<Surface>(surface);
  if (!sf || !sf->geom || !HasPCurvesOffSurface(store, face, surface)) return;
  record::BodyData body;
  if (api::ReadOwner<Face>(store, face, body) != kResultOk) return;
  const int index = api::FaceIndex(body, face);
  if (index < 0) return;
  for (const record::LoopData& loop : body.faces[static_cast<size_t>(index)].loops) {
    // Where the loop has got to in the new parameters: each pcurve made starts there, so that a
    // loop on a periodic surface stays in one piece whatever its old pcurves' periods were.
    LoopEnd reached;
    for (const record::CoedgeData& c : loop.coedges) {
      const int old = store.Get<Coedge>(c.tag)->curve;
      const PCurve* pc = store.Get<PCurve>(old);
      const record::EdgeData& e = body.edges[static_cast<size_t>(c.edge)];
      if (!pc || pc->surface == 0 || pc->surface == surface) {
        reached = pc && pc->surface == surface ? EndOf(body, c, pc->geom) : LoopEnd{};
        continue;
      }
      const Surface* old_surface = store.Get<Surface>(pc->surface);
      PCurveRef made;
      double first = 0.0, last = 0.0, deviation = 0.0;
      const double tolerance = std::max(e.tolerance, s.precision);
      if (!e.curve) {
        // A pole: its pcurve is all it has. It moves to the new surface when it lays the same
        // points on it, and stays as it is otherwise.
        if (!old_surface ||
            !occt::SamePointsOnBoth(pc->geom, old_surface->geom, sf->geom, tolerance)) {
          reached = LoopEnd{};
          continue;
        }
        made = pc->geom;
      }
      int replacement = 0;
      if (made || (occt::EdgeCurveRange(body, c.edge, first, last) &&
                   occt::RemakePCurve(e.curve, first, last, pc->geom, sf->geom, tolerance,
                                      kPCurveLimit, made, deviation) == record::Status::kOk)) {
        // A closed edge's pcurve has both ends at its vertex a period apart: it keeps the
        // remake's choice, and the loop goes on from its end.
        if (reached.known && e.curve && e.start != e.end)
          made = occt::PCurveMovedToMeet(made, (c.forward == e.curve_forward) ? first : last,
                                         reached.u, reached.v, sf->geom);
        PCurve* p = store.CreateIn<PCurve>(store.Find(face)->partition());
        p->geom = made;
        p->surface = surface;
        replacement = p->tag();
        topology::AddGeometryDependency(store, replacement, surface);
        // A projection that strays further than the edge's tolerance widens it, with room for
        // the engine's own measure, which samples more points than ours.
        const Edge* er = store.Get<Edge>(e.tag);
        if (deviation > tolerance && er && er->tolerance < kToleranceRoom * deviation &&
            topology::SetEdgeTolerance(store, e.tag, kToleranceRoom * deviation, nullptr) !=
                kResultOk) {
          topology::DeleteGeometry(store, replacement);
          replacement = 0;
        }
      }
      const ZILKMILResult moved = replacement != 0
                                      ? topology::AttachCoedgeCurve(store, c.tag, replacement)
                                      : topology::DetachGeometry(store, c.tag);
      if (moved != kResultOk && replacement != 0) topology::DeleteGeometry(store, replacement);
      reached = moved == kResultOk && replacement != 0 && e.curve
                    ? LoopEnd::At(made, (c.forward == e.curve_forward) ? last : first)
                    : LoopEnd{};
      if (topology::GeometryIsFree(store, old)) topology::DeleteGeometry(store, old);
    }
  }
}

}  // namespace

ZILKMILResult ZILKMILEdgeAttachCurves(int n, const int* edges, const int* curves) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!ValidCounts(n, edges, curves)) return kResultBadArgument;
  for (int i = 0; i < n; ++i) {
    if (ZILKMILResult r = CheckPair<Edge>(s->store, edges[i], curves[i])) return r;
    if (!s->store.Get<Curve>(curves[i])) return kResultWrongEntityType;
    if (ZILKMILResult r = core::CheckCurveForAttach(curves[i])) return r;
  }
  for (int i = 0; i < n; ++i)
    if (ZILKMILResult r = topology::AttachEdgeCurve(s->store, edges[i], curves[i])) return r;
  return kResultOk;
}

ZILKMILResult ZILKMILFacesAttachSurfaces(int n, const int* faces, const int* surfaces,
                                         const ZILKMILLogical* senses) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!ValidCounts(n, faces, surfaces) || (n > 0 && !senses)) return kResultBadArgument;
  for (int i = 0; i < n; ++i) {
    if (ZILKMILResult r = CheckPair<Face>(s->store, faces[i], surfaces[i])) return r;
    if (!s->store.Get<Surface>(surfaces[i])) return kResultWrongEntityType;
    if (ZILKMILResult r = core::CheckSurfaceForAttach(surfaces[i])) return r;
  }
  for (int i = 0; i < n; ++i) {
    if (ZILKMILResult r = topology::AttachSurface(s->store, faces[i], surfaces[i], senses[i] != 0))
      return r;
    try {
      RemakePCurves(*s, faces[i]);
    } catch (...) {
      // An engine failure leaves the pcurves not yet carried over where they were: each coedge
      // is consistent either way, and the engine projects the curves again where they stray.
    }
  }
  return kResultOk;
}

ZILKMILResult ZILKMILCoedgesAttachCurves(int n, const int* coedges, const int* curves) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!ValidCounts(n, coedges, curves)) return kResultBadArgument;
  for (int i = 0; i < n; ++i) {
    if (ZILKMILResult r = CheckPair<Coedge>(s->store, coedges[i], curves[i])) return r;
    if (!s->store.Get<Curve>(curves[i]) && !s->store.Get<PCurve>(curves[i]))
      return kResultWrongEntityType;
    if (s->store.Get<Curve>(curves[i]))
      if (ZILKMILResult r = core::CheckCurveForAttach(curves[i])) return r;
  }
  for (int i = 0; i < n; ++i)
    if (ZILKMILResult r = topology::AttachCoedgeCurve(s->store, coedges[i], curves[i])) return r;
  return kResultOk;
}

ZILKMILResult ZILKMILVertexAttachPoint(int n, const int* vertices, const int* points) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!ValidCounts(n, vertices, points)) return kResultBadArgument;
  for (int i = 0; i < n; ++i) {
    if (ZILKMILResult r = CheckPair<Vertex>(s->store, vertices[i], points[i])) return r;
    if (!s->store.Get<Point>(points[i])) return kResultWrongEntityType;
  }
  for (int i = 0; i < n; ++i)
    if (ZILKMILResult r = topology::AttachPoint(s->store, vertices[i], points[i])) return r;
  return kResultOk;
}
