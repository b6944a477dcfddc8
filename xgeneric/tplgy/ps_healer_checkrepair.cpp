// The stage-1 healer's whole-body step: the kernel's body repair between two body checks, kept
// only when the body is not worse for it.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/ps_healer.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Both body checks of the step: up to 1000 faults, geometry left out.
Ps_BodyCheckOptions BodyCheckOptions() {
  return Ps_BodyCheckOptions().Limit(1000).Off({2});
}

bool OptionValue(const Gk_Option* option, bool fallback) {
  bool value = fallback;
  if (option != nullptr && option->GetValue(value).IsFailure()) return fallback;
  return value;
}

// True when the option is registered and off; a lookup that finds nothing is not "off".
bool RegisteredOff(const wchar_t* name) {
  const Gk_Option* option = Gk_OptionDoc::fetchOption(name);
  return option != nullptr && !OptionValue(option, true);
}

bool AllHaveCode(const Ps_KernelFaults& faults, int code) {
  for (int i = 0; i < faults.Count(); ++i)
    if (faults[i].code != code) return false;
  return true;
}

// What the face pass found: whether it wants the repair rolled back, the result of the last
// kernel query it made and whether a face check raised.
struct FacePass {
  bool worse = false;
  ZILKMILResult last = zilkmil::kResultOk;
  bool raised = false;
};

// Checks every face of the body on its own. The repair is worse when the faults of the faces
// add up to more than the body had before while some face fault is not a vertex off its curve.
FacePass CheckFacesOneByOne(int body, int firstCount) {
  FacePass pass;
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
      if (!AllHaveCode(faults, zilkmil::kFaultVertexNotOnCurve)) onlyVertexOffCurve = false;
    });
    if (bracket.Failed()) pass.raised = true;
    bracket.Close();
    if (sum > firstCount && !onlyVertexOffCurve) {
      pass.worse = true;
      break;
    }
  }
  return pass;
}

}  // namespace

bool Ps_Healer::CheckAndRepairBody() {
  const bool doMenden = OptionValue(Ps_OptionDoc::DoMenden, true);
  // On for the whole step, and back as it was on every way out.
  const Ps_ContinuityCheckGuard continuity(true);

  int firstCount = 0;
  bool firstHadVertexOffCurve = false;
  ZILKMILResult firstResult = zilkmil::kResultOk;
  {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      Ps_KernelFaults faults;
      const Ps_BodyCheckOptions options = BodyCheckOptions();
      firstResult =
          PS_KERNEL_CALL(ZILKMILCheckBody, Body, options.Data(), faults.count(), faults.out());
      firstCount = faults.Count();
      firstHadVertexOffCurve = faults.Has(zilkmil::kFaultVertexNotOnCurve);
    });
    bracket.Close();
  }
  if (firstCount == 0 && firstResult == zilkmil::kResultOk &&
      RegisteredOff(ZILKOptionName::XGeneric_Import_Postprocess_CleanModel))
    return true;

  // The kernel may give the body a new tag; when the repair is rolled back that tag is dead and
  // the body has its old one again.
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
    const Ps_BodyCheckOptions options = BodyCheckOptions();
    lastCheck =
        PS_KERNEL_CALL(ZILKMILCheckBody, Body, options.Data(), faults.count(), faults.out());
    const int secondCount = faults.Count();

    bool worse = repaired != zilkmil::kResultOk || lastCheck != zilkmil::kResultOk;
    if (!worse && secondCount > firstCount)
      worse =
          !(firstCount == 0 && doMenden && AllHaveCode(faults, zilkmil::kFaultFaceSelfIntersects));
    if (!worse && firstCount > 0)
      worse =
          faults.Has(zilkmil::kFaultEdgeNeedsCurve) || faults.Has(zilkmil::kFaultEdgeCurveMissing);
    if (!worse && firstCount > 0 && faults.Has(zilkmil::kFaultVertexNotOnCurve) &&
        !firstHadVertexOffCurve) {
      faults.Release();
      const FacePass pass = CheckFacesOneByOne(Body, firstCount);
      lastCheck = pass.last;
      raised = pass.raised;
      // A face check that raised has rolled its own work back; the repair goes back too.
      worse = pass.worse || pass.raised;
    }
    if (worse) Ps_Rollback::GetErrorStatus() = true;
    finished = true;
  });
  bracket.Close();
  if (!finished) raised = true;

  return !raised && lastCheck == zilkmil::kResultOk && repaired == zilkmil::kResultOk;
}
