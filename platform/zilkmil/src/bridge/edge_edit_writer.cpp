// Edges and vertices edited in place (see body_bridge.h): only the entities a repair changed are
// written, and only the faces around them are checked, so that a repair costs what it changed
// rather than the body.
#include <algorithm>
#include <vector>

#include "bridge/body_bridge.h"
#include "bridge/geometry_writes.h"
#include "bridge/tag_lists.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"

namespace zilkmil::bridge {

using namespace store;

namespace {

// True when every entity of the edit is a live one of its class in the body.
bool EditsInBody(const Store& s, int body, const record::EdgeEdits& edits) {
  for (const record::EdgeData& e : edits.edges) {
    const Edge* edge = s.Get<Edge>(e.tag);
    if (!edge || edge->body != body) return false;
  }
  for (const record::CoedgeData& c : edits.coedges) {
    const Coedge* coedge = s.Get<Coedge>(c.tag);
    if (!coedge || coedge->body != body) return false;
  }
  for (const record::VertexData& v : edits.vertices) {
    const Vertex* vertex = s.Get<Vertex>(v.tag);
    if (!vertex || vertex->body != body) return false;
  }
  return true;
}

// The faces an edit can change the check of: those using an edited edge or vertex, and the faces
// sharing an edge with those.
std::vector<int> FacesAround(const Store& s, const record::EdgeEdits& edits) {
  std::vector<int> edges;
  for (const record::EdgeData& e : edits.edges) edges.push_back(e.tag);
  for (const record::CoedgeData& c : edits.coedges) edges.push_back(s.Get<Coedge>(c.tag)->edge);
  for (const record::VertexData& v : edits.vertices) {
    const std::vector<int>& at = s.Get<Vertex>(v.tag)->edges;
    edges.insert(edges.end(), at.begin(), at.end());
  }
  SortUniqueTags(edges);
  auto faces_of = [&s](const std::vector<int>& of, std::vector<int>& out) {
    for (int e : of)
      if (const Edge* edge = s.Get<Edge>(e))
        for (int ce : edge->coedges)
          if (const Coedge* coedge = s.Get<Coedge>(ce))
            if (const Loop* loop = s.Get<Loop>(coedge->loop)) out.push_back(loop->face);
  };
  std::vector<int> faces;
  faces_of(edges, faces);
  SortUniqueTags(faces);
  std::vector<int> boundary;
  for (int f : faces)
    for (int l : s.Get<Face>(f)->loops)
      for (int ce : s.Get<Loop>(l)->coedges) boundary.push_back(s.Get<Coedge>(ce)->edge);
  SortUniqueTags(boundary);
  faces_of(boundary, faces);
  SortUniqueTags(faces);
  return faces;
}

// Writes the edit; the geometry records the edited entities left and nobody uses are deleted.
void Apply(Store& s, int partition, const record::EdgeEdits& edits) {
  std::vector<int> left;
  auto use = [&](int user, int old, int now) {
    if (old == now) return;
    if (old) {
      topology::RemoveGeometryUser(s, old, user);
      left.push_back(old);
    }
    if (now) topology::AddGeometryUser(s, now, user);
  };
  for (const record::VertexData& v : edits.vertices) {
    const int old = s.Get<Vertex>(v.tag)->point;
    const int point = PointRecordFor(s, partition, old, v.point);
    Vertex* vr = s.Edit<Vertex>(v.tag);
    vr->point = point;
    vr->tolerance = ToleranceToRecord(vr->tolerance, v.tolerance);
    use(v.tag, old, point);
  }
  for (const record::EdgeData& e : edits.edges) {
    const int old = s.Get<Edge>(e.tag)->curve;
    const int curve = CurveRecordFor(s, partition, old, e.curve);
    Edge* er = s.Edit<Edge>(e.tag);
    er->curve = curve;
    er->curve_sense = e.curve_forward;
    er->tolerance = ToleranceToRecord(er->tolerance, e.tolerance);
    er->has_range = e.has_params && e.t_start != e.t_end;
    er->range[0] = er->has_range ? e.t_start : 0.0;
    er->range[1] = er->has_range ? e.t_end : 0.0;
    use(e.tag, old, curve);
  }
  for (const record::CoedgeData& c : edits.coedges) {
    const Coedge* cr = s.Get<Coedge>(c.tag);
    const int old = cr->curve;
    const int surface = s.Get<Face>(s.Get<Loop>(cr->loop)->face)->surface;
    const int pcurve = PCurveRecordFor(s, partition, old, c.pcurve, surface);
    Coedge* cw = s.Edit<Coedge>(c.tag);
    cw->curve = pcurve;
    cw->has_range = c.has_params && pcurve && c.t_start != c.t_end;
    cw->range[0] = cw->has_range ? c.t_start : 0.0;
    cw->range[1] = cw->has_range ? c.t_end : 0.0;
    use(c.tag, old, pcurve);
  }
  // Pcurves first: they depend on their surfaces.
  SortUniqueTags(left);
  std::stable_partition(left.begin(), left.end(),
                        [&](int g) { return s.Get<PCurve>(g) != nullptr; });
  for (int g : left)
    if (s.IsLive(g) && topology::GeometryIsFree(s, g)) topology::DeleteGeometry(s, g);
}

// Deletes a mark that has done its work; one already gone holds nothing.
void DropMark(Store& store, int mark) {
  if (store.DeleteMilestone(mark) != kResultOk) return;
}

// Writes the edit and checks the faces around it as the store now holds them.
ZILKMILResult WriteOnTrial(Store& store, int partition, int body, const std::vector<int>& faces,
                           const record::BodyData& before, const record::EdgeEdits& edits) {
#ifdef ZILKMIL_FAULT_INJECTION
  if (TakeSpoil() && !edits.vertices.empty()) {
    record::EdgeEdits spoilt = edits;
    spoilt.vertices.front().point.z += 1.0;
    Apply(store, partition, spoilt);
  } else {
    Apply(store, partition, edits);
  }
  if (TakeStoreSpoil() && !edits.vertices.empty())
    if (Point* p = store.Edit<Point>(store.Get<Vertex>(edits.vertices.front().tag)->point))
      p->position[2] += 1.0;
#else
  Apply(store, partition, edits);
#endif
  record::BodyData after;
  if (ZILKMILResult r = ReadFaceSet(store, body, faces, after)) return r;
  return CheckEditedFaces(before, after);
}

}  // namespace

ZILKMILResult WriteEdgeEdits(Store& store, int body, const record::EdgeEdits& edits) {
  const Body* b = store.Get<Body>(body);
  if (!b) return store.IsLive(body) ? kResultWrongEntityType : kResultNotAnEntity;
  if (!EditsInBody(store, body, edits)) return kResultFailure;
  if (edits.empty()) return kResultOk;
  const int partition = b->partition();
  const std::vector<int> faces = FacesAround(store, edits);
  record::BodyData before;
  if (ZILKMILResult r = ReadFaceSet(store, body, faces, before)) return r;
  // Written under a mark of its own: a refusal or a failure goes back to it.
  const int mark = store.MakeMilestone(partition);
  if (!mark) return kResultFailure;
  const ZILKMILResult answer = WriteOnTrial(store, partition, body, faces, before, edits);
  if (answer != kResultOk && store.GotoMilestone(mark, nullptr) != kResultOk) return kResultFailure;
  DropMark(store, mark);
  return answer;
}

}  // namespace zilkmil::bridge
