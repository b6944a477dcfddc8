// Ps_StageScope: a conversion stage fired on construction and fired again, marked finished, on
// every way out of the scope (an early return or a throw too).
#pragma once

#include "zilkbase/zilk_translate_event.h"

class Ps_StageScope {
 public:
  // With `open` false the scope fires nothing (a stage that has no steps is not announced).
  Ps_StageScope(const ZILKString& name, int steps, double weight, bool flag, bool open = true)
      : event_(name, steps, weight, flag), open_(open) {
    if (open_) event_.Fire();
  }
  ~Ps_StageScope() {
    if (!open_) return;
    event_.SetFinished();
    event_.Fire();
  }
  Ps_StageScope(const Ps_StageScope&) = delete;
  Ps_StageScope& operator=(const Ps_StageScope&) = delete;

 private:
  ZILKStartConversionStageEvent event_;
  bool open_;
};
