// Kept body shapes for read-only face questions, dropped whenever the store changes.
#include "api/built_owner.h"

#include <cstdint>

#include "bridge/body_bridge.h"
#include "store/topology_records.h"

namespace zilkmil::api {
namespace {

// The kept shapes, all built at one store revision.
struct BuiltBodies {
  uint64_t revision = 0;
  std::unordered_map<int, std::shared_ptr<const BuiltOwner>> bodies;
};

// A walk keeps to a few bodies at a time; beyond that the oldest shapes are not worth the memory.
constexpr size_t kKeptBodies = 4;

}  // namespace

ZILKMILResult ReadBuiltOwner(core::Session& s, int face, std::shared_ptr<const BuiltOwner>& out) {
  const store::Face* f = s.store.Get<store::Face>(face);
  if (!f) return s.store.IsLive(face) ? kResultWrongEntityType : kResultNotAnEntity;
  if (!s.built_bodies) s.built_bodies = std::make_shared<BuiltBodies>();
  BuiltBodies& kept = *static_cast<BuiltBodies*>(s.built_bodies.get());
  if (kept.revision != s.store.revision()) {
    kept.bodies.clear();
    kept.revision = s.store.revision();
  }
  if (auto found = kept.bodies.find(f->body); found != kept.bodies.end()) {
    out = found->second;
    return kResultOk;
  }
  auto owner = std::make_shared<BuiltOwner>();
  if (ZILKMILResult r = bridge::ReadBody(s.store, f->body, owner->body)) return r;
  for (size_t i = 0; i < owner->body.faces.size(); ++i)
    owner->face_index.emplace(owner->body.faces[i].tag, static_cast<int>(i));
  owner->shape_status = occt::BuildBody(owner->body, owner->shape);
  if (owner->shape_status != record::Status::kOk) owner->shape = nullptr;
  if (kept.bodies.size() >= kKeptBodies) kept.bodies.clear();
  kept.bodies.emplace(f->body, owner);
  out = std::move(owner);
  return kResultOk;
}

}  // namespace zilkmil::api
