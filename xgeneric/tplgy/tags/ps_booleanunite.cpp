// The uniting boolean of the containment resolution and the body merge.
#include "tplgy/tags/ps_booleanunite.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_memory.h"

namespace {
// The result record's status for a boolean that made a body.
constexpr int kBooleanMadeBody = 1;
}  // namespace

Ps_BooleanUnite::Ps_BooleanUnite() {
  config_.merge_faces = 1;
  config_.allow_disjoint = 1;
  options_.config = &config_;
  options_.check_result = 1;
}

bool Ps_BooleanUnite::Run(int target, int nTools, const int* tools) const {
  ZILKMILTplgyTrack track;
  ZILKMILBooleanResult result;
  ZILKMILResult answer = zilkmil::kResultOk;
  bool united = false;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    answer =
        PS_KERNEL_CALL(ZILKMILBodyDoBoolean2, target, nTools, tools, &options_, &track, &result);
    united =
        answer == zilkmil::kResultOk && result.status == kBooleanMadeBody && result.n_bodies == 1;
    if (!united) {
      Gk_ErrMgr::doAssert("the boolean must give one body", __FILE__, __LINE__);
      // A refused boolean leaves the model as it was; one that changed it goes back.
      if (answer == zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
    }
  });
  const bool failed = bracket.Failed();
  bracket.Close();
  if (result.status != 0 || result.bodies != nullptr)
    PS_KERNEL_CALL_QUIET(ZILKMILBooleanMemoryFree, &result);
  if (track.n_records != 0 || track.records != nullptr)
    PS_KERNEL_CALL_QUIET(ZILKMILTrackMemoryFree, &track);
  return united && !failed;
}
