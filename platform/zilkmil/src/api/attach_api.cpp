// ZILKMIL attachment of geometry to topology. Each call checks every pair first (entities alive,
// of the right kinds, in one partition, shapes accepted by the session's checks) and attaches
// nothing when one pair is refused.
#include "api/api_support.h"
#include "core/geometry_checks.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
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
  for (int i = 0; i < n; ++i)
    if (ZILKMILResult r = topology::AttachSurface(s->store, faces[i], surfaces[i], senses[i] != 0))
      return r;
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
