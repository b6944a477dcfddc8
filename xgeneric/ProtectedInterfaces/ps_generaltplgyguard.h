// Ps_GeneralTplgyGuard: switches the kernel session's general topology for one scope.
#pragma once

#include "zilkmil/zilkmil_codes.h"

class Ps_GeneralTplgyGuard {
 public:
  explicit Ps_GeneralTplgyGuard(bool value);
  ~Ps_GeneralTplgyGuard();
  Ps_GeneralTplgyGuard(const Ps_GeneralTplgyGuard&) = delete;
  Ps_GeneralTplgyGuard& operator=(const Ps_GeneralTplgyGuard&) = delete;

 private:
  ZILKMILLogical saved_ = 0;
};
