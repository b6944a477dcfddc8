// ZILKGenericBRepImporter: the B-rep importer of a target "GENERIC" document. The framework hands
// it the B-rep exporter of a source document; it pulls bodies, free surfaces, free curves and free
// points, chooses a route for each body (a direct copy of a body of the same kind of document, the
// topology route, the trim route or the wire route, as the import machine's options open them),
// keeps every kernel body it makes in its created-body cocoon and hands them to the document in
// creation order at the end of the import.
//
// The created-body cocoon lists kernel bodies and owns none of them. The layer list is the
// importer's own; its layer objects belong to the document's layer store.
#pragma once

#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "dravo/zilk_brep_importer.h"
#include "dravo/zilk_identifier.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkbase/zilp_result.h"

class Gk_ImportContext;
class Ps_DocumentTag;
class ZILKGenericLayer;
class ZILKGenericLayerImporter;
class ZILKOptions;

class ZILKGenericBRepImporter : public ZILKDefaultBRepImporter {
 public:
  explicit ZILKGenericBRepImporter(Ps_DocumentTag* document);
  ZILKGenericBRepImporter(const ZILKGenericBRepImporter&) = delete;
  ZILKGenericBRepImporter& operator=(const ZILKGenericBRepImporter&) = delete;
  ~ZILKGenericBRepImporter() override;

  const char* GetName() const override { return "ZILKGenericBRepImporter"; }

  // ---- Options ----------------------------------------------------------------------------------
  // Maps the translation's user options onto the connector's options and route keys; 0x1000008
  // without a document.
  [[nodiscard]] ZILPResult ProcessUserOptions() override;
  [[nodiscard]] ZILPResult SetRequiredOptions(ZILKOptions& options) override;
  // The converter defaults of the target document set on the source exporter.
  [[nodiscard]] ZILPResult SetExporterOptions(ZILKExportRepresentation* exporter) override;

  // ---- The import --------------------------------------------------------------------------------
  [[nodiscard]] ZILPResult DoImport(ZILKBRepExporter* exporter) override;

  bool AddBody(void* body) override;
  bool AddAssembly(void* assembly) override;

  // ---- Routes -----------------------------------------------------------------------------------
  [[nodiscard]] ZILPResult ImportAsTrim(ZILKBRepExporter* exporter, void* entity,
                                        Gk_ImportContext* context, bool sew) override;
  [[nodiscard]] ZILPResult ImportAsWire(ZILKBRepExporter* exporter, void* entity,
                                        Gk_ImportContext* context) override;
  [[nodiscard]] ZILPResult CreateTrimmedBody(ZILKBRepExporter* exporter, void* entity,
                                             Gk_ImportContext* context, bool sew,
                                             bool walkLumps) override;
  [[nodiscard]] ZILPResult CreateWireBody(ZILKBRepExporter* exporter, void* entity,
                                          Gk_ImportContext* context, bool asWires) override;
  [[nodiscard]] ZILPResult CreateTopologyBody(ZILKBRepExporter* exporter,
                                              const ZILKIdentifier& body,
                                              Gk_ImportContext* context) override;
  [[nodiscard]] ZILPResult CreateTrimmedBodyFromId(ZILKBRepExporter* exporter,
                                                   const ZILKIdentifier& entity,
                                                   Gk_ImportContext* context, bool sew,
                                                   bool walkLumps) override;
  [[nodiscard]] ZILPResult CreateWireBodyFromId(ZILKBRepExporter* exporter,
                                                const ZILKIdentifier& entity,
                                                Gk_ImportContext* context, bool asWires) override;

  // Created kernel bodies (tags carried as pointers), in creation order; null outside the list.
  void* GetCreatedBodyAt(int index) override;
  int GetNumberOfCreatedBodies() override;

  // ---- Layers -----------------------------------------------------------------------------------
  // False without a layer list.
  bool SetLayers(const ZILKDynamicArray<ZILKGenericLayer*>& layers);
  bool SetLayerAttMap(ZILKHashMap<ZILKGenericLayer*, bool>* map);
  ZILKGenericLayerImporter* GetLayerImporter() const { return layerList; }

  // Whether a body of the source goes over as a copy of its kernel body: documents of the same
  // kind, or a body with lumps or shells of the systems whose bodies are kernel bodies already.
  static bool CanCopyBody(ZILKBRepExporter* exporter, const ZILKIdentifier& body,
                          const char* targetType, const char* sourceType);

 protected:
  Ps_DocumentTag* GetTargetDocument() const { return targetDocument; }
  Ps_CocoonTagHandle& GetCreatedBodies() { return createdBodies; }

 private:
  Ps_CocoonTagHandle createdBodies;
  Ps_DocumentTag* targetDocument = nullptr;
  ZILKGenericLayerImporter* layerList = nullptr;
};
