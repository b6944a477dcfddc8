// The stage-1 healer installed behind the body operations' healer interface.
#include "tplgy/healing/stage1/ps_stageonebodyhealer.h"

#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

Ps_StageOneBodyHealer s_seam;

// The bodies the healer ended with besides the one it was made on (under either of its tags):
// its result bodies and its replacement body, each once.
std::vector<int> HsOtherBodies(const Ps_Healer& healer, int body) {
  std::vector<int> others;
  const auto add = [&](int tag) {
    if (tag == 0 || tag == body || tag == healer.Body) return;
    if (std::find(others.begin(), others.end(), tag) == others.end()) others.push_back(tag);
  };
  for (int i = 0; i < healer.ResultBodies.Count(); ++i) add(healer.ResultBodies[i]);
  add(healer.ReplacementBody);
  return others;
}

}  // namespace

ZILPResult Ps_StageOneBodyHealer::CheckAndRepairBody(int body) {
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

ZILPResult Ps_StageOneBodyHealer::RunHealing(int body) {
  if (body == 0) return ZILPResult(zilk_result::kNullArgument);
  // The caller keeps its tag and reads no result list: the healing stands only when it cured the
  // body in place. Pieces in its place, a body deleted or renamed, faults left: all undone.
  Ps_Healer healer(body);
  bool healed = false;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    healed = healer.RunHealing() && healer.Body == body && HsOtherBodies(healer, body).empty() &&
             Ps_IsAlive(body);
    Ps_Rollback::GetErrorStatus() = !healed;
  });
  bracket.Close();
  if (healed) return ZILPResult();
  if (bracket.RolledBack()) return ZILPResult(zilk_result::kFailure);

  // Nothing was taken back: the bodies the healer made besides the caller's go, so that none is
  // left behind that nobody holds.
  for (int other : HsOtherBodies(healer, body)) {
    if (Ps_IsAlive(other)) PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &other);
  }
  if (healer.Body != body && Ps_IsAlive(healer.Body)) {
    ZILKError::Printf("The healing of body %d gave it the new tag %d.", body, healer.Body);
  } else if (!Ps_IsAlive(body)) {
    ZILKError::Printf("The healing of body %d deleted it.", body);
  }
  return ZILPResult(zilk_result::kFailure);
}

void Ps_StageOneBodyHealer::Install() {
  Ps_BodyTagHealer::Install(&s_seam);
}

void Ps_StageOneBodyHealer::Uninstall() {
  if (Ps_BodyTagHealer::Installed() == &s_seam) Ps_BodyTagHealer::Install(nullptr);
}
