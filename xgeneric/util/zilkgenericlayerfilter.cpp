// The layer-filter value class and its list of layer pointers.
#include "xgeneric/zilkgenericlayerfilter.h"

#include "dravo/zilk_document_feature_exporter.h"
#include "util/zilkgenericlayername.h"

// The filter types are handed to the toolkit unchanged.
static_assert(ZILKGenericLayerFilter::LayerFilterType_AllLayers ==
              static_cast<int>(ZILK_LayerFilterType_AllLayers));
static_assert(ZILKGenericLayerFilter::LayerFilterType_Excluded ==
              static_cast<int>(ZILK_LayerFilterType_Excluded));
static_assert(ZILKGenericLayerFilter::LayerFilterType_Listed ==
              static_cast<int>(ZILK_LayerFilterType_Listed));

// ZILKGenericLayerFilterEntitiesHolder

ZILKGenericLayerFilterEntitiesHolder::ZILKGenericLayerFilterEntitiesHolder() = default;

// Element by element: a copied array handle would share its storage with the source's.
ZILKGenericLayerFilterEntitiesHolder::ZILKGenericLayerFilterEntitiesHolder(
    const ZILKGenericLayerFilterEntitiesHolder& other) {
  layers_.Add(other.layers_);
}

ZILKGenericLayerFilterEntitiesHolder& ZILKGenericLayerFilterEntitiesHolder::operator=(
    const ZILKGenericLayerFilterEntitiesHolder& other) {
  if (this == &other) return *this;
  // The pointers are copied into a local array whose handle is then assigned. Once the local ends,
  // this holder shares its storage with nobody, and adding to one list does not change the other.
  ZILKDynamicArray<ZILKGenericLayer*> layers;
  layers.Add(other.layers_);
  layers_ = layers;
  return *this;
}

ZILKGenericLayerFilterEntitiesHolder::~ZILKGenericLayerFilterEntitiesHolder() = default;

void ZILKGenericLayerFilterEntitiesHolder::Add(ZILKGenericLayer* layer) {
  layers_.Add(layer);
}

bool ZILKGenericLayerFilterEntitiesHolder::GetEntityAt(int index, ZILKGenericLayer*& layer) const {
  // The output stays untouched on failure, unlike in the layer's tag holder, which sets it to 0.
  // Callers have to test the result before using the pointer.
  if (index < 0 || index >= layers_.Count()) return false;
  layer = layers_[index];
  return true;
}

// Points into the holder's own storage, so it is not the caller's to delete and should not be kept
// while the list is changed.
ZILKGenericLayer** ZILKGenericLayerFilterEntitiesHolder::GetArray() {
  return layers_.begin();
}

int ZILKGenericLayerFilterEntitiesHolder::Size() const {
  return layers_.Count();
}

// Takes the pointer off the list; the layer itself is not deleted.
bool ZILKGenericLayerFilterEntitiesHolder::RemoveAt(int index) {
  return layers_.RemoveAt(index);
}

// ZILKGenericLayerFilter

namespace {

// Copies the pointers only, null entries included, and the caller owns the new list. The layers
// have to outlive their use through the filter.
ZILKGenericLayerFilterEntitiesHolder* MakeLayerList(int count, ZILKGenericLayer* const* layers) {
  auto* list = new ZILKGenericLayerFilterEntitiesHolder();
  for (int i = 0; i < count; ++i) list->Add(layers[i]);
  return list;
}

}  // namespace

// Starts with an empty list, so GetNumLayers succeeds with 0.
ZILKGenericLayerFilter::ZILKGenericLayerFilter()
    : layers_(new ZILKGenericLayerFilterEntitiesHolder()) {}

ZILKGenericLayerFilter::ZILKGenericLayerFilter(const char* name, bool current,
                                               ZILKGenericLayerFilterType type, int count,
                                               ZILKGenericLayer* const* layers)
    : name_(zilk_layer_name::Widen(name)), current_(current), type_(type) {
  // With a null array or a count below 1 no list is made here; AddLayer can make one later.
  if (layers != nullptr && count >= 1) layers_ = MakeLayerList(count, layers);
}

// The name and the list are duplicated, but the layers in the list are not: both filters then
// point to the same layer objects, and a change to a layer shows through both.
ZILKGenericLayerFilter::ZILKGenericLayerFilter(const ZILKGenericLayerFilter& other)
    : name_(zilk_layer_name::Copy(other.name_)),
      current_(other.current_),
      type_(other.type_),
      layers_(other.layers_ == nullptr ? nullptr
                                       : new ZILKGenericLayerFilterEntitiesHolder(*other.layers_)) {
}

ZILKGenericLayerFilter& ZILKGenericLayerFilter::operator=(const ZILKGenericLayerFilter& other) {
  if (this == &other) return *this;
  current_ = other.current_;
  type_ = other.type_;
  // An unnamed source leaves the target's name unchanged.
  if (other.name_ != nullptr) {
    wchar_t* name = zilk_layer_name::Copy(other.name_);
    delete[] name_;
    name_ = name;
  }
  // A source without a list also leaves the target's list unchanged, whereas an empty list
  // replaces it. Assigning a layer differs here: there a missing list is taken over too.
  if (other.layers_ != nullptr) {
    auto* layers = new ZILKGenericLayerFilterEntitiesHolder(*other.layers_);
    delete layers_;
    layers_ = layers;
  }
  return *this;
}

ZILKGenericLayerFilter::~ZILKGenericLayerFilter() {
  delete[] name_;
  // Deletes the list and not the layers on it, which belong to others. Several filters can
  // therefore list the same layer.
  delete layers_;
}

ZILPResult ZILKGenericLayerFilter::GetName(wchar_t*& name) const {
  // Gives out the filter's own buffer, not a copy as the layer's wide getter does. The caller must
  // not delete it, and assigning a named filter to this one or destroying it leaves the pointer
  // dangling.
  name = name_;
  return name == nullptr ? zilk_result::kFailure : zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerFilter::GetName(char*& name) const {
  // The narrow text is converted from name_ at each call, and a null result is what marks failure.
  name = zilk_layer_name::Narrow(name_);
  return name == nullptr ? zilk_result::kFailure : zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerFilter::SetName(const wchar_t* name) {
  return zilk_layer_name::Replace(name_, name) ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericLayerFilter::SetName(const char* name) {
  return zilk_layer_name::Replace(name_, name) ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericLayerFilter::IsCurrent(bool& current) const {
  current = current_;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerFilter::SetCurrent(bool current) {
  current_ = current;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerFilter::GetLayerFilterType(ZILKGenericLayerFilterType& type) const {
  type = type_;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerFilter::SetLayerFilterType(ZILKGenericLayerFilterType type) {
  type_ = type;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerFilter::IsFilterTypeZero(bool& zero) const {
  // The answer is in the output, not in the result: the call succeeds for every type, and zero is
  // true only for LayerFilterType_AllLayers.
  zero = type_ == LayerFilterType_AllLayers;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerFilter::GetNumLayers(int& count) const {
  count = layers_ == nullptr ? 0 : layers_->Size();
  // Failure means there is no list; an empty list answers 0 with success.
  return layers_ == nullptr ? zilk_result::kFailure : zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerFilter::GetLayerAt(int index, ZILKGenericLayer*& layer) const {
  // Neither failure, a missing list or a bad index, writes the output.
  if (layers_ == nullptr) return zilk_result::kFailure;
  return layers_->GetEntityAt(index, layer) ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericLayerFilter::SetLayers(int count, ZILKGenericLayer* const* layers) {
  // A count of 0 is refused and the old list kept, so this call cannot empty the filter.
  if (layers == nullptr || count < 1) return zilk_result::kFailure;
  // Built before the old list is deleted, so the source array may lie in that list's own storage.
  ZILKGenericLayerFilterEntitiesHolder* list = MakeLayerList(count, layers);
  delete layers_;
  layers_ = list;
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerFilter::AddLayer(ZILKGenericLayer* layer) {
  // The list is made on first use, for a filter built without layers. Neither null nor a layer
  // already listed is turned away here.
  if (layers_ == nullptr) layers_ = new ZILKGenericLayerFilterEntitiesHolder();
  layers_->Add(layer);
  return zilk_result::kSuccess;
}
