// ZILKMIL body, face and edge checks: the adapter's analyzers on the body's record, faults handed
// out with the faulty entity, the entity involved and the position.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_algorithms.h"
#ifdef ZILKMIL_FAULT_INJECTION
#include "zilkmil_testing/test_hooks.h"
#endif

using namespace zilkmil;

namespace {

int Limit(int max_faults) {
  return max_faults > 0 ? max_faults : INT_MAX;
}

// 0 when the check ran; 71 when the checker could not finish on some entity.
ZILKMILResult HandOut(record::Status status, const std::vector<record::Fault>& faults, int* n,
                      ZILKMILCheckError** out) {
  if (status != record::Status::kOk) return record::ToResult(status);
  std::vector<ZILKMILCheckError> records;
  bool incomplete = false;
  for (const record::Fault& f : faults) {
    records.push_back(record::ToCheckError(f));
    incomplete = incomplete || f.kind == record::FaultKind::kCheckFailed;
  }
  core::OutputList(records, n, out);
  return incomplete ? kResultCheckIncomplete : kResultOk;
}

// Faults of a face's or an edge's geometry name the geometry itself, as the healers repair it.
void NameGeometry(const store::Store& store, std::vector<record::Fault>& faults) {
  for (record::Fault& f : faults) {
    if (f.kind != record::FaultKind::kGeomDegenerate &&
        f.kind != record::FaultKind::kGeomSelfIntersects &&
        !(f.kind == record::FaultKind::kBadParametrisation &&
          f.entity == record::EntityKind::kFace))
      continue;
    if (const store::Face* face = store.Get<store::Face>(f.tag); face && face->surface)
      f.tag = face->surface;
    else if (const store::Edge* edge = store.Get<store::Edge>(f.tag); edge && edge->curve)
      f.tag = edge->curve;
  }
}

// A whole-body check's answer as handed out, for the options it was asked with.
struct KeptAnswer {
  ZILKMILBodyCheckOpt options;
  record::Status status = record::Status::kOk;
  std::vector<record::Fault> faults;
};

bool SameOptions(const ZILKMILBodyCheckOpt& a, const ZILKMILBodyCheckOpt& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The checks a whole-body check runs for `o`.
occt::CheckOptions BodyCheckOptions(const ZILKMILBodyCheckOpt& o) {
  occt::CheckOptions co;
  co.max_faults = Limit(o.max_faults);
  co.self_intersection = o.check_face_face != 0;
  co.continuity = o.check_geometry != 0;
  co.small_edges = o.check_edges != 0;
  co.regions = o.check_regions != 0 || o.check_orientation != 0;
  return co;
}

// Whether a clean answer (no fault, the check run to its end) to `had` is the answer to `asked`
// too: each switch of the check is an extra part that only adds faults, so a body clean with
// every part `asked` runs and more has none for `asked` either, whatever its limit.
bool CleanAnswerCovers(const KeptAnswer& had, const ZILKMILBodyCheckOpt& asked) {
  if (had.status != record::Status::kOk || !had.faults.empty()) return false;
  const occt::CheckOptions h = BodyCheckOptions(had.options), a = BodyCheckOptions(asked);
  return (h.self_intersection || !a.self_intersection) && (h.continuity || !a.continuity) &&
         (h.small_edges || !a.small_edges) && (h.regions || !a.regions);
}

// The costly parts of a whole-body check, and the answers given, for the body in the state and at
// the session precisions they were found at: a body checked again in that state (unchanged since,
// or brought back to it by a goto) gets the same answer without a second check.
struct KeptCheck {
  int body = 0;
  store::Store::BodyState state;
  double precision = 0.0;
  double angle_precision = 0.0;
  occt::CheckMemo memo;
  std::vector<KeptAnswer> answers;
};

// The kept checks, by body: each body's last states checked, the latest first (a healing step
// taken back brings its body back to a state checked before it). Every body checked keeps its
// answers, not only the last few: an import checks each body as it is made and again when it heals
// and judges the document's bodies, thousands of other bodies' checks in between. Bodies that no
// longer live are let go when the list has grown to twice what lived at the last letting go.
struct KeptChecks {
  static constexpr size_t kKeptStates = 8;
  static constexpr size_t kLeastBeforeLettingGo = 1024;
  std::unordered_map<int, std::vector<std::shared_ptr<KeptCheck>>> checks;
  size_t letGoAt = kLeastBeforeLettingGo;
  // The store's revision when the face meshes were last pruned (no face can have gone since
  // while it is unchanged).
  uint64_t meshes_pruned_at = 0;
  bool meshes_pruned = false;
};

// Lets go of the kept checks of bodies that no longer live, once the list has grown enough.
void LetGoOfDeadBodies(const core::Session& s, KeptChecks& kept) {
  if (kept.checks.size() < kept.letGoAt) return;
  for (auto it = kept.checks.begin(); it != kept.checks.end();)
    it = s.store.Get<store::Body>(it->first) ? std::next(it) : kept.checks.erase(it);
  kept.letGoAt = std::max(KeptChecks::kLeastBeforeLettingGo, 2 * kept.checks.size());
}

// The session's kept check of `body` in its state now; else a fresh one, which the session keeps
// from now on in place of the body's oldest. Null when the body's state cannot be told (nothing
// kept).
KeptCheck* KeptCheckOf(core::Session& s, int body) {
  store::Store::BodyState state;
  if (!s.store.StateOf(body, state)) return nullptr;
  if (!s.kept_check) s.kept_check = std::make_shared<KeptChecks>();
  KeptChecks& all = *static_cast<KeptChecks*>(s.kept_check.get());
  std::vector<std::shared_ptr<KeptCheck>>& checks = all.checks[body];
  for (size_t i = 0; i < checks.size(); ++i) {
    const KeptCheck& kept = *checks[i];
    if (kept.state == state && kept.precision == s.precision &&
        kept.angle_precision == s.angle_precision) {
      std::rotate(checks.begin(), checks.begin() + static_cast<std::ptrdiff_t>(i),
                  checks.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return checks.front().get();
    }
  }
  auto kept = std::make_shared<KeptCheck>();
  kept->body = body;
  kept->state = state;
  kept->precision = s.precision;
  kept->angle_precision = s.angle_precision;
  if (checks.size() >= KeptChecks::kKeptStates) checks.pop_back();
  checks.insert(checks.begin(), std::move(kept));
  KeptCheck* const made = checks.front().get();
  LetGoOfDeadBodies(s, all);
  return made;
}

// The session's face meshes and pair answers, made on first use.
occt::FaceMeshCache& FaceMeshesOf(core::Session& s) {
  if (!s.kept_face_meshes) s.kept_face_meshes = std::make_shared<occt::FaceMeshCache>();
  return *static_cast<occt::FaceMeshCache*>(s.kept_face_meshes.get());
}

// Faces deleted, rolled back out of being or gone with their partition: their meshes go, so that
// what is kept follows the live faces.
void PruneFaceMeshes(core::Session& s) {
  if (!s.kept_face_meshes) return;
  KeptChecks* kept = static_cast<KeptChecks*>(s.kept_check.get());
  if (kept && kept->meshes_pruned && kept->meshes_pruned_at == s.store.revision()) return;
  FaceMeshesOf(s).Prune([&](int tag) { return s.store.Get<store::Face>(tag) != nullptr; });
  if (kept) {
    kept->meshes_pruned = true;
    kept->meshes_pruned_at = s.store.revision();
  }
}

#ifdef ZILKMIL_FAULT_INJECTION
bool whole_bodies_checked = false;
bool edges_by_analyzer = false;
bool check_results_kept = true;

// The record, shape and analysis of the last body whose faces or edges were checked against the
// whole body, for that body in the state and at the precisions they were made at. Let go of
// whenever whole-body checks are switched on or off.
struct WholeBodyKept {
  int body = 0;  // 0: nothing kept
  store::Store::BodyState state;
  double precision = 0.0;
  double angle_precision = 0.0;
  record::BodyData data;
  occt::KeptWholeBody shape;
};
WholeBodyKept whole_body_kept;

// The whole record of the body that owns `tag` (a face or an edge, T), read again only when it is
// another body than the one kept, in another state or at other precisions, and where the checks
// keep its shape and analysis (null when the body's state cannot be told: nothing kept).
template <class T>
ZILKMILResult WholeBodyOf(const core::Session& s, int tag, const record::BodyData*& data,
                          occt::KeptWholeBody*& kept) {
  const T* e = s.store.Get<T>(tag);
  if (!e) return s.store.IsLive(tag) ? kResultWrongEntityType : kResultNotAnEntity;
  WholeBodyKept& k = whole_body_kept;
  store::Store::BodyState state;
  const bool known = s.store.StateOf(e->body, state);
  if (!known || k.body != e->body || k.state != state || k.precision != s.precision ||
      k.angle_precision != s.angle_precision) {
    k = WholeBodyKept{};
    if (ZILKMILResult r = bridge::ReadBody(s.store, e->body, k.data)) return r;
    if (known) {
      k.body = e->body;
      k.state = state;
      k.precision = s.precision;
      k.angle_precision = s.angle_precision;
    }
  }
  data = &k.data;
  kept = k.body != 0 ? &k.shape : nullptr;
  return kResultOk;
}
#endif

// Checks judge from what they kept unless the tests ask for a check from nothing.
bool KeptAnswersUsed() {
#ifdef ZILKMIL_FAULT_INJECTION
  return check_results_kept;
#else
  return true;
#endif
}

// What a face's check reads: the face with what its engine face depends on, so that a check costs
// the face, not its body.
ZILKMILResult ReadCheckedFace(const store::Store& store, int face, record::BodyData& out) {
  return bridge::ReadFaceSurroundings(store, face, out);
}

// What an edge's check reads: for an edge of a face, that face with every face and wire edge at
// its vertices (everything the engine judges the edge and its vertices against, as the whole body
// builds them); the whole body for an edge of no face.
ZILKMILResult ReadCheckedEdge(const store::Store& store, int edge, record::BodyData& out) {
  const store::Edge* e = store.Get<store::Edge>(edge);
  if (!e) return store.IsLive(edge) ? kResultWrongEntityType : kResultNotAnEntity;
  for (int c : e->coedges) {
    const store::Coedge* coedge = store.Get<store::Coedge>(c);
    const store::Loop* loop = coedge ? store.Get<store::Loop>(coedge->loop) : nullptr;
    if (loop && store.Get<store::Face>(loop->face))
      return bridge::ReadFaceSurroundings(store, loop->face, out);
  }
  return api::ReadOwner<store::Edge>(store, edge, out);
}

// What the check of a face (T store::Face) or an edge reads: by `reader` into `read`, or, while
// the tests ask for checks against whole bodies, the whole body as kept for those checks, with
// where its shape and analysis are kept (`kept`). `data` points at what was read.
template <class T>
ZILKMILResult ReadForCheck(const core::Session& s, int tag,
                           ZILKMILResult (*reader)(const store::Store&, int, record::BodyData&),
                           record::BodyData& read, const record::BodyData*& data,
                           occt::KeptWholeBody*& kept) {
  data = &read;
  kept = nullptr;
#ifdef ZILKMIL_FAULT_INJECTION
  if (whole_bodies_checked) return WholeBodyOf<T>(s, tag, data, kept);
#endif
  return reader(s.store, tag, read);
}

bool ValidOutputs(int* n, ZILKMILCheckError** faults) {
  if (!n || !faults) return false;
  *n = 0;
  *faults = nullptr;
  return true;
}

}  // namespace

ZILKMILResult ZILKMILCheckBody(int body, const ZILKMILBodyCheckOpt* options, int* n,
                               ZILKMILCheckError** faults) {
  ZILKMIL_ENTRY_FAULTS(n, faults);
  ZILKMIL_SESSION(s);
  if (!ValidOutputs(n, faults)) return kResultBadArgument;
  const ZILKMILBodyCheckOpt o = options ? *options : ZILKMILBodyCheckOpt{};
  return api::Protected([&]() -> ZILKMILResult {
    KeptCheck* kept = KeptAnswersUsed() ? KeptCheckOf(*s, body) : nullptr;
    if (kept) {
      for (const KeptAnswer& answer : kept->answers)
        if (SameOptions(answer.options, o)) {
          // Faces gone since the last check (a goto back to this state takes faces away) leave
          // their meshes, as after a check.
          PruneFaceMeshes(*s);
          return HandOut(answer.status, answer.faults, n, faults);
        }
      for (const KeptAnswer& answer : kept->answers)
        if (CleanAnswerCovers(answer, o)) {
          PruneFaceMeshes(*s);
          const record::Status status = answer.status;
          kept->answers.push_back({o, status, {}});  // `answer` may move with the list
          return HandOut(status, {}, n, faults);
        }
    }
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, data)) return r;
    const occt::CheckOptions co = BodyCheckOptions(o);
    std::vector<record::Fault> found;
    occt::FaceMeshCache* meshes = &FaceMeshesOf(*s);
    occt::CheckMemo* memo = kept ? &kept->memo : nullptr;
#ifdef ZILKMIL_FAULT_INJECTION
    if (!check_results_kept) meshes = nullptr;
#endif
    const record::Status status = occt::CheckBody(data, co, found, memo, meshes);
    // Faces deleted, rolled back out of being or gone with their partition since: their meshes
    // go, so that what is kept follows the live faces.
    if (meshes) PruneFaceMeshes(*s);
    NameGeometry(s->store, found);
    // A body inside out is the body's fault: the repair reverses the body.
    for (record::Fault& f : found)
      if (f.kind == record::FaultKind::kInsideOut) f.tag = body;
    if (kept) kept->answers.push_back({o, status, found});
    return HandOut(status, found, n, faults);
  });
}

ZILKMILResult ZILKMILGetRefusedResultFaults(int* n, ZILKMILCheckError** faults) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!ValidOutputs(n, faults)) return kResultBadArgument;
  core::OutputList(s->refused_faults, n, faults);
  return kResultOk;
}

ZILKMILResult ZILKMILFaceCheck(int face, const ZILKMILFaceCheckOpt* options, int* n,
                               ZILKMILCheckError** faults) {
  ZILKMIL_ENTRY_FAULTS(n, faults);
  ZILKMIL_SESSION(s);
  if (!ValidOutputs(n, faults)) return kResultBadArgument;
  const ZILKMILFaceCheckOpt o = options ? *options : ZILKMILFaceCheckOpt{};
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData read;
    const record::BodyData* data = nullptr;
    occt::KeptWholeBody* kept = nullptr;
    if (ZILKMILResult r = ReadForCheck<store::Face>(*s, face, ReadCheckedFace, read, data, kept))
      return r;
    occt::CheckOptions co;
    co.kept_whole = kept;
    co.max_faults = Limit(o.max_faults);
    co.self_intersection = o.check_self_intersection != 0;
    co.continuity = o.geometry_level >= 2;
    co.small_edges = o.check_size != 0;
    std::vector<record::Fault> found;
    const record::Status status = occt::CheckFace(*data, api::FaceIndex(*data, face), co, found);
    NameGeometry(s->store, found);
    return HandOut(status, found, n, faults);
  });
}

ZILKMILResult ZILKMILEdgeCheck(int edge, const ZILKMILEdgeCheckOpt* options, int* n,
                               ZILKMILCheckError** faults) {
  ZILKMIL_ENTRY_FAULTS(n, faults);
  ZILKMIL_SESSION(s);
  if (!ValidOutputs(n, faults)) return kResultBadArgument;
  const ZILKMILEdgeCheckOpt o = options ? *options : ZILKMILEdgeCheckOpt{};
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData read;
    const record::BodyData* data = nullptr;
    occt::KeptWholeBody* kept = nullptr;
    if (ZILKMILResult r = ReadForCheck<store::Edge>(*s, edge, ReadCheckedEdge, read, data, kept))
      return r;
    occt::CheckOptions co;
    co.max_faults = Limit(o.max_faults);
    co.continuity = o.check_geometry != 0;
    co.small_edges = o.check_size != 0;
    co.kept_whole = kept;
#ifdef ZILKMIL_FAULT_INJECTION
    co.whole_shape = whole_bodies_checked;
    co.edge_by_analyzer = edges_by_analyzer;
#endif
    std::vector<record::Fault> found;
    return HandOut(occt::CheckEdge(*data, api::EdgeIndex(*data, edge), co, found), found, n,
                   faults);
  });
}

#ifdef ZILKMIL_FAULT_INJECTION
void zilkmil::test::CheckEntitiesOnWholeBodies(bool on) {
  whole_bodies_checked = on;
  whole_body_kept = WholeBodyKept{};
}

void zilkmil::test::CheckEdgesByAnalyzer(bool on) {
  edges_by_analyzer = on;
}

void zilkmil::test::KeepCheckResults(bool on) {
  check_results_kept = on;
}

void zilkmil::test::ForgetKeptChecks() {
  if (core::Session* s = core::CurrentSession()) s->kept_check.reset();
}

size_t zilkmil::test::KeptFaceMeshes() {
  core::Session* s = core::CurrentSession();
  return s && s->kept_face_meshes ? FaceMeshesOf(*s).FaceCount() : 0;
}
#endif
