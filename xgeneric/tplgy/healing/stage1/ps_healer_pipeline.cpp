// The stage-1 healer's run over its body: the first check, the whole-body passes it asks for, the
// fault loop and the sheet of the faces the loop kept.
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/healing/shared/ps_bodyrepairstep.h"
#include "tplgy/healing/shared/ps_healingjudge.h"
#include "tplgy/healing/shared/ps_wholebodypasses.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_body_detail.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_face_detail.h"
#include "tplgy/healing/stage1/ps_healer_pipeline_detail.h"
#include "tplgy/healing/stage1/ps_healerboundaryrepairs.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerpipeline {
namespace {

// With every edge and vertex tolerance looked at always: missing edge curves are attached, then
// the faces are checked one by one until one of them asks for the tolerance pass or shows a
// tangent break left unrepaired.
void ScanFaces(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_KernelFaults& faults,
               FaultScan& scan) {
  for (int i = 0; i < faults.Count(); ++i)
    if (faults[i].code == zilkmil::kFaultEdgeNeedsCurve &&
        Ps_ClassOf(faults[i].entity) == zilkmil::kClassEdge)
      // The next check of the healing loop judges the curve.
      static_cast<void>(healer.AttachMissingCurve(faults[i].entity));

  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, healer.Body, faces.count(), faces.out()) !=
      zilkmil::kResultOk)
    return;
  const Ps_FaceCheckOptions options = Ps_FaceCheckOptions().Limit(5).WithoutGeometry();
  for (int i = 0; i < faces.Count(); ++i) {
    Ps_KernelFaults faceFaults;
    // A check that fails lists no faults: the face is passed over.
    static_cast<void>(CheckFace(faces[i], options, faceFaults));
    ScanFaults(healer, loop, faceFaults, scan);
    if (scan.needsTolerancePass || loop.unfixedG1) return;
  }
}

// The first check's faults choose the tolerance pass; the faults are released before the
// whole-body passes go on.
void TolerancePass(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_KernelFaults& faults) {
  FaultScan scan;
  ScanFaults(healer, loop, faults, scan);
  if (!scan.needsTolerancePass && !loop.unfixedG1 &&
      Ps_OptionIsOn(Ps_OptionDoc::DoFullTolModAlways))
    ScanFaces(healer, loop, faults, scan);
  if (scan.needsTolerancePass || loop.unfixedG1)
    // The next check of the healing loop judges the tolerances.
    static_cast<void>(healer.RepairAllVerticesAndEdges());
}

// A tangent break the G1 remake left is looked for once more after the tolerance pass.
bool StillNotG1(int body) {
  Ps_KernelFaults faults;
  const Ps_BodyCheckOptions options =
      Ps_BodyCheckOptions().Limit(1000).WithoutGeometry().WithoutBoxes().WithCorruption();
  // A check that fails lists no faults: the body counts as smooth.
  static_cast<void>(CheckBody(body, options, faults));
  return faults.Has(zilkmil::kFaultNotG1);
}

// True when the body's orientation check finds a solid of negative volume in it. The option that
// turns bodies the right way out is on for every part of an assembly: a body that is the right
// way out already must stay so.
bool IsInsideOut(int body) {
  const Ps_BodyCheckOptions options = Ps_BodyCheckOptions()
                                          .Limit(1000)
                                          .WithoutGeometry()
                                          .WithoutBoxes()
                                          .WithoutFaceFace()
                                          .WithoutLoops()
                                          .WithoutFaceGeometry()
                                          .WithoutEdges()
                                          .WithoutRegions()
                                          .WithOrientation();
  Ps_KernelFaults faults;
  // A check that fails lists no faults: the body is left as it came.
  static_cast<void>(CheckBody(body, options, faults));
  return faults.Has(zilkmil::kFaultBodyInsideOut);
}

}  // namespace
}  // namespace ps_healerpipeline

bool Ps_Healer::RunHealing() {
  if (Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing)) {
    Outcome = Ps_HealingOutcome::kHealed;
    return true;
  }
  // The pipeline's repairs each keep or undo their own steps; the run as a whole is judged
  // against the body as it came, and taken back when it left the body worse, smaller, of another
  // kind, or left a body that neither Body nor ResultBodies names.
  bool cured = false;
  Ps_HealingJudge judge(Body);
  Outcome = Ps_RunJudged(judge, *this, [&] { cured = RunHealingSteps(); });
  if (Outcome == Ps_HealingOutcome::kFailed) {
    NoFacesLeft = false;
    return false;
  }
  // A pipeline that saw faults the standard check does not report has improved the body only.
  if (Outcome == Ps_HealingOutcome::kHealed && !cured) Outcome = Ps_HealingOutcome::kImproved;
  return Outcome == Ps_HealingOutcome::kHealed;
}

bool Ps_Healer::RunHealingSteps() {
  namespace hp = ps_healerpipeline;
  if (Ps_OptionIsOn(Ps_OptionDoc::SimplifyBodyBeforeHealing)) Ps_SimplifyBodyGeometry(Body);
  if (Ps_OptionIsOn(Ps_OptionDoc::CheckAndFixReverseBody) && hp::IsInsideOut(Body))
    PS_KERNEL_CALL_DROPPED(ZILKMILReverseBodyOrientation, Body);

  HealingLoop loop;
  loop.lofting = Ps_OptionIsOn(Ps_OptionDoc::HealByLoftingSurf);
  loop.makeG1 =
      BodyType != zilkmil::kBodyTypeSolid && Ps_OptionIsOn(Ps_OptionDoc::HealByMakeG1Surf);
  // On from here, and back as it was on every return.
  const Ps_ContinuityCheckGuard continuity(true);

  {
    Ps_KernelFaults faults;
    if (hp::CheckBody(Body, hp::StandardCheck(), faults) != zilkmil::kResultOk) return false;
    // An edge whose range no longer runs between its vertices, or pcurves shifted along a
    // periodic surface, make the faces look broken too: they are put right before any face is
    // repaired.
    Ps_BoundaryRepairs repairs;
    if (!Ps_RepairBoundaryDamage(Body, MinTolerance, hp::StandardCheck(), {}, faults, repairs))
      return false;
    // A tolerance larger than any the healer gives makes the edges near it short: it comes down
    // before a short edge is merged away.
    if (ps_healerdispatch::LowerSwollenTolerances(*this, faults) > 0 &&
        hp::CheckBody(Body, hp::StandardCheck(), faults) != zilkmil::kResultOk)
      return false;
    if (faults.IsEmpty()) {
      const Ps_BodyCheckOptions second = Ps_BodyCheckOptions().Limit(1).WithCorruption();
      // A second check that fails lists no faults: the first check's verdict stands.
      static_cast<void>(hp::CheckBody(Body, second, faults));
      if (faults.IsEmpty()) return true;
    }
    hp::TolerancePass(*this, loop, faults);
  }

  if (loop.unfixedG1 && !hp::StillNotG1(Body)) loop.unfixedG1 = false;
  // Both splits are improvements: the first answers only whether Body is a wire, the second runs
  // under rollback, so a refused split leaves Body whole and as valid as it was.
  if (!Ps_OptionValue(Ps_OptionDoc::SplitenOnWire, true))
    static_cast<void>(SplitWireEdgesAtG1Discontinuities());             // see above
  if (loop.unfixedG1) static_cast<void>(SplitAtG1Discontinuity(Body));  // see above
  // Looked up by name at each use: a missing option skips the clean-up.
  if (Ps_OptionIsOn(
          Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel)))
    Ps_DeleteRedundantTopology(Body);
  // The kernel's whole-body repair is for solids; what it answers changes nothing here.
  if (BodyType != zilkmil::kBodyTypeSheet) CheckAndRepairBody();

  auto dispatch = [this](HealingLoop& state, const Ps_FaultList& faults, int index) {
    return DispatchFault(state, faults, index);
  };
  if (RunFaultLoop(loop, dispatch) != zilkmil::kResultOk) return false;
  // The pieces of a deleted body are its replacement; its faults were not cured in place.
  if (loop.bodyDeleted) return false;

  if (ResultBodies.IsEmpty() && ReplacementBody != 0 && ReplacementBody != Body) {
    // The copy reports each attribute the replacement refuses; it replaces the body all the same.
    static_cast<void>(Ps_AttribTransfer::CopyAttributes(Body, ReplacementBody));
    ResultBodies.Add(ReplacementBody);
  }
  if (!loop.facesTakenOut.IsEmpty()) MakeSheetOfKeptFaces(loop.facesTakenOut);
  return loop.faultCount == 0;
}
