// Ps_HealingJudge: the one verdict every healing entry gives on what it did to a body. A run is
// judged against the body as the run found it; a run that made it worse is taken back.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "zilkbase/zilk_dynamic_array.h"

// What a healing run did: cured the body, left it no worse with faults, or changed nothing (the
// partition as it was, or as near as the session lets a run be taken back).
enum class Ps_HealingOutcome : int { kHealed, kImproved, kFailed };

// What a run leaves: the body's tag now (0 when it is gone) and the bodies that replace it (empty
// when it was healed in place; then the body is the run's one result).
struct Ps_HealingLeft {
  int body = 0;
  ZILKDynamicArray<int> results;
};

// True when the judge's own check of the body runs to its end and finds no fault: a body a
// healer then has nothing to repair in. The kernel keeps the check's answer while the body is
// unchanged, so that asking again (the judge, the document's judgment) costs nothing. A check
// that fails answers false without a report: the judge's own check, made next, reports it.
[[nodiscard]] bool Ps_BodyChecksClean(int body);

class Ps_HealingJudge {
 public:
  // The body as the run finds it: its faults under the standard check, kind, faces and amount
  // (volume of a solid, area of a sheet), and the bodies of the current partition.
  explicit Ps_HealingJudge(int body);

  // The verdict on what the run left, judged against the body as it was:
  //  - every body it names is alive, and no other body is new in the partition (nothing is left
  //    behind unnamed; the body itself may stay beside bodies that replace it: the caller then
  //    deletes it);
  //  - healed in place: the same kind of body, no more faults, no fewer faces and the same
  //    amount (within kAmountTolerance; compared only when the body's shells bounded a volume
  //    before: an open, inside-out or misplaced shell, an edge without its curve, or a face whose
  //    loops do not chain, measures nothing to keep). Where the check found vertices off the ranges
  //    of edges whose curves they lie on, the body measures the boundary its ranges give, not
  //    the one its vertices give: an amount between the two is the same amount;
  //  - replaced: no more faults and no fewer faces over all the bodies that replace it than the
  //    body had;
  //  - either way, every name and colour a face of the body carried is on a face left.
  // kHealed when every body left checks clean, kImproved when faults are left (as many as before
  // at most, but not the same ones: a repair may trade one fault for another), kFailed otherwise.
  [[nodiscard]] Ps_HealingOutcome Judge(const Ps_HealingLeft& left);

  // Runs the work (which answers what it left) in a rollback bracket, judges it and takes a
  // failed run back to the bracket's milestone. Without a milestone (rollback off) the bodies the
  // run made are deleted instead; the body itself then stays as the run left it.
  template <class Work>
  [[nodiscard]] Ps_HealingOutcome Run(Work&& work);

  // Faults of the body before the run and of what the last verdict judged (-1 when unknown).
  int FaultsBefore() const { return faultsBefore_; }
  int FaultsAfter() const { return faultsAfter_; }
  // Why the last verdict failed a run that changed something ("" otherwise).
  const char* Reason() const { return reason_; }

  // Relative change of volume or area a healed body may show (a repair moves geometry a little;
  // a repair that moves a face by a damaged vertex's offset changes more).
  static constexpr double kAmountTolerance = 1e-4;
  // The accuracy the amounts are measured to (a fraction of exact: within 1e-5 relative). Both
  // amounts compared may be off by that much, in opposite directions: the two errors together
  // stay a fifth of the change the comparison lets pass, so a body made smaller or larger by more
  // than the tolerance is never taken for the same body.
  static constexpr double kAmountAccuracy = 1.0 - 1e-5;
  static_assert(2.0 * (1.0 - kAmountAccuracy) <= 0.2 * kAmountTolerance,
                "the amounts' measuring error must stay well inside the change they judge");

 private:
  [[nodiscard]] Ps_HealingOutcome RunJudged(void* context, Ps_HealingLeft (*work)(void*));
  [[nodiscard]] Ps_HealingOutcome Fail(const char* reason);
  // The last rules, over the bodies left: labels kept, then healed, improved or no fault cured.
  [[nodiscard]] Ps_HealingOutcome Verdict(int faults, std::vector<int> codes,
                                          const std::vector<int>& left);
  // Deletes the bodies new since the judge was made (a run that could not be taken back).
  void DeleteNewBodies() const;

  int body_ = 0;
  int kind_ = 0;
  // Read before the first check (so declared before it): the first look at a face's name or
  // colour in a session defines the attribute, a write after which the check's findings no
  // longer serve the run's own first check of the unchanged body.
  std::vector<std::string> labelsBefore_;
  // Set by the first check (so declared before faultsBefore_): whether the amount is worth
  // comparing, and the codes of the faults found.
  bool bounded_ = false;
  std::vector<int> codesBefore_;
  // The edges the first check found a vertex off.
  std::vector<int> offRange_;
  int faultsBefore_ = -1;
  int facesBefore_ = 0;
  double amountBefore_ = -1.0;
  // The amount the body measures with the edges of offRange_ whose vertices lie on their curves
  // running between their vertices (-1: none).
  double amountFromVertices_ = -1.0;
  std::vector<int> bodiesBefore_;
  int faultsAfter_ = -1;
  const char* reason_ = "";
};

template <class Work>
Ps_HealingOutcome Ps_HealingJudge::Run(Work&& work) {
  return RunJudged(&work, [](void* context) -> Ps_HealingLeft {
    return (*static_cast<std::remove_reference_t<Work>*>(context))();
  });
}

// A healer's steps run under the judge: what they left is the healer's Body and ResultBodies; a
// failed run gives the healer back the body it came with, no replacement and no results.
template <class Healer, class Steps>
[[nodiscard]] Ps_HealingOutcome Ps_RunJudged(Ps_HealingJudge& judge, Healer& healer,
                                             Steps&& steps) {
  const int body = healer.Body;
  const Ps_HealingOutcome outcome = judge.Run([&] {
    steps();
    Ps_HealingLeft left;
    left.body = healer.Body;
    left.results = healer.GetResultBodies();
    return left;
  });
  if (outcome == Ps_HealingOutcome::kFailed) {
    healer.Body = body;
    healer.ReplacementBody = 0;
    healer.ResultBodies.Clear();
  }
  return outcome;
}
