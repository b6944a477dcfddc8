// The face mesh cache: faces and pairs kept, dropped when their faces go.
#include "occt/algorithms/face_mesh_cache.h"

#include "occt/algorithms/face_mesh_cache_detail.h"

namespace zilkmil {
namespace occt {

// Removes entries from two linked tables, one of face meshes by tag and one of pair answers by
// packed tag pair. A pair carries the generations of the meshes it was judged on, so a sweep can
// drop it once a face is gone or meshed again.
FaceMeshCache::FaceMeshCache() : impl_(std::make_unique<Impl>()) {}
FaceMeshCache::~FaceMeshCache() = default;

void FaceMeshCache::Impl::DropStalePairs() {
  for (auto it = pairs.begin(); it != pairs.end();) {
    // Undoes PairKey: tags 5 and 7 make the key 0x0000000500000007, whose upper half gives 5 and
    // lower half 7.
    const auto first = faces.find(static_cast<int>(it->first >> 32));
    const auto second = faces.find(static_cast<int>(it->first & 0xffffffffu));
    const bool stale = first == faces.end() || second == faces.end() ||
                       first->second.generation != it->second.first_generation ||
                       second->second.generation != it->second.second_generation;
    it = stale ? pairs.erase(it) : std::next(it);
  }
}

void FaceMeshCache::Prune(const std::function<bool(int)>& live) {
  size_t dropped = 0;
  for (auto it = impl_->faces.begin(); it != impl_->faces.end();) {
    if (live(it->first)) {
      ++it;
    } else {
      it = impl_->faces.erase(it);
      ++dropped;
    }
  }
  // Pairs made stale by a new mesh alone do not start this sweep.
  if (dropped) impl_->DropStalePairs();
}

void FaceMeshCache::Clear() {
  impl_->faces.clear();
  impl_->pairs.clear();
}

size_t FaceMeshCache::FaceCount() const {
  return impl_->faces.size();
}

size_t FaceMeshCache::PairCount() const {
  return impl_->pairs.size();
}

}  // namespace occt
}  // namespace zilkmil
