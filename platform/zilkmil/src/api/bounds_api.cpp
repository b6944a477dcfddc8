// ZILKMIL bounds: the axis-aligned box of a body, of one of its faces, edges or vertices, or of a
// curve or surface over its whole range. Boxes hug the exact geometry: no tolerance gap is added.
#include "api/algorithm_support.h"
#include "api/geometry_support.h"
#include "occt/body_algorithms.h"
#include "occt/geometry.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_entity.h"

using namespace zilkmil;

namespace {

// The box of a vertex has no extent: both corners are its point, so a point at (1, 2, 3) gives low
// = high = (1, 2, 3).
ZILKMILResult VertexBox(const store::Store& store, const store::Vertex& vertex, occt::Box3& box) {
  const store::Point* p = store.Get<store::Point>(vertex.point);
  if (!p) return kResultFailure;  // a vertex without a point has no place yet
  box.low = {p->position[0], p->position[1], p->position[2]};
  box.high = box.low;
  return kResultOk;
}

// Boxes the curve over its own parameter range, so both ends of that range must be bounded before
// the box is asked for.
ZILKMILResult CurveBox(const store::Store& store, int tag, occt::Box3& box) {
  const store::Curve* c = nullptr;
  // Here and below, a nonzero result ends the function and goes to the caller unchanged; this
  // relies on kResultOk being zero.
  if (ZILKMILResult r = api::Lookup(store, tag, &c)) return r;
  occt::ParamRange range;
  if (ZILKMILResult r = record::ToResult(occt::CurveRange(*c->geom, range))) return r;
  // An unbounded curve (a line) has no box.
  if (!range.bounded_low || !range.bounded_high) return kResultWrongEntityType;
  return record::ToResult(occt::CurveBox(*c->geom, range.low, range.high, box));
}

ZILKMILResult SurfaceBox(const store::Store& store, int tag, occt::Box3& box) {
  const store::Surface* f = nullptr;
  if (ZILKMILResult r = api::Lookup(store, tag, &f)) return r;
  occt::ParamRange ru, rv;
  if (ZILKMILResult r = record::ToResult(occt::SurfaceRanges(*f->geom, ru, rv))) return r;
  // One open end in either direction is enough to refuse: a surface bounded in u but running on
  // without end in v has no box.
  if (!ru.bounded_low || !ru.bounded_high || !rv.bounded_low || !rv.bounded_high)
    return kResultWrongEntityType;
  return record::ToResult(occt::SurfaceBox(*f->geom, ru.low, ru.high, rv.low, rv.high, box));
}

// Finds the entity's kind by trying the store's typed lookups in turn. Bodies, faces and edges are
// boxed from a body record read for this call, while vertices, curves and surfaces are boxed
// straight from the store.
ZILKMILResult BoxOf(const store::Store& store, int entity, occt::Box3& box) {
  if (store.Get<store::Body>(entity)) {
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(store, entity, data)) return r;
    return record::ToResult(occt::BodyBox(data, box));
  }
  if (store.Get<store::Face>(entity)) {
    record::BodyData data;
    if (ZILKMILResult r = api::ReadOwner<store::Face>(store, entity, data)) return r;
    // The engine call takes a position in the record, not a tag, so the index must come from the
    // same `data` that is passed with it.
    return record::ToResult(occt::FaceBox(data, api::FaceIndex(data, entity), box));
  }
  if (store.Get<store::Edge>(entity)) {
    record::BodyData data;
    if (ZILKMILResult r = api::ReadOwner<store::Edge>(store, entity, data)) return r;
    return record::ToResult(occt::EdgeBox(data, api::EdgeIndex(data, entity), box));
  }
  if (const store::Vertex* v = store.Get<store::Vertex>(entity)) return VertexBox(store, *v, box);
  if (store.Get<store::Curve>(entity)) return CurveBox(store, entity, box);
  if (store.Get<store::Surface>(entity)) return SurfaceBox(store, entity, box);
  // A live entity of a kind not tried above, such as a loop, is a wrong type; a tag that is not
  // live is no entity at all.
  return store.IsLive(entity) ? kResultWrongEntityType : kResultNotAnEntity;
}

}  // namespace

ZILKMILResult ZILKMILBounds(int entity, ZILKMILBox* box) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!box) return kResultBadArgument;
  return api::Protected([&]() -> ZILKMILResult {
    // The box is built in a local and copied out only on success, so a failed call leaves the
    // caller's `*box` as it was.
    occt::Box3 b;
    if (ZILKMILResult r = BoxOf(s->store, entity, b)) return r;
    *box = ZILKMILBox{b.low.x, b.low.y, b.low.z, b.high.x, b.high.y, b.high.z};
    return kResultOk;
  });
}

// Takes bodies only: a live face or edge, which ZILKMILBounds accepts, gives
// kResultWrongEntityType here. The body is read the same way, but its box comes from BodyLooseBox
// instead of BodyBox.
ZILKMILResult ZILKMILBodyLooseBounds(int body, ZILKMILBox* box) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!box) return kResultBadArgument;
  return api::Protected([&]() -> ZILKMILResult {
    if (!s->store.Get<store::Body>(body))
      return s->store.IsLive(body) ? kResultWrongEntityType : kResultNotAnEntity;
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, data)) return r;
    occt::Box3 b;
    if (ZILKMILResult r = record::ToResult(occt::BodyLooseBox(data, b))) return r;
    *box = ZILKMILBox{b.low.x, b.low.y, b.low.z, b.high.x, b.high.y, b.high.z};
    return kResultOk;
  });
}
