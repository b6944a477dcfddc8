// The B-rep importer after its import: the summary of the document's bodies by kind, healing and
// post-processing by source format, and the free bodies gathered under an assembly on request.
#include <unordered_set>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "gk/gk_optiondoc.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

// The share of the conversion's progress that the repairs after the import take.
constexpr double kRepairWeight = 0.4;

// The option under which the STEP branch of the post-processing heals by itself.
constexpr const wchar_t* kStepHealsItself = L"/XGeneric/HealBodyPostProcess|XStep";

// The summary items in the order they are added, each with the kernel body type it counts.
struct SummaryItem {
  const wchar_t* text;
  int type;
};
// A point body is the kernel's minimum body (one vertex made on a point); a body of vertices
// alone is an acorn.
constexpr SummaryItem kSummaryItems[] = {
    {L"Mixed Bodies", zilkmil::kBodyTypeGeneral}, {L"Solid Bodies", zilkmil::kBodyTypeSolid},
    {L"Sheet Bodies", zilkmil::kBodyTypeSheet},   {L"Wire Bodies", zilkmil::kBodyTypeWire},
    {L"Acorn Bodies", zilkmil::kBodyTypeAcorn},   {L"Free Points", zilkmil::kBodyTypeMinimum},
};

bool IsAssembly(int tag) {
  return Ps_ClassOf(tag) == zilkmil::kClassAssembly;
}

// A registered option that is off; an option that is not registered is neither on nor off.
bool IsRegisteredAndOff(const wchar_t* name) {
  const Gk_Option* option = Gk_OptionDoc::fetchOption(name);
  return option != nullptr && !Ps_OptionIsOn(option);
}

}  // namespace

ZILPResult ZILKGenericBRepImporter::DoPostProcess() {
  if (targetDocument == nullptr) return zilk_result::kFailure;
  FillImportSummary();

  ZILKStartConversionStageEvent stage(ZILKString("ToGenericRepair"),
                                      targetDocument->GetNumberOfSolids(), kRepairWeight, true);
  stage.Fire();
  const bool heal =
      Ps_OptionIsOn(ZILKOptionName::XGeneric_DoHealing) && IsRegisteredAndOff(kStepHealsItself);
  // The repairs report through their own events; what they leave invalid the target document
  // names when the translation's post-process judges every body it holds.
  if (heal) static_cast<void>(ZILKGenericPostprocessUtils::HealDocumentBodies(targetDocument));
  // Inside an assembly translation the top-level assembly import post-processes the whole.
  const ZILKConverter* context = targetDocument->GetTranslationContext();
  if (context != nullptr && context->GetAssemblyContext() == nullptr)
    static_cast<void>(ZILKGenericPostprocessUtils::PostProcessBrep(targetDocument));  // as above
  stage.SetFinished();
  stage.Fire();

  if (Ps_OptionIsOn(
          Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Mode_Free_true_Assem)))
    GatherFreeBodiesIntoAssembly();
  return zilk_result::kSuccess;
}

void ZILKGenericBRepImporter::FillImportSummary() {
  if (targetDocument == nullptr) return;
  const ZILKDynamicArray<Ps_BodyTag*> bodies = targetDocument->GetSolids();
  if (bodies.Count() == 0) return;
  void* memory = nullptr;
  if (PS_KERNEL_CALL(ZILKMILMemoryAllocate, sizeof(int) * static_cast<size_t>(bodies.Count()),
                     &memory) != zilkmil::kResultOk ||
      memory == nullptr) {
    ZILKWarningEvent::Fire("The import summary could not be made: no memory for %d bodies.",
                           bodies.Count());
    return;
  }
  Ps_KernelArray<int> tags;
  *tags.out() = static_cast<int*>(memory);
  *tags.count() = bodies.Count();
  for (int i = 0; i < bodies.Count(); ++i) tags.Data()[i] = Ps_TagValue(bodies[i]);
  AddBodyTypeCounts(tags.Count(), tags.Data());
}

void ZILKGenericBRepImporter::AddBodyTypeCounts(int count, const int* tags) {
  ZILKDefaultImporterSummary* summary = nullptr;
  if (GetSummary(summary).IsFailure() || summary == nullptr) {
    if (InitializeZILKImporterSummary().IsFailure() || GetSummary(summary).IsFailure() ||
        summary == nullptr)
      return;
  }
  int counts[sizeof kSummaryItems / sizeof kSummaryItems[0]] = {};
  for (int i = 0; tags != nullptr && i < count; ++i) {
    int type = -1;
    if (IsAssembly(tags[i]) || ZILKMILBodyGetType(tags[i], &type) != zilkmil::kResultOk) continue;
    for (size_t k = 0; k < sizeof kSummaryItems / sizeof kSummaryItems[0]; ++k)
      if (kSummaryItems[k].type == type) ++counts[k];
  }
  for (size_t k = 0; k < sizeof kSummaryItems / sizeof kSummaryItems[0]; ++k) {
    // The texts are constant and not empty: the summary takes every one.
    static_cast<void>(summary->AddItem(kSummaryItems[k].text, counts[k]));
  }
}

void ZILKGenericBRepImporter::GatherFreeBodiesIntoAssembly() {
  const ZILKDynamicArray<Ps_BodyTag*> bodies = targetDocument->GetSolids();
  ZILKDynamicArray<ZILKMorph3D> transforms;
  for (int i = 0; i < bodies.Count(); ++i) transforms.Add(ZILKMorph3D());
  ZILKDynamicArray<ZILKDynamicArray<Ps_BodyTag*>> groups;
  groups.Add(bodies);
  const int assembly = targetDocument->CreateAssembly(
      transforms, groups, ZILKDynamicArray<ZILKMorph3D>(), ZILKDynamicArray<Ps_AssemblyTag*>());
  if (assembly == 0) {
    // The bodies stay free in the list, as they came.
    ZILKWarningEvent::Fire(
        "The free bodies could not be gathered into an assembly; they stay free bodies.");
    return;
  }
  // A body no instance could place (told by the assembly's maker) stays a free body.
  Ps_AssemblyTag::BodyList placed;
  Ps_AssemblyTag::CollectParts(assembly, placed);
  const std::unordered_set<Ps_BodyTag*> inAssembly(placed.begin(), placed.end());
  ZILKDynamicArray<Ps_BodyTag*> unplaced;
  for (Ps_BodyTag* body : bodies)
    if (body != nullptr && inAssembly.count(body) == 0) unplaced.Add(body);
  // The assembly list takes every tag: always true.
  static_cast<void>(targetDocument->AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly)));
  targetDocument->EmptyBodyVector();
  // The document refuses a null body only, and none is listed.
  for (Ps_BodyTag* body : unplaced) static_cast<void>(targetDocument->AppendBody(body));
}
