// The subsetter seam's implementation over Ps_TrimSurf.
#include "trim/ps_trimsurfsubsetter.h"

#include <new>

#include "ProtectedInterfaces/ps_tag.h"
#include "trim/ps_trimsurf.h"

namespace {

class TrimSurfWork : public Ps_FaceSurfaceSubsetter::Work {
 public:
  bool SubsetFaceSurface(int face) override {
    return trim_.SubsetFaceSurface(Ps_TagPointer<Ps_FaceTag>(face));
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
};

}  // namespace

Ps_FaceSurfaceSubsetter::Work* Ps_TrimSurfSubsetter::Begin() {
  return new (std::nothrow) TrimSurfWork();
}

Ps_TrimSurfSubsetter& Ps_TrimSurfSubsetter::Instance() {
  static Ps_TrimSurfSubsetter subsetter;
  return subsetter;
}
