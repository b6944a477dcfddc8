// Kept body shapes for read-only face questions, dropped whenever the store changes.
#include "api/built_owner.h"

#include <cstdint>
#include <unordered_map>

#include "bridge/body_bridge.h"
#include "record/body_data.h"
#include "store/topology_records.h"

namespace zilkmil::api {
namespace {

// The kept shapes, all built at one store revision.
struct BuiltBodies {
  uint64_t revision = 0;
  std::unordered_map<int, std::shared_ptr<const occt::BuiltBody>> bodies;
};

// A walk keeps to a few bodies at a time; beyond that the shapes are not worth their memory.
constexpr size_t kKeptBodies = 4;

}  // namespace

ZILKMILResult ReadBuiltOwner(core::Session& s, int face,
                             std::shared_ptr<const occt::BuiltBody>& out) {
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
  record::BodyData body;
  if (ZILKMILResult r = bridge::ReadBody(s.store, f->body, body)) return r;
  std::shared_ptr<const occt::BuiltBody> built = occt::BuildBody(body);
  if (kept.bodies.size() >= kKeptBodies) kept.bodies.clear();
  kept.bodies.emplace(f->body, built);
  out = std::move(built);
  return kResultOk;
}

}  // namespace zilkmil::api
