// Ps_AttmarkTagMap: an entity mark kept by a marker attribute under a key: one stored value and
// a map from kernel tags to values. The marker owns it and destroys it with the attribute.
#pragma once

#include <cstdint>

#include "util/attributes/ps_attmark.h"
#include "zilkbase/zilk_hashmap.h"

class Ps_AttmarkTagMap : public Ps_AttmarkObject {
 public:
  Ps_AttmarkTagMap() = default;
  ~Ps_AttmarkTagMap() override = default;

  // The stored value of the entity's map under the key; 0 when there is no map.
  static int64_t GetStoredValue(int entity, const char* key);
  // Sets the stored value, making the map when missing.
  static void SetStoredValue(int entity, const char* key, int64_t value);
  // Stores the value for the tag, making the map when missing.
  static void SetTagValue(int entity, const char* key, int64_t tag, int64_t value);
  // The value stored for the tag; 0 when there is no map or the tag is not in it.
  static int64_t GetTagValue(int entity, const char* key, int64_t tag);

  // The map of the entity under the key; null when there is none.
  static Ps_AttmarkTagMap* Find(int entity, const char* key);
  // The map of the entity under the key, made and attached when missing.
  static Ps_AttmarkTagMap* FindOrMake(int entity, const char* key);

  ZILKHashMap<int64_t, int64_t>& GetMap() { return map_; }
  int64_t GetStored() const { return stored_; }

 private:
  ZILKHashMap<int64_t, int64_t> map_{17};
  int64_t stored_ = 0;
};
