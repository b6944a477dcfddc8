// The write-back rule on its own, for the benchmark that sets its cost against the operation it
// guards: an operation's engine result is made once without being written, then the rule's check
// of that result can be run again and again. Only builds with the kernel's testing entries
// (ZILKMIL_TESTING) have it.
#pragma once

#include <memory>

#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_export.h"

namespace zilkmil::testing {

class ZILKMIL_API WriteRuleCheck {
 public:
  WriteRuleCheck();
  ~WriteRuleCheck();
  WriteRuleCheck(const WriteRuleCheck&) = delete;
  WriteRuleCheck& operator=(const WriteRuleCheck&) = delete;

  // The engine result of imprinting curve `curve` over [low, high] on face `face` of body `body`
  // (nothing is written). 39 without a session.
  [[nodiscard]] ZILKMILResult PrepareImprint(int body, int face, int curve, double low,
                                             double high);
  // The engine result of subtracting body `tool` from body `target` (nothing is written).
  [[nodiscard]] ZILKMILResult PrepareSubtract(int target, int tool);
  // The write-back rule's check of the prepared result against its input bodies: 0 when it would
  // be written (it is written on trial and taken back, as the rule does).
  [[nodiscard]] ZILKMILResult Check();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zilkmil::testing
