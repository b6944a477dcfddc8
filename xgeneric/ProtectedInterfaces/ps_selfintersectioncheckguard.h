// Ps_SelfIntersectionCheckGuard: switches the kernel session's self-intersection check for one
// scope.
#pragma once

#include "zilkmil/zilkmil_codes.h"

class Ps_SelfIntersectionCheckGuard {
 public:
  explicit Ps_SelfIntersectionCheckGuard(bool value);
  ~Ps_SelfIntersectionCheckGuard();
  Ps_SelfIntersectionCheckGuard(const Ps_SelfIntersectionCheckGuard&) = delete;
  Ps_SelfIntersectionCheckGuard& operator=(const Ps_SelfIntersectionCheckGuard&) = delete;

 private:
  ZILKMILLogical saved_ = 1;
};
