// ZILKGenericLayer: a numbered, named, coloured layer with the kernel entities on it, and
// ZILKGenericLayerEntitiesHolder, its list of entity tags.
//
// Layers reach the connector's layer store in two ways. A layer that a caller made and
// registered stays the caller's: the store only keeps its pointer, and the caller must keep it
// alive while it is registered. A layer that the connector made itself belongs to the store and
// is deleted when the store is emptied. Either way, a layer pointer handed out by the store stays
// valid until the store is emptied: at the last stop of the connector session, or at the next
// first start.
//
// Names are wide strings. The narrow forms convert with the C library's multibyte conversion in
// the current LC_CTYPE locale; text the locale cannot convert is refused.
#pragma once

#include "xgeneric/xgeneric_export.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

// The kernel entity tags of one layer, in the order they were added (duplicates kept). A copy is
// a list of its own.
class XGENERIC_API ZILKGenericLayerEntitiesHolder {
 public:
  ZILKGenericLayerEntitiesHolder();
  ZILKGenericLayerEntitiesHolder(const ZILKGenericLayerEntitiesHolder& other);
  ZILKGenericLayerEntitiesHolder& operator=(const ZILKGenericLayerEntitiesHolder& other);
  ~ZILKGenericLayerEntitiesHolder();

  void Add(int tag);
  // The tag at the index; false when the index lies outside (the tag is set to 0 first).
  bool GetEntityAt(int index, int& tag) const;
  // The tags in order; valid until the list changes. Never to be freed by the caller.
  int* GetArray();
  int Size() const;
  // False when the index lies outside.
  bool RemoveAt(int index);
  // The tag at the index; 0 when the index lies outside.
  int operator[](int index) const;

 private:
  ZILKDynamicArray<int> tags_;
};

class XGENERIC_API ZILKGenericLayer {
 public:
  // Id -1, no name, colour -1.0 four times, not current, an empty entity list.
  ZILKGenericLayer();
  // A name that is given is widened (a name the locale cannot convert leaves the layer unnamed).
  // The colour is red, green, blue, alpha (null leaves -1.0 four times). The layer has an entity
  // list only when tags are given and count >= 1; it then holds the first count tags in order.
  ZILKGenericLayer(int id, const char* name, const float color[4], bool current, int count,
                   const int* tags);
  ZILKGenericLayer(const ZILKGenericLayer& other);
  // Id, flag and colour are copied; the name only when the source has one (a source without a
  // name leaves the old one); the entity list is always replaced by a copy of the source's, or
  // by none.
  ZILKGenericLayer& operator=(const ZILKGenericLayer& other);
  ~ZILKGenericLayer();

  [[nodiscard]] ZILPResult GetLayerId(int& id) const;
  [[nodiscard]] ZILPResult SetLayerId(int id);

  // A new[] copy of the name that the caller frees with delete[]. Failure when unnamed, or for
  // the narrow form when the locale cannot convert the name; the out pointer is then null.
  [[nodiscard]] ZILPResult GetLayerName(wchar_t*& name) const;
  [[nodiscard]] ZILPResult GetLayerName(char*& name) const;
  // Replaces the name by a copy. Failure for null, or for a narrow name the locale cannot
  // convert; the old name is then kept.
  [[nodiscard]] ZILPResult SetLayerName(const wchar_t* name);
  [[nodiscard]] ZILPResult SetLayerName(const char* name);

  // The four values red, green, blue, alpha. Failure, with nothing written, unless red, green
  // and blue are all set (>= 0); alpha is not tested.
  [[nodiscard]] ZILPResult GetLayerColorRGBA(float color[4]) const;
  [[nodiscard]] ZILPResult SetLayerColorRGBA(const float color[4]);

  [[nodiscard]] ZILPResult IsCurrent(bool& current) const;
  [[nodiscard]] ZILPResult SetCurrent(bool current);

  // The entity tags in order, valid until the list changes; not to be freed. Failure (null)
  // when the layer has no entity list.
  [[nodiscard]] ZILPResult GetEntities(int*& tags) const;
  // Failure (count 0) when the layer has no entity list.
  [[nodiscard]] ZILPResult GetNumberOfEntities(int& count) const;
  // Failure when the layer has no entity list (tag untouched) or the index lies outside (tag 0).
  [[nodiscard]] ZILPResult GetEntityAt(int index, int& tag) const;
  // Replaces the entity list by the first count tags. Failure, with the list unchanged, for null
  // tags or a count below 1.
  [[nodiscard]] ZILPResult SetEntities(int count, const int* tags);
  // Appends the tag, making the list when the layer has none.
  [[nodiscard]] ZILPResult AddEntity(int tag);

 private:
  int id_ = -1;
  wchar_t* name_ = nullptr;
  float color_[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  bool current_ = false;
  ZILKGenericLayerEntitiesHolder* entities_ = nullptr;
};
