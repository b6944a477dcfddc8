// The trim creator's face: its sheet made, taken into the cocoon, and every face of it reported
// to the toolkit with its layer and attributes.
#include <exception>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "gk/gk_errmgr.h"
#include "representation/creators/zilkgenerictrimcreator.h"
#include "representation/entities/ps_exportercount.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "representation/sheet/ps_sheetbody.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"

namespace {

// The bodies a face's sheet left that the cocoon did not take: a build that raised an error on
// the way may have made some.
void DeleteUntakenSheets(const Ps_SheetBody& sheet) {
  ZILKDynamicArray<Ps_BodyTag*> left = sheet.GetBodies();
  left.Add(sheet.GetBody());
  for (Ps_BodyTag* body : left) {
    if (body != nullptr) Ps_DeleteIfAlive(Ps_TagValue(body));
  }
}

}  // namespace

void ZILKGenericTrimCreator::PutOnLayer(void* source, int tag, ZILKAttributeExporter* attributes) {
  if (layers_ == nullptr || !Ps_OptionIsOn(Ps_OptionDoc::TransferLayer)) return;
  // A layer that cannot be written costs the entity its layer only.
  (void)layers_->AddEntityToLayer(source, tag, attributes);
}

bool ZILKGenericTrimCreator::TrimFace(const ZILKIdentifier& face,
                                      const Gk_EntityCallback& callback) {
  ZILKBRepExporter* const exporter = GetExporter();
  Ps_SheetBody sheet(GetImportContext());
  bool taken = false;
  try {
    const int loops =
        Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfLoopsFromFace(face, n); });
    const bool made =
        loops > 0 ? sheet.Build(face, exporter) : sheet.CreateFaceFromFreeSurface(face, exporter);
    if (!made) return false;
    const ZILKDynamicArray<Ps_BodyTag*> bodies = sheet.GetBodies();
    bool any = false;
    for (Ps_BodyTag* body : bodies) any = any || body != nullptr;
    if (!any) return false;
    for (Ps_BodyTag* body : bodies) {
      if (body != nullptr) GetCocoon()->AddBody(body);
    }
    taken = true;
    TellFaces(face, bodies, callback);
    return true;
  } catch (const Gk_ErrMgr::AbortValue&) {
    // An abort ends the route, not just this face; what was not taken goes with it.
    if (!taken) DeleteUntakenSheets(sheet);
    throw;
  } catch (const Gk_Exception&) {
  } catch (const std::exception&) {
  }
  // An error raised while the face was handled ends that face alone.
  if (!taken) DeleteUntakenSheets(sheet);
  return taken;
}

void ZILKGenericTrimCreator::TellFaces(const ZILKIdentifier& source,
                                       const ZILKDynamicArray<Ps_BodyTag*>& bodies,
                                       const Gk_EntityCallback& callback) {
  const bool transferAttributes = Ps_OptionIsOn(Ps_OptionDoc::TransferAttribute);
  const bool transferLayer = Ps_OptionIsOn(Ps_OptionDoc::TransferLayer);
  for (Ps_BodyTag* body : bodies) {
    if (body == nullptr) continue;
    for (Ps_FaceTag* made : body->GetFaces())
      FinishFace(source, Ps_TagValue(made), callback, transferAttributes, transferLayer);
  }
}

void ZILKGenericTrimCreator::FinishFace(const ZILKIdentifier& source, int face,
                                        const Gk_EntityCallback& callback, bool transferAttributes,
                                        bool transferLayer) {
  callback.setEntityCallback(source.GetEntity(), face);
  PutOnLayer(source.GetEntity(), face, attributes_);
  const ZILKIdentifier from(source.GetEntity(), ZILKBRepExporter::ZILKBRepTypeFace,
                            source.GetRepresentation(), source.GetClassName());
  if (transferAttributes)
    // An attribute the face cannot take is that attribute's loss alone.
    (void)Ps_AttribTransfer::TransferAttributes(from, face, attributes_, transferLayer);
  if (ZILKEndTranslateEntityEvent::Fire(
          ZILPResult(zilk_result::kSuccess), from,
          ZILKIdentifier(reinterpret_cast<void*>(static_cast<uintptr_t>(face)),
                         ZILKBRepExporter::ZILKBRepTypeFace, nullptr, "Ps_FaceTag")))
    // The tag is a record for the toolkit: a face that cannot own it keeps its geometry.
    (void)ZILKGenericMfgAttributeTransfer::SetAttTag(face, face);
  // Without an attribute exporter there is nothing more to ask of the source for this face; the
  // other faces of the sheet are reported all the same.
  if (attributes_ == nullptr) return;
  bool unbounded = false;
  if (attributes_->GetPlaneUnboundedness(from, unbounded).IsSuccess() && unbounded)
    // A face that cannot take the mark keeps its geometry.
    (void)Ps_AttribTransfer::SetPlaneUnboundedness(face);
  // The source's housekeeping: one that keeps its surface loses nothing here.
  (void)GetExporter()->ReleaseGeometry(from, ZILKBRepExporter::ZILKGeometryKindSurface);
}
