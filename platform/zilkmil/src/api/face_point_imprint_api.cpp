// ZILKMIL point imprints on faces: a point on a face's boundary becomes one of its vertices,
// splitting the edge it lies on (both pieces keep the edge's coedges in their loops).
#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/euler_ops.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

// At a vertex of the face: that vertex, nothing changes (the point stays free). On an edge: the
// edge is split there and the new vertex carries the point; the edge keeps its tag for the piece
// from its start. A point inside the face away from its boundary, or off the face, is refused
// with 157: no vertex is made.
ZILKMILResult ZILKMILFaceImprintPoint(int face, int point, int* vertex) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!vertex) return kResultBadArgument;
  const store::Face* f = s->store.Get<store::Face>(face);
  if (!f) return s->store.IsLive(face) ? kResultWrongEntityType : kResultNotAnEntity;
  const store::Point* p = s->store.Get<store::Point>(point);
  if (!p) return s->store.IsLive(point) ? kResultWrongEntityType : kResultNotAnEntity;
  const record::Point3 at{p->position[0], p->position[1], p->position[2]};
  occt::FacePointPlace place;
  record::Status where = record::Status::kOk;
  const ZILKMILResult located = api::Protected([&]() -> ZILKMILResult {
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, f->body, data)) return r;
    where = occt::LocatePointOnFace(data, face, at, s->precision, place);
    return where == record::Status::kOk ? kResultOk : record::ToResult(where);
  });
  if (where == record::Status::kNoSolution) return kResultFailure;  // off the face
  if (located != kResultOk) return located;
  if (place.vertex) {
    *vertex = place.vertex;
    return kResultOk;
  }
  if (!place.edge) return kResultFailure;  // inside the face: no boundary to put a vertex on
  int made = 0, new_edge = 0;
  if (ZILKMILResult r = topology::SplitEdge(s->store, place.edge, point, &made, &new_edge))
    return r;
  *vertex = made;
  return kResultOk;
}
