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

// How a sewn body's check judges the sewing.
enum class Verdict {
  kFails,             // the check could not run, or its first fault fails the sewing
  kFailsAfterOthers,  // a failing fault, after faults that fail nothing
  kPasses,
};

// One check of a sewn body with `options`; a fault that fails nothing, found before any failing
// one, sets *checkFaults.
Verdict Judge(int body, const Ps_BodyCheckOptions& options, bool& checkFaults) {
  Ps_KernelFaults faults;
  if (ZILKMILCheckBody(body, options.Data(), faults.count(), faults.out()) != zilkmil::kResultOk)
    return Verdict::kFails;
  const int type = ps_stitcher::BodyType(body);
  bool others = false;
  for (int i = 0; i < faults.Count(); ++i) {
    if (IsFailingFault(faults[i].code, type))
      return others ? Verdict::kFailsAfterOthers : Verdict::kFails;
    others = true;
    checkFaults = true;
  }
  return Verdict::kPasses;
}

// Checks the sewn bodies in order up to the first failure; a fault that fails nothing sets
// *checkFaults. True when none failed.
//
// The check lists the faces' geometry and their pairs' clashes last, after every other fault,
// and the pair search is by far its costliest part. A check without them lists the same faults
// up to there, in the same order: a failing fault it finds fails the sewing as the whole check
// would, and the whole check is spared. Only when faults that fail nothing come first, none seen
// before, does the whole check still decide: one it cannot finish sets nothing.
bool SewnBodiesPass(const std::vector<int>& sewn, bool& checkFaults) {
  const Ps_BodyCheckOptions whole = ps_stitcher::RollbackSewnCheck();
  Ps_BodyCheckOptions first = whole;
  first.WithoutFaceFace();
  for (int body : sewn) {
    bool unused = false;
    const Verdict early = Judge(body, first, unused);
    if (early == Verdict::kFails) return false;
    if (early == Verdict::kFailsAfterOthers && checkFaults) return false;
    if (Judge(body, whole, checkFaults) != Verdict::kPasses) return false;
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
