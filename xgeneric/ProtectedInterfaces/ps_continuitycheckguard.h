// Ps_ContinuityCheckGuard: switches the kernel session's continuity check for one scope.
#pragma once

#include "zilkmil/zilkmil_codes.h"

class Ps_ContinuityCheckGuard {
 public:
  explicit Ps_ContinuityCheckGuard(bool value);
  ~Ps_ContinuityCheckGuard();
  Ps_ContinuityCheckGuard(const Ps_ContinuityCheckGuard&) = delete;
  Ps_ContinuityCheckGuard& operator=(const Ps_ContinuityCheckGuard&) = delete;

 private:
  ZILKMILLogical saved_ = 1;
};
