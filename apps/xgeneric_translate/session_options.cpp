// The options of an import job, kept and set back.
#include "session_options.h"

#include "gk/gk_option.h"
#include "gk/gk_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

// Takes a snapshot of the connector's options at the start of an import job and writes it back at
// the end. The constructor reads each option into the field of its own type, the two Use methods
// change options in between, and the destructor restores them. A JobOptions must therefore exist
// before the job changes its first option and outlive the last step that depends on the changes.
constexpr const wchar_t* kStepPostProcess = L"/XGeneric/HealBodyPostProcess|XStep";
constexpr const wchar_t* kIgesPostProcess = L"/XGeneric/HealBodyPostProcess|XIges";

}  // namespace

JobOptions::JobOptions() {
  for (Gk_Option* option : Gk_OptionDoc::fetchOptions(L"/XGeneric")) {
    Kept kept{option, false, 0, 0.0};
    ZILPResult read;
    switch (option->GetType()) {
      case Gk_Option::Type::kBool:
        read = option->GetValue(kept.flag);
        break;
      case Gk_Option::Type::kInt:
        read = option->GetValue(kept.whole);
        break;
      case Gk_Option::Type::kDouble:
        read = option->GetValue(kept.real);
        break;
    }
    // An option that could not be read is left out, or the destructor would write the placeholder
    // false, 0 or 0.0 over its real value.
    if (read.IsSuccess()) kept_.push_back(kept);
  }
}

JobOptions::~JobOptions() {
  for (const Kept& kept : kept_) {
    // The value was read from the option with its own type: setting it back cannot be refused.
    switch (kept.option->GetType()) {
      case Gk_Option::Type::kBool:
        static_cast<void>(kept.option->SetValue(kept.flag));
        break;
      case Gk_Option::Type::kInt:
        static_cast<void>(kept.option->SetValue(kept.whole));
        break;
      case Gk_Option::Type::kDouble:
        static_cast<void>(kept.option->SetValue(kept.real));
        break;
    }
  }
}

bool JobOptions::UseSourceFormat(const std::string& sourceKind) {
  const wchar_t* name = sourceKind == ZILKPeerDocument::kStep   ? kStepPostProcess
                        : sourceKind == ZILKPeerDocument::kIges ? kIgesPostProcess
                                                                : nullptr;
  // A source kind without an option of its own is no failure: nothing is changed and the caller
  // goes on.
  if (name == nullptr) return true;
  Gk_Option* option = Gk_OptionDoc::fetchOption(name);
  return option != nullptr && option->SetValue(true).IsSuccess();
}

bool JobOptions::UseSaveMode(int mode) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_SaveMode);
  return option != nullptr && option->SetValue(mode).IsSuccess();
}
