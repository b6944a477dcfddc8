// The sewing variant that sews copies of the sheets: a failed sewing leaves the inputs as they
// were, a sound one replaces them.
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/stitcher/ps_stitcher.h"
#include "tplgy/healing/stitcher/ps_stitcher_detail.h"
#include "tplgy/tags/ps_bodytag.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// Fault codes of a sewn body that fail the sewing; a short edge fails it only on a body still a
// sheet.
bool IsFailingFault(int code, int bodyType) {
  return code == zilkmil::kFaultNotExamined || code == zilkmil::kFaultBadLoops ||
         code == zilkmil::kFaultFaceSelfIntersects || code == zilkmil::kFaultFacesInconsistent ||
         (code == zilkmil::kFaultShortEdge && bodyType == zilkmil::kBodyTypeSheet);
}

// Checks the sewn bodies in order up to the first failure; a fault that fails nothing sets
// *checkFaults. True when none failed.
bool SewnBodiesPass(const std::vector<int>& sewn, bool& checkFaults) {
  const Ps_BodyCheckOptions options = ps_stitcher::RollbackSewnCheck();
  for (int body : sewn) {
    Ps_KernelFaults faults;
    if (ZILKMILCheckBody(body, options.Data(), faults.count(), faults.out()) != zilkmil::kResultOk)
      return false;
    const int type = ps_stitcher::BodyType(body);
    for (int i = 0; i < faults.Count(); ++i) {
      if (IsFailingFault(faults[i].code, type)) return false;
      checkFaults = true;
    }
  }
  return true;
}

void AddOnce(std::vector<int>& tags, int tag) {
  if (tag != 0 && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
}

}  // namespace

ZILPResult Ps_Stitcher::SewWithRollback(BodyList& bodies, bool& problemGroups, bool& checkFaults) {
  // The split, in the list's order. A sheet that cannot be copied is not sewn: it stays listed
  // as it is, so that a sound sewing of the others never deletes it.
  std::vector<Ps_BodyTag*> live;
  std::vector<Ps_BodyTag*> kept;
  std::vector<int> inputs;
  std::vector<int> copies;
  for (int i = 0; i < bodies.Count(); ++i) {
    Ps_BodyTag* body = bodies[i];
    if (!ps_stitcher::IsLiveBody(body)) continue;
    live.push_back(body);
    if (!ps_stitcher::IsSheetToSew(body)) {
      kept.push_back(body);
      continue;
    }
    Ps_BodyTag* copy = body->Copy();
    if (copy == nullptr) {
      kept.push_back(body);
      continue;
    }
    inputs.push_back(Ps_TagValue(body));
    copies.push_back(Ps_TagValue(copy));
  }

  const ps_stitcher::SewOutcome outcome = ps_stitcher::Sew(copies, false);
  if (outcome.problemGroups != 0) problemGroups = true;
  bool failed = outcome.sewn.empty() || !outcome.unsewn.empty() || outcome.problemGroups != 0 ||
                outcome.result != zilkmil::kResultOk;
  if (!failed) failed = !SewnBodiesPass(outcome.sewn, checkFaults);

  if (failed) {
    // What the sewing made and what is left of the copies go; the inputs stay as listed.
    std::vector<int> doomed;
    for (int body : outcome.sewn) AddOnce(doomed, body);
    for (int copy : copies)
      if (Ps_IsAlive(copy)) AddOnce(doomed, copy);
    if (!doomed.empty())
      PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, static_cast<int>(doomed.size()), doomed.data());
    ps_stitcher::Assign(bodies, live);
    return kSewingFailed;
  }

  for (int body : outcome.sewn) kept.push_back(Ps_TagPointer<Ps_BodyTag>(body));
  for (int input : inputs) {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      if (PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &input) != zilkmil::kResultOk)
        Ps_Rollback::GetErrorStatus() = true;
    });
  }
  ps_stitcher::Assign(bodies, kept);
  return zilk_result::kSuccess;
}
