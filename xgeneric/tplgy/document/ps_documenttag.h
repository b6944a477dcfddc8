// Ps_DocumentTag: the connector's document of type "GENERIC": lists of kernel bodies and
// assemblies living in the kernel session, its roles, version string and save type, and the
// layer store shared by all documents.
#pragma once

#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "dravo/zilk_document.h"
#include "gk/gk_unit.h"
#include "gk/zilkassemblycomponenttransform.h"
#include "gk/zilkmorph3d.h"
#include "util/partitions/zilkgenericpartitioncontents.h"
#include "util/ps_ownedlayers.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkbase/zilk_string.h"

class Ps_BodyTag;
class Ps_AssemblyTag;
class ZILKGenericLayer;
class ZILKGenericLayerFilter;
class ZILKRGBColor;

class Ps_DocumentTag : public ZILKDocument, public ZILKGenericPartitionContents {
 public:
  // The kernel file-format code of the last read attempt (0 to 3).
  using FileSaveType = int;

  Ps_DocumentTag();
  Ps_DocumentTag(bool source, bool target);
  // A copy lists the same entities but never owns them: its native data is not captive, so that
  // only the original deletes them.
  Ps_DocumentTag(const Ps_DocumentTag& other);
  Ps_DocumentTag& operator=(const Ps_DocumentTag&) = delete;
  ~Ps_DocumentTag() override;

  const char* GetName() const override { return "Ps_DocumentTag"; }
  [[nodiscard]] ZILPResult GetType(ZILKString& type) override;
  // Hands the document back to the partition that was current before the translation (a source
  // document of a translation that is not an assembly's).
  [[nodiscard]] ZILPResult Finalize() override;
  // A source whose caller drops it: the export walk's caches and, when the document owns its
  // entities (captive), the entities go at once; entities that belong to another stay.
  [[nodiscard]] ZILPResult ReleaseContents() override;
  // "ZILKEntities": appends the tag of every body, then of every assembly, to the
  // ZILKDynamicArray<int> that data points to.
  [[nodiscard]] ZILPResult GetNativeDocument(void*& data, const ZILKString& type) override;

  // Lists. A tag is the kernel entity tag; appending keeps insertion order.
  virtual bool AddBody(Ps_BodyTag* body);
  virtual bool AddAssembly(Ps_AssemblyTag* assembly);
  bool AppendBody(Ps_BodyTag* body);
  bool AppendAssembly(Ps_AssemblyTag* assembly);
  // Appends every part the assembly places directly, whatever its class, to the body list. False
  // for a null assembly and when the kernel cannot list its parts (nothing is appended then).
  bool AppendAssemblyParts(Ps_AssemblyTag* assembly);
  // A body goes to the body list, an assembly to the assembly list; anything else is refused.
  bool AddEntity(int entity);
  // Empties the body list (not the assembly list), then adds each tag as AddEntity does.
  void ResetEntities(ZILKDynamicArray<int> entities);
  // Empties both lists; the kernel entities are untouched.
  bool ClearAssembliesAndBodies();
  void EmptyBodyVector();
  void EmptyAssemblyVector();
  int GetNumberOfSolids() const { return bodies_.Count(); }
  int GetNumberOfAssemblies() const { return assemblies_.Count(); }
  Ps_BodyTag* GetSolidAt(int index) const;
  Ps_AssemblyTag* GetAssemblyAt(int index) const;
  ZILKDynamicArray<Ps_BodyTag*> GetSolids() const { return bodies_; }
  ZILKDynamicArray<Ps_AssemblyTag*> GetAssemblies() const { return assemblies_; }
  Ps_AssemblyTag* GetRootAssembly() const { return GetAssemblyAt(0); }

  ZILKString GetVersionString() const { return version_; }
  void SetVersionString(ZILKString version) { version_ = version; }
  FileSaveType GetDocumentSaveType() const { return saveType_; }
  void SetDocumentSaveType(int saveType) { saveType_ = saveType; }

  // Copies an entity into the current kernel partition; the out tag is 0 when nothing was made.
  // A body is copied and appended to parts; an assembly tree is copied instance by instance
  // (flattened first with the flag), every part body once, the copied parts appended to parts;
  // any other entity is copied alone. Failure when nothing was made.
  [[nodiscard]] static ZILPResult CopyEntity(int entity, int& copy, ZILKDynamicArray<int>& parts,
                                             bool flatten);
  // The copy of one assembly tree into the current partition with the maps of the assemblies and
  // parts copied so far (shared ones are copied once); its instances whose part could not be
  // copied or placed are left out. 0 when no assembly could be made.
  static int CopyAssemblyTree(int assembly, ZILKHashMap<int, int>& assemblies,
                              ZILKHashMap<int, int>& parts);
  // The two partition steps of Finalize without its conditions; true when the copy step ran.
  // complete (optional) is cleared when an entity could not be copied back (it was moved back
  // instead, or lost).
  bool TransferEntities(bool* complete = nullptr);

  // The document's side of the copy-back to the caller's partition.
  void TakeEntities(ZILKDynamicArray<int>& bodies, ZILKDynamicArray<int>& assemblies) override;
  [[nodiscard]] ZILPResult CopyAssembly(int assembly, int& copy) override;
  bool AddCopy(int copy) override { return AddEntity(copy); }

  // ---- Native file load and save -----------------------------------------------------------
  // Reads the document's file into the kernel session (trying the kernel's file formats in
  // turn) and lists the parts the translate options select: 0 when a list holds something, 2
  // when nothing is listed, 0x1000001 when the file cannot be read (nothing listed, an error
  // names the file), 0x100000d when it cannot be opened, 0x1000002 without a valid path. Every
  // load sets the unit code 7.
  [[nodiscard]] ZILPResult DoLoadHeader() override;
  // Reading happens in DoLoadHeader.
  [[nodiscard]] ZILPResult DoLoad() override;
  using ZILKDocument::DoLoad;
  // "ZILKEntities": copies each tag of the ZILKDynamicArray<int> that data points to and lists
  // the copies. All or nothing: when one tag cannot be copied, the copies made are deleted, the
  // lists stay as they were and the answer is 0x100000b (also for null data, another type or no
  // tag).
  [[nodiscard]] ZILPResult SetNativeDocument(void* data, const ZILKString& type) override;
  // Writes every body, then every assembly, to the document's file: 0 on success, 0x1000001
  // otherwise.
  [[nodiscard]] ZILPResult DoSave() override;
  bool SaveNativeFile();

  // ---- Information, options and units ------------------------------------------------------
  // The kernel's system name, a blank and its version ("K 7.1.20 6-3-15"); kFailure only when
  // neither the name nor the version could be read.
  [[nodiscard]] ZILPResult GetCADSystemKernelAndToolkitInfo(ZILKString& info) override;
  // "BRep", "Assembly", "Header", "DocumentFeature".
  [[nodiscard]] ZILPResult GetSupportedExportRepTypes(ZILKRepTypes& types) override;
  // Of "BRep", "DocumentFeature", "Assembly", "PMI", "Manufacturing" (in this order) those
  // requested.
  [[nodiscard]] ZILPResult GetSupportedImportRepTypes(const ZILKRepTypes& requested,
                                                      ZILKRepTypes& types) override;
  // "Assembly" first for a document that lists assemblies, then "BRep" (its free bodies).
  [[nodiscard]] ZILPResult GetPreferredExportRepTypes(ZILKRepTypes& types) override;
  // File name, modification date, version and document type in the header; never fails.
  [[nodiscard]] ZILPResult UpdateFileHeader() override;

  // The option values the document sets on a converter taking part in a translation; kFailure
  // and nothing set for a null converter.
  [[nodiscard]] ZILPResult SetConverterDefaults(ZILKConverter* converter) override;
  // The options imposed on the other side of a translation.
  [[nodiscard]] ZILPResult GetRequiredOptions(ZILKOptions& options) override;
  // Options the other side imposes: accepted and ignored.
  [[nodiscard]] ZILPResult SetRequiredOptions(const ZILKOptions& options);
  // The metre.
  [[nodiscard]] ZILPResult GetDefaultUnit(ZILKUnit& unit) override;
  // Sets the context as the base does; a document bound to a file (its file handle set before the
  // call) then settles its unit: a source takes the host application's unit or keeps its own
  // (kFailure when it has none outside a host session), a target tells the toolkit which unit the
  // receiving system uses.
  [[nodiscard]] ZILPResult SetTranslationContext(ZILKConverter* converter) override;
  // Publishes the document unit to the option "GenericFileUnitValue" and the unit name; nothing
  // happens while the unit is not set.
  void UpdateUnitOption();
  // Scales every listed body and assembly tree (part bodies and placements) from the document unit
  // to the unit and takes it as the document unit; nothing happens when the unit is the same or
  // either has no kernel unit. A refused step leaves the document as it was, with a failure.
  [[nodiscard]] ZILPResult Apply(const Gk_Unit& unit);

  // ---- Utilities and assembly building -------------------------------------------------------
  // The manifold pieces of a general body (the body itself when it cannot be split, or for any
  // other body type); empty for tag 0 or a body whose type cannot be read.
  static ZILKDynamicArray<int> GetManifoldBodies(int body);
  // Numbers the faces of the listed bodies, then of the placed bodies of each assembly tree; the
  // counter starts again at 0 for every body unless continueCounter is set.
  void AssignFaceIds(bool continueCounter);
  // Places every body, then every assembly, of the part document in this document's root
  // assembly (made when there is none) under the component transform, the translation scaled
  // by scale. Mirroring transforms place transformed copies. Each instance made carries the
  // transform's scale factor when it is neither 0 nor 1. An item that could not be placed is
  // reported by a warning. The result lists the instances named (none with an empty name).
  ZILKDynamicArray<int> AddAssemblyComponent(Ps_DocumentTag* part,
                                             const ZILKAssemblyComponentTransform& transform,
                                             const ZILKRGBColor* colour, ZILKString name,
                                             double scale);
  // A new kernel assembly of the groups of bodies (group i placed by transform i) and the
  // sub-assemblies (sub-assembly i by its transform i); the document's lists are not touched.
  // A missing transform is taken as the identity. 0 when no assembly could be made.
  int CreateAssembly(ZILKDynamicArray<ZILKMorph3D> groupTransforms,
                     ZILKDynamicArray<ZILKDynamicArray<Ps_BodyTag*>> groups,
                     ZILKDynamicArray<ZILKMorph3D> subTransforms,
                     ZILKDynamicArray<Ps_AssemblyTag*> subAssemblies);
  // Appends a sheet body for each face of the body whose surface kind is selected (1 plane,
  // 2 cylinder, 3 cone, 4 sphere, 5 torus, 6 spun, 7 swept, 8 offset, 9 blend, 10 B-spline;
  // 0 selects the body itself). True when the list is non-empty afterwards.
  bool ExtractFacesBySurfaceType(int body, ZILKDynamicArray<int>& sheets, ZILKHashList<int> codes);
  static bool FaceHasSurfaceType(ZILKHashList<int> codes, int face);

  // Body and shell caches for the document's bodies and the part bodies of its assemblies (wire
  // shells get caches when a body has no lump); bodies that have a cache are skipped whole.
  void FillCache();
  // The same for the given bodies only, without caches for wires.
  void FillCache(const ZILKDynamicArray<Ps_BodyTag*>& bodies);
  // Deletes every body cache and shell cache of the process.
  static void ClearCaches();

  // The layer store shared by all documents. Its lists hold pointers: the objects of callers
  // stay theirs, those the connector made itself belong to the store (AddOwnedLayer,
  // AddOwnedLayerFilter). A pointer from the store stays valid until the store is emptied.
  static ZILKDynamicArray<ZILKGenericLayer*>& GetLayers();
  static ZILKDynamicArray<ZILKGenericLayerFilter*>& GetLayerFilters();
  static ZILKHashMap<ZILKGenericLayer*, bool>* GetLayerAttMap();
  static int GetNumberOfLayers();
  static int GetNumberOfLayerFilters();
  // Null for an index outside the list.
  static ZILKGenericLayer* GetLayerAt(int index);
  static ZILKGenericLayerFilter* GetLayerFilterAt(int index);
  // Append a caller's object (repeats and null pointers included); the caller keeps it.
  static bool AddLayer(ZILKGenericLayer* layer);
  static bool AddLayerFilter(ZILKGenericLayerFilter* filter);
  // The first listed layer with the id (null entries skipped); kFailure and null when none has it.
  [[nodiscard]] static ZILPResult GetLayerById(int id, ZILKGenericLayer*& layer);
  // Appends an object that the connector made with new to the store's list; the store deletes it
  // when it is emptied, once however often it was added. A null pointer is ignored.
  static void AddOwnedLayer(ZILKGenericLayer* layer);
  static void AddOwnedLayerFilter(ZILKGenericLayerFilter* filter);
  // Empties the store (at the first start and the last stop of the session): drops every pointer
  // of both lists, deletes the store's own filters and then its own layers, and leaves the
  // callers' objects alone. The layer map is reset to its empty state when resetMapAlways is set
  // or when it holds an entry.
  static void ClearLayerStore(bool resetMapAlways);
  // The number of objects the store owns (layers made by the connector), for checks.
  static int GetNumberOfOwnedLayers();

  // Layers from the layer attributes (layer numbers) of bodies and of their faces, edges and
  // vertices: one store layer per number, listing the entities on it. Layers made here belong to
  // the store. With a definition other than 0 (the layer attribute's), each layer attribute that
  // is read is deleted from its entity. An entity on its body's layer is not listed: the body
  // stands for it; a body without a layer joins the layer most of its faces are on. All answer 0,
  // except the list-driven two for an empty list.
  [[nodiscard]] static ZILPResult CreateLayersForBody(int body, int definition);
  [[nodiscard]] ZILPResult CreateLayersForBodies(int definition);
  [[nodiscard]] ZILPResult CreateLayersForAssemblies(int definition);
  // keep (may be null: the option "/XGeneric/TransferAttribute") leaves the attributes in place.
  [[nodiscard]] ZILPResult CreateLayers(const bool* keep);
  // Rebuilds the entity lists of existing layers from the attributes, without creating a layer
  // or deleting an attribute: the first entity of a refresh met for a layer (seen records the
  // layer numbers met so far) replaces that layer's list, the later ones are appended.
  [[nodiscard]] static ZILPResult RefreshLayersForBody(int body, ZILKHashMap<int, int>& seen);
  // Only with the option "/XGeneric/TransferLayer" on: the document's bodies, then the bodies of
  // each of its assemblies.
  [[nodiscard]] ZILPResult RefreshLayers();
  // ---- Post-process of a target document ----------------------------------------------------
  // After the import into a target document: with "/XGeneric/CheckBody" on, the body check and
  // its summary; outside an assembly translation, the judgment of the bodies the import leaves
  // (JudgeImportedBodies) and the hand-back to the saved partition; with
  // "/XGeneric/TransferLayer" on, layers from the layer attributes; then the size check. The
  // answer is the size check's result (0, outside the size box, too small, or 2 for a document
  // without entities), made a partial success when a body is left with faults. A source document
  // answers 0 and does nothing.
  [[nodiscard]] ZILPResult DoPostProcess() override;
  // Every body the import leaves in the document, free or a part of its assemblies (each part
  // once), checked by the kernel's body check: each one with faults is named in a warning ("... is
  // not valid after the repairs of the import ..."). A partial success when there is one, else 0.
  // One rule however the file is structured: the nested conversions of an assembly's parts leave
  // the judgment to the translation on top, which sees the bodies as they are written.
  [[nodiscard]] ZILPResult JudgeImportedBodies() const;
  // Checks every listed body with the kernel's body check and fires the conversion summary
  // "XGeneric" with the number of bodies and of valid ones. A null tag, a body with faults and a
  // body the check could not run on are not valid. The argument is not used; answers 0.
  [[nodiscard]] ZILPResult ValidateBodies(int unused);
  // The size factor of the document's unit to the metre; 1 when the unit is not set or has no
  // geometry-kernel counterpart.
  double GetSizeCheckFactor() const;

  // Appends the part bodies of the assembly tree that the list does not hold yet; false when the
  // assembly's parts cannot be listed (or it has none).
  static bool CollectAssemblyBodies(int assembly, ZILKDynamicArray<int>& bodies);

  // ---- Pre-processing before export (the passes: tplgy/document/ps_documenttag_preprocess.h)
  // The split pass: each listed body, then the distinct placed bodies of each assembly tree,
  // loses its redundant topology (with "/XGeneric/Export/Preprocess/CleanModel" on) and, unless
  // it is a wire, has its periodic faces split (two pieces, or one with
  // "/XGeneric/Import/Preprocess/Split/SplineCnt" on). Marks the document pre-processed; true.
  bool SplitPeriodicFaces();
  bool IsPreProcessed() const { return preProcessed_; }

  // ---- Clean-up of the lists after sewing, deletion and replacement ------------------------
  // Sews the document's body list in place with a stitcher built from the options, when it holds
  // two bodies or more: the stitcher's result, the list holding the bodies it leaves.
  [[nodiscard]] ZILPResult StitchBodies();
  // Deletes from the kernel, and drops from the list, every body that is a sliver: one with
  // neither faces nor edges, and one that the sliver test flags with the kernel's mass-property
  // answer 0 or 146 (an edge-less body with faces, such as a whole spherical sheet, goes to the
  // test like any other). Null and dead tags leave the list too. The order of the bodies kept is
  // unchanged. Needs no document: the healing does the same to the stitcher's own lists.
  static void RemoveSliverSheets(ZILKDynamicArray<Ps_BodyTag*>& bodies);
  // Drops dead assembly tags from the list, deletes every assembly without parts together with
  // the instances that place it (down the whole tree), then drops the listed assemblies left
  // without parts. The number of assemblies left.
  int RemoveEmptyAssemblies();
  // Each new assembly takes its old assembly's place in the list (the first occurrence). A pair
  // whose old assembly is not listed is skipped: the list gains nothing for it.
  void ReplaceAssemblies(ZILKHashMap<Ps_AssemblyTag*, Ps_AssemblyTag*> replacements);
  // Names every listed body "name;old name" and every listed assembly "name". 0x1000001 for an
  // empty name (nothing is renamed).
  [[nodiscard]] ZILPResult SetComponentName(ZILKString name);
  // A handle on a new, empty cocoon.
  static Ps_CocoonTagHandle CreateCocoon();
  // The body list of the cocoon behind the handle (a list handle: it shares the cocoon's storage,
  // as every list copy does), and the handle given is released; empty for a null handle.
  static ZILKDynamicArray<Ps_BodyTag*> FetchBodies(Ps_CocoonTagHandle cocoon);

  // ---- Note carrier ---------------------------------------------------------------------------
  // The groups on which a feature's parameter notes are kept belong to one point body of the
  // document at the origin, made on the first call, marked as the document's point body and
  // listed once. Each call makes a new empty group on it: 0 and its tag, or 0x1000001 and group
  // 0 when the point, the body or the group cannot be made (a body made by the call goes again).
  [[nodiscard]] ZILPResult CreateDummyGroupAndAssociatedPointBody(int& group);
  // Takes the body as the document's point body and lists it unless it is listed; false for a
  // tag below 1.
  bool SetDummyPointBody(int body);

  // ---- Representation factories (defined with the exporters, representation/) ---------------
  // The exporter of a source document for the type, new and owned by the caller: "BRep",
  // "Assembly" and "DocumentFeature" are made here, "Header" is loaded by name from the toolkit's
  // registry (its result and object passed on); any other type answers 0x1000004 with a null
  // exporter.
  [[nodiscard]] ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                              ZILKExportRepresentation*& exporter) override;
  // The importer of a target document for the type: "Manufacturing" and "PMI" are loaded by name
  // from the toolkit's registry (its result and object passed on); "BRep", "Assembly" and
  // "DocumentFeature" are not built in this library yet and answer 0x100000c (not implemented)
  // with a null importer; any other type answers 0x1000004 with a null importer.
  [[nodiscard]] ZILPResult GetVantorImportRep(const ZILKRepType& type,
                                              ZILKImportRepresentation*& importer) override;

 private:
  // At destruction: strips the faces' entity records with the native-region option on, and
  // deletes the listed entities when the native data is captive.
  void FreeEntities();
  void StripEntityRecords();
  void DeleteOwnedEntities();
  static void FillBodyCache(Ps_BodyTag* body, bool withWires);

  static ZILKDynamicArray<ZILKGenericLayer*> s_layers;
  static ZILKDynamicArray<ZILKGenericLayerFilter*> s_layerFilters;
  static ZILKHashMap<ZILKGenericLayer*, bool> s_layerAttMap;
  static Ps_OwnedLayers s_ownedLayers;

  bool preProcessed_ = false;
  ZILKDynamicArray<Ps_BodyTag*> bodies_;
  ZILKDynamicArray<Ps_AssemblyTag*> assemblies_;
  int dummyPointBody_ = 0;
  FileSaveType saveType_ = 0;
  ZILKString version_;
};
