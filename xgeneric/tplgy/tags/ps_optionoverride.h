// Ps_OptionOverride: holds a yes/no option at a value for one scope.
#pragma once

#include "gk/gk_option.h"

// Holds a boolean option at a value for one scope and puts back the value found, on every way
// out (an exception passing through included). An option that is not registered is left alone.
class Ps_OptionOverride {
 public:
  Ps_OptionOverride(Gk_Option* option, bool value) : option_(option) {
    if (option_ == nullptr || option_->GetValue(saved_).IsFailure()) {
      option_ = nullptr;
      return;
    }
    if (option_->SetValue(value).IsFailure()) option_ = nullptr;
  }
  ~Ps_OptionOverride() {
    // Setting back a value the option held before cannot be refused.
    if (option_ != nullptr && option_->SetValue(saved_).IsFailure()) option_ = nullptr;
  }
  Ps_OptionOverride(const Ps_OptionOverride&) = delete;
  Ps_OptionOverride& operator=(const Ps_OptionOverride&) = delete;

 private:
  Gk_Option* option_;
  bool saved_ = false;
};
