// Kept shapes for read-only face questions, dropped whenever the store changes.
#include "api/built_owner.h"

#include <cstdint>
#include <unordered_map>

#include "bridge/body_bridge.h"
#include "record/body_data.h"
#include "store/topology_records.h"
#ifdef ZILKMIL_FAULT_INJECTION
#include "zilkmil_testing/test_hooks.h"
#endif

namespace zilkmil::api {
namespace {

// The kept shapes, all built at one shape revision of the store (Store::shape_revision: free
// geometry made and deleted between two questions, as an exporter does, leaves them standing):
// whole bodies by body tag, the surroundings of single faces by face tag, and how many faces of
// each body were asked about.
struct BuiltShapes {
  uint64_t revision = 0;
  std::unordered_map<int, std::shared_ptr<const occt::BuiltBody>> bodies;
  std::unordered_map<int, std::shared_ptr<const occt::BuiltBody>> faces;
  std::unordered_map<int, int> asked;
};

// A walk keeps to a few bodies at a time; beyond that the shapes are not worth their memory.
constexpr size_t kKeptBodies = 4;
constexpr size_t kKeptFaces = 64;
// Faces of one body asked at one revision from which on a walk is assumed and the whole body is
// built: fewer (an exporter's few questions between two changes) are cheaper built alone.
constexpr int kWalkFaces = 8;

#ifdef ZILKMIL_FAULT_INJECTION
bool whole_bodies_only = false;
bool forget_kept = false;
int shapes_built = 0;
#endif

}  // namespace

void ForgetStaleBuiltShapes(core::Session& s) {
  if (!s.built_bodies) return;
  const BuiltShapes& kept = *static_cast<const BuiltShapes*>(s.built_bodies.get());
  if (kept.revision != s.store.shape_revision()) s.built_bodies.reset();
}

ZILKMILResult ReadBuiltFace(core::Session& s, int face,
                            std::shared_ptr<const occt::BuiltBody>& out) {
  const store::Face* f = s.store.Get<store::Face>(face);
  if (!f) return s.store.IsLive(face) ? kResultWrongEntityType : kResultNotAnEntity;
  if (!s.built_bodies) s.built_bodies = std::make_shared<BuiltShapes>();
  BuiltShapes& kept = *static_cast<BuiltShapes*>(s.built_bodies.get());
  bool stale = kept.revision != s.store.shape_revision();
#ifdef ZILKMIL_FAULT_INJECTION
  stale = stale || forget_kept;
  forget_kept = false;
#endif
  if (stale) {
    kept.bodies.clear();
    kept.faces.clear();
    kept.asked.clear();
    kept.revision = s.store.shape_revision();
  }
  if (auto found = kept.bodies.find(f->body); found != kept.bodies.end()) {
    out = found->second;
    return kResultOk;
  }
  if (auto found = kept.faces.find(face); found != kept.faces.end()) {
    out = found->second;
    return kResultOk;
  }
  record::BodyData record;
  bool walk = kept.asked[f->body] + 1 >= kWalkFaces;
#ifdef ZILKMIL_FAULT_INJECTION
  walk = walk || whole_bodies_only;
#endif
  if (walk) {
    if (ZILKMILResult r = bridge::ReadBody(s.store, f->body, record)) return r;
  } else {
    if (ZILKMILResult r = bridge::ReadFaceSurroundings(s.store, face, record)) return r;
  }
  std::shared_ptr<const occt::BuiltBody> built = occt::BuildBody(record);
#ifdef ZILKMIL_FAULT_INJECTION
  ++shapes_built;
#endif
  if (walk) {
    if (kept.bodies.size() >= kKeptBodies) kept.bodies.clear();
    kept.bodies.emplace(f->body, built);
  } else {
    if (kept.faces.size() >= kKeptFaces) {
      kept.faces.clear();
      kept.asked.clear();
    }
    kept.faces.emplace(face, built);
    ++kept.asked[f->body];
  }
  out = std::move(built);
  return kResultOk;
}

}  // namespace zilkmil::api

#ifdef ZILKMIL_FAULT_INJECTION
void zilkmil::test::AskFacesOnWholeBodies(bool on) {
  zilkmil::api::whole_bodies_only = on;
}

void zilkmil::test::ForgetKeptFaceShapes() {
  zilkmil::api::forget_kept = true;
}

int zilkmil::test::FaceShapesBuilt() {
  return zilkmil::api::shapes_built;
}
#endif
