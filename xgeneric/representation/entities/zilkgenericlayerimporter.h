// ZILKGenericLayerImporter: the layers one import knows, and the placing of every created kernel
// entity on the layer its source entity names. The B-rep importer owns one for the whole import and
// hands it to every creator; the document-feature importer owns one for its layer filters.
//
// The list shares its layer objects with the document's layer store, the layer filters and the
// document's map of filled layers: it owns none of them. A layer this list makes (AddEntityToLayer,
// AddEntityToLayerByAttribute) is handed to the document's store (Ps_DocumentTag::AddOwnedLayer),
// which lists it and deletes it exactly once, at the session's last stop; a layer that was already
// in the store stays its owner's. The list must not outlive the session that filled it.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkbase/zilp_result.h"

class ZILKAttributeExporter;
class ZILKGenericLayer;

class ZILKGenericLayerImporter {
 public:
  using LayerAttMap = ZILKHashMap<ZILKGenericLayer*, bool>;

  ZILKGenericLayerImporter();
  ZILKGenericLayerImporter(const ZILKGenericLayerImporter&) = delete;
  ZILKGenericLayerImporter& operator=(const ZILKGenericLayerImporter&) = delete;
  ~ZILKGenericLayerImporter();

  // Replaces the list by a copy of the given layers (the document's store, as a rule).
  bool SetLayers(const ZILKDynamicArray<ZILKGenericLayer*>& layers);
  // The document's map of layers whose name, colour and state were filled; null for none.
  bool SetLayerAttMap(LayerAttMap* map);

  [[nodiscard]] ZILPResult GetNumberOfLayers(int& count) const;
  // The layer at the index when its id is set; 0x1000001 otherwise.
  [[nodiscard]] ZILPResult GetLayerAt(int index, ZILKGenericLayer*& layer) const;
  // The first layer of the list with the id; 0x1000001 and null when none.
  [[nodiscard]] ZILPResult FindLayer(int id, ZILKGenericLayer*& layer) const;
  [[nodiscard]] ZILPResult SetCurrentLayer(int id);
  [[nodiscard]] ZILPResult GetCurrentLayer(int& id) const;

  // Puts a created kernel entity on its source entity's layer: layer number and layer name
  // attributes on the entity, the layer made (and filled from the source) when the list has none
  // with that number. Answers the layer name's transfer (kNullArgument when the source gives no
  // name), and a failure when the layer number could not be written on the entity.
  [[nodiscard]] ZILPResult AddEntityToLayer(void* source, int tag, ZILKAttributeExporter* exporter);
  // Adds the entity to the entity list of the layer its own layer attribute names.
  [[nodiscard]] ZILPResult AddEntityToLayerByAttribute(int tag);

  [[nodiscard]] ZILPResult InitLayerFromEntity(void* source, ZILKGenericLayer* layer,
                                               ZILKAttributeExporter* exporter, int number);
  [[nodiscard]] ZILPResult InitLayerFromNumber(ZILKGenericLayer* layer,
                                               ZILKAttributeExporter* exporter, int number);
  // Fills a layer once per import: only a layer the map holds as not yet filled.
  [[nodiscard]] ZILPResult FillLayerFromEntity(void* source, ZILKGenericLayer* layer,
                                               ZILKAttributeExporter* exporter);
  // A layer a layer filter names: given the number, listed, and filled from the exporter. The
  // layer, made with new by the filter import, passes to the document's store unless the store or
  // this list holds it already (then its owner stays the same); the caller must not delete it.
  [[nodiscard]] ZILPResult AddLayerForFilter(ZILKGenericLayer* layer, int number,
                                             ZILKAttributeExporter* exporter);

 private:
  // The layer with the number, found (and filled once) or made, filled and adopted.
  void PlaceOnLayer(void* source, int number, ZILKAttributeExporter* exporter);
  // Lists a layer this import made and hands it to the document's store.
  void Adopt(ZILKGenericLayer* made);

  ZILKDynamicArray<ZILKGenericLayer*> layers;
  LayerAttMap* layerAttMap = nullptr;
};
