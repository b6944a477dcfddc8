// One call of the kernel's face subsetting and the release of what it hands out.
#include "trim/ps_facesubsetcall.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_memory.h"

Ps_FaceSubsetCall::~Ps_FaceSubsetCall() {
  ReleaseQuietly();
}

ZILKMILResult Ps_FaceSubsetCall::Run(int face, const ZILKMILOutputTrimmedSurfaceOpt& options) {
  Release();
  sense_ = 0;
  return ZILKMILFaceSubsetSurface(face, &options, &surface_, &sense_, &trim_, &modelCurves_,
                                  &modelIntervals_, &coedges_);
}

namespace {
// Takes the array out of its member before releasing it, so that an abort raised by the guard
// never leaves a released array behind for a second release.
template <class T>
T* Take(T*& member) {
  T* const taken = member;
  member = nullptr;
  return taken;
}
}  // namespace

void Ps_FaceSubsetCall::Release() {
  // Each array goes with the release call of its kind; the kernel may have written any of them.
  if (coedges_ != nullptr) PS_KERNEL_CALL_DROPPED(ZILKMILMemoryRelease, Take(coedges_));
  if (modelCurves_ != nullptr) PS_KERNEL_CALL_DROPPED(ZILKMILMemoryRelease, Take(modelCurves_));
  if (modelIntervals_ != nullptr) PS_KERNEL_CALL_DROPPED(ZILKMILArrayDelete, Take(modelIntervals_));
  if (trim_.curves != nullptr) PS_KERNEL_CALL_DROPPED(ZILKMILMemoryRelease, Take(trim_.curves));
  if (trim_.loop_numbers != nullptr)
    PS_KERNEL_CALL_DROPPED(ZILKMILMemoryRelease, Take(trim_.loop_numbers));
  if (trim_.set_numbers != nullptr)
    PS_KERNEL_CALL_DROPPED(ZILKMILMemoryRelease, Take(trim_.set_numbers));
  if (trim_.intervals != nullptr) PS_KERNEL_CALL_DROPPED(ZILKMILArrayDelete, Take(trim_.intervals));
  trim_.n_curves = 0;
}

void Ps_FaceSubsetCall::ReleaseQuietly() {
  if (coedges_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, Take(coedges_));
  if (modelCurves_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, Take(modelCurves_));
  if (modelIntervals_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, Take(modelIntervals_));
  if (trim_.curves != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, Take(trim_.curves));
  if (trim_.loop_numbers != nullptr)
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, Take(trim_.loop_numbers));
  if (trim_.set_numbers != nullptr)
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, Take(trim_.set_numbers));
  if (trim_.intervals != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, Take(trim_.intervals));
  trim_.n_curves = 0;
}
