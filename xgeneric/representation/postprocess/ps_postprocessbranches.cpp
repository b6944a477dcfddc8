// The format branch tables of the post-processing.
#include "representation/postprocess/ps_postprocessbranches.h"

#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"

namespace {

using Work = ZILPResult (*)(ZILKDocument*);
using Utils = ZILKGenericPostprocessUtils;

// One format option and the work it chooses for each kind (null: the format leaves that kind as
// it came). The options of the other formats ("XUg", "XProe", "XOrvo", "XIdeas") choose no work
// and are not listed.
struct FormatBranch {
  Gk_Option* const* option;
  Work bodies;
  Work document;
  Work assemblies;
};

const FormatBranch kBranches[] = {
    {&Ps_OptionDoc::HealBodyPostProcessV4, &Utils::PostProcessCatiaV4Brep,
     &Utils::PostProcessCatiaV4Brep, nullptr},
    {&Ps_OptionDoc::HealBodyPostProcessV5, &Utils::PostProcessCatiaV5Brep,
     &Utils::PostProcessCatiaV5Brep, nullptr},
    {&Ps_OptionDoc::HealBodyPostProcessStep, &Utils::PostProcessStepBrep,
     &Utils::PostProcessStepDocument, &Utils::PostProcessStepAssembly},
    {&Ps_OptionDoc::HealBodyPostProcessVda, &Utils::PostProcessVdaBrep, &Utils::PostProcessVdaBrep,
     nullptr},
    {&Ps_OptionDoc::HealBodyPostProcessIges, &Utils::PostProcessIgesBrep,
     &Utils::PostProcessIgesDocument, &Utils::PostProcessIgesAssembly},
};

}  // namespace

bool Ps_PostprocessBranches::RunFirst(Kind kind, Ps_DocumentTag* document) {
  for (const FormatBranch& branch : kBranches) {
    if (!Ps_OptionIsOn(*branch.option)) continue;
    const Work work = kind == Kind::kBodies     ? branch.bodies
                      : kind == Kind::kDocument ? branch.document
                                                : branch.assemblies;
    if (work == nullptr) return false;
    // Every branch answers 0; what it did is in the document's lists.
    static_cast<void>(work(document));
    return true;
  }
  return true;
}
