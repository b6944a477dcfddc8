// The stage-2 healer's whole-body step: the kernel's body repair between two body checks, kept
// only when the second check is not worse than the first.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/ps_healer2.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Both body checks of the step: up to 1000 faults, geometry left out, corruption looked for.
Ps_BodyCheckOptions H2BodyCheckOptions() {
  return Ps_BodyCheckOptions().Limit(1000).Off({2}).On({8});
}

bool H2OptionValue(const Gk_Option* option, bool fallback) {
  bool value = fallback;
  if (option != nullptr && option->GetValue(value).IsFailure()) return fallback;
  return value;
}

// True when the option is registered and off; a lookup that finds nothing is not "off".
bool H2RegisteredOff(const wchar_t* name) {
  const Gk_Option* option = Gk_OptionDoc::fetchOption(name);
  return option != nullptr && !H2OptionValue(option, true);
}

// What the second check says of the repair.
struct H2Judgement {
  bool rollBack = false;  // a fault the repair must not leave behind, or more faults than before
  bool lateSix = false;   // a vertex off its curve came up (before any such fault)
};

H2Judgement H2Judge(const Ps_KernelFaults& second, int firstCount, bool doMenden) {
  H2Judgement judgement;
  bool worse = false;
  if (firstCount == 0) {
    // On a body that was clean, only self-intersecting faces (treated later) are accepted, and
    // only when mending is on.
    worse = !doMenden;
    for (int i = 0; i < second.Count() && !worse; ++i)
      worse = second[i].code != zilkmil::kFaultFaceSelfIntersects;
  } else {
    for (int i = 0; i < second.Count(); ++i) {
      const int code = second[i].code;
      if (code == zilkmil::kFaultEdgeNeedsCurve || code == zilkmil::kFaultEdgeCurveMissing) {
        judgement.rollBack = true;
        break;
      }
      if (code == zilkmil::kFaultVertexNotOnCurve) judgement.lateSix = true;
    }
    worse = true;
  }
  if (second.Count() > firstCount && worse) judgement.rollBack = true;
  return judgement;
}

// What the face pass found: whether it wants the repair rolled back, the result of the last
// kernel query it made and whether a face check raised.
struct H2FacePass {
  bool worse = false;
  ZILKMILResult last = zilkmil::kResultOk;
  bool raised = false;
};

// Checks every face of the body on its own. The repair is worse when the faults of the faces add
// up to more than the body had before while some face fault is not a vertex off its curve.
H2FacePass H2CheckFaces(int body, int firstCount) {
  H2FacePass pass;
  Ps_KernelArray<int> faces;
  pass.last = PS_KERNEL_CALL(ZILKMILBodyGetFaces, body, faces.count(), faces.out());
  int sum = 0;
  bool onlyVertexOffCurve = true;
  for (int i = 0; i < faces.Count(); ++i) {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      Ps_KernelFaults faults;
      const ZILKMILFaceCheckOpt options;
      pass.last =
          PS_KERNEL_CALL(ZILKMILFaceCheck, faces[i], &options, faults.count(), faults.out());
      if (pass.last != zilkmil::kResultOk) return;
      sum += faults.Count();
      for (int k = 0; k < faults.Count() && onlyVertexOffCurve; ++k)
        onlyVertexOffCurve = faults[k].code == zilkmil::kFaultVertexNotOnCurve;
    });
    if (bracket.Failed()) pass.raised = true;
    bracket.Close();
    if (sum > firstCount && !onlyVertexOffCurve) break;
  }
  pass.worse = sum > firstCount && !onlyVertexOffCurve;
  return pass;
}

}  // namespace

bool Ps_Healer2::CheckAndRepairBody() {
  const bool doMenden = H2OptionValue(Ps_OptionDoc::DoMenden, true);
  // On for the whole step, and back as it was on every way out.
  const Ps_ContinuityCheckGuard continuity(true);

  int firstCount = 0;
  bool earlySix = false;
  ZILKMILResult firstResult = zilkmil::kResultOk;
  {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      Ps_KernelFaults faults;
      const Ps_BodyCheckOptions options = H2BodyCheckOptions();
      firstResult =
          PS_KERNEL_CALL(ZILKMILCheckBody, Body, options.Data(), faults.count(), faults.out());
      firstCount = faults.Count();
      earlySix = faults.Has(zilkmil::kFaultVertexNotOnCurve);
    });
    bracket.Close();
  }
  if (firstCount == 0 && firstResult == zilkmil::kResultOk &&
      H2RegisteredOff(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel))
    return true;

  // The kernel may give the body a new tag; when the repair is rolled back that tag is dead and
  // the body has its tag from before again.
  const int bodyBefore = Body;
  ZILKMILResult repaired = zilkmil::kResultOk;
  ZILKMILResult lastCheck = zilkmil::kResultOk;
  bool finished = false;
  bool raised = false;
  Ps_RollbackBracket bracket;
  // Declared after the bracket, so that it runs after the bracket closed, an abort passing
  // through included.
  struct RestoreOnRollback {
    const Ps_RollbackBracket& bracket;
    int& body;
    const int before;
    ~RestoreOnRollback() {
      if (bracket.RolledBack()) body = before;
    }
  } restore{bracket, Body, bodyBefore};
  bracket.RunLocked([&] {
    repaired = PS_KERNEL_CALL(ZILKMILRepairBody, &Body);
    Ps_KernelFaults faults;
    const Ps_BodyCheckOptions options = H2BodyCheckOptions();
    lastCheck =
        PS_KERNEL_CALL(ZILKMILCheckBody, Body, options.Data(), faults.count(), faults.out());
    const int secondCount = faults.Count();
    const H2Judgement judgement = H2Judge(faults, firstCount, doMenden);

    bool rollBack =
        repaired != zilkmil::kResultOk || lastCheck != zilkmil::kResultOk || judgement.rollBack;
    if (!rollBack && secondCount <= firstCount && judgement.lateSix && !earlySix) {
      faults.Release();
      const H2FacePass pass = H2CheckFaces(Body, firstCount);
      lastCheck = pass.last;
      raised = pass.raised;
      // A face check that raised has rolled its own work back; the repair goes back too.
      rollBack = pass.worse || pass.raised;
    }
    if (rollBack) Ps_Rollback::GetErrorStatus() = true;
    finished = true;
  });
  bracket.Close();
  if (!finished) raised = true;

  return !raised && lastCheck == zilkmil::kResultOk && repaired == zilkmil::kResultOk;
}
