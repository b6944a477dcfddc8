// The pre-processing dispatch, the collection of a document's entities and the split pass.
#include "tplgy/document/ps_documenttag_preprocess.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/document/ps_documentutilities.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_options.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

constexpr uint32_t kNothingListed = 2;

// "TranslateFreePoints" of the translation's options; true without a context or that option.
bool TranslatesFreePoints(const Ps_DocumentTag& document) {
  ZILKConverter* context = document.GetTranslationContext();
  if (context == nullptr) return true;
  ZILKOption* option = nullptr;
  bool value = true;
  // The tests run in this order so that GetValue is reached only with an option that was found. A
  // missing or unreadable option counts as true, which keeps point bodies in the export.
  if (context->GetUserOptions().GetOption(ZILKString("TranslateFreePoints"), option).IsFailure() ||
      option == nullptr || option->GetValue(value).IsFailure()) {
    return true;
  }
  return value;
}

bool IsPointBody(int body) {
  const int type = Ps_BodyTag::GetBodyTypeOf(body);
  return type == zilkmil::kBodyTypeAcorn || type == zilkmil::kBodyTypeMinimum;
}

// One body of the split pass.
void SplitBody(Ps_BodyTag* body, bool clean, int mode) {
  if (body == nullptr) return;
  const int tag = Ps_TagValue(body);
  // Redundant edges and vertices would only be split again; what the kernel cannot remove stays.
  if (clean) PS_KERNEL_CALL_DROPPED(ZILKMILDeleteRedundantTplgy, tag);
  // The type is asked for after the cleanup, so a wire body still loses its redundant topology
  // before it is passed over: it has no faces to split.
  int type = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, tag, &type);
  if (type == zilkmil::kBodyTypeWire) return;
  // A split the kernel refused was rolled back: the body goes on whole.
  if (body->SplitPeriodicFaces(false, mode) != zilkmil::kResultOk) return;
}

}  // namespace

ZILPResult PreProcessBodies(Ps_DocumentTag* document) {
  using Pass = ZILPResult (*)(Ps_DocumentTag*);
  struct Choice {
    Gk_Option* option;
    Pass pass;
  };
  // The order is the priority, as the search stops at the first option that is on: with
  // PreprocessStep and PreprocessIges both on, only the XStep pass runs.
  const Choice choices[] = {
      {Ps_OptionDoc::PreprocessCatia, PreProcessBodiesXCatia},
      {Ps_OptionDoc::PreprocessCatiaV5, PreProcessBodiesXCatiaV5},
      {Ps_OptionDoc::PreprocessStep, PreProcessBodiesXStep},
      {Ps_OptionDoc::PreprocessVda, PreProcessBodiesXVda},
      {Ps_OptionDoc::PreprocessIges, PreProcessBodiesXIges},
      {Ps_OptionDoc::PreprocessIdeas, PreProcessBodiesXIdeas},
      {Ps_OptionDoc::PreprocessOrvo, PreProcessBodiesXOrvo},
  };
  Pass pass = PreProcessBodiesDefault;
  for (const Choice& choice : choices) {
    if (Ps_OptionIsOn(choice.option)) {
      pass = choice.pass;
      break;
    }
  }
  const ZILPResult result = pass(document);
  // The caches are filled last because a pass may empty the document's lists and append other
  // bodies; filled earlier, they would describe the old lists. This happens whatever the pass
  // answered.
  if (document != nullptr) document->FillCache();
  return result;
}

ZILPResult CollectDocumentEntities(Ps_DocumentTag* document, ZILKDynamicArray<int>& entities) {
  if (document == nullptr) return zilk_result::kNullArgument;
  const bool freePoints = TranslatesFreePoints(*document);
  // The caller's list may already hold entries, so success is measured by growth. With 3 entries
  // on entry and a document of one skipped point body, the count stays 3 and the answer is 2.
  const int before = entities.Count();
  for (Ps_BodyTag* body : document->GetSolids()) {
    const int tag = Ps_TagValue(body);
    if (!freePoints && IsPointBody(tag)) continue;
    entities.Add(tag);
  }
  for (Ps_AssemblyTag* assembly : document->GetAssemblies()) entities.Add(Ps_TagValue(assembly));
  // The test looks at what the document listed, not at what was appended, so a document holding
  // only skipped point bodies is emptied too. Emptying has to follow both loops, which read these
  // lists. Afterwards the caller's tags are what a pass works from, and it must append again
  // whatever the document is to keep.
  if (document->GetNumberOfSolids() > 0 || document->GetNumberOfAssemblies() > 0) {
    document->EmptyBodyVector();
    document->EmptyAssemblyVector();
  }
  return entities.Count() == before ? ZILPResult(kNothingListed)
                                    : ZILPResult(zilk_result::kSuccess);
}

// Works in place on the listed bodies and on those placed by the assemblies, leaving both lists as
// they are. A pass that rebuilds the lists must therefore append its results before calling this,
// or they are not reached.
bool Ps_DocumentTag::SplitPeriodicFaces() {
  const bool clean = Ps_OptionIsOn(ZILKOptionName::XGeneric_Export_Preprocess_CleanModel);
  const int mode =
      Ps_OptionIsOn(ZILKOptionName::XGeneric_Import_Preprocess_Split_SplineCnt) ? 1 : 2;
  for (Ps_BodyTag* body : bodies_) SplitBody(body, clean, mode);
  for (Ps_AssemblyTag* assembly : assemblies_) {
    ZILKDynamicArray<Ps_BodyTag*> placed;
    CollectPlacedSolids(assembly, placed);
    for (Ps_BodyTag* body : placed) SplitBody(body, clean, mode);
  }
  // Set even when some bodies were skipped or refused the split, so it records that the pass ran,
  // not that every periodic face is gone.
  preProcessed_ = true;
  return true;
}
