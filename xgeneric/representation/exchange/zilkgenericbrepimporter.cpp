// The B-rep importer's life, its created-body list, its layer list and the document it fills.
#include "representation/exchange/zilkgenericbrepimporter.h"

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "tplgy/document/ps_documenttag.h"

// The document pointer is stored as passed and not deleted here, so it has to stay valid while the
// importer uses it.
ZILKGenericBRepImporter::ZILKGenericBRepImporter(Ps_DocumentTag* document)
    : ZILKDefaultBRepImporter(document), targetDocument(document) {
  createdBodies = Ps_CocoonTagHandle(new Ps_CocoonTag());
  layerList = new ZILKGenericLayerImporter();
}

// The created-body cocoon goes with its handle; the kernel bodies it lists stay.
ZILKGenericBRepImporter::~ZILKGenericBRepImporter() {
  targetDocument = nullptr;
  // Pointers obtained through GetLayerImporter dangle from here on.
  delete layerList;
  layerList = nullptr;
}

bool ZILKGenericBRepImporter::SetLayers(const ZILKDynamicArray<ZILKGenericLayer*>& layers) {
  return layerList != nullptr && layerList->SetLayers(layers);
}

bool ZILKGenericBRepImporter::SetLayerAttMap(ZILKHashMap<ZILKGenericLayer*, bool>* map) {
  return layerList != nullptr && layerList->SetLayerAttMap(map);
}

bool ZILKGenericBRepImporter::AddBody(void* body) {
  // The cast is unchecked, so the caller must pass a Ps_BodyTag pointer. The created-body list is
  // not touched.
  return targetDocument != nullptr && targetDocument->AddBody(static_cast<Ps_BodyTag*>(body));
}

bool ZILKGenericBRepImporter::AddAssembly(void* assembly) {
  return targetDocument != nullptr &&
         targetDocument->AddAssembly(static_cast<Ps_AssemblyTag*>(assembly));
}

void* ZILKGenericBRepImporter::GetCreatedBodyAt(int index) {
  // A null cocoon counts as zero bodies, so this test also keeps the dereference below from
  // running on it.
  if (index < 0 || index >= GetNumberOfCreatedBodies()) return nullptr;
  return createdBodies->FetchBodies()[index];
}

int ZILKGenericBRepImporter::GetNumberOfCreatedBodies() {
  return createdBodies.Get() != nullptr ? createdBodies->GetNumberOfBodies() : 0;
}

// ImportFree notes the list length before each entity and passes it here on failure, after
// DiscardFreeWork has dealt with the kernel body.
void ZILKGenericBRepImporter::DropCreatedBodiesFrom(int count) {
  const int present = GetNumberOfCreatedBodies();
  if (count < 0 || count >= present) return;
  ZILKDynamicArray<Ps_BodyTag*> bodies = createdBodies->FetchBodies();
  // With 5 bodies listed and a count of 3, the last 2 go and the first 3 keep their order.
  bodies.RemoveLast(present - count);
  createdBodies->SetBodies(bodies);
}
