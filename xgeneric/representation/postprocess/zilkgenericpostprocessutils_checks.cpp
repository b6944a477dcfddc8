// The single-body checks of the post-processing.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "representation/postprocess/ps_postprocesschecks.h"
#include "tplgy/healing/ps_healingseam.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

bool ZILKGenericPostprocessUtils::IsBodyValid(int body) {
  Ps_KernelFaults faults;
  return Ps_PostprocessChecks::Run(body, Ps_PostprocessChecks::Validity(), faults) &&
         faults.IsEmpty();
}

int ZILKGenericPostprocessUtils::GetBodyFaultCount(int body) {
  Ps_KernelFaults faults;
  if (!Ps_PostprocessChecks::Run(body, Ps_PostprocessChecks::Default(), faults)) return -1;
  return faults.Count();
}

int ZILKGenericPostprocessUtils::DeleteRubberFaces(int body) {
  return PS_KERNEL_CALL(ZILKMILBodyDeleteRubberFaces, body);
}

bool ZILKGenericPostprocessUtils::IsRemovableSliverSheet(int body, bool singleLoop, bool confirm) {
  Ps_PostProcessUtil util(body);
  int massProps = zilkmil::kResultOk;
  if (util.IsSliverSheet(&massProps)) {
    if (!confirm) return true;
    Ps_KernelFaults faults;
    return Ps_PostprocessChecks::Run(body, Ps_PostprocessChecks::SliverConfirmation(), faults) &&
           !faults.IsEmpty();
  }
  // A sheet whose mass properties come out degenerate and that has one loop: a loop the kernel
  // cannot classify says the face bounds nothing.
  return massProps == zilkmil::kResultMassPropsDegenerate && singleLoop &&
         Ps_PostprocessChecks::FirstCode(body, Ps_PostprocessChecks::SingleLoop()) ==
             zilkmil::kFaultBadLoops;
}
