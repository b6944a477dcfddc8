// What became of each source edge, loop, face and vertex of a made body: the end-translate event
// and entity callback, the attributes and the layer, and the release of the geometry the source
// cached for it.
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_document_utils.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "gk/gk_importcontext.h"
#include "representation/creators/zilkgenericbrepcreator2.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"

namespace {

// One kind of made entity as the toolkit is told of it.
struct MappedKind {
  const char* callback;
  const char* type;
  const char* className;
  bool tagged;  // its own tag recorded on it, and put on its layer
};

}  // namespace

void ZILKGenericBRepCreator2::MapEntities() {
  if (exporter_ == nullptr) return;
  const bool transferAttributes = Ps_OptionIsOn(Ps_OptionDoc::TransferAttribute);
  const bool transferLayer = Ps_OptionIsOn(Ps_OptionDoc::TransferLayer);
  const char* target = context_ ? ZILKDocumentUtils::GetXType(context_->getTarget()) : nullptr;
  const char* from = context_ ? ZILKDocumentUtils::GetXType(context_->getSource()) : nullptr;

  const struct {
    EntityMap* map;
    MappedKind kind;
  } kinds[] = {
      {&edgeMap_, {"Edge", ZILKBRepExporter::ZILKBRepTypeEdge, "Ps_EdgeTag", true}},
      {&loopMap_, {"Loop", ZILKBRepExporter::ZILKBRepTypeLoop, "Ps_LoopTag", false}},
      {&faceMap_, {"Face", ZILKBRepExporter::ZILKBRepTypeFace, "Ps_FaceTag", true}},
      {&vertexMap_, {"Vertex", ZILKBRepExporter::ZILKBRepTypeVertex, "Ps_VertexTag", true}},
  };
  for (const auto& [map, kind] : kinds) {
    const Gk_EntityCallback callback =
        Gk_ImportMachine::fetchCallbackForEntity(kind.callback, target, from, false);
    ZILKIdentifier source;
    int index = 0;
    map->ResetCursor();
    while (map->GetNext(source, index)) {
      const int tag = index >= 0 && index < tags_.Count() ? tags_[index] : 0;
      if (tag == 0) continue;
      if (transferAttributes)
        // An attribute the target cannot take is that attribute's loss alone.
        (void)Ps_AttribTransfer::TransferAttributes(source, tag, attributes_, transferLayer);
      const bool declared = ZILKEndTranslateEntityEvent::Fire(
          ZILPResult(zilk_result::kSuccess), source,
          ZILKIdentifier(reinterpret_cast<void*>(static_cast<uintptr_t>(tag)), kind.type, nullptr,
                         kind.className));
      if (kind.tagged && declared) ZILKGenericMfgAttributeTransfer::SetAttTag(tag, tag);
      callback.setEntityCallback(source.GetEntity(), tag);
      if (kind.tagged && transferLayer && layers_ != nullptr)
        // A layer that cannot be written costs the entity its layer only.
        (void)layers_->AddEntityToLayer(source.GetEntity(), tag, attributes_);
      // Releasing is the source's housekeeping: one that keeps its geometry loses nothing here.
      if (map == &edgeMap_) {
        // The source's housekeeping, as said.
        (void)exporter_->ReleaseGeometry(source, ZILKBRepExporter::ZILKGeometryKindCurve);
        int uses = 0;
        if (exporter_->GetNumberOfCoedgesFromEdge(source, uses).IsFailure()) uses = 0;
        for (int u = 0; u < uses; ++u) {
          ZILKIdentifier coedge;
          int at = u;
          if (exporter_->GetCoedgeFromEdgeAt(source, at, coedge).IsSuccess())
            // The source's housekeeping, as above.
            (void)exporter_->ReleaseGeometry(coedge, ZILKBRepExporter::ZILKGeometryKindPCurve);
        }
      } else if (map == &faceMap_) {
        // The source's housekeeping, as above.
        (void)exporter_->ReleaseGeometry(source, ZILKBRepExporter::ZILKGeometryKindSurface);
      }
    }
  }
}
