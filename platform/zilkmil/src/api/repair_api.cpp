// ZILKMIL repairs of faces, edges and whole bodies, and splits at tangent breaks: the engine's
// shape fixers on the body's record, written back with tags kept (a split face's largest piece
// keeps its tag) and every widened tolerance recorded in the store.
//
// Edge repairs come edge by edge over a whole body: the body's record and shape are kept from one
// call to the next while the store's revision is unchanged, so that a call costs the edges rather
// than the body. A repair that finds its edges sound leaves them untouched; one that changes edges
// writes those edges, their coedges and vertices alone, checks the faces around them rather than
// the body, and brings the kept shape up to what the store now holds from a conversion of what
// the changed edges depend on. A repair refused for the tolerance it needs writes nothing, and
// brings what its fixes changed in the kept shape back to the store's state the same way.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "api/algorithm_support.h"
#include "attrib/attrib_model.h"
#include "bridge/tag_lists.h"
#include "core/api_entry.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "topology/body_ops.h"
#include "zilkmil/zilkmil_algorithms.h"

#ifdef ZILKMIL_FAULT_INJECTION
#include "zilkmil_testing/test_hooks.h"
#endif

using namespace zilkmil;

namespace {

// Writes the repaired body back and fills the caller's track.
ZILKMILResult WriteRepair(store::Store& store, const record::BodyResult& result,
                          ZILKMILTplgyTrack* track) {
  bridge::WrittenBody written;
  if (ZILKMILResult r = bridge::WriteBody(store, result, {result.body.tag}, &written)) return r;
  api::FillTrack(result, written, track);
  return kResultOk;
}

// The body prepared for edge repairs at a store revision.
struct KeptEdgeRepair {
  uint64_t revision = 0;
  int body = 0;
  std::shared_ptr<occt::EdgeRepairBody> prepared;
};

// Takes the session's kept preparation of the body owning `edge` when the store has not changed
// since it was read, else reads the body afresh. The session keeps nothing meanwhile: the caller
// hands the preparation back (KeepEdgeRepair) only when its repair left it untouched.
ZILKMILResult TakeEdgeRepair(core::Session& s, int edge, KeptEdgeRepair& out) {
  std::shared_ptr<KeptEdgeRepair> kept = std::static_pointer_cast<KeptEdgeRepair>(
      std::exchange(s.kept_edge_repair, std::shared_ptr<void>()));
  const store::Edge* e = s.store.Get<store::Edge>(edge);
  if (!e) return s.store.IsLive(edge) ? kResultWrongEntityType : kResultNotAnEntity;
  if (kept && kept->revision == s.store.revision() && kept->body == e->body) {
    out = std::move(*kept);
    return kResultOk;
  }
  kept.reset();
  record::BodyData body;
  if (ZILKMILResult r = bridge::ReadBody(s.store, e->body, body)) return r;
  out.revision = s.store.revision();
  out.body = e->body;
  out.prepared = occt::MakeEdgeRepairBody(std::move(body));
  return kResultOk;
}

// Off but for the tests that compare edge repairs with a write-back of the whole body.
bool whole_bodies_written = false;
// Edge repairs written in place so far (for those tests).
int edits_written = 0;
// Off but for the tests that compare with a fresh read after every write in place or refusal.
bool keep_after_writes = true;
// Preparations brought up and kept after writes in place so far (for those tests).
int kept_after_writes = 0;
// Preparations brought back and kept after refused repairs so far (for those tests).
int kept_after_refusals = 0;

void KeepEdgeRepair(core::Session& s, KeptEdgeRepair&& kept) {
  s.kept_edge_repair = std::make_shared<KeptEdgeRepair>(std::move(kept));
}

// The preparation brought up to what the store now holds, and kept for the next repair. The edges
// to bring up are those changed and every edge at a changed vertex; what they depend on is read
// around one face of each. Kept only when all of that succeeds (an edge of no face, as a wire's,
// leaves the next repair to read the body afresh). True when kept.
bool RefreshAndKeep(core::Session& s, KeptEdgeRepair&& kept, std::vector<int> edges,
                    const std::vector<int>& vertices) {
  for (int v : vertices)
    if (const store::Vertex* vertex = s.store.Get<store::Vertex>(v))
      edges.insert(edges.end(), vertex->edges.begin(), vertex->edges.end());
  bridge::SortUniqueTags(edges);
  std::vector<int> faces;
  for (int e : edges) {
    const store::Edge* edge = s.store.Get<store::Edge>(e);
    if (!edge || edge->coedges.empty()) return false;
    const store::Coedge* coedge = s.store.Get<store::Coedge>(edge->coedges.front());
    const store::Loop* loop = coedge ? s.store.Get<store::Loop>(coedge->loop) : nullptr;
    if (!loop) return false;
    faces.push_back(loop->face);
  }
  bridge::SortUniqueTags(faces);
  record::BodyData around;
  if (faces.empty() || bridge::ReadFacesSurroundings(s.store, faces, around) != kResultOk)
    return false;
  if (occt::RefreshEdgeRepair(*kept.prepared, around, edges) != record::Status::kOk) return false;
  kept.revision = s.store.revision();
  KeepEdgeRepair(s, std::move(kept));
  return true;
}

// After edits written in place: the edited edges and vertices brought up.
void RefreshAndKeepEdits(core::Session& s, KeptEdgeRepair&& kept, const record::EdgeEdits& edits) {
  std::vector<int> edges, vertices;
  for (const record::EdgeData& e : edits.edges) edges.push_back(e.tag);
  for (const record::VertexData& v : edits.vertices) vertices.push_back(v.tag);
  if (RefreshAndKeep(s, std::move(kept), std::move(edges), vertices)) ++kept_after_writes;
}

// After a repair refused for its tolerance: the store is unchanged, but its fixes may have
// changed, in the kept shape, the edges asked for, their vertices (moved or widened) and every
// edge at those (their ranges follow a moved vertex; their far vertices widened to cover them):
// all of these brought back to what the store holds.
void RestoreAndKeep(core::Session& s, KeptEdgeRepair&& kept, int n, const int* asked) {
  std::vector<int> edges(asked, asked + n), vertices;
  for (int e : edges)
    if (const store::Edge* edge = s.store.Get<store::Edge>(e))
      for (int v : edge->vertices)
        if (v != 0) vertices.push_back(v);
  if (RefreshAndKeep(s, std::move(kept), std::move(edges), vertices)) ++kept_after_refusals;
}

#ifdef ZILKMIL_FAULT_INJECTION
// The test hook's new tag: a copy of the body with its attributes takes its place.
int Retag(store::Store& store, int body) {
  const int copy = topology::CopyBody(store, body, store.Find(body)->partition());
  if (!copy) return body;
  attrib::CopyBodyAttributes(store, body, copy);
  topology::DeleteBody(store, body);
  return copy;
}
#endif

}  // namespace

ZILKMILResult ZILKMILFaceRepair(int face, const ZILKMILFaceRepairOpt* options,
                                ZILKMILTplgyTrack* track) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  const ZILKMILFaceRepairOpt defaults;
  const ZILKMILFaceRepairOpt& o = options ? *options : defaults;
  occt::FaceRepairOptions fo;
  fo.surface = o.repair_surface != 0;
  fo.loops = o.repair_loops != 0;
  fo.split = o.allow_split != 0;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData body;
    if (ZILKMILResult r = api::ReadOwner<store::Face>(s->store, face, body)) return r;
    record::BodyResult result;
    bool crosses = false;
    bool unchanged = false;
    if (record::Status st =
            occt::RepairFace(body, api::FaceIndex(body, face), fo, result, &crosses, &unchanged);
        st != record::Status::kOk)
      return record::ToResult(st);
    if (crosses) return kResultSelfIntersecting;
    // A face the fixer found sound is left as it is: nothing is written, the track is empty.
    if (unchanged) {
      if (track) *track = ZILKMILTplgyTrack();
      return kResultOk;
    }
    return WriteRepair(s->store, result, track);
  });
}

ZILKMILResult ZILKMILEdgeRepair(int n, const int* edges, const ZILKMILEdgeRepairOpt* options,
                                ZILKMILTplgyTrack* track) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 1 || !edges) return kResultBadArgument;
  const ZILKMILEdgeRepairOpt defaults;
  const ZILKMILEdgeRepairOpt& o = options ? *options : defaults;
  if (!(o.max_tolerance >= 0.0)) return kResultBadArgument;
  return api::Protected([&]() -> ZILKMILResult {
    KeptEdgeRepair kept;
    if (ZILKMILResult r = TakeEdgeRepair(*s, edges[0], kept)) return r;
    std::vector<int> indices;
    for (int i = 0; i < n; ++i) {
      const int index = occt::EdgeRepairIndex(*kept.prepared, edges[i]);
      if (index < 0) {
        // Every edge must be a live edge of the first edge's body.
        if (!s->store.Get<store::Edge>(edges[i]))
          return s->store.IsLive(edges[i]) ? kResultWrongEntityType : kResultNotAnEntity;
        return kResultBadArgument;
      }
      if (std::find(indices.begin(), indices.end(), index) == indices.end())
        indices.push_back(index);
    }
    // The ceiling binds when the caller lets the repair set tolerances.
    const double cap = o.repair_tolerance ? o.max_tolerance : 0.0;
    record::BodyResult result;
    record::EdgeEdits edits;
    bool changed = false;
    bool reusable = false;
    if (record::Status st =
            occt::RepairEdges(*kept.prepared, indices, cap, o.deep != 0, result, &changed,
                              &reusable, whole_bodies_written ? nullptr : &edits);
        st != record::Status::kOk) {
      if (st != record::Status::kToleranceNotMet) return record::ToResult(st);
      if (keep_after_writes) RestoreAndKeep(*s, std::move(kept), n, edges);
      return kResultToleranceTooLarge;
    }
    // Edges the fixer found sound are left as they are: nothing is written, the track is empty.
    if (!changed) {
      if (reusable) KeepEdgeRepair(*s, std::move(kept));
      if (track) *track = ZILKMILTplgyTrack();
      return kResultOk;
    }
    if (edits.empty()) return WriteRepair(s->store, result, track);
    // Edges and vertices changed in place make no event.
    if (track) *track = ZILKMILTplgyTrack();
    ++edits_written;
    const ZILKMILResult written = bridge::WriteEdgeEdits(s->store, kept.body, edits);
    if (written == kResultOk && keep_after_writes) RefreshAndKeepEdits(*s, std::move(kept), edits);
    return written;
  });
}

ZILKMILResult ZILKMILRepairBody(int* body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!body) return kResultBadArgument;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, *body, data)) return r;
    record::BodyResult result;
    if (record::Status st = occt::RepairBody(data, result); st != record::Status::kOk)
      return record::ToResult(st);
    // The repaired body keeps the tag: *body stays as it was.
    const ZILKMILResult written = WriteRepair(s->store, result, nullptr);
#ifdef ZILKMIL_FAULT_INJECTION
    ZILKMILResult answer = kResultOk;
    if (written == kResultOk && core::TakeRetag(&answer)) {
      *body = Retag(s->store, *body);
      return answer;
    }
#endif
    return written;
  });
}

ZILKMILResult ZILKMILBodySplitAtG1Discontinuity(int body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, data)) return r;
    record::BodyResult result;
    if (record::Status st = occt::SplitAtTangentBreaks(data, result); st != record::Status::kOk)
      return record::ToResult(st);
    return WriteRepair(s->store, result, nullptr);
  });
}

#ifdef ZILKMIL_FAULT_INJECTION
void zilkmil::test::WriteEdgeRepairsOnWholeBodies(bool on) {
  whole_bodies_written = on;
}

int zilkmil::test::EdgeRepairsWrittenInPlace() {
  return edits_written;
}

void zilkmil::test::KeepEdgeRepairsAfterWrites(bool on) {
  keep_after_writes = on;
}

int zilkmil::test::EdgeRepairsKeptAfterWrites() {
  return kept_after_writes;
}

int zilkmil::test::EdgeRepairsKeptAfterRefusals() {
  return kept_after_refusals;
}
#endif
