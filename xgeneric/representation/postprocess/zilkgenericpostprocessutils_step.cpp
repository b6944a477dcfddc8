// The STEP post-processing: the body list sewn and healed body by body, the root assemblies made
// independent and their parts healed, and both at once for a whole document.
#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/postprocess/ps_postprocesssewing.h"
#include "representation/postprocess/ps_postprocessstep.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_codes.h"

namespace {

// The document's body list replaced by the list given.
void SetBodyList(Ps_DocumentTag& document, const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  document.EmptyBodyVector();
  for (Ps_BodyTag* body : bodies) document.AppendBody(body);
}

// The body loop over the list, sewn first when asked. When an abort passes through, the document
// lists the living bodies of the list as the loop left it (a body replaced so far by its results,
// the others as they are), so that it never names a body that is gone.
void HealBodyList(Ps_DocumentTag& document, ZILKDynamicArray<Ps_BodyTag*>& bodies, bool sew,
                  ZILKDynamicArray<int>* healed) {
  try {
    // The outcome is not used: a sewing that fails leaves the bodies it names to be healed alone.
    if (sew) static_cast<void>(Ps_PostprocessSewing::Sew(bodies));
    Ps_PostprocessStep::HealBodies(bodies, healed);
  } catch (...) {
    document.EmptyBodyVector();
    for (Ps_BodyTag* body : bodies) {
      // Asked without the guard: no abort may be taken here.
      if (Ps_ClassOfInCleanUp(Ps_TagValue(body)) == zilkmil::kClassBody) document.AppendBody(body);
    }
    throw;
  }
  SetBodyList(document, bodies);
}

}  // namespace

ZILPResult ZILKGenericPostprocessUtils::PostProcessStepBrep(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kSuccess;
  // A list of its own: the document's list is rewritten only at the end.
  ZILKDynamicArray<Ps_BodyTag*> bodies = Ps_CopyArray(document->GetSolids());
  HealBodyList(*document, bodies, Ps_OptionIsOn(Ps_OptionDoc::SewBody), nullptr);
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericPostprocessUtils::PostProcessStepAssembly(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kSuccess;
  // The number of assemblies left is not needed.
  static_cast<void>(document->RemoveEmptyAssemblies());
  const ZILKDynamicArray<Ps_AssemblyTag*> roots =
      Ps_PostprocessStep::RemoveSharing(*document, Ps_CopyArray(document->GetAssemblies()));
  Ps_PostprocessStep::HealParts(*document, roots, ZILKDynamicArray<int>());
  // The number of assemblies left is not needed.
  static_cast<void>(document->RemoveEmptyAssemblies());
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericPostprocessUtils::PostProcessStepDocument(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kSuccess;
  // The number of assemblies left is not needed.
  static_cast<void>(document->RemoveEmptyAssemblies());
  ZILKDynamicArray<Ps_BodyTag*> bodies = Ps_CopyArray(document->GetSolids());
  const ZILKDynamicArray<Ps_AssemblyTag*> roots =
      Ps_PostprocessStep::RemoveSharing(*document, Ps_CopyArray(document->GetAssemblies()));
  // The body loop of the body branch, without its sewing.
  ZILKDynamicArray<int> healed;
  // The body list is written back before the part loop, which keeps it in step.
  HealBodyList(*document, bodies, false, &healed);
  Ps_PostprocessStep::HealParts(*document, roots, healed);
  // The number of assemblies left is not needed.
  static_cast<void>(document->RemoveEmptyAssemblies());
  return zilk_result::kSuccess;
}
