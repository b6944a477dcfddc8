// Entity marks: maps from kernel tags to values kept on an entity under a key.
#include "tplgy/tags/ps_attmarktagmap.h"

Ps_AttmarkTagMap* Ps_AttmarkTagMap::Find(int entity, const char* key) {
  if (entity == 0 || key == nullptr) return nullptr;
  // Only tag maps are attached under the keys this class is used with.
  return static_cast<Ps_AttmarkTagMap*>(Ps_Attmark::GetMarkedObject(entity, key));
}

Ps_AttmarkTagMap* Ps_AttmarkTagMap::FindOrMake(int entity, const char* key) {
  if (entity == 0 || key == nullptr) return nullptr;
  if (Ps_AttmarkTagMap* map = Find(entity, key)) return map;
  auto* map = new Ps_AttmarkTagMap();
  // Whether the marker took the map is read back right below.
  (void)Ps_Attmark::AttachOwnedObject(entity, key, map);
  if (Find(entity, key) != map) {
    // No marker holds it (the entity cannot carry a marker): nothing owns the map, so it goes
    // now rather than leak.
    delete map;
    return nullptr;
  }
  return map;
}

int64_t Ps_AttmarkTagMap::GetStoredValue(int entity, const char* key) {
  const Ps_AttmarkTagMap* map = Find(entity, key);
  return map != nullptr ? map->stored_ : 0;
}

void Ps_AttmarkTagMap::SetStoredValue(int entity, const char* key, int64_t value) {
  if (Ps_AttmarkTagMap* map = FindOrMake(entity, key)) map->stored_ = value;
}

void Ps_AttmarkTagMap::SetTagValue(int entity, const char* key, int64_t tag, int64_t value) {
  if (Ps_AttmarkTagMap* map = FindOrMake(entity, key)) map->map_.Add(tag, value);
}

int64_t Ps_AttmarkTagMap::GetTagValue(int entity, const char* key, int64_t tag) {
  const Ps_AttmarkTagMap* map = Find(entity, key);
  if (map == nullptr) return 0;
  int64_t value = 0;
  return map->map_.Get(tag, value) ? value : 0;
}
