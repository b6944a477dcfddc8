// The document's layers built from the layer attributes of its bodies and assemblies, and the
// refresh of the entity lists of layers that exist.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/zilkgenericlayer.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

constexpr const char* kLayerDefinitionName = "ATTRIB_XGENERIC_LAYER";

// The layer number of an entity, -1 when it has none.
int LayerNumber(int entity) {
  int number = -1;
  if (!Ps_AttribTransfer::GetAttLayer(entity, number)) return -1;
  return number;
}

// Deletes the entity's layer attribute once it has been read, when a definition is given.
void DropLayerAttribute(int entity, int definition) {
  if (definition == 0) return;
  int deleted = 0;
  if (PS_KERNEL_CALL(ZILKMILEntityDeleteAttribs, entity, definition, &deleted) !=
      zilkmil::kResultOk)
    ZILKWarning::Printf("A layer attribute already read into its layer stays on its entity.");
}

// The first layer of the store with the number, skipping empty slots; null when there is none.
ZILKGenericLayer* FindLayer(int number) {
  for (ZILKGenericLayer* layer : Ps_DocumentTag::GetLayers()) {
    if (layer == nullptr) continue;
    int id = -1;
    if (layer->GetLayerId(id).IsSuccess() && id == number) return layer;
  }
  return nullptr;
}

void List(ZILKGenericLayer* layer, int entity) {
  // Appending makes the list when the layer has none: it cannot fail.
  static_cast<void>(layer->AddEntity(entity));
}

// Lists the entity on the layer with the number, making the layer when the store has none.
void ListOnLayer(int number, int entity) {
  ZILKGenericLayer* layer = FindLayer(number);
  if (layer == nullptr) {
    layer = new ZILKGenericLayer();
    static_cast<void>(layer->SetLayerId(number));  // takes any number
    Ps_DocumentTag::AddOwnedLayer(layer);
  }
  List(layer, entity);
}

// The faces, edges and vertices of a body, in the kernel's order; a list that cannot be made is
// empty.
struct LayerBodyEntities {
  explicit LayerBodyEntities(int body) {
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body, faces.count(), faces.out());
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetVertices, body, vertices.count(), vertices.out());
  }
  Ps_KernelArray<int> faces;
  Ps_KernelArray<int> edges;
  Ps_KernelArray<int> vertices;
};

// The number with the most votes, -1 without votes. Among equal counts the first in the table's
// iteration order stays.
int Elected(ZILKHashMap<int, int>& votes) {
  int best = -1;
  int bestCount = 0;
  int number = 0;
  int count = 0;
  votes.ResetCursor();
  while (votes.GetNext(number, count)) {
    if (best < 0 || count > bestCount) {
      best = number;
      bestCount = count;
    }
  }
  return best;
}

// Lists each entity carrying a layer number other than the body's on its layer; the votes, when
// given, count the entities per number.
void ListEntities(const Ps_KernelArray<int>& entities, int bodyNumber, int definition,
                  ZILKHashMap<int, int>* votes) {
  for (int i = 0; i < entities.Count(); ++i) {
    const int entity = entities[i];
    const int number = LayerNumber(entity);
    if (number < 0) continue;
    DropLayerAttribute(entity, definition);
    if (number == bodyNumber) continue;
    ListOnLayer(number, entity);
    if (votes != nullptr) {
      int count = 0;
      // A number not voted for yet counts 0.
      static_cast<void>(votes->Get(number, count));
      votes->Add(number, count + 1);
    }
  }
}

// Puts the entity into the layer with the number, when the store has it: the first entity of the
// refresh for that layer replaces its list.
void RefreshEntity(int number, int entity, ZILKHashMap<int, int>& seen) {
  ZILKGenericLayer* layer = FindLayer(number);
  if (layer == nullptr) return;
  if (seen.Insert(number, number)) {
    static_cast<void>(layer->SetEntities(1, &entity));  // refused only for no entity
  } else {
    List(layer, entity);
  }
}

void RefreshEntities(const Ps_KernelArray<int>& entities, int bodyNumber,
                     ZILKHashMap<int, int>& seen) {
  for (int i = 0; i < entities.Count(); ++i) {
    const int number = LayerNumber(entities[i]);
    if (number < 0 || number == bodyNumber) continue;
    RefreshEntity(number, entities[i], seen);
  }
}

}  // namespace

ZILPResult Ps_DocumentTag::CreateLayersForBody(int body, int definition) {
  const int bodyNumber = LayerNumber(body);
  if (bodyNumber >= 0) {
    DropLayerAttribute(body, definition);
    ListOnLayer(bodyNumber, body);
  }
  // A body without a layer is put on the layer most of its faces are on.
  ZILKHashMap<int, int> votes(ZILKHashMap<int, int>::kDefaultBuckets);
  const LayerBodyEntities entities(body);
  ListEntities(entities.faces, bodyNumber, definition, bodyNumber < 0 ? &votes : nullptr);
  ListEntities(entities.edges, bodyNumber, definition, nullptr);
  ListEntities(entities.vertices, bodyNumber, definition, nullptr);
  if (bodyNumber < 0) {
    const int elected = Elected(votes);
    ZILKGenericLayer* layer = elected >= 0 ? FindLayer(elected) : nullptr;
    if (layer != nullptr) List(layer, body);
  }
  votes.Clear();
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::CreateLayersForBodies(int definition) {
  if (bodies_.IsEmpty()) return ZILPResult(zilk_result::kFailure);
  for (Ps_BodyTag* body : bodies_) {
    // It answers success for every body.
    static_cast<void>(CreateLayersForBody(Ps_TagValue(body), definition));
  }
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::CreateLayersForAssemblies(int definition) {
  if (assemblies_.IsEmpty()) return ZILPResult(zilk_result::kFailure);
  for (Ps_AssemblyTag* assembly : assemblies_) {
    ZILKDynamicArray<int> bodies;
    CollectAssemblyBodies(Ps_TagValue(assembly), bodies);
    // It answers success for every body.
    for (int body : bodies) static_cast<void>(CreateLayersForBody(body, definition));
  }
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::CreateLayers(const bool* keep) {
  const bool keepAttributes =
      keep != nullptr ? *keep : Ps_OptionIsOn(ZILKOptionName::XGeneric_TransferAttribute);
  int definition = 0;
  if (!keepAttributes && PS_KERNEL_CALL(ZILKMILGetAttribDefByName, kLayerDefinitionName,
                                        &definition) != zilkmil::kResultOk) {
    definition = 0;
  }
  // An empty list is no failure of the whole: the other list may hold the layers.
  static_cast<void>(CreateLayersForBodies(definition));
  // The same for the assemblies' list.
  static_cast<void>(CreateLayersForAssemblies(definition));
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::RefreshLayersForBody(int body, ZILKHashMap<int, int>& seen) {
  const int bodyNumber = LayerNumber(body);
  if (bodyNumber >= 0) RefreshEntity(bodyNumber, body, seen);
  const LayerBodyEntities entities(body);
  RefreshEntities(entities.faces, bodyNumber, seen);
  RefreshEntities(entities.edges, bodyNumber, seen);
  RefreshEntities(entities.vertices, bodyNumber, seen);
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::RefreshLayers() {
  if (!Ps_OptionIsOn(ZILKOptionName::XGeneric_TransferLayer)) return ZILPResult();
  ZILKHashMap<int, int> seen(ZILKHashMap<int, int>::kDefaultBuckets);
  // It answers success for every body.
  for (Ps_BodyTag* body : bodies_) static_cast<void>(RefreshLayersForBody(Ps_TagValue(body), seen));
  for (Ps_AssemblyTag* assembly : assemblies_) {
    ZILKDynamicArray<int> bodies;
    CollectAssemblyBodies(Ps_TagValue(assembly), bodies);
    // It answers success for every body.
    for (int body : bodies) static_cast<void>(RefreshLayersForBody(body, seen));
  }
  seen.Clear();
  return ZILPResult();
}
