// Ps_KernelTrack: owner of the topology track a kernel repair fills in; released with the
// kernel's track release when it goes out of scope or before it serves another repair.
#pragma once

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_options.h"

class Ps_KernelTrack {
 public:
  Ps_KernelTrack() = default;
  Ps_KernelTrack(const Ps_KernelTrack&) = delete;
  Ps_KernelTrack& operator=(const Ps_KernelTrack&) = delete;
  ~Ps_KernelTrack() { Release(); }

  // The track argument of a repair; what it held before is released first.
  ZILKMILTplgyTrack* out() {
    Release();
    return &track_;
  }
  const ZILKMILTplgyTrack& Get() const { return track_; }
  int RecordCount() const { return track_.records != nullptr ? track_.n_records : 0; }

  void Release() {
    if (track_.records != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILTrackMemoryFree, &track_);
    track_ = ZILKMILTplgyTrack();
  }

 private:
  ZILKMILTplgyTrack track_;
};
