// The post-processing of documents built by an assembly translation, and of whole documents.
#include "representation/postprocess/ps_postprocessbranches.h"
#include "representation/postprocess/ps_postprocessdocument.h"
#include "representation/postprocess/ps_postprocessiges.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"

// Entry points that post-process a translated document in place and turn what is left in its lists
// into a result. Each first resolves the given document: one that is not null but does not resolve
// is refused as invalid input, and a null one gets a default result. Two then let RunFirst pick
// the branch for their kind, while the third calls the IGES step directly.
ZILPResult ZILKGenericPostprocessUtils::PostProcessAssembly(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  ZILKEventBus::Fire(ZILKStartTaskEvent(ZILKString("PostProcessAssemblyStart"),
                                        ZILKString("PostProcessAssembly"),
                                        Ps_PostprocessBranches::kTaskLevel));
  if (document == nullptr) return ZILPResult();
  ZILPResult result;
  // A format whose assemblies are left as they came ends the task at once, with success.
  if (Ps_PostprocessBranches::RunFirst(Ps_PostprocessBranches::Kind::kAssemblies, document) &&
      document->GetNumberOfAssemblies() == 0)
    result = zilk_result::kFailure;
  ZILKEventBus::Fire(ZILKEndTaskEvent(
      ZILPResult(zilk_result::kSuccess), ZILKString("PostProcessAssemblyEnd"),
      ZILKString("PostProcessAssembly"), Ps_PostprocessBranches::kTaskLevel, false));
  return result;
}

ZILPResult ZILKGenericPostprocessUtils::PostProcessDocument(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  if (document == nullptr) return ZILPResult();
  // Every format leaves its bodies in the lists; the filter and the result follow from them.
  static_cast<void>(
      Ps_PostprocessBranches::RunFirst(Ps_PostprocessBranches::Kind::kDocument, document));
  // The filter empties the body list and puts back the bodies that pass, so it must run before the
  // counts below. If three bodies all fail and there are no assemblies, both counts are 0 and the
  // result is kFailure; one remaining assembly prevents that.
  if (Ps_OptionIsOn(Ps_OptionDoc::OutPutOnlyValidParts)) KeepOnlyValidBodies(document);
  if (document->GetNumberOfSolids() == 0 && document->GetNumberOfAssemblies() == 0)
    return zilk_result::kFailure;
  return ZILPResult();
}

ZILPResult ZILKGenericPostprocessUtils::PostProcessIgesDocument(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  if (document == nullptr) return ZILPResult();
  Ps_PostprocessIges::Run(document, true);
  // Done after the run, so that assemblies it leaves empty go too.
  document->RemoveEmptyAssemblies();
  return ZILPResult();
}
