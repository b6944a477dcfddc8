// Ps_CallbackSupport: the base of the callbacks the sheet-sewing side calls with a native
// trimming region.
#pragma once

#include "gk/gk_region.h"

class Ps_CallbackSupport {
 public:
  Ps_CallbackSupport() = default;
  Ps_CallbackSupport(const Ps_CallbackSupport&) = default;
  Ps_CallbackSupport& operator=(const Ps_CallbackSupport&) = default;
  virtual ~Ps_CallbackSupport();
  // The override owns the region handle it receives.
  virtual void ProcessRegion(Gk_RegionHandle region) = 0;
};
