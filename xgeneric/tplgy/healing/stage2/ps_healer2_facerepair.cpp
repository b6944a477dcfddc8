// The stage-2 healer's face repair: the kernel's face repair with its two settings, and between
// them the re-lofting of a surface that crosses itself.
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kerneltrack.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

constexpr int kFrTaskLevel = 50;
// Where an inversion writes nothing, the point stays far outside any span.
constexpr double kFrNoParameter = -1000.0;
constexpr double kFrConvertTolerance = 1e-6;

// The lofting task's events around the re-lofting of one face; the end event fires on every way
// out, so that the pair stays whole also when a step throws.
class FrLoftingEvents {
 public:
  FrLoftingEvents() {
    ZILKEventBus::Fire(ZILKStartTaskEvent(ZILKString("FaceRepair_LoftingStart"),
                                          ZILKString("FaceRepairLofting"), kFrTaskLevel));
  }
  ~FrLoftingEvents() {
    ZILKEventBus::Fire(ZILKEndTaskEvent(ZILPResult(zilk_result::kSuccess),
                                        ZILKString("FaceRepair_LoftingEnd"),
                                        ZILKString("FaceRepairLofting"), kFrTaskLevel, false));
  }
  FrLoftingEvents(const FrLoftingEvents&) = delete;
  FrLoftingEvents& operator=(const FrLoftingEvents&) = delete;
};

// One run of the kernel's face repair with its two leading switches, undone when it fails.
ZILKMILResult RepairFaceOnce(int face, bool first, bool second) {
  ZILKMILResult result = zilkmil::kResultOk;
  Ps_KernelTrack track;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    ZILKMILFaceRepairOpt options;
    options.repair_surface = first ? 1 : 0;
    options.repair_loops = second ? 1 : 0;
    result = PS_KERNEL_CALL(ZILKMILFaceRepair, face, &options, track.out());
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  if (result == zilkmil::kResultOk && step.Failed()) result = zilkmil::kResultFailure;
  return result;
}

// A B-spline surface the healer made for the length of one repair; deleted at the end unless a
// face or a sheet took it on.
class FrScratchSurface {
 public:
  FrScratchSurface() = default;
  ~FrScratchSurface() {
    if (surface_ != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &surface_);
  }
  FrScratchSurface(const FrScratchSurface&) = delete;
  FrScratchSurface& operator=(const FrScratchSurface&) = delete;
  int* out() { return &surface_; }
  int Get() const { return surface_; }

 private:
  int surface_ = 0;
};

}  // namespace

ZILKMILResult Ps_Healer2::FaceRepair(int& face) {
  const ZILKMILResult first = RepairFaceOnce(face, false, true);
  {
    const FrLoftingEvents events;
    if (first == zilkmil::kResultSelfIntersecting) {
      // The re-lofting reports through the face and the result bodies; its answer is not needed.
      static_cast<void>(FixSurfSelfInterxn(face));
    }
  }
  return RepairFaceOnce(face, true, false);
}

ZILKMILResult Ps_Healer2::FixSurfSelfInterxn(int& face) {
  int surface = 0;
  const ZILKMILResult read = PS_KERNEL_CALL(ZILKMILFaceGetSurface, face, &surface);
  // A face without a surface has nothing to re-loft.
  if (surface == 0) return read;

  Ps_KernelFaults faults;
  {
    ZILKMILGeomCheckOpt options;
    options.max_faults = 1;
    options.level = 2;
    PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, surface, &options, faults.count(), faults.out());
  }
  if (faults.IsEmpty()) return read;
  const ZILKMILVector position = faults[0].position;

  // An offset surface is lofted through the iso-curves of its B-spline form.
  FrScratchSurface converted;
  int surfaceClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface, &surfaceClass);
  if (surfaceClass == zilkmil::kClassOffsetSurface) {
    ZILKMILSpan span;
    ZILKMILLogical exact = 0;
    if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &span) == zilkmil::kResultOk &&
        PS_KERNEL_CALL(ZILKMILSurfaceConvertToBSpline, surface, span, 0, 0, kFrConvertTolerance,
                       converted.out(), &exact) == zilkmil::kResultOk &&
        converted.Get() != 0)
      surface = converted.Get();
  }

  ZILKMILUVPoint at;
  at.u = kFrNoParameter;
  at.v = kFrNoParameter;
  ZILKMILResult inverted = zilkmil::kResultOk;
  {
    const Ps_SelfIntersectionCheckGuard noSelfIntersectionCheck(false);
    const Ps_ContinuityCheckGuard noContinuityCheck(false);
    inverted = PS_KERNEL_CALL(ZILKMILInvertOnSurface, surface, position, &at);
  }

  bool fixed = false;
  if (inverted == zilkmil::kResultOk) {
    SelfInterxnPoint = at;
    fixed = FixSurfaceInterXParamCurves(surface, face);
  }
  if (!fixed) fixed = FixSurfaceSelfInterXParamCurve(surface, face);
  if (!fixed) return zilkmil::kResultSelfIntersecting;

  Ps_KernelArray<int> vertices;
  const ZILKMILResult listed =
      PS_KERNEL_CALL(ZILKMILFaceGetVertices, face, vertices.count(), vertices.out());
  if (ReplacementBody == 0) {
    for (int i = 0; i < vertices.Count(); ++i) {
      // A vertex whose tolerance cannot be fixed keeps the one it has.
      static_cast<void>(FixVertexTolerance(vertices[i]));
    }
    return listed;
  }
  // The new sheet replaces the body, also when other bodies already do.
  if (!ResultBodies.Contains(ReplacementBody)) {
    if (ReplacementBody != Body) {
      // A sheet the attributes could not be copied to still replaces the body (the copy reports
      // each refusal).
      static_cast<void>(Ps_AttribTransfer::CopyAttributes(Body, ReplacementBody));
    }
    ResultBodies.Add(ReplacementBody);
  }
  return listed;
}
