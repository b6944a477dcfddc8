// The layer value class and its list of entity tags.
#include "xgeneric/zilkgenericlayer.h"

#include "util/zilkgenericlayername.h"

// ZILKGenericLayerEntitiesHolder

ZILKGenericLayerEntitiesHolder::ZILKGenericLayerEntitiesHolder() = default;

// Element by element: a copied array handle would share its storage with the source's.
ZILKGenericLayerEntitiesHolder::ZILKGenericLayerEntitiesHolder(
    const ZILKGenericLayerEntitiesHolder& other) {
  tags_.Add(other.tags_);
}

ZILKGenericLayerEntitiesHolder& ZILKGenericLayerEntitiesHolder::operator=(
    const ZILKGenericLayerEntitiesHolder& other) {
  if (this == &other) return *this;
  // The elements are copied into a local array first. Assigning its handle shares storage only
  // with that local, which ends on return, so the two holders stay independent.
  ZILKDynamicArray<int> tags;
  tags.Add(other.tags_);
  tags_ = tags;
  return *this;
}

ZILKGenericLayerEntitiesHolder::~ZILKGenericLayerEntitiesHolder() = default;

void ZILKGenericLayerEntitiesHolder::Add(int tag) {
  tags_.Add(tag);
}

bool ZILKGenericLayerEntitiesHolder::GetEntityAt(int index, int& tag) const {
  // Cleared before the range check, so a failed call leaves 0 in the output and not an old value.
  tag = 0;
  if (index < 0 || index >= tags_.Count()) return false;
  tag = tags_[index];
  return true;
}

// Points into the holder's own storage: the caller must not delete it, nor keep it while the list
// is changed.
int* ZILKGenericLayerEntitiesHolder::GetArray() {
  return tags_.begin();
}

int ZILKGenericLayerEntitiesHolder::Size() const {
  return tags_.Count();
}

bool ZILKGenericLayerEntitiesHolder::RemoveAt(int index) {
  return tags_.RemoveAt(index);
}

// An index out of range gives 0, which cannot be told from a stored 0; GetEntityAt reports the
// difference.
int ZILKGenericLayerEntitiesHolder::operator[](int index) const {
  int tag = 0;
  return GetEntityAt(index, tag) ? tag : 0;
}

// ZILKGenericLayer

namespace {

// A layer without a list is copied as one without a list, not as one with an empty list.
ZILKGenericLayerEntitiesHolder* CopyOfEntities(const ZILKGenericLayerEntitiesHolder* entities) {
  return entities == nullptr ? nullptr : new ZILKGenericLayerEntitiesHolder(*entities);
}

// The caller owns the result. The tags are read without a null check, so callers test the pointer
// and the count first.
ZILKGenericLayerEntitiesHolder* MakeEntities(int count, const int* tags) {
  auto* entities = new ZILKGenericLayerEntitiesHolder();
  for (int i = 0; i < count; ++i) entities->Add(tags[i]);
  return entities;
}

}  // namespace

// Starts with an empty list, so GetNumberOfEntities succeeds with 0 on a default layer.
ZILKGenericLayer::ZILKGenericLayer() : entities_(new ZILKGenericLayerEntitiesHolder()) {}

ZILKGenericLayer::ZILKGenericLayer(int id, const char* name, const float color[4], bool current,
                                   int count, const int* tags)
    : id_(id), name_(zilk_layer_name::Widen(name)), current_(current) {
  if (color != nullptr) {
    for (int i = 0; i < 4; ++i) color_[i] = color[i];
  }
  // The list is made only when there is at least one tag to put in it.
  if (tags != nullptr && count >= 1) entities_ = MakeEntities(count, tags);
}

// Name and entity list are duplicated because each layer deletes its own in the destructor;
// sharing them would delete them twice.
ZILKGenericLayer::ZILKGenericLayer(const ZILKGenericLayer& other)
    : id_(other.id_),
      name_(zilk_layer_name::Copy(other.name_)),
      current_(other.current_),
      entities_(CopyOfEntities(other.entities_)) {
  for (int i = 0; i < 4; ++i) color_[i] = other.color_[i];
}

ZILKGenericLayer& ZILKGenericLayer::operator=(const ZILKGenericLayer& other) {
  if (this == &other) return *this;
  id_ = other.id_;
  current_ = other.current_;
  for (int i = 0; i < 4; ++i) color_[i] = other.color_[i];
  // A source without a name leaves the target's name as it was. The entity list below is
  // different: it is replaced even when the source has none.
  if (other.name_ != nullptr) {
    wchar_t* name = zilk_layer_name::Copy(other.name_);
    delete[] name_;
    name_ = name;
  }
  // The copy is made before the old list is deleted, so an allocation that throws leaves the old
  // list in place.
  ZILKGenericLayerEntitiesHolder* entities = CopyOfEntities(other.entities_);
  delete entities_;
  entities_ = entities;
  return *this;
}

ZILKGenericLayer::~ZILKGenericLayer() {
  // Array delete, so whatever is stored in name_ has to come from new[].
  delete[] name_;
  delete entities_;
}

ZILPResult ZILKGenericLayer::GetLayerId(int& id) const {
  id = id_;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::SetLayerId(int id) {
  id_ = id;
  return zilk_result::kSuccess;
}

// The caller receives a copy of its own, to be released with delete[]; later changes to the layer
// do not reach it.
ZILPResult ZILKGenericLayer::GetLayerName(wchar_t*& name) const {
  name = nullptr;
  if (name_ == nullptr) return zilk_result::kFailure;
  name = zilk_layer_name::Copy(name_);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::GetLayerName(char*& name) const {
  name = zilk_layer_name::Narrow(name_);
  return name == nullptr ? zilk_result::kFailure : zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::SetLayerName(const wchar_t* name) {
  return zilk_layer_name::Replace(name_, name) ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericLayer::SetLayerName(const char* name) {
  return zilk_layer_name::Replace(name_, name) ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericLayer::GetLayerColorRGBA(float color[4]) const {
  // Written this way round, a NaN component counts as unset.
  const bool set = color_[0] >= 0.0f && color_[1] >= 0.0f && color_[2] >= 0.0f;
  // Alpha takes no part in the test: (0.2, 0.4, 0.6, -1) counts as set and is returned whole. On
  // failure the caller's array is left untouched.
  if (!set || color == nullptr) return zilk_result::kFailure;
  for (int i = 0; i < 4; ++i) color[i] = color_[i];
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::SetLayerColorRGBA(const float color[4]) {
  if (color == nullptr) return zilk_result::kFailure;
  // Values are stored unchecked. A negative red, green or blue makes the getter report the colour
  // as unset.
  for (int i = 0; i < 4; ++i) color_[i] = color[i];
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::IsCurrent(bool& current) const {
  current = current_;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::SetCurrent(bool current) {
  current_ = current;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::GetEntities(int*& tags) const {
  // Hands out the list's own array, not a copy, so writing through it changes the layer although
  // the method is const. Its length comes from GetNumberOfEntities.
  tags = entities_ == nullptr ? nullptr : entities_->GetArray();
  return tags == nullptr ? zilk_result::kFailure : zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::GetNumberOfEntities(int& count) const {
  count = entities_ == nullptr ? 0 : entities_->Size();
  // A missing list gives 0 with failure, an empty list 0 with success.
  return entities_ == nullptr ? zilk_result::kFailure : zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::GetEntityAt(int index, int& tag) const {
  // Without a list the output is not written; with one, a bad index sets it to 0.
  if (entities_ == nullptr) return zilk_result::kFailure;
  return entities_->GetEntityAt(index, tag) ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericLayer::SetEntities(int count, const int* tags) {
  // A count of 0 is refused and the old list stays, so this call cannot empty a layer.
  if (tags == nullptr || count < 1) return zilk_result::kFailure;
  // The new list is built before the old one goes, so the tags may come from this layer's own
  // GetEntities.
  ZILKGenericLayerEntitiesHolder* entities = MakeEntities(count, tags);
  delete entities_;
  entities_ = entities;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayer::AddEntity(int tag) {
  // A layer built without tags may have no list yet, so it is made on first use. The tag is not
  // compared with those already held.
  if (entities_ == nullptr) entities_ = new ZILKGenericLayerEntitiesHolder();
  entities_->Add(tag);
  return zilk_result::kSuccess;
}
