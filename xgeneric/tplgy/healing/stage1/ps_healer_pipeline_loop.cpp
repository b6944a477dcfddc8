// The fault loop of the stage-1 healing pipeline: a check each pass, the stall test against the
// faults of the pass before, the stall handling, and the dispatch of each fault to its repair.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_pipeline_detail.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerpipeline {
namespace {

// The counted passes after which the loop stops once the all-switch check has run.
constexpr int kPipePassLimit = 4;

enum class PipeStall { kNextPass, kEndLoop };

// A pass that found the faults of the pass before. What is tried depends on how far the loop has
// come: the all-switch check first, then for geometry that intersects itself (26) the surfaces
// of a sheet, then lofts in place of the surfaces, then once a G1 remake of a one-face body.
PipeStall HandleStall(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_FaultList& faults) {
  if (!loop.fullCheckDone) {
    // The next pass runs the all-switch check without counting.
    --loop.pass;
    loop.forceFullCheck = true;
    return PipeStall::kNextPass;
  }
  if (faults[0].code != zilkmil::kFaultGeomSelfIntersects) return PipeStall::kEndLoop;
  if (!Ps_IsSurface(faults[0].entity)) return PipeStall::kNextPass;

  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, healer.Body, faces.count(), faces.out());
  if (!loop.sheetSurfacePassDone && faces.Count() > 1 &&
      healer.BodyType == zilkmil::kBodyTypeSheet) {
    loop.sheetSurfacePassDone = true;
    for (int i = 0; i < faults.Count(); ++i) healer.FixDegenerateSurface(faults[i].entity);
    return PipeStall::kNextPass;
  }
  if (!loop.lofting || loop.loftingDone) return PipeStall::kNextPass;

  loop.loftingDone = true;
  bool lastFailed = false;
  for (int i = 0; i < faults.Count(); ++i) {
    const ZILKMILCheckError& fault = faults[i];
    lastFailed = !healer.ReplaceSurfaceByLoft(fault.entity, fault.position, true, false) &&
                 !healer.ReplaceSurfaceByLoft(fault.entity, fault.position, true, true);
  }
  if (lastFailed && loop.makeG1 && !loop.g1RebuildDone && faces.Count() == 1 && loop.g1Tried) {
    loop.loftingDone = false;
    // The next check of the healing loop judges the surface.
    static_cast<void>(healer.RemakeFaceSurfaceG1(faces[0], true));
    loop.pass = 0;
    loop.forceFullCheck = false;
    loop.g1RebuildDone = true;
    return PipeStall::kNextPass;
  }
  if (healer.ReplacementBody != 0) return PipeStall::kEndLoop;
  loop.pass = 0;
  loop.forceFullCheck = false;
  return PipeStall::kNextPass;
}

// The all-switch check, and when it finds nothing the standard check without its fault limit.
ZILKMILResult FullCheck(int body, Ps_KernelFaults& faults) {
  const ZILKMILResult result = CheckBody(body, AllSwitchCheck(), faults);
  if (!faults.IsEmpty()) return result;
  const Ps_BodyCheckOptions fallback = Ps_BodyCheckOptions().WithoutGeometry().WithCorruption();
  return CheckBody(body, fallback, faults);
}

}  // namespace
}  // namespace ps_healerpipeline

ZILKMILResult Ps_Healer::RunFaultLoop(HealingLoop& loop, FaultDispatch dispatch, void* context) {
  namespace hp = ps_healerpipeline;
  // A failing check ends the run; the replacement body, when a repair made one, then stands in
  // for the body.
  const auto failed = [this](ZILKMILResult result) {
    if (ResultBodies.IsEmpty() && ReplacementBody != 0) {
      // The copy reports each attribute the replacement refuses; it replaces the body all the same.
      static_cast<void>(Ps_AttribTransfer::CopyAttributes(Body, ReplacementBody));
      ResultBodies.Add(ReplacementBody);
    }
    return result;
  };
  for (;;) {
    if (loop.pass >= hp::kPipePassLimit && loop.fullCheckDone) break;
    if (loop.passesRun >= kMaxHealingPasses) break;
    if (loop.pass == hp::kPipePassLimit) loop.forceFullCheck = true;
    ++loop.passesRun;
    loop.faultCount = 0;

    Ps_KernelFaults faults;
    ZILKMILResult result = zilkmil::kResultOk;
    // The all-switch check does not run once lofting was tried: the standard check then stands
    // in for it, so that no pass goes without a check.
    const bool fullCheckNext = loop.forceFullCheck && !loop.loftingDone;
    if (!fullCheckNext) {
      result = hp::StandardCheckOf(Body, faults);
      if (loop.makeG1 && !loop.g1RebuildDone && loop.pass == 1 && !faults.IsEmpty() &&
          faults[0].code == zilkmil::kFaultNotG1) {
        loop.faultCount = faults.Count();
        loop.forceFullCheck = true;
        ++loop.pass;
        continue;
      }
      if (result != zilkmil::kResultOk) return failed(result);
    }
    if (!loop.loftingDone && (loop.forceFullCheck || faults.IsEmpty())) {
      result = hp::FullCheck(Body, faults);
      loop.fullCheckDone = true;
      // A check that failed found nothing; it cannot tell that the body is clean.
      if (result != zilkmil::kResultOk && faults.IsEmpty()) return failed(result);
    }

    loop.faultCount = faults.Count();
    if (loop.faultCount == 0) break;

    const Ps_FaultList current = faults.Copy();
    if (!loop.previousFaults.IsEmpty() && SameFaults(loop.previousFaults, current)) {
      if (hp::HandleStall(*this, loop, current) == hp::PipeStall::kEndLoop) break;
    } else {
      loop.previousFaults = Ps_Faults::Copy(current);
      for (int i = 0; i < current.Count(); ++i)
        if (!dispatch(context, loop, current, i)) break;
    }
    // Nothing is left to check once a repair deleted the body and listed its pieces.
    if (loop.bodyDeleted) break;
    ++loop.pass;
  }
  return zilkmil::kResultOk;
}
