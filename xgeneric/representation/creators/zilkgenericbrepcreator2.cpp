// The topology route's passes: lump by lump or shell by shell through short-lived sub-creators,
// each lump's or shell's body described, made, given its geometry and mapped; every body of the
// source body deleted again when one fails, and the trim route after that.
#include "representation/creators/zilkgenericbrepcreator2.h"

#include <memory>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_document_utils.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "dravo/zilk_shell_resolver.h"
#include "gk/gk_importcontext.h"
#include "representation/creators/zilkgenerictrimcreator.h"
#include "representation/entities/ps_exportercount.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

// Deletes the bodies made so far for a source body that failed, one at a time.
void DeleteMadeBodies(const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  for (Ps_BodyTag* body : bodies) {
    int tag = Ps_TagValue(body);
    if (tag != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
  }
}

// The first body of a sub-creator's cocoon, null when it has none.
Ps_BodyTag* FirstBodyOf(const Ps_CocoonTagHandle& cocoon) {
  if (!cocoon.IsValid() || cocoon->GetNumberOfBodies() == 0) return nullptr;
  return cocoon->FetchBodies()[0];
}

// Ends the "Import" phase observable when the pass leaves, whichever way.
struct ImportPhaseOver {
  ImportPhaseOver() { Ps_OptionDoc::ImportPhase.setMax(-1); }
  ~ImportPhaseOver() { Ps_OptionDoc::ImportPhase.setOver(); }
  ImportPhaseOver(const ImportPhaseOver&) = delete;
  ImportPhaseOver& operator=(const ImportPhaseOver&) = delete;
};

}  // namespace

ZILKGenericBRepCreator2::ZILKGenericBRepCreator2(const ZILKIdentifier& /*body*/,
                                                 ZILKBRepExporter* exporter,
                                                 ZILKDefaultBRepImporter* importer,
                                                 Gk_ImportContext* context,
                                                 ZILKGenericLayerImporter* layers)
    : exporter_(exporter), importer_(importer), context_(context), layers_(layers) {
  cocoon_ = Ps_CocoonTagHandle(new Ps_CocoonTag());
  if (exporter_ != nullptr && exporter_->GetAttributeExporter(attributes_).IsFailure())
    attributes_ = nullptr;
}

ZILKGenericBRepCreator2::ZILKGenericBRepCreator2(Ps_CocoonTag* seed, ZILKBRepExporter* exporter,
                                                 ZILKDefaultBRepImporter* importer,
                                                 Gk_ImportContext* context,
                                                 ZILKGenericLayerImporter* layers)
    : exporter_(exporter), importer_(importer), context_(context), layers_(layers) {
  cocoon_ = Ps_CocoonTagHandle(new Ps_CocoonTag());
  if (seed == nullptr) return;
  if (exporter_ != nullptr && exporter_->GetAttributeExporter(attributes_).IsFailure())
    attributes_ = nullptr;
  for (Ps_BodyTag* body : seed->FetchBodies()) {
    if (body != nullptr) cocoon_->AddBody(body);
  }
}

ZILKGenericBRepCreator2::~ZILKGenericBRepCreator2() {
  exporter_ = nullptr;
  importer_ = nullptr;
  context_ = nullptr;
  attributes_ = nullptr;
  layers_ = nullptr;
}

Ps_CocoonTagHandle ZILKGenericBRepCreator2::TrimFallback(const ZILKIdentifier& body) {
  ZILKGenericTrimCreator trim(cocoon_, exporter_, context_, layers_);
  // What the faces made is in the trim creator's cocoon, and what they could not make it has
  // said; the caller takes the bodies, not the answer.
  (void)trim.TrimFaces(body, Ps_TrimRouteStitches(), true);
  return Ps_CocoonTagHandle(trim.GetCocoon());
}

Ps_CocoonTagHandle ZILKGenericBRepCreator2::CreateSolid(const ZILKIdentifier& body) {
  if (ImportLumps(body)) return GetCocoon();
  return TrimFallback(body);
}

bool ZILKGenericBRepCreator2::CreateLumpBody(const ZILKIdentifier& lump) {
  if (exporter_ == nullptr) return false;
  const int volumes =
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfVolumesFromLump(lump, n); });
  for (int v = 0; v < volumes; ++v) {
    ZILKIdentifier volume;
    if (exporter_->GetVolumeFromLumpAt(lump, v, volume).IsFailure()) continue;
    const int shells =
        Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfShellsFromVolume(volume, n); });
    for (int s = 0; s < shells; ++s) {
      ZILKIdentifier shell;
      if (exporter_->GetShellFromVolumeAt(volume, s, shell).IsFailure()) continue;
      // False only for a shell written before: a volume that lists it twice adds nothing.
      (void)AddShell(shell);
    }
  }
  return Create();
}

bool ZILKGenericBRepCreator2::ImportLumps(const ZILKIdentifier& body) {
  if (!body.IsValid() || exporter_ == nullptr) return false;
  const ImportPhaseOver phase;
  const int lumps =
      Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfLumpsFromBody(body, n); });
  if (lumps == 0) {
    const int faces =
        Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfFacesFromBody(body, n); });
    if (faces == 0) return false;
    ZILKDynamicArray<ZILKIdentifier> list;
    for (int i = 0; i < faces; ++i) {
      ZILKIdentifier face;
      if (exporter_->GetFaceFromBodyAt(body, i, face).IsSuccess()) list.Add(face);
    }
    const bool made = ImportShells(list);
    FinishBodies(body, cocoon_->FetchBodies(), true);
    return made;
  }

  ZILKStartConversionStageEvent stage("Lump", lumps, 1.0, false);
  stage.Fire();
  std::vector<std::unique_ptr<ZILKGenericBRepCreator2>> subs;
  ZILKDynamicArray<Ps_BodyTag*> bodies;
  auto fail = [&] {
    subs.clear();
    DeleteMadeBodies(bodies);
    stage.SetFinished();
    stage.Fire();
    return false;
  };
  // Topology of every lump first, then the geometry of each.
  for (int i = 0; i < lumps; ++i) {
    ZILKIdentifier lump;
    if (exporter_->GetLumpFromBodyAt(body, i, lump).IsFailure()) return fail();
    Ps_CocoonTag seed;
    subs.push_back(
        std::make_unique<ZILKGenericBRepCreator2>(&seed, exporter_, importer_, context_, layers_));
    if (!subs.back()->CreateLumpBody(lump)) return fail();
    if (Ps_BodyTag* made = FirstBodyOf(subs.back()->GetCocoon())) bodies.Add(made);
  }
  for (int i = 0; i < lumps; ++i) {
    // A lump none of whose faces took a surface is no body worth keeping.
    if (!subs[i]->AttachGeometry()) return fail();
    subs[i]->MapEntities();
    ZILKStartTranslateEntityEvent::Fire("Lump", "BRep", i + 1);
    subs[i].reset();
  }
  stage.SetFinished();
  stage.Fire();

  if (Ps_OptionIsOn(Ps_OptionDoc::MapLumpToRegion) && bodies.Count() > 1) {
    Ps_BodyTag* merged = Ps_BodyTag::MergeBodies(bodies);
    bodies = ZILKDynamicArray<Ps_BodyTag*>();
    if (merged != nullptr) bodies.Add(merged);
  }
  FinishBodies(body, bodies, true);
  for (Ps_BodyTag* made : bodies) {
    if (made != nullptr) cocoon_->AddBody(made);
  }
  return true;
}

bool ZILKGenericBRepCreator2::ImportShells(const ZILKDynamicArray<ZILKIdentifier>& faces) {
  const ZILKShellResolver resolver(exporter_, faces);
  const int shells = resolver.GetNumberOfShells();
  ZILKStartConversionStageEvent stage("Shell", shells, 1.0, false);
  stage.Fire();
  ZILKDynamicArray<Ps_BodyTag*> bodies;
  for (int i = 0; i < shells; ++i) {
    const ZILKDynamicArray<ZILKIdentifier> group = resolver.GetShell(i);
    Ps_CocoonTag seed;
    ZILKGenericBRepCreator2 sub(&seed, exporter_, importer_, context_, layers_);
    const int shell = sub.AddEntry(zilkmil::kClassShell);
    for (const ZILKIdentifier& face : group) {
      if (sub.AddFace(face)) sub.AddRelation(shell, IndexOf(sub.faceMap_, face));
    }
    // A shell whose body cannot be made, or none of whose faces takes a surface, fails the whole
    // source body.
    bool made = sub.Create();
    Ps_BodyTag* body = made ? FirstBodyOf(sub.GetCocoon()) : nullptr;
    if (made && !sub.AttachGeometry()) {
      made = false;
      if (body != nullptr) bodies.Add(body);
    }
    if (!made) {
      DeleteMadeBodies(bodies);
      stage.SetFinished();
      stage.Fire();
      return false;
    }
    if (body != nullptr) bodies.Add(body);
    sub.MapEntities();
    ZILKStartTranslateEntityEvent::Fire("Shell", "BRep", i + 1);
  }
  stage.SetFinished();
  stage.Fire();

  // See the class comment: false orders by containment here, true leaves it to the healing.
  if (!Ps_CreateBody::IsContainmentResolutionSkipped())
    bodies = Ps_CreateBody::ResolveContainment(bodies);
  bool any = false;
  for (Ps_BodyTag* made : bodies) {
    if (made == nullptr) continue;
    cocoon_->AddBody(made);
    any = true;
  }
  return any;
}

Ps_CocoonTagHandle ZILKGenericBRepCreator2::CreateFromShells(const ZILKIdentifier& body) {
  if (!body.IsValid() || exporter_ == nullptr) return Ps_CocoonTagHandle();
  bool made = true;
  {
    const ImportPhaseOver phase;
    ZILKDynamicArray<ZILKIdentifier> faces;
    const int shells =
        Ps_ExporterCount([&](int& n) { return exporter_->GetNumberOfShellsFromBody(body, n); });
    for (int s = 0; s < shells; ++s) {
      ZILKIdentifier shell;
      if (exporter_->GetShellFromBodyAt(body, s, shell).IsFailure()) continue;
      const int n = Ps_ExporterCount(
          [&](int& count) { return exporter_->GetNumberOfFacesFromShell(shell, count); });
      for (int f = 0; f < n; ++f) {
        ZILKIdentifier face;
        if (exporter_->GetFaceFromShellAt(shell, f, face).IsSuccess()) faces.Add(face);
      }
    }
    if (shells > 0) {
      made = ImportShells(faces) && cocoon_->GetNumberOfBodies() > 0;
      if (made) FinishBodies(body, cocoon_->FetchBodies(), false);
    }
  }
  return made ? GetCocoon() : TrimFallback(body);
}

void ZILKGenericBRepCreator2::FinishBodies(const ZILKIdentifier& source,
                                           const ZILKDynamicArray<Ps_BodyTag*>& bodies,
                                           bool announce) {
  const bool transferAttributes = Ps_OptionIsOn(Ps_OptionDoc::TransferAttribute);
  const bool transferLayer = Ps_OptionIsOn(Ps_OptionDoc::TransferLayer);
  const char* target = context_ ? ZILKDocumentUtils::GetXType(context_->getTarget()) : nullptr;
  const char* from = context_ ? ZILKDocumentUtils::GetXType(context_->getSource()) : nullptr;
  const Gk_EntityCallback callback =
      Gk_ImportMachine::fetchCallbackForEntity("TplgyBody", target, from, false);
  for (Ps_BodyTag* body : bodies) {
    if (body == nullptr) continue;
    const int tag = Ps_TagValue(body);
    if (transferAttributes)
      // An attribute the target cannot take is that attribute's loss alone; the body stays.
      (void)Ps_AttribTransfer::TransferAttributes(source, tag, attributes_, transferLayer);
    if (announce) {
      // The answer only says whether a tag may be recorded on the body, which bodies do not take.
      (void)ZILKEndTranslateEntityEvent::Fire(
          ZILPResult(zilk_result::kSuccess), source,
          ZILKIdentifier(body, ZILKBRepExporter::ZILKBRepTypeBody, nullptr, "Ps_BodyTag"));
    }
    callback.setEntityCallback(source.GetEntity(), tag);
    if (transferLayer && layers_ != nullptr)
      // A layer that cannot be written costs the body its layer only.
      (void)layers_->AddEntityToLayer(source.GetEntity(), tag, attributes_);
  }
}
