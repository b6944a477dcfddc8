// The layer list of one import: finding and making layers, placing created entities on them, and
// filling a layer's name, colour and state from the source's attribute exporter.
#include "representation/entities/zilkgenericlayerimporter.h"

#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_identifier.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/attributes/ps_toolkitattributes.h"
#include "xgeneric/zilkgenericlayer.h"

namespace {

// The source entity as the exporter's questions name it.
ZILKIdentifier SourceIdentifier(void* source) {
  ZILKIdentifier id;
  id.SetEntity(source);
  return id;
}

bool IdOf(const ZILKGenericLayer* layer, int& id) {
  id = -1;
  return layer != nullptr && layer->GetLayerId(id).IsSuccess();
}

// The layer's property setters answer a failure only for a null name, which a ZILKString never
// hands out: the properties below cannot be refused.
void NameLayer(ZILKGenericLayer& layer, const ZILKString& name) {
  // Never null: GetWideChars gives "" for an empty text.
  (void)layer.SetLayerName(name.GetWideChars());
}

void ColourLayer(ZILKGenericLayer& layer, const double rgba[4]) {
  float colour[4];
  for (int i = 0; i < 4; ++i) colour[i] = static_cast<float>(rgba[i]);
  // Always taken (the layer's setter has no failure for a colour).
  (void)layer.SetLayerColorRGBA(colour);
}

void MakeCurrent(ZILKGenericLayer& layer) {
  // Always taken (the layer's setter has no failure for a flag).
  (void)layer.SetCurrent(true);
}

// Records whether the layer was filled; a layer the map holds already keeps its flag.
void RecordFilled(ZILKHashMap<ZILKGenericLayer*, bool>& map, ZILKGenericLayer* layer, bool filled) {
  // False only when the map holds the layer already: its flag stands.
  (void)map.Insert(layer, filled);
}

// True when the document's layer store lists the layer (whoever owns it).
bool StoreLists(const ZILKGenericLayer* layer) {
  for (const ZILKGenericLayer* listed : Ps_DocumentTag::GetLayers()) {
    if (listed == layer) return true;
  }
  return false;
}

}  // namespace

ZILKGenericLayerImporter::ZILKGenericLayerImporter() = default;
ZILKGenericLayerImporter::~ZILKGenericLayerImporter() {
  layerAttMap = nullptr;
}

bool ZILKGenericLayerImporter::SetLayers(const ZILKDynamicArray<ZILKGenericLayer*>& layers) {
  if (&layers == &this->layers) return true;
  // A list of its own: an assigned array would share its storage with the given one (the
  // document's store, as a rule), so that every layer this list adds would land in it too.
  ZILKDynamicArray<ZILKGenericLayer*> copy;
  copy.Add(layers);
  this->layers.Swap(copy);
  return true;
}

bool ZILKGenericLayerImporter::SetLayerAttMap(LayerAttMap* map) {
  layerAttMap = map;
  return true;
}

ZILPResult ZILKGenericLayerImporter::GetNumberOfLayers(int& count) const {
  count = layers.Count();
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerImporter::GetLayerAt(int index, ZILKGenericLayer*& layer) const {
  if (index < 0 || index >= layers.Count() || layers[index] == nullptr) {
    return zilk_result::kFailure;
  }
  int id = -1;
  if (!IdOf(layers[index], id) || id < 0) {
    layer = nullptr;
    return zilk_result::kFailure;
  }
  layer = layers[index];
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerImporter::FindLayer(int id, ZILKGenericLayer*& layer) const {
  for (ZILKGenericLayer* candidate : layers) {
    int candidateId = -1;
    if (IdOf(candidate, candidateId) && candidateId == id) {
      layer = candidate;
      return zilk_result::kSuccess;
    }
  }
  layer = nullptr;
  return zilk_result::kFailure;
}

ZILPResult ZILKGenericLayerImporter::SetCurrentLayer(int id) {
  bool found = false;
  for (ZILKGenericLayer* layer : layers) {
    int layerId = -1;
    if (!IdOf(layer, layerId) || layerId != id) continue;
    found = layer->SetCurrent(true).IsSuccess() || found;
  }
  return found ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericLayerImporter::GetCurrentLayer(int& id) const {
  for (const ZILKGenericLayer* layer : layers) {
    bool current = false;
    if (layer == nullptr || layer->IsCurrent(current).IsFailure() || !current) continue;
    int layerId = -1;
    if (!IdOf(layer, layerId)) continue;
    id = layerId;
    return zilk_result::kSuccess;
  }
  return zilk_result::kFailure;
}

ZILPResult ZILKGenericLayerImporter::AddEntityToLayer(void* source, int tag,
                                                      ZILKAttributeExporter* exporter) {
  if (tag == 0 || source == nullptr || exporter == nullptr) return zilk_result::kAborted;
  const ZILKIdentifier id = SourceIdentifier(source);

  int number = -1;
  const bool numbered = exporter->GetLayer(id, number).IsSuccess() && number >= 0;
  // An entity whose layer attribute could not be written is on no layer: no layer is made or
  // filled for it, and the answer says it failed whatever the layer name gives.
  bool placed = true;
  if (numbered) {
    placed = Ps_AttribTransfer::SetAttLayer(tag, number);
    if (placed) PlaceOnLayer(source, number, exporter);
  }

  ZILPResult result = zilk_result::kNullArgument;
  if (ZILKKTRAttributeExporter* toolkit = Ps_ToolkitAttributeExporter(exporter)) {
    ZILKString name;
    result = toolkit->GetLayerName(id, name);
    if (result.IsSuccess() && !Ps_AttribTransfer::SetAttLayerName(tag, name)) {
      result = zilk_result::kFailure;
    }
  }
  return placed ? result : ZILPResult(zilk_result::kFailure);
}

void ZILKGenericLayerImporter::PlaceOnLayer(void* source, int number,
                                            ZILKAttributeExporter* exporter) {
  ZILKGenericLayer* layer = nullptr;
  if (FindLayer(number, layer).IsSuccess()) {
    // A layer that cannot be filled keeps its defaults; the entity is on it all the same.
    if (layerAttMap != nullptr) (void)FillLayerFromEntity(source, layer, exporter);
    return;
  }
  auto* made = new ZILKGenericLayer();
  if (InitLayerFromEntity(source, made, exporter, number).IsFailure()) {
    delete made;
    return;
  }
  Adopt(made);
  if (layerAttMap != nullptr) RecordFilled(*layerAttMap, made, true);
}

void ZILKGenericLayerImporter::Adopt(ZILKGenericLayer* made) {
  layers.Add(made);
  // The store lists it for the document's layer build and deletes it at its last stop.
  Ps_DocumentTag::AddOwnedLayer(made);
}

ZILPResult ZILKGenericLayerImporter::AddEntityToLayerByAttribute(int tag) {
  int number = -1;
  if (tag == 0 || !Ps_AttribTransfer::GetAttLayer(tag, number) || number < 0) {
    return zilk_result::kFailure;
  }
  ZILKGenericLayer* layer = nullptr;
  if (FindLayer(number, layer).IsFailure()) {
    layer = new ZILKGenericLayer();
    if (layer->SetLayerId(number).IsFailure()) {
      delete layer;
      return zilk_result::kFailure;
    }
    Adopt(layer);
  }
  return layer->AddEntity(tag);
}

ZILPResult ZILKGenericLayerImporter::InitLayerFromEntity(void* source, ZILKGenericLayer* layer,
                                                         ZILKAttributeExporter* exporter,
                                                         int number) {
  if (source == nullptr || layer == nullptr || exporter == nullptr) return zilk_result::kFailure;
  if (number >= 0 && layer->SetLayerId(number).IsFailure()) return zilk_result::kFailure;
  ZILKKTRAttributeExporter* toolkit = Ps_ToolkitAttributeExporter(exporter);
  if (toolkit == nullptr) return zilk_result::kSuccess;

  // Each property comes from its own question; one the source cannot answer keeps the default.
  const ZILKIdentifier id = SourceIdentifier(source);
  ZILKString name;
  if (toolkit->GetLayerName(id, name).IsSuccess() && !name.IsEmpty()) NameLayer(*layer, name);
  double rgba[4] = {-1.0, -1.0, -1.0, -1.0};
  if (toolkit->GetLayerColor(id, rgba).IsSuccess()) ColourLayer(*layer, rgba);
  bool current = false;
  if (toolkit->GetLayerState(id, current).IsSuccess() && current) MakeCurrent(*layer);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericLayerImporter::InitLayerFromNumber(ZILKGenericLayer* layer,
                                                         ZILKAttributeExporter* exporter,
                                                         int number) {
  if (layer == nullptr || exporter == nullptr) return zilk_result::kFailure;
  ZILKKTRAttributeExporter* toolkit = Ps_ToolkitAttributeExporter(exporter);
  if (toolkit == nullptr) return zilk_result::kFailure;

  bool answered = false;
  ZILKString name;
  if (toolkit->GetLayerName(number, name).IsSuccess()) {
    answered = true;
    if (!name.IsEmpty()) NameLayer(*layer, name);
  }
  double rgba[4] = {-1.0, -1.0, -1.0, -1.0};
  if (toolkit->GetLayerColor(number, rgba).IsSuccess()) {
    answered = true;
    ColourLayer(*layer, rgba);
  }
  bool current = false;
  if (toolkit->GetLayerState(number, current).IsSuccess()) {
    answered = true;
    if (current) MakeCurrent(*layer);
  }
  return answered ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericLayerImporter::FillLayerFromEntity(void* source, ZILKGenericLayer* layer,
                                                         ZILKAttributeExporter* exporter) {
  bool filled = true;
  if (layerAttMap == nullptr || layer == nullptr || !layerAttMap->Get(layer, filled) || filled) {
    return zilk_result::kAborted;
  }
  const ZILPResult result = InitLayerFromEntity(source, layer, exporter, -1);
  if (result.IsSuccess()) layerAttMap->Add(layer, true);
  return result;
}

ZILPResult ZILKGenericLayerImporter::AddLayerForFilter(ZILKGenericLayer* layer, int number,
                                                       ZILKAttributeExporter* exporter) {
  if (layer == nullptr) return zilk_result::kFailure;
  if (layer->SetLayerId(number).IsFailure()) return zilk_result::kFailure;
  // The filter import hands over a layer it made for a number no listed layer has: the store
  // takes it. A layer the store or this list already holds has its owner already.
  if (StoreLists(layer) || layers.Contains(layer)) {
    layers.Add(layer);
  } else {
    Adopt(layer);
  }
  const bool filled = InitLayerFromNumber(layer, exporter, number).IsSuccess();
  if (layerAttMap != nullptr) RecordFilled(*layerAttMap, layer, filled);
  return zilk_result::kSuccess;
}
