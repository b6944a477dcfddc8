// ZILKGenericBRepImporter: the B-rep importer of a target "GENERIC" document. The framework hands
// it the B-rep exporter of a source document; it pulls bodies, free surfaces, free curves and free
// points, chooses a route for each body (a direct copy of a body of the same kind of document, the
// topology route, the trim route or the wire route, as the import machine's options open them),
// keeps every kernel body it makes in its created-body cocoon and hands them to the document in
// creation order at the end of the import.
//
// The created-body cocoon lists kernel bodies and owns none of them. The layer list is the
// importer's own; its layer objects belong to the document's layer store.
//
// Nothing half-built: the routes of one source body run as one step that is undone whole (the
// partition as it was before the body, its entries gone from the created-body list and the links
// its entities declared taken back, a warning naming it) when it threw, was aborted, or made no
// body. DoImport reports what was lost: 1 (zilk_result::kPartialSuccess) when some source entities
// made nothing and others did, or when a body came as trimmed sheets its sewing could not join
// (kept, with a warning naming the body), 0x1000001 when nothing came of a source that had
// something, 2 (kNothingToImport) when the source had nothing that a route took. An abort undoes
// the body it met and ends the import with 0x3000006 (kAborted); the bodies finished before it
// reach the document.
// Each DoImport hands the document the bodies it made itself, not those of an earlier import again.
#pragma once

#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "dravo/zilk_brep_importer.h"
#include "dravo/zilk_identifier.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkbase/zilp_result.h"

class Gk_ImportContext;
class Ps_FreeEntityKind;
class Ps_DocumentTag;
enum class Ps_UserOptionKind : int;  // representation/exchange/ps_useroptionkind.h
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
  // The kind of the user option that ProcessUserOptions reads by this name:
  // Ps_UserOptionKind::kUnknown when it reads none.
  static Ps_UserOptionKind UserOptionKind(const wchar_t* name);
  [[nodiscard]] ZILPResult SetRequiredOptions(ZILKOptions& options) override;
  // The converter defaults of the target document set on the source exporter.
  [[nodiscard]] ZILPResult SetExporterOptions(ZILKExportRepresentation* exporter) override;

  // ---- The import
  // --------------------------------------------------------------------------------
  [[nodiscard]] ZILPResult DoImport(ZILKBRepExporter* exporter) override;

  // ---- After the import (zilkgenericbrepimporter_postprocess.cpp) ------------------------------
  // The summary by body kind, healing, the post-processing by source format (not inside an
  // assembly translation), and on request the free bodies gathered under one new assembly.
  // 0x1000001 without a document, else 0: what the repairs could not mend is named, and makes
  // the translation partial, when the target document judges its bodies
  // (Ps_DocumentTag::JudgeImportedBodies).
  [[nodiscard]] ZILPResult DoPostProcess() override;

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
  // The shell-wise topology import: the body's shells alone, each becoming a body of its own
  // kind, whatever lumps the body has beside them (those take the solid route).
  [[nodiscard]] virtual ZILPResult CreateTopologyBodyFromShells(ZILKBRepExporter* exporter,
                                                                const ZILKIdentifier& body,
                                                                Gk_ImportContext* context);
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

  // ---- The import summary (zilkgenericbrepimporter_postprocess.cpp) -----------------------------
  // The counts of the document's bodies by kind; nothing for an empty body list.
  void FillImportSummary();
  // Adds the six items "Mixed Bodies", "Solid Bodies", "Sheet Bodies", "Wire Bodies", "Acorn
  // Bodies", "Free Points", in that order, zero counts included. A body is counted by what it is:
  // a point body (the kernel's minimum body) is a free point, a body of vertices an acorn.
  // Assemblies and tags the kernel cannot type are not counted.
  void AddBodyTypeCounts(int count, const int* tags);

  // ---- The import loop (zilkgenericbrepimporter_import.cpp) -------------------------------------
  // The groups of the exporter (bodies, free surfaces, free curves, free points) under their
  // conversion stages, then this call's created bodies handed to the document in creation order.
  // A null context is made here for the exporter's document and the importer's.
  [[nodiscard]] ZILPResult ImportBodies(ZILKBRepExporter* exporter, Gk_ImportContext* context);

  // ---- One pass over the source bodies (zilkgenericbrepimporter_routes.cpp) ---------------------
  // The result of the last route call of the last body that took one; 2 when no body took any.
  [[nodiscard]] ZILPResult ImportBody(ZILKBRepExporter* exporter, Gk_ImportContext* context,
                                      int count);

  // ---- Free geometry (zilkgenericbrepimporter_free.cpp) -----------------------------------------
  // One kernel body per free entity of the source: a point minimum body per free point, a wire
  // body per free curve, a sheet body per free surface (a plane as a square of the unit scale's
  // side, a sphere whole), each listed as created. An entity that makes no body leaves nothing
  // behind and is reported through the ErrorMsg observable. 0x1000001 without an exporter, a
  // context or a geometry exporter. Points answer the failure of a coordinate query when one
  // failed, curves and surfaces 0.
  [[nodiscard]] ZILPResult ImportFreePoints(ZILKBRepExporter* exporter, Gk_ImportContext* context,
                                            int count);
  [[nodiscard]] ZILPResult ImportFreeCurves(ZILKBRepExporter* exporter, Gk_ImportContext* context,
                                            int count);
  [[nodiscard]] ZILPResult ImportFreeSurfaces(ZILKBRepExporter* exporter, Gk_ImportContext* context,
                                              int count);

 private:
  // What became of one source entity.
  enum class Outcome {
    kMade,     // one or more bodies came of it
    kLost,     // a route or the copy was tried and nothing came (or it was undone)
    kLeftOut,  // no route is open for it: the options left it out
  };
  // What the source entities of one import came to.
  struct Tally {
    int made = 0;
    int lost = 0;
    int unsewn = 0;  // made by the trim route as sheets its sewing could not join
    bool aborted = false;
  };

  // The copy of a body of a kernel-body source, added to the document at once.
  Outcome CopyBody(ZILKBRepExporter* exporter, Gk_ImportContext* context,
                   const ZILKIdentifier& body);
  // The routes the import machine opens for the body, as one step undone whole on failure.
  // `last` receives the result of the last route call made.
  Outcome RouteBody(ZILKBRepExporter* exporter, Gk_ImportContext* context,
                    const ZILKIdentifier& body, int index, ZILPResult& last);
  // The route table; false when no route took the body.
  bool TakeRoutes(ZILKBRepExporter* exporter, Gk_ImportContext* context, const ZILKIdentifier& body,
                  const char* targetType, const char* sourceType, ZILPResult& last);
  // A topology-route creator's solids (or, with `shells`, its shells) into the created-body list.
  ZILPResult RunTopologyCreator(ZILKBRepExporter* exporter, const ZILKIdentifier& body,
                                Gk_ImportContext* context, bool shells);
  // The toolkit told of each body the trim route made of the source entity, with its attributes,
  // layer and, for a source of one shell, that shell's name on the body's shells.
  void FinishTrimmedBodies(ZILKBRepExporter* exporter, const ZILKIdentifier& source,
                           Gk_ImportContext* context, const ZILKDynamicArray<Ps_BodyTag*>& bodies);
  // Drops the created-body entries from `count` on (the bodies of a step that was undone).
  void DropCreatedBodiesFrom(int count);
  void Count(Outcome outcome);
  // The document's bodies gathered under one new assembly, which joins its assembly list.
  void GatherFreeBodiesIntoAssembly();
  // The frame the three free groups share: one entity after the other, each made whole or not at
  // all (zilkgenericbrepimporter_free.cpp).
  [[nodiscard]] ZILPResult ImportFree(const Ps_FreeEntityKind& kind, ZILKBRepExporter* exporter,
                                      Gk_ImportContext* context, int count);

  Ps_CocoonTagHandle createdBodies;
  Ps_DocumentTag* targetDocument = nullptr;
  ZILKGenericLayerImporter* layerList = nullptr;
  // Created bodies already handed to the document by an earlier import of this importer.
  int handedOver = 0;
  Tally tally;
};
