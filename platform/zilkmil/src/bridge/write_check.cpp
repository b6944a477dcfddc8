// The write-back rule: an engine result is written over its inputs only when it is sound where the
// inputs were (see body_bridge.h).
#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "bridge/body_bridge.h"
#include "core/session.h"
#include "occt/body_algorithms.h"
#include "occt/conversion.h"
#include "record/fault_compare.h"
#include "record/result_codes.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"

#ifdef ZILKMIL_FAULT_INJECTION
#include "zilkmil_testing/test_hooks.h"
#endif

namespace zilkmil::bridge {

namespace {

// A face's boundary as the tags of its edges in loop order, with their senses.
std::vector<std::pair<int, bool>> Boundary(const record::BodyData& body,
                                           const record::FaceData& face) {
  std::vector<std::pair<int, bool>> out;
  for (const record::LoopData& loop : face.loops) {
    for (const record::CoedgeData& c : loop.coedges)
      out.emplace_back(body.edges[static_cast<size_t>(c.edge)].tag, c.forward);
    out.emplace_back(0, false);  // loop end
  }
  return out;
}

struct InputFace {
  const record::BodyData* body = nullptr;
  int index = -1;
};

// Geometry and place of the inputs' edges and vertices, by tag.
struct InputIndex {
  std::unordered_map<int, InputFace> faces;
  std::unordered_map<int, const record::EdgeData*> edges;
  std::unordered_map<int, const record::VertexData*> vertices;
};

InputIndex IndexInputs(const std::vector<record::BodyData>& inputs) {
  InputIndex index;
  for (const record::BodyData& body : inputs) {
    for (size_t i = 0; i < body.faces.size(); ++i)
      index.faces[body.faces[i].tag] = {&body, static_cast<int>(i)};
    for (const record::EdgeData& e : body.edges) index.edges[e.tag] = &e;
    for (const record::VertexData& v : body.vertices) index.vertices[v.tag] = &v;
  }
  return index;
}

// A tolerance the result keeps within what the input asked for (0 asks the session precision).
bool ToleranceKept(double old_recorded, double result) {
  return result <= occt::RequestedTolerance(old_recorded) * (1.0 + 1e-9);
}

bool SamePoint(const record::Point3& a, const record::Point3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// True when the result's edge is the input's edge of its tag, geometry and ends unchanged.
bool EdgeKept(const record::BodyData& result, const record::EdgeData& e, const InputIndex& in) {
  if (e.tag == 0) return false;
  auto it = in.edges.find(e.tag);
  if (it == in.edges.end()) return false;
  const record::EdgeData& old = *it->second;
  if (!occt::SameCurve(old.curve, e.curve) || !ToleranceKept(old.tolerance, e.tolerance))
    return false;
  for (int end : {e.start, e.end}) {
    if (end < 0) continue;
    const record::VertexData& v = result.vertices[static_cast<size_t>(end)];
    auto vit = in.vertices.find(v.tag);
    if (v.tag == 0 || vit == in.vertices.end() || !SamePoint(vit->second->point, v.point))
      return false;
  }
  return true;
}

// Result faces the operation changed (new, or another surface, sense, boundary, or edge or
// vertex geometry than the input face of their tag), and the faces next to them.
std::vector<int> ChangedFaces(const record::BodyData& result, const InputIndex& in) {
  const size_t n = result.faces.size();
  std::vector<char> edge_kept(result.edges.size());
  for (size_t i = 0; i < result.edges.size(); ++i)
    edge_kept[i] = EdgeKept(result, result.edges[i], in) ? 1 : 0;
  std::vector<char> changed(n, 0);
  for (size_t f = 0; f < n; ++f) {
    const record::FaceData& face = result.faces[f];
    auto it = face.tag ? in.faces.find(face.tag) : in.faces.end();
    if (it == in.faces.end()) {
      changed[f] = 1;
      continue;
    }
    const record::FaceData& old = it->second.body->faces[static_cast<size_t>(it->second.index)];
    bool same = occt::SameSurface(old.surface, face.surface) && old.forward == face.forward &&
                ToleranceKept(old.tolerance, face.tolerance) &&
                Boundary(*it->second.body, old) == Boundary(result, face);
    for (const record::LoopData& loop : face.loops)
      for (const record::CoedgeData& c : loop.coedges)
        same = same && edge_kept[static_cast<size_t>(c.edge)];
    changed[f] = same ? 0 : 1;
  }
  // The neighbours: faces sharing an edge with a changed face.
  std::vector<char> touched(result.edges.size(), 0);
  for (size_t f = 0; f < n; ++f) {
    if (!changed[f]) continue;
    for (const record::LoopData& loop : result.faces[f].loops)
      for (const record::CoedgeData& c : loop.coedges) touched[static_cast<size_t>(c.edge)] = 1;
  }
  std::vector<int> out;
  for (size_t f = 0; f < n; ++f) {
    bool take = changed[f] != 0;
    for (const record::LoopData& loop : result.faces[f].loops)
      for (const record::CoedgeData& c : loop.coedges)
        take = take || touched[static_cast<size_t>(c.edge)];
    if (take) out.push_back(static_cast<int>(f));
  }
  return out;
}

// Whether the operation gave a face a new boundary: a new face, or one whose edges (by tag and
// sense) differ from those of the input face of its tag. Faces that only moved with their edges
// (a transform, a repaired curve) keep their places against one another.
bool Reshaped(const record::BodyData& result, const InputIndex& in) {
  for (const record::FaceData& face : result.faces) {
    auto it = face.tag ? in.faces.find(face.tag) : in.faces.end();
    if (it == in.faces.end()) return true;
    const record::FaceData& old = it->second.body->faces[static_cast<size_t>(it->second.index)];
    if (Boundary(*it->second.body, old) != Boundary(result, face)) return true;
  }
  return false;
}

// The judge of results: the body check's own parts, with the shape checks the session has on;
// with `face_pairs`, the checked faces against one another too.
occt::CheckOptions Judge(bool face_pairs) {
  const core::Session* s = core::CurrentSession();
  occt::CheckOptions options =
      occt::JudgeOptions(!s || s->continuity_check, !s || s->self_intersection_check);
  options.face_pairs = face_pairs;
  return options;
}

// Faults of the faces by the judge; a set that cannot even be converted is one fault on the body.
std::vector<record::Fault> FaultsOf(const record::BodyData& body, const std::vector<int>& faces,
                                    bool face_pairs) {
  std::vector<record::Fault> faults;
  if (occt::CheckFaceSet(body, faces, Judge(face_pairs), faults) != record::Status::kOk) {
    record::Fault f;
    f.kind = record::FaultKind::kCheckFailed;
    f.tag = body.tag;
    faults.assign(1, f);
  }
  return faults;
}

// Faults of the whole record by its own checks (shells closed, loops chained): no engine work,
// and what a face alone cannot show.
void AddRecordFaults(const record::BodyData& body, std::vector<record::Fault>& faults) {
  std::vector<record::Fault> found;
  occt::CheckRecord(body, found);
  faults.insert(faults.end(), found.begin(), found.end());
}

// The inputs' faults where the result is checked: on the input faces of the checked result faces'
// tags (and of the faces they were split from), with their neighbours, and by the records' own
// checks.
std::vector<record::Fault> InputFaults(const std::vector<record::BodyData>& inputs,
                                       const record::BodyData& stored,
                                       const std::vector<record::TagEvent>& events,
                                       const std::vector<int>& checked, bool face_pairs) {
  std::vector<int> tags;
  for (int f : checked) tags.push_back(stored.faces[static_cast<size_t>(f)].tag);
  for (const record::TagEvent& ev : events)
    if (ev.entity == record::EntityKind::kFace) tags.push_back(ev.old_tag);
  std::sort(tags.begin(), tags.end());
  std::vector<record::Fault> out;
  for (const record::BodyData& body : inputs) {
    std::vector<char> edge_used(body.edges.size(), 0);
    std::vector<char> take(body.faces.size(), 0);
    for (size_t f = 0; f < body.faces.size(); ++f) {
      if (!std::binary_search(tags.begin(), tags.end(), body.faces[f].tag)) continue;
      take[f] = 1;
      for (const record::LoopData& loop : body.faces[f].loops)
        for (const record::CoedgeData& c : loop.coedges) edge_used[static_cast<size_t>(c.edge)] = 1;
    }
    std::vector<int> faces;
    for (size_t f = 0; f < body.faces.size(); ++f) {
      bool t = take[f] != 0;
      for (const record::LoopData& loop : body.faces[f].loops)
        for (const record::CoedgeData& c : loop.coedges)
          t = t || edge_used[static_cast<size_t>(c.edge)];
      if (t) faces.push_back(static_cast<int>(f));
    }
    const std::vector<record::Fault> found = FaultsOf(body, faces, face_pairs);
    out.insert(out.end(), found.begin(), found.end());
    AddRecordFaults(body, out);
  }
  return out;
}

// The written body's tags of one kind of entity, by the result's index (null for other kinds).
const std::vector<int>* WrittenTags(const WrittenBody& written, record::EntityKind kind) {
  switch (kind) {
    case record::EntityKind::kFace:
      return &written.faces;
    case record::EntityKind::kEdge:
      return &written.edges;
    case record::EntityKind::kVertex:
      return &written.vertices;
    default:
      return nullptr;
  }
}

// What the written body's tags stand for among the inputs: the inputs' own tags, and each split
// piece's new tag (by the written body's index of the event) for the entity it was split from.
record::TagOrigins OriginsOf(const std::vector<record::BodyData>& inputs,
                             const WrittenBody& written,
                             const std::vector<record::TagEvent>& events) {
  record::TagOrigins origins;
  for (const record::BodyData& body : inputs) origins.AddInput(body);
  for (const record::TagEvent& ev : events) {
    if (ev.kind != record::TagEventKind::kSplit || ev.index < 0) continue;
    const std::vector<int>* tags = WrittenTags(written, ev.entity);
    if (tags && static_cast<size_t>(ev.index) < tags->size())
      origins.AddPiece((*tags)[static_cast<size_t>(ev.index)], ev.old_tag);
  }
  return origins;
}

// The faults that refuse a result, of those the inputs did not hold: every one over inputs that
// held no fault but faces against faces where the result is checked; over inputs already faulty
// otherwise there, the faces against faces (25) alone. The other faults of a faulty input shift as
// repairs and scalings run (a fold found at the precision once the body is shrunk, a loop fault on
// the way through a repair the healers finish): their callers judge those runs as a whole.
std::vector<record::Fault> Refusing(const std::vector<record::Fault>& faults,
                                    const std::vector<record::Fault>& input_faults,
                                    const record::TagOrigins& origins) {
  auto crossing = [](const record::Fault& f) {
    return record::FaultCode(f) == kFaultFacesInconsistent;
  };
  std::vector<record::Fault> added = record::NewFaults(faults, input_faults, origins);
  if (std::all_of(input_faults.begin(), input_faults.end(), crossing)) return added;
  added.erase(std::remove_if(added.begin(), added.end(),
                             [&](const record::Fault& f) { return !crossing(f); }),
              added.end());
  return added;
}

// Keeps the faults for ZILKMILGetRefusedResultFaults and answers the refusal.
ZILKMILResult Refuse(const std::vector<record::Fault>& faults) {
  if (core::Session* s = core::CurrentSession()) {
    s->refused_faults.clear();
    for (const record::Fault& f : faults) s->refused_faults.push_back(record::ToCheckError(f));
  }
  return kResultInvalidResult;
}

}  // namespace

ZILKMILResult CheckStored(const store::Store& store, const std::vector<record::BodyData>& inputs,
                          const WrittenBody& written, const std::vector<record::TagEvent>& events,
                          bool face_pairs_asked) {
  record::BodyData stored;
  if (ZILKMILResult r = ReadBody(store, written.body, stored)) return r;
  const InputIndex index = IndexInputs(inputs);
  const std::vector<int> checked = ChangedFaces(stored, index);
  if (checked.empty()) return kResultOk;
  // Faces against faces where the operation drew new boundaries: only there can faces that kept
  // clear of one another come to cross.
  const bool face_pairs = face_pairs_asked && Reshaped(stored, index);
  std::vector<record::Fault> faults = FaultsOf(stored, checked, face_pairs);
  AddRecordFaults(stored, faults);
  if (faults.empty()) return kResultOk;
  // Faulty: compared with the inputs fault by fault, judged where they were changed by the same
  // judge.
  const std::vector<record::Fault> refusing =
      Refusing(faults, InputFaults(inputs, stored, events, checked, face_pairs),
               OriginsOf(inputs, written, events));
  return refusing.empty() ? kResultOk : Refuse(refusing);
}

ZILKMILResult CheckEditedFaces(const record::BodyData& before, const record::BodyData& after) {
  auto every_face = [](const record::BodyData& body) {
    std::vector<int> all(body.faces.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
  };
  // The topology stays: no face gets a new boundary.
  const std::vector<record::Fault> faults = FaultsOf(after, every_face(after), false);
  if (faults.empty()) return kResultOk;
  // The edit keeps every tag: each entity stands for itself.
  record::TagOrigins origins;
  origins.AddInput(before);
  const std::vector<record::Fault> refusing =
      Refusing(faults, FaultsOf(before, every_face(before), false), origins);
  return refusing.empty() ? kResultOk : Refuse(refusing);
}

#ifdef ZILKMIL_FAULT_INJECTION
namespace {
int spoil_calls = 0;
int store_spoil_calls = 0;
}  // namespace

bool TakeSpoil() {
  if (spoil_calls <= 0) return false;
  --spoil_calls;
  return true;
}

bool TakeStoreSpoil() {
  if (store_spoil_calls <= 0) return false;
  --store_spoil_calls;
  return true;
}

void SpoilStored(store::Store& store, const WrittenBody& written) {
  std::vector<int> moved;
  for (int v : written.created)
    if (store.Get<store::Vertex>(v)) moved.push_back(v);
  if (moved.empty() && !written.vertices.empty()) moved.push_back(written.vertices[0]);
  for (int v : moved)
    if (store::Point* p = store.Edit<store::Point>(store.Get<store::Vertex>(v)->point))
      p->position[2] += 1.0;
}

void Spoil(record::BodyResult& result) {
  bool moved = false;
  for (record::VertexData& v : result.body.vertices) {
    if (v.tag != 0) continue;
    v.point.z += 1.0;
    moved = true;
  }
  if (!moved && !result.body.vertices.empty()) result.body.vertices[0].point.z += 1.0;
}
#endif

}  // namespace zilkmil::bridge

#ifdef ZILKMIL_FAULT_INJECTION
void zilkmil::test::SpoilNextResults(int calls) {
  zilkmil::bridge::spoil_calls = calls;
}

void zilkmil::test::SpoilNextStores(int calls) {
  zilkmil::bridge::store_spoil_calls = calls;
}
#endif
