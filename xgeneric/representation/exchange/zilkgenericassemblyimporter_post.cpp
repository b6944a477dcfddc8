// ZILKGenericAssemblyImporter: the summary of the assemblies imported and the post-process.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_importer_summary.h"
#include "representation/exchange/ps_stagescope.h"
#include "representation/exchange/zilkgenericassemblyimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

int CountAssemblies(int count, const int* tags) {
  int assemblies = 0;
  for (int i = 0; tags != nullptr && i < count; ++i) {
    int kind = 0;
    if (PS_KERNEL_CALL(ZILKMILEntityGetClass, tags[i], &kind) == zilkmil::kResultOk &&
        kind == zilkmil::kClassAssembly) {
      ++assemblies;
    }
  }
  return assemblies;
}

}  // namespace

void ZILKGenericAssemblyImporter::AddAssembliesSummary() {
  if (document_ == nullptr || document_->GetNumberOfAssemblies() == 0) return;
  ZILKDynamicArray<int> tags;
  for (Ps_AssemblyTag* assembly : document_->GetAssemblies()) tags.Add(Ps_TagValue(assembly));
  AddAssembliesSummary(tags.Count(), tags.begin());
}

void ZILKGenericAssemblyImporter::AddAssembliesSummary(int count, const int* tags) {
  ZILKDefaultImporterSummary* summary = nullptr;
  if (GetSummary(summary).IsFailure() || summary == nullptr) {
    if (InitializeZILKImporterSummary().IsFailure()) return;
    if (GetSummary(summary).IsFailure() || summary == nullptr) return;
  }
  // The summary is a report: an item it cannot take changes nothing imported.
  static_cast<void>(summary->AddItem(L"Assemblies", CountAssemblies(count, tags)));
}

ZILPResult ZILKGenericAssemblyImporter::DoPostProcess() {
  if (document_ == nullptr) return zilk_result::kFailure;
  AddAssembliesSummary();
  const Ps_StageScope stage(ZILKString("ToGenericRepair"), document_->GetNumberOfAssemblies(), 0.4,
                            true);
  // Inside an assembly translation the outer one post-processes the assemblies it builds.
  ZILKConverter* converter = document_->GetTranslationContext();
  if (converter != nullptr && converter->GetAssemblyContext() == nullptr &&
      document_->GetNumberOfAssemblies() > 0) {
    // Its failures are reported by its own events and leave the assemblies as they were.
    static_cast<void>(ZILKGenericPostprocessUtils::PostProcessAssembly(document_));
  }
  return zilk_result::kSuccess;
}
