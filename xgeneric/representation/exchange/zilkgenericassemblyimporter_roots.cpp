// ZILKGenericAssemblyImporter: the loop over the source's root components, each root in a
// rollback bracket of its own.
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/exchange/ps_stagescope.h"
#include "representation/exchange/zilkgenericassemblyimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_translate_event.h"

namespace {

const ZILKString kRootStage("AssemblyRoot");
const ZILKString kRootPartStage("AssemblyRootPart");
const ZILKString kAssemblyRep("Assembly");

}  // namespace

ZILPResult ZILKGenericAssemblyImporter::DoImport(ZILKAssemblyExporter* exporter) {
  if (document_ != nullptr) document_->UpdateUnitOption();
  exporter_ = exporter;
  if (exporter == nullptr) return zilk_result::kFailure;
  lostComponents_ = false;

  int count = 0;
  if (exporter->GetComponentsCount(count).IsFailure()) count = 0;
  if (count <= 0) return zilk_result::kNothingToImport;

  ZILPResult last = zilk_result::kFailure;
  int imported = 0;
  bool lost = false;
  {
    const Ps_StageScope stage(kRootStage, count, 1.0, false, true);
    for (int i = 0; i < count; ++i) {
      bool made = false;
      last = ImportRoot(i, made);
      if (made) ++imported;
      if (!made || IsHardFailure(last) || last == zilk_result::kPartialSuccess) lost = true;
      ZILKStartTranslateEntityEvent::Fire(kRootStage, kAssemblyRep, i + 1);
    }
  }
  // A root or a component lost beside roots that came over is a partial import, whatever the
  // last root answered; nothing imported is the failure of the last root (or a plain failure).
  if (imported == 0) return IsHardFailure(last) ? last : ZILPResult(zilk_result::kFailure);
  return lost || lostComponents_ ? ZILPResult(zilk_result::kPartialSuccess)
                                 : ZILPResult(zilk_result::kSuccess);
}

// The root runs in its own bracket: when it gives the target nothing, the bracket takes the
// partition back to where it was before the root (the parts translated for it, the assemblies
// and instances it made), and the definitions it recorded are forgotten.
ZILPResult ZILKGenericAssemblyImporter::ImportRoot(int index, bool& imported) {
  imported = false;
  root_ = RootRecord();
  rootPartCounter = 0;
  ZILPResult result = zilk_result::kFailure;
  bool finished = false;  // the work ran to its end (it did not throw)
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    ZILKIdentifier instance;
    if ((result = exporter_->GetComponent(index, instance)).IsFailure()) return;
    ZILKString name;
    static_cast<void>(exporter_->GetInstanceName(instance, name));  // a root may be unnamed
    if (!instance.IsValid()) {
      result = zilk_result::kFailure;
      return;
    }
    ZILKIdentifier definition;
    if ((result = exporter_->GetDefinition(instance, definition)).IsFailure()) return;
    if (!definition.IsValid()) {
      result = zilk_result::kFailure;
      return;
    }
    int parts = 0;
    if (exporter_->GetUniquePartsCount(definition, parts).IsFailure()) parts = 0;
    const Ps_StageScope stage(kRootPartStage, parts, 1.0, false, parts > 0);
    ZILKDocumentHandle document;
    result = ImportComponentDefinition(definition, document);
    if (IsHardFailure(result) || !document.IsValid()) return;
    result &= TakeRootDocument(instance, name, document, imported);
    finished = true;
  });
  // The root's own verdict decides: a refusal that a nested step handled and undid itself leaves
  // the status set, and must not take a root that came over with it.
  imported = imported && finished;
  Ps_Rollback::GetErrorStatus() = !imported;
  if (!imported && !IsHardFailure(result)) result = zilk_result::kFailure;
  bracket.Close();
  if (!imported) {
    ForgetRoot();
    ZILKWarningEvent::Fire(
        ZILKString("An assembly root component could not be imported: nothing of it is kept"));
  }
  root_ = RootRecord();
  return result;
}

// An assembly root lists its document's assemblies in the target, named after the root; a part
// root gives the target its bodies, placed by the root's transform when that is not the identity.
ZILPResult ZILKGenericAssemblyImporter::TakeRootDocument(const ZILKIdentifier& instance,
                                                         const ZILKString& name,
                                                         ZILKDocumentHandle& document,
                                                         bool& imported) {
  auto* part = dynamic_cast<Ps_DocumentTag*>(document.Get());
  if (part == nullptr || document_ == nullptr) return zilk_result::kFailure;
  const ZILKDynamicArray<Ps_AssemblyTag*> assemblies = part->GetAssemblies();
  if (!assemblies.IsEmpty()) {
    for (Ps_AssemblyTag* assembly : assemblies) {
      if (!name.IsEmpty() && !Ps_AttribTransfer::SetAttName(Ps_TagValue(assembly), name)) {
        ZILKWarningEvent::Fire(ZILKString("The name of an assembly could not be kept: ") + name);
      }
      document_->AppendAssembly(assembly);
    }
    imported = true;
    return zilk_result::kSuccess;
  }

  double values[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  double scale = 1.0;
  ZILKAssemblyComponentTransform transform;
  if (exporter_->GetTransform(instance, values, scale).IsSuccess()) {
    transform = ZILKAssemblyComponentTransform(values, scale);
  }
  const bool identity = transform.IsIdentityTransform();
  ZILPResult result = zilk_result::kSuccess;
  for (Ps_BodyTag* body : part->GetSolids()) {
    Ps_BodyTag* placed = body;
    if (!identity) {
      // The definition's bodies may be placed elsewhere too: the root takes a placed copy.
      placed = body->Copy();
      if (placed == nullptr || placed->Apply(transform.ToMorph()).IsFailure()) {
        if (placed != nullptr) placed->Remove();
        result = zilk_result::kFailure;
        continue;
      }
    }
    if (document_->AppendBody(placed)) imported = true;
  }
  return result;
}
