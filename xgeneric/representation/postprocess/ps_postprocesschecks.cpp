// The post-processing's body checks.
#include "representation/postprocess/ps_postprocesschecks.h"

#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"

Ps_BodyCheckOptions Ps_PostprocessChecks::Validity() {
  Ps_BodyCheckOptions options;
  if (!Ps_OptionIsOn(Ps_OptionDoc::StringentChecks)) options.WithoutGeometry();
  return options;
}

bool Ps_PostprocessChecks::Run(int body, const Ps_BodyCheckOptions& options,
                               Ps_KernelFaults& faults) {
  if (body == 0) return false;
  // Not through the guard: a body with faults is an answer here, not an error of the call.
  return ZILKMILCheckBody(body, options.Data(), faults.count(), faults.out()) == zilkmil::kResultOk;
}

int Ps_PostprocessChecks::FirstCode(int body, const Ps_BodyCheckOptions& options) {
  Ps_KernelFaults faults;
  if (!Run(body, options, faults) || faults.IsEmpty()) return 0;
  return faults[0].code;
}
