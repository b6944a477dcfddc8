// The post-processing of an import of bodies: the branch of the source format, then the validity
// filter.
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/postprocess/ps_postprocessbranches.h"
#include "representation/postprocess/ps_postprocesschecks.h"
#include "representation/postprocess/ps_postprocessdocument.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"

ZILPResult ZILKGenericPostprocessUtils::PostProcessBrep(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  ZILKEventBus::Fire(ZILKStartTaskEvent(ZILKString("PostProcessBrepStart"),
                                        ZILKString("PostProcessBrep"),
                                        Ps_PostprocessBranches::kTaskLevel));
  if (document == nullptr) return ZILPResult();

  // Every format leaves its bodies in the list; the filter and the result follow from the list.
  static_cast<void>(
      Ps_PostprocessBranches::RunFirst(Ps_PostprocessBranches::Kind::kBodies, document));
  if (Ps_OptionIsOn(Ps_OptionDoc::OutPutOnlyValidParts)) KeepOnlyValidBodies(document);

  const ZILPResult result = document->GetNumberOfSolids() == 0 ? ZILPResult(zilk_result::kFailure)
                                                               : ZILPResult(zilk_result::kSuccess);
  ZILKEventBus::Fire(
      ZILKEndTaskEvent(ZILPResult(zilk_result::kSuccess), ZILKString("PostProcessBrepEnd"),
                       ZILKString("PostProcessBrep"), Ps_PostprocessBranches::kTaskLevel, false));
  return result;
}

void ZILKGenericPostprocessUtils::KeepOnlyValidBodies(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (document == nullptr) return;
  const ZILKDynamicArray<Ps_BodyTag*> bodies = document->GetSolids();
  document->EmptyBodyVector();
  const Ps_BodyCheckOptions validity = Ps_PostprocessChecks::Validity();
  for (Ps_BodyTag* body : bodies) {
    Ps_KernelFaults faults;
    // A body the check cannot judge is not known to be valid: it leaves the list too.
    if (Ps_PostprocessChecks::Run(Ps_TagValue(body), validity, faults) && faults.IsEmpty())
      document->AppendBody(body);
  }
}
