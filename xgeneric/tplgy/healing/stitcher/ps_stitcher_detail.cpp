// The sewing call and the body checks both sewing variants use.
#include "tplgy/healing/stitcher/ps_stitcher_detail.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "util/ps_sewtolseries.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_stitcher {

namespace {

void TakeTags(int count, int* tags, std::vector<int>& into) {
  if (tags == nullptr) return;
  into.assign(tags, tags + (count > 0 ? count : 0));
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, tags);
}

}  // namespace

bool IsLiveBody(const Ps_BodyTag* body) {
  // A dead tag in a caller's list is an expected answer, not a fault.
  return Ps_IsAlive(Ps_TagValue(body));
}

int BodyType(int body) {
  int type = -1;
  if (PS_KERNEL_CALL(ZILKMILBodyGetType, body, &type) != zilkmil::kResultOk) return -1;
  return type;
}

bool IsSheetToSew(const Ps_BodyTag* body) {
  const int type = BodyType(Ps_TagValue(body));
  return type == zilkmil::kBodyTypeSheet || type < 0;
}

SewOutcome Sew(const std::vector<int>& bodies, bool stepped) {
  SewOutcome outcome;
  // Nothing to sew is a sewing that made nothing; the kernel is not asked.
  if (bodies.empty()) {
    outcome.result = zilkmil::kResultFailure;
    return outcome;
  }
  const Ps_SewTolSeries series = Ps_SewTolSeriesFromOptions();
  ZILKMILSewBodiesOpt request;
  request.allow_disjoint = 1;
  request.check_result = 1;
  request.keep_unsewn = 0;
  request.method = 0;
  if (stepped) request.stepped = 1;
  request.n_tolerances = series.tolerances.Count();
  request.tolerances = series.tolerances.begin();

  int nSewn = 0, nUnsewn = 0, nProblems = 0;
  int* sewn = nullptr;
  int* unsewn = nullptr;
  ZILKMILBodyProblemGroup* problems = nullptr;
  outcome.result = zilkmil::kResultFailure;
  {
    Ps_RollbackBracket bracket;
    bracket.RunLocked([&] {
      // Judged by its result and counts: a refused sewing is an outcome here, not a fault.
      outcome.result =
          ZILKMILStitchBodies(static_cast<int>(bodies.size()), bodies.data(), series.maximum,
                              &request, &nSewn, &sewn, &nUnsewn, &unsewn, &nProblems, &problems);
    });
    outcome.raised = bracket.Failed();
    bracket.Close();
  }
  TakeTags(nSewn, sewn, outcome.sewn);
  TakeTags(nUnsewn, unsewn, outcome.unsewn);
  if (problems != nullptr) {
    for (int i = 0; i < nProblems; ++i) {
      if (problems[i].entities != nullptr)
        PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, problems[i].entities);
    }
    PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, problems);
    outcome.problemGroups = nProblems;
  }
  if (outcome.raised) {
    // Rolled back: whatever the call handed out names nothing now.
    outcome.sewn.clear();
    outcome.unsewn.clear();
    if (outcome.result == zilkmil::kResultOk) outcome.result = zilkmil::kResultFailure;
  }
  return outcome;
}

Ps_BodyCheckOptions RollbackSewnCheck() {
  Ps_BodyCheckOptions options;
  options.Limit(100).WithoutGeometry();
  return options;
}

Ps_BodyCheckOptions SteppedSewnCheck() {
  Ps_BodyCheckOptions options;
  options.Limit(100).WithoutGeometry().WithoutFaceFace().WithCorruption();
  return options;
}

Ps_BodyCheckOptions ValidityCheck() {
  Ps_BodyCheckOptions options;
  options.Limit(1).WithoutGeometry().WithoutOrientation().WithCorruption();
  return options;
}

bool IsDeadTag(int tag) {
  return !Ps_IsAlive(tag);
}

bool IsBadlyFaulty(int body) {
  const Ps_BodyCheckOptions options = ValidityCheck();
  Ps_KernelFaults faults;
  // Only a first fault of an entity the check could not examine removes the body; a check that
  // could not run reports none.
  if (ZILKMILCheckBody(body, options.Data(), faults.count(), faults.out()) != zilkmil::kResultOk &&
      faults.IsEmpty())
    return false;
  return faults.Count() > 0 && faults[0].code == zilkmil::kFaultNotExamined;
}

void DropDead(Ps_Stitcher::BodyList& bodies) {
  int index = 0;
  while (index < bodies.Count()) {
    const int tag = Ps_TagValue(bodies[index]);
    if (tag == 0 || IsDeadTag(tag)) {
      bodies.RemoveAt(index);
      continue;
    }
    ++index;
  }
}

void Assign(Ps_Stitcher::BodyList& bodies, const std::vector<Ps_BodyTag*>& entries) {
  bodies.Clear();
  for (Ps_BodyTag* entry : entries) bodies.Add(entry);
}

}  // namespace ps_stitcher
