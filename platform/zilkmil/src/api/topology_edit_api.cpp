// ZILKMIL topological edits: Euler operations, reversal, tolerances, detaching geometry, moving
// a body between partitions.
#include <algorithm>
#include <cmath>

#include "api/algorithm_support.h"
#include "api/api_support.h"
#include "api/sheet_enclose.h"
#include "attrib/attrib_model.h"
#include "core/geometry_checks.h"
#include "store/assembly_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "topology/body_walk.h"
#include "topology/disjoin.h"
#include "topology/euler_ops.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

namespace {
// A refused edit is an ordinary result: it does not raise the rollback error status (callers
// retry edits, e.g. tolerances, inside one rollback bracket).
ZILKMILResult Answer(ZILKMILResult r) {
  return r;
}

// Where the vertex sits (false when it has no point yet).
bool VertexAt(const store::Store& store, int vertex, const double*& at) {
  const store::Vertex* v = store.Get<store::Vertex>(vertex);
  const store::Point* p = v ? store.Get<store::Point>(v->point) : nullptr;
  if (!p) return false;
  at = p->position;
  return true;
}

double Gap(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// True when tolerances `ta` at vertex a and `tb` at vertex b would swallow the edge between them:
// the two vertices' tolerance spheres reach one another, so the edge lies within its own ends. A
// closed edge, or one whose vertices have no points yet, is never swallowed.
bool Swallowed(const store::Store& store, const store::Edge& e, double ta, double tb) {
  const double* a = nullptr;
  const double* b = nullptr;
  if (!e.vertices[0] || !e.vertices[1] || e.vertices[0] == e.vertices[1] ||
      !VertexAt(store, e.vertices[0], a) || !VertexAt(store, e.vertices[1], b))
    return false;
  return Gap(a, b) <= ta + tb;
}

double VertexTolerance(const store::Store& store, int vertex, double precision) {
  const store::Vertex* v = store.Get<store::Vertex>(vertex);
  return v && v->tolerance > 0.0 ? v->tolerance : precision;
}
}  // namespace

ZILKMILResult ZILKMILEdgeEulerMergeVertices(int edge, int vertex) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::MergeEdgeVertices(s->store, edge, vertex));
}

ZILKMILResult ZILKMILFaceDeleteFromSheetBody(int face) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::DeleteSheetFace(s->store, face));
}

ZILKMILResult ZILKMILLoopDeleteIsolated(int loop) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::DeleteIsolatedLoop(s->store, loop));
}

ZILKMILResult ZILKMILReverseBodyOrientation(int body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::ReverseBody(s->store, body));
}

ZILKMILResult ZILKMILReverseEdge(int edge) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::ReverseEdge(s->store, edge));
}

ZILKMILResult ZILKMILRegionMakeSolid(int region) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // The exterior of a closed sheet stays void: the sheet is enclosed instead.
  if (const store::Region* r = s->store.Get<store::Region>(region)) {
    const int body = r->body;
    const store::Body* b = s->store.Get<store::Body>(body);
    if (b && !b->regions.empty() && b->regions.front() == region &&
        topology::BodyType(s->store, body) == kBodyTypeSheet)
      return api::Protected([&]() { return api::EncloseSheet(s->store, body); });
  }
  return Answer(topology::SetRegionSolid(s->store, region, true));
}

ZILKMILResult ZILKMILRegionMakeVoid(int region) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::SetRegionSolid(s->store, region, false));
}

ZILKMILResult ZILKMILEdgeSetTolerance(int edge, double tolerance, int* n, int** entities) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  // Its vertices rise to the edge's tolerance: refused (25) when they would swallow the edge.
  if (const store::Edge* e = s->store.Get<store::Edge>(edge); e && tolerance >= 0.0) {
    const double ta = std::max(tolerance, VertexTolerance(s->store, e->vertices[0], s->precision));
    const double tb = std::max(tolerance, VertexTolerance(s->store, e->vertices[1], s->precision));
    if (Swallowed(s->store, *e, ta, tb)) return kResultToleranceTooLarge;
  }
  std::vector<int> changed;
  if (ZILKMILResult r = topology::SetEdgeTolerance(s->store, edge, tolerance, &changed))
    return Answer(r);
  core::OutputList(changed, n, entities);
  return kResultOk;
}

ZILKMILResult ZILKMILVertexSetTolerance(int vertex, double tolerance) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  const store::Vertex* v = s->store.Get<store::Vertex>(vertex);
  if (v && tolerance >= 0.0) {
    // A tolerance no larger than the present one swallows no edge the present one does not: a
    // swollen vertex may come down while an edge it swallows is still swallowed by the other end.
    const bool lowered = tolerance <= VertexTolerance(s->store, vertex, s->precision);
    for (int edge : v->edges) {
      const store::Edge* e = s->store.Get<store::Edge>(edge);
      if (!e) continue;
      // A vertex is at least as tolerant as its edges: a tighter value is a bad one.
      if (e->tolerance > tolerance) return kResultBadArgument;
      const int other = e->vertices[0] == vertex ? e->vertices[1] : e->vertices[0];
      if (!lowered &&
          Swallowed(s->store, *e, tolerance, VertexTolerance(s->store, other, s->precision)))
        return kResultToleranceTooLarge;
    }
  }
  return Answer(topology::SetVertexTolerance(s->store, vertex, tolerance));
}

ZILKMILResult ZILKMILTplgyDeleteGeom(int entity) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::DetachGeometry(s->store, entity));
}

ZILKMILResult ZILKMILBodyChangePartition(int body, int partition) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::MoveBody(s->store, body, partition));
}

ZILKMILResult ZILKMILFaceMakeSheetBody(int n, const int* faces, int* body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n <= 0 || !faces || !body) return kResultBadArgument;
  store::Store& store = s->store;
  int owner = 0;
  std::vector<int> list;
  for (int i = 0; i < n; ++i) {
    const store::Face* f = store.Get<store::Face>(faces[i]);
    if (!f) return store.IsLive(faces[i]) ? kResultWrongEntityType : kResultNotAnEntity;
    if (owner && f->body != owner) return kResultBadArgument;  // faces of one body
    owner = f->body;
    if (std::find(list.begin(), list.end(), faces[i]) == list.end()) list.push_back(faces[i]);
  }
  std::vector<std::pair<int, int>> copies;
  const int made = topology::CopyFacesAsSheet(store, list, store.current_partition(), &copies);
  // The copies keep what the originals carry (names, colours, layers), as a copied body does.
  for (const auto& [original, copy] : copies) attrib::CopyAttributes(store, original, copy);
  *body = made;
  return kResultOk;
}

ZILKMILResult ZILKMILGroupCreateFromEntities(int owner_part, int group_class, int n,
                                             const int* members, int* group) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 0 || (n > 0 && !members) || !group) return kResultBadArgument;
  store::Store& store = s->store;
  const int owner_class = store.ClassOf(owner_part);
  if (owner_class == 0) return kResultNotAnEntity;
  if (owner_class != kClassBody && owner_class != kClassAssembly) return kResultWrongEntityType;
  for (int i = 0; i < n; ++i)
    if (!store.IsLive(members[i])) return kResultNotAnEntity;
  store::Group* g = store.CreateIn<store::Group>(store.Find(owner_part)->partition());
  g->owner = owner_part;
  g->group_class = group_class;
  g->members.assign(members, members + n);
  const int made = g->tag();
  if (owner_class == kClassBody)
    store.Edit<store::Body>(owner_part)->groups.push_back(made);
  else
    store.Edit<store::Assembly>(owner_part)->groups.push_back(made);
  *group = made;
  return kResultOk;
}

ZILKMILResult ZILKMILBodyDisjoin(int body, int* n, int** bodies) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  if (!s->store.Get<store::Body>(body))
    return s->store.IsLive(body) ? kResultWrongEntityType : kResultNotAnEntity;
  core::OutputList(topology::Disjoin(s->store, body), n, bodies);
  return kResultOk;
}

ZILKMILResult ZILKMILEdgeEtchPoint(int edge, int point, int* vertex, int* new_edge) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!vertex || !new_edge) return kResultBadArgument;
  const store::Edge* e = s->store.Get<store::Edge>(edge);
  if (!e) return s->store.IsLive(edge) ? kResultWrongEntityType : kResultNotAnEntity;
  if (e->curve) {
    // Only the numerical adapter can tell whether the point lies on the curve.
    auto on_curve = core::ActiveGeometryChecks().point_on_curve;
    if (!on_curve) return kResultNotImplemented;
    const double tolerance = std::max(e->tolerance, s->precision);
    if (ZILKMILResult r = on_curve(e->curve, point, tolerance)) return r;
  }
  int v = 0, e2 = 0;
  if (ZILKMILResult r = topology::SplitEdge(s->store, edge, point, &v, &e2)) return r;
  *vertex = v;
  *new_edge = e2;
  return kResultOk;
}

ZILKMILResult ZILKMILRegionCombineBodies(int region, int body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::CombineBodies(s->store, region, body));
}
