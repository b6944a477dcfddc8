// The subsetter seam's implementation over Ps_TrimSurf.
#include "trim/ps_trimsurfsubsetter.h"

#include <new>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "trim/ps_trimsurf.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

class TrimSurfWork : public Ps_FaceSurfaceSubsetter::Work {
 public:
  // A substitute that was made but not taken (trim curves of several sets) is of no use to
  // anyone: it goes with its trim curves, which are built on it.
  ~TrimSurfWork() override {
    if (subset_ || trim_.GetNewSurface() == 0) return;
    ZILKDynamicArray<int> made;
    for (const ZILKDynamicArray<int>& group : trim_.GetTrimCurves())
      for (int curve : group) made.Add(curve);
    made.Add(trim_.GetNewSurface());
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, made.Count(), &made[0]);
  }
  bool SubsetFaceSurface(int face) override {
    subset_ = trim_.SubsetFaceSurface(Ps_TagPointer<Ps_FaceTag>(face));
    return subset_;
  }
  int GetSurface() const override { return trim_.GetNewSurface(); }
  int GetSense() const override { return trim_.GetSurfaceSense() ? 1 : 0; }
  int GetNumberOfTrimLoops() const override { return trim_.GetTrimCurves().Count(); }
  // A loop whose trim curves cannot be found is reported where it is found.
  void RecordLoopCurves(int loop) override {
    trim_.RecordLoopCurves(Ps_TagPointer<Ps_LoopTag>(loop));
  }

 private:
  Ps_TrimSurf trim_;
  bool subset_ = false;
};

}  // namespace

Ps_FaceSurfaceSubsetter::Work* Ps_TrimSurfSubsetter::Begin() {
  return new (std::nothrow) TrimSurfWork();
}

Ps_TrimSurfSubsetter& Ps_TrimSurfSubsetter::Instance() {
  static Ps_TrimSurfSubsetter subsetter;
  return subsetter;
}
