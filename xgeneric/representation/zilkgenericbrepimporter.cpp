// The B-rep importer's life, its created-body list and its layer list.
#include "representation/zilkgenericbrepimporter.h"

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "representation/zilkgenericlayerimporter.h"
#include "tplgy/document/ps_documenttag.h"

// The document goes to the base and is also kept here for GetTargetDocument. It is borrowed: the
// destructor clears the pointer and does not delete the document. The layer list, by contrast, is
// made here with new and lives as long as the importer.
ZILKGenericBRepImporter::ZILKGenericBRepImporter(Ps_DocumentTag* document)
    : ZILKDefaultBRepImporter(document), targetDocument(document) {
  createdBodies = Ps_CocoonTagHandle(new Ps_CocoonTag());
  layerList = new ZILKGenericLayerImporter();
}

ZILKGenericBRepImporter::~ZILKGenericBRepImporter() {
  targetDocument = nullptr;
  // The list is deleted through its full type, which is why its header is included above; the
  // class header only declares it. Copying an importer is disabled, so no second importer can
  // delete the same list.
  delete layerList;
  layerList = nullptr;
}

// The null test comes first and short-circuits, so without a layer list the answer is false and
// nothing is called. Otherwise the layer importer's own answer is returned.
bool ZILKGenericBRepImporter::SetLayers(const ZILKDynamicArray<ZILKGenericLayer*>& layers) {
  return layerList != nullptr && layerList->SetLayers(layers);
}

// The layer importer keeps the pointer and not a copy of the map, so the map must stay alive for
// as long as the importer may use it.
bool ZILKGenericBRepImporter::SetLayerAttMap(ZILKHashMap<ZILKGenericLayer*, bool>* map) {
  return layerList != nullptr && layerList->SetLayerAttMap(map);
}

// ---- To be filled: the import loop and the routes --------------------------------------------

ZILPResult ZILKGenericBRepImporter::DoImport(ZILKBRepExporter*) {
  return zilk_result::kNotImplemented;
}
bool ZILKGenericBRepImporter::AddBody(void*) { return false; }
bool ZILKGenericBRepImporter::AddAssembly(void*) { return false; }
ZILPResult ZILKGenericBRepImporter::ImportAsTrim(ZILKBRepExporter* e, void* s,
                                                 Gk_ImportContext* c, bool sew) {
  // The base class name in the call is needed: an unqualified call would dispatch to this override
  // again and recurse without end. The same holds for the other routes below, which pass their
  // arguments and the base's result through unchanged.
  return ZILKDefaultBRepImporter::ImportAsTrim(e, s, c, sew);
}
ZILPResult ZILKGenericBRepImporter::ImportAsWire(ZILKBRepExporter* e, void* s,
                                                 Gk_ImportContext* c) {
  return ZILKDefaultBRepImporter::ImportAsWire(e, s, c);
}
ZILPResult ZILKGenericBRepImporter::CreateTrimmedBody(ZILKBRepExporter* e, void* s,
                                                      Gk_ImportContext* c, bool sew, bool w) {
  return ZILKDefaultBRepImporter::CreateTrimmedBody(e, s, c, sew, w);
}
ZILPResult ZILKGenericBRepImporter::CreateWireBody(ZILKBRepExporter* e, void* s,
                                                   Gk_ImportContext* c, bool w) {
  return ZILKDefaultBRepImporter::CreateWireBody(e, s, c, w);
}
ZILPResult ZILKGenericBRepImporter::CreateTopologyBody(ZILKBRepExporter* e,
                                                       const ZILKIdentifier& b,
                                                       Gk_ImportContext* c) {
  return ZILKDefaultBRepImporter::CreateTopologyBody(e, b, c);
}
ZILPResult ZILKGenericBRepImporter::CreateTrimmedBodyFromId(ZILKBRepExporter* e,
                                                            const ZILKIdentifier& s,
                                                            Gk_ImportContext* c, bool sew,
                                                            bool w) {
  // Both flags keep their order, sew before w; they are of the same type, so the compiler would
  // not notice a swap.
  return ZILKDefaultBRepImporter::CreateTrimmedBodyFromId(e, s, c, sew, w);
}
ZILPResult ZILKGenericBRepImporter::CreateWireBodyFromId(ZILKBRepExporter* e,
                                                         const ZILKIdentifier& s,
                                                         Gk_ImportContext* c, bool w) {
  return ZILKDefaultBRepImporter::CreateWireBodyFromId(e, s, c, w);
}
void* ZILKGenericBRepImporter::GetCreatedBodyAt(int) { return nullptr; }
int ZILKGenericBRepImporter::GetNumberOfCreatedBodies() { return 0; }
bool ZILKGenericBRepImporter::CanCopyBody(ZILKBRepExporter*, const ZILKIdentifier&, const char*,
                                          const char*) {
  return false;
}
