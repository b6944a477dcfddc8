// The stage-1 healer installed behind the body operations' healer seam.
#include "tplgy/ps_healerseam.h"

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/ps_healer.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_algorithms.h"

namespace {

Ps_HealerSeam s_seam;

}  // namespace

ZILPResult Ps_HealerSeam::CheckAndRepairBody(int body) {
  if (body == 0) return ZILPResult(zilk_result::kNullArgument);
  // The caller holds the body's tag and cannot be given another: a repair that kept the body
  // under a new tag is undone, so that the caller's tag names the body again.
  Ps_Healer healer(body);
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    // Its answer is true also when a worse repair was rolled back: the check below decides.
    healer.CheckAndRepairBody();
    Ps_Rollback::GetErrorStatus() = healer.Body != body;
  });
  bracket.Close();
  if (healer.Body != body && !bracket.RolledBack()) {
    ZILKError::Printf("The repair of body %d gave it the new tag %d.", body, healer.Body);
    return ZILPResult(zilk_result::kFailure);
  }
  Ps_KernelFaults faults;
  const Ps_BodyCheckOptions options;
  const ZILKMILResult checked =
      PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out());
  if (checked != zilkmil::kResultOk || !faults.IsEmpty()) return ZILPResult(zilk_result::kFailure);
  return ZILPResult();
}

ZILPResult Ps_HealerSeam::RunHealing(int /*body*/) {
  return ZILPResult(zilk_result::kNotImplemented);
}

void Ps_HealerSeam::Install() {
  Ps_BodyTagHealer::Install(&s_seam);
}

void Ps_HealerSeam::Uninstall() {
  if (Ps_BodyTagHealer::Installed() == &s_seam) Ps_BodyTagHealer::Install(nullptr);
}
