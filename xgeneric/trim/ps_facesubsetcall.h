// Ps_FaceSubsetCall: one call of the kernel's face subsetting with the arrays it hands out, which
// the owner releases however the call went.
#pragma once

#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_records.h"

class Ps_FaceSubsetCall {
 public:
  Ps_FaceSubsetCall() = default;
  Ps_FaceSubsetCall(const Ps_FaceSubsetCall&) = delete;
  Ps_FaceSubsetCall& operator=(const Ps_FaceSubsetCall&) = delete;
  // Releases whatever the last call left (quietly: also while an abort passes through).
  ~Ps_FaceSubsetCall();

  // Calls the kernel for the face with the options, directly (a failure is an ordinary answer).
  // The arrays of an earlier call are released first, so that no attempt leaves its arrays
  // behind; the new surface keeps what the kernel wrote.
  ZILKMILResult Run(int face, const ZILKMILOutputTrimmedSurfaceOpt& options);
  // Releases every array the last call handed out, through the kernel-call guard.
  void Release();

  // The number of trim curves handed out (0 when the kernel gave no curve list).
  int Count() const { return trim_.curves != nullptr ? trim_.n_curves : 0; }
  int GetSurface() const { return surface_; }
  // True when the kernel's sense byte is 1.
  bool IsForward() const { return sense_ == 1; }
  const ZILKMILSurfaceTrimDataDef& GetTrimData() const { return trim_; }
  // Per trim curve: its model-space curve, that curve's interval and the coedge it stands for
  // (0 when the kernel gave none).
  int GetModelCurve(int i) const { return modelCurves_ != nullptr ? modelCurves_[i] : 0; }
  ZILKMILDomain GetModelInterval(int i) const {
    return modelIntervals_ != nullptr ? modelIntervals_[i] : ZILKMILDomain{};
  }
  int GetCoedge(int i) const { return coedges_ != nullptr ? coedges_[i] : 0; }
  // The coedge of every trim curve, or null.
  const int* GetCoedges() const { return coedges_; }
  const int* GetModelCurves() const { return modelCurves_; }
  const ZILKMILDomain* GetModelIntervals() const { return modelIntervals_; }

 private:
  void ReleaseQuietly();

  int surface_ = 0;
  ZILKMILLogical sense_ = 0;
  ZILKMILSurfaceTrimDataDef trim_;
  int* modelCurves_ = nullptr;
  ZILKMILDomain* modelIntervals_ = nullptr;
  int* coedges_ = nullptr;
};
