// What the kernel has handed out and not yet had back: a test takes a baseline before it starts
// and proves at the end that every array it was given went back.
#pragma once

#include <cstddef>

#include "zilkmil/zilkmil_memory.h"

namespace zilktest {

class KernelAllocationBaseline {
 public:
  KernelAllocationBaseline() : at_start_(zilkmil::LiveAllocationCount()) {}
  // Allocations made since the baseline and still live (negative: more released than made).
  long Outstanding() const {
    return static_cast<long>(zilkmil::LiveAllocationCount()) - static_cast<long>(at_start_);
  }
  void Reset() { at_start_ = zilkmil::LiveAllocationCount(); }

 private:
  size_t at_start_;
};

}  // namespace zilktest
