// The whole-body passes both healers share.
#include "tplgy/healing/shared/ps_wholebodypasses.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

void Ps_SimplifyBodyGeometry(int body) {
  int replaced = 0;
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    result = PS_KERNEL_CALL(ZILKMILBodySimplifyGeometry, body, 1, &replaced, nullptr);
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  const bool failed = bracket.Failed();
  bracket.Close();
  if (failed || result != zilkmil::kResultOk || replaced <= 0) return;
  ZILKMessageEvent::Fire(
      "Geometry of body simplified to analytic or non-rational form. No. of geometries "
      "replaced = %d",
      replaced);
}

void Ps_DeleteRedundantTopology(int body) {
  // The kernel also merges faces that lie on one surface; a merged face takes none of the other's
  // name or colour, so a pass that merged faces away is undone.
  const size_t faces = Ps_BodyFaces(body).size();
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    if (PS_KERNEL_CALL(ZILKMILDeleteRedundantTplgy, body) != zilkmil::kResultOk ||
        Ps_BodyFaces(body).size() < faces)
      Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
}
