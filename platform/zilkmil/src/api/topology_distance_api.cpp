// ZILKMIL minimum distance between topology: vertices, edges, faces, shells, regions or whole
// bodies, measured on the engine shapes of their bodies. Each end of the report names the entity
// the nearest point lies on (a vertex, edge or face) and its parameters there (the curve
// parameter on an edge, (u, v) on a face).
#include <cmath>

#include "api/algorithm_support.h"
#include "api/geometry_support.h"
#include "occt/body_algorithms.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_geometry.h"

using namespace zilkmil;
using namespace zilkmil::store;
using zilkmil::api::FromStatus;

namespace {

// The body owning a topology entity (the body itself for a body); 0 for anything else.
int OwnerBody(const Store& store, int tag) {
  if (store.Get<Body>(tag)) return tag;
  if (const Region* r = store.Get<Region>(tag)) return r->body;
  if (const Shell* r = store.Get<Shell>(tag)) return r->body;
  if (const Face* r = store.Get<Face>(tag)) return r->body;
  if (const Edge* r = store.Get<Edge>(tag)) return r->body;
  if (const Vertex* r = store.Get<Vertex>(tag)) return r->body;
  return 0;
}

// The position of a vertex's point; false when it has none.
bool VertexPoint(const Store& store, int tag, record::Point3& at) {
  const Vertex* v = store.Get<Vertex>(tag);
  const Point* p = v ? store.Get<Point>(v->point) : nullptr;
  if (!p) return false;
  at = record::Point3{p->position[0], p->position[1], p->position[2]};
  return true;
}

ZILKMILRangeSingleReport End(const occt::DistanceEnd& end, double distance, int entity) {
  ZILKMILRangeSingleReport r;
  r.distance = distance;
  r.position = ZILKMILVector{end.position.x, end.position.y, end.position.z};
  r.parameter[0] = end.parameter[0];
  r.parameter[1] = end.parameter[1];
  r.entity = entity;
  return r;
}

}  // namespace

ZILKMILResult ZILKMILGetMinDistance(int entity_1, int entity_2, const ZILKMILTplgyRangeOpt* opt,
                                    int* range_result, ZILKMILRangeDualReport* report) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!range_result || !report) return kResultBadArgument;
  const int tags[2] = {entity_1, entity_2};
  int bodies[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (!s->store.IsLive(tags[i])) return kResultNotAnEntity;
    bodies[i] = OwnerBody(s->store, tags[i]);
    if (bodies[i] == 0) return kResultWrongEntityType;
  }
  occt::DistanceReport d;
  int support[2] = {entity_1, entity_2};
  record::Point3 a, b;
  if (VertexPoint(s->store, entity_1, a) && VertexPoint(s->store, entity_2, b)) {
    // Two vertices: their points, without building shapes.
    d.end[0].position = a;
    d.end[1].position = b;
    d.distance = std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
  } else {
    const ZILKMILResult r = api::Protected([&]() -> ZILKMILResult {
      record::BodyData data[2];
      for (int i = 0; i < 2; ++i)
        if (ZILKMILResult res = bridge::ReadBody(s->store, bodies[i], data[i])) return res;
      int sa = 0, sb = 0;
      if (ZILKMILResult res =
              FromStatus(occt::TopologyDistance(data[0], entity_1, data[1], entity_2, d, sa, sb)))
        return res;
      if (sa) support[0] = sa;
      if (sb) support[1] = sb;
      return kResultOk;
    });
    if (r != kResultOk) return r;
  }
  *range_result = opt && opt->bound.kind == 1 && d.distance > opt->bound.distance ? 1 : 0;
  report->distance = d.distance;
  report->end[0] = End(d.end[0], d.distance, support[0]);
  report->end[1] = End(d.end[1], d.distance, support[1]);
  return kResultOk;
}
