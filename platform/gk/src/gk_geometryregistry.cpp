// Gk_GeometryRegistry: the live curves, 2D curves and surfaces by persistent identifier.
#include "gk/gk_geometryregistry.h"

#include <mutex>
#include <unordered_map>

namespace {

template <class T>
class Registry {
 public:
  void Enter(uint32_t id, T* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    objects_[id] = object;
  }
  void Leave(uint32_t id, const T* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = objects_.find(id);
    if (found != objects_.end() && found->second == object) objects_.erase(found);
  }
  Gk_Handle<T> Find(uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = objects_.find(id);
    // An object that no handle holds yet (or any more) is not handed out: a handle of its own
    // would delete it when it went.
    if (found == objects_.end() || found->second->GetReferenceCount() <= 0) return {};
    return Gk_Handle<T>(found->second);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<uint32_t, T*> objects_;
};

// Made on first use and never destroyed, so that objects destroyed during static destruction
// still find their registry.
template <class T>
Registry<T>& RegistryOf() {
  static auto* registry = new Registry<T>();
  return *registry;
}

}  // namespace

Gk_Surface3Handle Gk_FindSurface3(uint32_t id) {
  return RegistryOf<Gk_Surface3>().Find(id);
}
ZILKCurve3DHandle Gk_FindCurve3D(uint32_t id) {
  return RegistryOf<ZILKCurve3D>().Find(id);
}
ZILKCurve2DHandle Gk_FindCurve2D(uint32_t id) {
  return RegistryOf<ZILKCurve2D>().Find(id);
}

namespace gk_registry {
void Enter(uint32_t id, Gk_Surface3* o) {
  RegistryOf<Gk_Surface3>().Enter(id, o);
}
void Enter(uint32_t id, ZILKCurve3D* o) {
  RegistryOf<ZILKCurve3D>().Enter(id, o);
}
void Enter(uint32_t id, ZILKCurve2D* o) {
  RegistryOf<ZILKCurve2D>().Enter(id, o);
}
void Leave(uint32_t id, const Gk_Surface3* o) {
  RegistryOf<Gk_Surface3>().Leave(id, o);
}
void Leave(uint32_t id, const ZILKCurve3D* o) {
  RegistryOf<ZILKCurve3D>().Leave(id, o);
}
void Leave(uint32_t id, const ZILKCurve2D* o) {
  RegistryOf<ZILKCurve2D>().Leave(id, o);
}
}  // namespace gk_registry
