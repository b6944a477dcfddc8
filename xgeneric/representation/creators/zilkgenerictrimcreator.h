// ZILKGenericTrimCreator: the trim route of the B-rep importer. Every face of one source body
// becomes a sheet body of its own (Ps_SheetBody), collected in the cocoon of its stitch control,
// and the sheets are sewn into bodies when asked. Each face made is reported to the toolkit (entity
// callback, end-translate event, its own tag recorded on it), put on its source's layer and given
// its source's attributes as the options say.
//
// The B-rep importer uses it for bodies routed to trimming, the topology route falls back to it
// when it makes no body; both read the bodies from the cocoon afterwards (GetCocoon). A face whose
// sheet cannot be made is told through the "ErrorMsg" observable and the route goes on with the
// next face; the route then answers partial success (1) when other faces came. XGeneric_MakeG1 is
// off while faces are trimmed and as it was on every way out.
#pragma once

#include "ProtectedInterfaces/ps_callbacksupport.h"
#include "dravo/zilk_identifier.h"
#include "representation/creators/ps_basestitchcntl.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Gk_EntityCallback;
class Gk_ImportContext;
class Ps_BodyTag;
class Ps_CocoonTag;
class ZILKAttributeExporter;
class ZILKBRepExporter;
class ZILKGenericLayerImporter;

// Whether the trim route sews the sheets of a body the topology route did not make: never when a
// failed body is to be exploded (XGeneric_Import_ExplodeIfFailed), else as
// XGeneric_Import_Mode_Solid_Tplgy_false_Trim_true_Stitch says (on when it is not registered).
bool Ps_TrimRouteStitches();

// The callback the trim creator registers with its stitch control: a native trimming region of a
// face is handed to the toolkit's "TrimFace" entity callback, which has nothing to record of it.
class Ps_TrimFaceCallback final : public Ps_CallbackSupport {
 public:
  explicit Ps_TrimFaceCallback(Gk_ImportContext* context) : context_(context) {}
  ~Ps_TrimFaceCallback() override;
  Ps_TrimFaceCallback(const Ps_TrimFaceCallback&) = default;
  Ps_TrimFaceCallback& operator=(const Ps_TrimFaceCallback&) = default;

  void ProcessRegion(Gk_RegionHandle region) override;

 private:
  Gk_ImportContext* context_ = nullptr;
};

class ZILKGenericTrimCreator final : public Ps_BaseStitchCntl {
 public:
  // The stitch control on (cocoon, context, exporter): its own cocoon starts with the non-null
  // bodies of the given one. The source's attribute exporter is asked for when there is a source.
  // The layer list is borrowed and may be null.
  ZILKGenericTrimCreator(Ps_CocoonTag* cocoon, ZILKBRepExporter* exporter,
                         Gk_ImportContext* context, ZILKGenericLayerImporter* layers);
  // The registered callback is this creator's own member: a copy would point at another's.
  ZILKGenericTrimCreator(const ZILKGenericTrimCreator&) = delete;
  ZILKGenericTrimCreator& operator=(const ZILKGenericTrimCreator&) = delete;
  // The bodies made stay in the cocoon.
  ~ZILKGenericTrimCreator();

  // One sheet per face of the source body into the cocoon (walkLumps: the faces of its lumps'
  // shells; otherwise of its shells; of the body itself when it has neither), sewn when `sew`.
  // 0 without a source; 0x1000001 (after the error event) when the cocoon is empty; the sewing's
  // result when it sews and the sewing fails; else 1 when a face made no sheet; else the sewing's
  // failure (0x1010001) too when the faces of lumps were sewn but not every body became a solid;
  // 0 otherwise.
  [[nodiscard]] ZILPResult TrimFaces(const ZILKIdentifier& body, bool sew, bool walkLumps);

  // The kernel entity onto the layer of its source, when XGeneric_TransferLayer is on and there
  // is a layer list.
  void PutOnLayer(void* source, int tag, ZILKAttributeExporter* attributes);

  // The faces of the source body in walk order (a face reached twice is listed twice).
  ZILKDynamicArray<ZILKIdentifier> CollectFaces(const ZILKIdentifier& body, bool walkLumps) const;

  // Every face of the bodies made of one source face told to the toolkit: the entity callback,
  // the layer, the attributes (XGeneric_TransferAttribute, XGeneric_TransferLayer), the
  // end-translate event and the face's own tag recorded on it; with an attribute exporter also
  // the plane's unboundedness and the release of the source surface.
  void TellFaces(const ZILKIdentifier& source, const ZILKDynamicArray<Ps_BodyTag*>& bodies,
                 const Gk_EntityCallback& callback);

 private:
  // The sheet of one face into the cocoon, each of its faces reported; false when none was made.
  bool TrimFace(const ZILKIdentifier& face, const Gk_EntityCallback& callback);
  // What TellFaces tells of one made face.
  void FinishFace(const ZILKIdentifier& source, int face, const Gk_EntityCallback& callback,
                  bool transferAttributes, bool transferLayer);
  // Whether every body of the cocoon is a solid (one whose type cannot be read is not).
  bool AllSolids() const;
  // Tells through "ErrorMsg" that the face (1-based, of `faces`) of the source body made no sheet.
  void ReportFaceNotMade(const ZILKIdentifier& body, int face, int faces) const;
  // The shells' faces of the body (GetNumberOf..., Get...At for each shell), appended to `list`.
  void CollectShellFaces(const ZILKIdentifier& shell, ZILKDynamicArray<ZILKIdentifier>& list) const;

  Ps_TrimFaceCallback faceCallback_;
  ZILKAttributeExporter* attributes_ = nullptr;
  ZILKGenericLayerImporter* layers_ = nullptr;
};
