// Kept shapes for read-only face questions, dropped whenever the store changes.
#include "api/built_owner.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "bridge/body_bridge.h"
#include "record/body_data.h"
#include "store/topology_records.h"

namespace zilkmil::api {
namespace {

// The kept shapes, all built at one store revision: whole bodies by body tag, the surroundings
// of single faces by face tag, and the bodies a face was asked about.
struct BuiltShapes {
  uint64_t revision = 0;
  std::unordered_map<int, std::shared_ptr<const occt::BuiltBody>> bodies;
  std::unordered_map<int, std::shared_ptr<const occt::BuiltBody>> faces;
  std::unordered_set<int> asked;
};

// A walk keeps to a few bodies at a time; beyond that the shapes are not worth their memory.
constexpr size_t kKeptBodies = 4;
constexpr size_t kKeptFaces = 64;

}  // namespace

ZILKMILResult ReadBuiltFace(core::Session& s, int face,
                            std::shared_ptr<const occt::BuiltBody>& out) {
  const store::Face* f = s.store.Get<store::Face>(face);
  if (!f) return s.store.IsLive(face) ? kResultWrongEntityType : kResultNotAnEntity;
  if (!s.built_bodies) s.built_bodies = std::make_shared<BuiltShapes>();
  BuiltShapes& kept = *static_cast<BuiltShapes*>(s.built_bodies.get());
  if (kept.revision != s.store.revision()) {
    kept.bodies.clear();
    kept.faces.clear();
    kept.asked.clear();
    kept.revision = s.store.revision();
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
  const bool walk = kept.asked.count(f->body) > 0;
  if (walk) {
    if (ZILKMILResult r = bridge::ReadBody(s.store, f->body, record)) return r;
  } else {
    if (ZILKMILResult r = bridge::ReadFaceSurroundings(s.store, face, record)) return r;
  }
  std::shared_ptr<const occt::BuiltBody> built = occt::BuildBody(record);
  if (walk) {
    if (kept.bodies.size() >= kKeptBodies) kept.bodies.clear();
    kept.bodies.emplace(f->body, built);
  } else {
    if (kept.faces.size() >= kKeptFaces) {
      kept.faces.clear();
      kept.asked.clear();
    }
    kept.faces.emplace(face, built);
    kept.asked.insert(f->body);
  }
  out = std::move(built);
  return kResultOk;
}

}  // namespace zilkmil::api
