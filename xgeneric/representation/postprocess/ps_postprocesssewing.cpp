// The post-processing's sewing step and its repair event.
#include "representation/postprocess/ps_postprocesssewing.h"

#include "tplgy/healing/stitcher/ps_stitcher.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_translate_event.h"

namespace {

// Holds a boolean option at a value for its lifetime and puts the old value back on every way
// out.
class HeldOption {
 public:
  HeldOption(Gk_Option* option, bool value) : option_(option) {
    if (option_ == nullptr || option_->GetValue(old_).IsFailure()) {
      option_ = nullptr;
      return;
    }
    if (option_->SetValue(value).IsFailure()) option_ = nullptr;
  }
  HeldOption(const HeldOption&) = delete;
  HeldOption& operator=(const HeldOption&) = delete;
  ~HeldOption() {
    if (option_ != nullptr && option_->SetValue(old_).IsFailure())
      ZILKWarningEvent::Fire("An option of the sewing could not be put back");
  }

 private:
  Gk_Option* option_;
  bool old_ = false;
};

}  // namespace

Ps_PostprocessSewing::Outcome Ps_PostprocessSewing::Sew(ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  Outcome outcome;
  const HeldOption noSlivers(Ps_OptionDoc::RemoveSliverSheets, false);
  Ps_Stitcher stitcher;
  outcome.result = stitcher.Stitch(bodies, true);
  outcome.problemGroups = stitcher.HasProblemGroups();
  outcome.checkFaults = stitcher.HasCheckFaults();
  return outcome;
}

void Ps_PostprocessSewing::FireRepairEvent(int i) {
  ZILKStartTranslateRepairEvent::Fire(ZILKString("ToGenericRepair"), ZILKString("BRep"), i);
}
