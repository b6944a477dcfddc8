// ZILKGenericLayerFilter: a named selection of layers, and ZILKGenericLayerFilterEntitiesHolder,
// its list of layer pointers.
//
// A filter refers to its layers without owning them: a layer must outlive the filters that list
// it. As with layers, a filter that a caller registered in the connector's layer store stays the
// caller's, and a filter that the connector made itself is deleted when the store is emptied; a
// filter pointer handed out by the store stays valid until the store is emptied (the last stop of
// the connector session, or the next first start).
#pragma once

#include "xgeneric/xgeneric_export.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class ZILKGenericLayer;

// The layers of one filter, in the order they were added. Owns its storage only, never the
// layers. A copy is a list of its own holding the same layer pointers.
class XGENERIC_API ZILKGenericLayerFilterEntitiesHolder {
 public:
  ZILKGenericLayerFilterEntitiesHolder();
  ZILKGenericLayerFilterEntitiesHolder(const ZILKGenericLayerFilterEntitiesHolder& other);
  ZILKGenericLayerFilterEntitiesHolder& operator=(
      const ZILKGenericLayerFilterEntitiesHolder& other);
  ~ZILKGenericLayerFilterEntitiesHolder();

  void Add(ZILKGenericLayer* layer);
  // The layer at the index; false, with the out pointer untouched, when the index lies outside.
  bool GetEntityAt(int index, ZILKGenericLayer*& layer) const;
  // The layer pointers in order; valid until the list changes. Never to be freed by the caller.
  ZILKGenericLayer** GetArray();
  int Size() const;
  // False when the index lies outside.
  bool RemoveAt(int index);

 private:
  ZILKDynamicArray<ZILKGenericLayer*> layers_;
};

class XGENERIC_API ZILKGenericLayerFilter {
 public:
  // How the filter chooses its layers; the values are the toolkit's layer-filter types.
  enum ZILKGenericLayerFilterType {
    LayerFilterType_AllLayers = 0,  // every layer of the document
    LayerFilterType_Excluded = 1,   // every layer but the listed ones
    LayerFilterType_Listed = 2,     // the listed layers
  };

  // No name, not current, listed layers, an empty layer list.
  ZILKGenericLayerFilter();
  // A name that is given is widened in the current LC_CTYPE locale (a name the locale cannot
  // convert leaves the filter unnamed). The filter has a layer list only when layers are given
  // and count >= 1; it then holds the first count pointers in order.
  ZILKGenericLayerFilter(const char* name, bool current, ZILKGenericLayerFilterType type, int count,
                         ZILKGenericLayer* const* layers);
  ZILKGenericLayerFilter(const ZILKGenericLayerFilter& other);
  // Flag and type are copied; the name and the layer list only when the source has them (a
  // source without a name or a list leaves the target's own).
  ZILKGenericLayerFilter& operator=(const ZILKGenericLayerFilter& other);
  // Frees the name and the layer list, not the layers.
  ~ZILKGenericLayerFilter();

  // The filter's own name, not a copy: the caller must not free it; it stays valid until the
  // name changes or the filter goes. Failure (null) when unnamed.
  [[nodiscard]] ZILPResult GetName(wchar_t*& name) const;
  // A new[] narrow copy that the caller frees with delete[]. Failure (null) when unnamed or when
  // the locale cannot convert the name.
  [[nodiscard]] ZILPResult GetName(char*& name) const;
  // Replaces the name by a copy. Failure for null, or for a narrow name the locale cannot
  // convert; the old name is then kept.
  [[nodiscard]] ZILPResult SetName(const wchar_t* name);
  [[nodiscard]] ZILPResult SetName(const char* name);

  [[nodiscard]] ZILPResult IsCurrent(bool& current) const;
  [[nodiscard]] ZILPResult SetCurrent(bool current);

  [[nodiscard]] ZILPResult GetLayerFilterType(ZILKGenericLayerFilterType& type) const;
  [[nodiscard]] ZILPResult SetLayerFilterType(ZILKGenericLayerFilterType type);
  // True when the filter takes every layer (type 0).
  [[nodiscard]] ZILPResult IsFilterTypeZero(bool& zero) const;

  // Failure (count 0) when the filter has no layer list.
  [[nodiscard]] ZILPResult GetNumLayers(int& count) const;
  // Failure, with the out pointer untouched, when the filter has no layer list or the index lies
  // outside.
  [[nodiscard]] ZILPResult GetLayerAt(int index, ZILKGenericLayer*& layer) const;
  // Replaces the layer list by the first count pointers. Failure, with the list unchanged, for
  // null layers or a count below 1.
  [[nodiscard]] ZILPResult SetLayers(int count, ZILKGenericLayer* const* layers);
  // Appends the layer, making the list when the filter has none.
  [[nodiscard]] ZILPResult AddLayer(ZILKGenericLayer* layer);

 private:
  wchar_t* name_ = nullptr;
  bool current_ = false;
  ZILKGenericLayerFilterType type_ = LayerFilterType_Listed;
  ZILKGenericLayerFilterEntitiesHolder* layers_ = nullptr;
};
