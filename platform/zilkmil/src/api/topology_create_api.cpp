// ZILKMIL topology creation from a description, and minimum bodies.
#include "api/api_support.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "topology/description_builder.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;
using namespace zilkmil::store;

namespace {
// Shared by the solid, sheet and wire entry points, which differ in the body kind they pass.
// Argument checks here cover the session and body; the arrays and counts go to BuildBody as they
// come.
ZILKMILResult Create(topology::BodyKind kind, int n, const int* classes, int n_rel,
                     const int* parents, const int* children, const ZILKMILTplgySenseEnm* senses,
                     int* body, int* tags, ZILKMILBodyFaultsEnm* fault, int* fault_index) {
  ZILKMIL_SESSION(s);
  if (!body) return kResultBadArgument;
  const topology::Description d{n, classes, n_rel, parents, children, senses};
  const topology::BuildOutcome out = topology::BuildBody(s->store, d, kind, tags);
  // The fault and its index are written before the failure return, so a caller that gets
  // kResultTopologyFault can still see what was refused. Either pointer may be null.
  if (fault) *fault = out.fault;
  if (fault_index) *fault_index = out.fault_index;
  // On a fault the caller's body is left untouched. The tags array was already handed to
  // BuildBody, so this function gives no promise about its contents after a failure.
  if (out.fault != kTplgyFaultNone) return kResultTopologyFault;
  *body = out.body;
  return kResultOk;
}
}  // namespace

ZILKMILResult ZILKMILCreateSolidTplgy(int n, const int* classes, int n_rel, const int* parents,
                                      const int* children, const ZILKMILTplgySenseEnm* senses,
                                      int* body, int* tags, ZILKMILBodyFaultsEnm* fault,
                                      int* fault_index) {
  ZILKMIL_ENTRY();
  return Create(topology::BodyKind::kSolid, n, classes, n_rel, parents, children, senses, body,
                tags, fault, fault_index);
}

ZILKMILResult ZILKMILCreateSheetTplgy(int n, const int* classes, int n_rel, const int* parents,
                                      const int* children, const ZILKMILTplgySenseEnm* senses,
                                      int* body, int* tags, ZILKMILBodyFaultsEnm* fault,
                                      int* fault_index) {
  ZILKMIL_ENTRY();
  return Create(topology::BodyKind::kSheet, n, classes, n_rel, parents, children, senses, body,
                tags, fault, fault_index);
}

ZILKMILResult ZILKMILBodyCreateWireTplgy(int n, const int* classes, int n_rel, const int* parents,
                                         const int* children, const ZILKMILTplgySenseEnm* senses,
                                         int* body, int* tags, ZILKMILBodyFaultsEnm* fault,
                                         int* fault_index) {
  ZILKMIL_ENTRY();
  return Create(topology::BodyKind::kWire, n, classes, n_rel, parents, children, senses, body, tags,
                fault, fault_index);
}

ZILKMILResult ZILKMILCreatePointMinimumBody(int point, int* body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!body) return kResultBadArgument;
  Store& store = s->store;
  const Point* p = store.Get<Point>(point);
  // These three tests run before the first Create, so a refused point leaves no half-built body in
  // the store.
  if (!p) return store.IsLive(point) ? kResultWrongEntityType : kResultNotAnEntity;
  if (!p->users.empty()) return kResultEntityInUse;
  if (p->partition() != store.current_partition()) return kResultWrongPartition;
  // Tags are kept in locals and the body, region and shell are reached again through Edit when a
  // later record must be added to them.
  const int b = store.Create<Body>()->tag();
  store.Edit<Body>(b)->minimum = true;
  Region* region = store.Create<Region>();
  // Each link is stored at both ends: the region names its body here, and the body lists the
  // region below. Writing one end alone would break walks in the other direction.
  region->body = b;
  const int r = region->tag();
  store.Edit<Body>(b)->regions.push_back(r);
  Shell* shell = store.Create<Shell>();
  shell->body = b;
  shell->region = r;
  const int sh = shell->tag();
  store.Edit<Region>(r)->shells.push_back(sh);
  Vertex* v = store.Create<Vertex>();
  v->body = b;
  v->point = point;
  v->acorn_shell = sh;
  const int vt = v->tag();
  store.Edit<Shell>(sh)->acorn_vertex = vt;
  // Records the vertex as a user of the point, the kind of entry that the users test above looks
  // for when it refuses a point already taken.
  topology::AddGeometryUser(store, point, vt);
  *body = b;
  return kResultOk;
}
