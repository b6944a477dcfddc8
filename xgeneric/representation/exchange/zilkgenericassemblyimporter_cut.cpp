// ZILKGenericAssemblyImporter: the cut features of an assembly, each a marked sub-assembly that
// lists the instances it cuts and holds its tool bodies.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "representation/exchange/zilkgenericassemblyimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/attributes/zilkgenericassemblycutattrib.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil.h"

namespace {

// The connector option "TranslateAssemblyFeatures": on unless it is registered and off.
bool AssemblyFeaturesWanted() {
  const Gk_Option* option = Ps_OptionDoc::TranslateAssemblyFeatures;
  if (option == nullptr) return true;
  bool on = true;
  return option->GetValue(on).IsFailure() || on;
}

// Places the part in the assembly without a transform; the instance, 0 when none was made.
int PlaceUntransformed(int part, int assembly) {
  ZILKMILInstanceDef placed;
  placed.part = part;
  placed.assembly = assembly;
  placed.transform = 0;
  int instance = 0;
  if (PS_KERNEL_CALL(ZILKMILInstanceCreate, &placed, &instance) != zilkmil::kResultOk) return 0;
  return instance;
}

}  // namespace

ZILPResult ZILKGenericAssemblyImporter::ImportCutFeatures(const ZILKIdentifier& definition,
                                                          ZILKDocumentHandle& document) {
  if (!AssemblyFeaturesWanted()) return zilk_result::kSuccess;
  if (!definition.IsValid() || exporter_ == nullptr) return zilk_result::kInvalidInput;
  featureExporter_ = nullptr;
  if (exporter_->GetAssemblyFeatureExporter(featureExporter_).IsFailure() ||
      featureExporter_ == nullptr) {
    featureExporter_ = nullptr;
    return zilk_result::kSuccess;  // a source without cut features
  }
  int count = 0;
  if (featureExporter_->GetNumberOfFeatures(definition, count).IsFailure()) count = 0;
  for (int i = 0; i < count; ++i) {
    ZILKIdentifier feature;
    if (featureExporter_->GetFeature(definition, i, feature).IsFailure() || !feature.IsValid()) {
      continue;
    }
    // A feature that cannot be built leaves the partition as it was (its tool bodies and marks
    // go back with the bracket) and says so; the next one is taken all the same.
    bool built = false;
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      ZILKDynamicArray<int> tools, instances;
      const ZILPResult translated = TranslateCutTool(feature, tools);
      const ZILPResult collected = CollectCutInstances(feature, instances);
      built = !IsHardFailure(translated) && !IsHardFailure(collected) &&
              !IsHardFailure(BuildCutFeatureAssembly(tools, instances, document));
    });
    // The feature's own verdict decides, not a refusal a nested step handled.
    Ps_Rollback::GetErrorStatus() = !built;
    bracket.Close();
    if (!built) ZILKWarningEvent::Fire(ZILKString("An assembly cut feature could not be imported"));
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericAssemblyImporter::CollectCutInstances(const ZILKIdentifier& feature,
                                                            ZILKDynamicArray<int>& instances) {
  if (!feature.IsValid() || featureExporter_ == nullptr) return zilk_result::kInvalidInput;
  int count = 0;
  if (featureExporter_->GetNumberOfTargetComponents(feature, count).IsFailure()) count = 0;
  for (int i = 0; i < count; ++i) {
    ZILKIdentifier component;
    if (featureExporter_->GetTargetComponent(feature, i, component).IsFailure() ||
        !component.IsValid()) {
      continue;
    }
    if (const ZILKDynamicArray<int>* tags = FindInstanceTags(component)) {
      for (int tag : *tags) instances.Add(tag);
    }
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericAssemblyImporter::BuildCutFeatureAssembly(
    const ZILKDynamicArray<int>& tools, const ZILKDynamicArray<int>& instances,
    ZILKDocumentHandle& document) {
  auto* owner = dynamic_cast<Ps_DocumentTag*>(document.Get());
  if (owner == nullptr || owner->GetNumberOfAssemblies() == 0 || tools.IsEmpty()) {
    return zilk_result::kFailure;
  }
  const int top = Ps_TagValue(owner->GetAssemblies()[0]);
  ZILPResult result = zilk_result::kSuccess;
  for (int tag : instances) {
    if (!ZILKGenericMfgAttributeTransfer::SetAttTag(tag, tag)) result = zilk_result::kFailure;
  }
  int feature = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &feature) != zilkmil::kResultOk || feature == 0) {
    return zilk_result::kFailure;
  }
  ZILKDynamicArray<int> listed(instances);
  const bool marked = ZILKGenericAssemblyCutFeatureAttrib::Instance().Mark(feature) &&
                      (listed.IsEmpty() || ZILKGenericMfgAttributeTransfer::SetAttManfEntity(
                                               feature, listed.Count(), listed.begin()));
  if (!marked || PlaceUntransformed(feature, top) == 0) {
    // A clean-up: the feature's own empty assembly, placed nowhere.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &feature);
    return zilk_result::kFailure;
  }
  for (int tool : tools) {
    int type = 0;
    if (PS_KERNEL_CALL(ZILKMILBodyGetType, tool, &type) != zilkmil::kResultOk) type = 0;
    const bool toolMarked = type == 0 || ZILKGenericAssemblyCutToolAttrib::Instance().Mark(tool);
    if (!toolMarked || PlaceUntransformed(tool, feature) == 0) result = zilk_result::kFailure;
  }
  return result;
}
