// The cocoon's healing run: every body healed by the stage-2 healer, each as one rollback step,
// and the body list written back once (also when an abort ends the run early).
#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_createbody.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

constexpr int kCocoonTaskLevel = 50;

// One task's start and end events: the start when made, the end when the task is over, also when
// an abort passes through it, so that the events always come in pairs.
class CocoonTaskEvents {
 public:
  CocoonTaskEvents(const char* task, const char* start, const char* end) : task_(task), end_(end) {
    ZILKEventBus::Fire(ZILKStartTaskEvent(ZILKString(start), ZILKString(task_), kCocoonTaskLevel));
  }
  ~CocoonTaskEvents() {
    if (ended_) return;
    // Only while an abort passes through: a listener's failure must not end the process.
    try {
      End();
    } catch (...) {
    }
  }
  CocoonTaskEvents(const CocoonTaskEvents&) = delete;
  CocoonTaskEvents& operator=(const CocoonTaskEvents&) = delete;

  void End() {
    ended_ = true;
    ZILKEventBus::Fire(ZILKEndTaskEvent(ZILPResult(0), ZILKString(end_), ZILKString(task_),
                                        kCocoonTaskLevel, false));
  }

 private:
  const char* task_;
  const char* end_;
  bool ended_ = false;
};

// One body of the cocoon healed, its outcome appended to `made`: the body itself, its
// replacements or its pieces; nothing when it was dropped.
void CocoonHealOne(Ps_CocoonTag& cocoon, Ps_BodyTag* body, int index,
                   ZILKDynamicArray<Ps_BodyTag*>& made, Ps_CocoonHealReport& report) {
  const int tag = Ps_TagValue(body);
  report.result = Ps_CocoonHealResult::kUnchanged;
  // An empty entry names no body to heal: it stays as it was listed.
  if (tag == 0) {
    made.Add(body);
    return;
  }
  if (Ps_OptionIsOn(Ps_OptionDoc::HealBodyPostProcessUg) && !body->HasWires()) {
    made.Add(body);
    return;
  }

  Ps_Healer2 healer(tag);
  {
    CocoonTaskEvents events("HealBody", "NewHealBodyStart", "NewHealBodyEnd");
    // The outcome is in the healer's fields: a run that made the body worse was taken back.
    static_cast<void>(healer.RunHealing());
    events.End();
  }
  Ps_OptionDoc::HealPhase.setOver();
  report.faultsBefore = healer.FaultsBefore;
  report.faultsAfter = healer.FaultsAfter;
  report.edgesReranged = healer.BoundaryRepairs.edgesReranged;
  report.facesRemade = healer.BoundaryRepairs.facesRemade;
  report.patchesUnfolded = healer.BoundaryRepairs.patchesUnfolded;
  report.shellsTurned = healer.BoundaryRepairs.shellsTurned;

  if (healer.DropBody) {
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &tag);
    report.result = Ps_CocoonHealResult::kDropped;
    return;
  }

  const int type = healer.GetBodyType();
  if (type == zilkmil::kBodyTypeWire || type == zilkmil::kBodyTypeGeneral) {
    if (!Ps_OptionIsOn(Ps_OptionDoc::FixCurveGeomErrors)) {
      made.Add(body);
      return;
    }
    // The new wires replace the body as healer results do: the body goes unless it is among
    // them, also when the repair left nothing (the body is to be dropped).
    ZILKDynamicArray<int> wires;
    for (const auto wire : Ps_Healer::FixCurveGeomErrors(body)) wires.Add(static_cast<int>(wire));
    const bool same = wires.Count() == 1 && wires[0] == tag;
    made.Add(cocoon.ReplaceBody(wires, index));
    if (wires.IsEmpty()) {
      report.result = Ps_CocoonHealResult::kDropped;
    } else if (!same) {
      report.result = Ps_CocoonHealResult::kReplaced;
    }
    return;
  }

  const ZILKDynamicArray<int> results = healer.GetResultBodies();
  ZILKDynamicArray<Ps_BodyTag*> candidates;
  if (results.IsEmpty()) {
    candidates.Add(body);
    if (healer.Outcome == Ps_HealingOutcome::kHealed) {
      report.result = Ps_CocoonHealResult::kHealed;
    } else if (healer.Outcome == Ps_HealingOutcome::kImproved) {
      report.result = Ps_CocoonHealResult::kFaultsLeft;
    }
  } else {
    candidates = cocoon.ReplaceBody(results, index);
    report.result = Ps_CocoonHealResult::kReplaced;
  }
  if (!Ps_OptionIsOn(Ps_OptionDoc::DeepHealing)) {
    made.Add(candidates);
    return;
  }
  CocoonTaskEvents events("FaFaInconsistency", "FaFaInconsistencyStart", "FaFaInconsistencyEnd");
  const int before = made.Count();
  for (Ps_BodyTag* candidate : candidates) cocoon.SplitInconsistentBody(candidate, made);
  if (made.Count() - before > candidates.Count()) report.result = Ps_CocoonHealResult::kSplit;
  events.End();
}

const char* CocoonResultText(Ps_CocoonHealResult result) {
  switch (result) {
    case Ps_CocoonHealResult::kHealed:
      return "healed";
    case Ps_CocoonHealResult::kFaultsLeft:
      return "healed with faults left";
    case Ps_CocoonHealResult::kReplaced:
      return "replaced";
    case Ps_CocoonHealResult::kSplit:
      return "split";
    case Ps_CocoonHealResult::kDropped:
      return "dropped";
    case Ps_CocoonHealResult::kUnchanged:
      break;
  }
  return "left as it was";
}

// The body's line of the report, sent as a message.
void CocoonReport(const Ps_CocoonHealReport& report) {
  ZILKMessageEvent::Fire(
      "Healing of body %d (%d of the list): %s, faults %d -> %d, %d bodies left; boundary repairs "
      "kept: %d edge ranges, %d faces' pcurves, %d folded patches, %d shell orientations.",
      report.body, report.index + 1, CocoonResultText(report.result), report.faultsBefore,
      report.faultsAfter, static_cast<int>(report.bodies.size()), report.edgesReranged,
      report.facesRemade, report.patchesUnfolded, report.shellsTurned);
}

bool CocoonLists(const ZILKDynamicArray<Ps_BodyTag*>& list, Ps_BodyTag* body) {
  for (Ps_BodyTag* listed : list)
    if (listed == body) return true;
  return false;
}

// Appends the living bodies of `from` not listed yet. Asked without the guard: this runs while an
// abort passes through, and a tag deleted before is an expected answer, not a fault to report.
void CocoonAddLiving(ZILKDynamicArray<Ps_BodyTag*>& list,
                     const ZILKDynamicArray<Ps_BodyTag*>& from) {
  for (Ps_BodyTag* body : from)
    if (Ps_ClassOfInCleanUp(Ps_TagValue(body)) == zilkmil::kClassBody && !CocoonLists(list, body))
      list.Add(body);
}

}  // namespace

void Ps_CocoonTag::HealBodies() {
  const bool healing =
      Ps_OptionIsOn(Ps_OptionDoc::DoHealing) && !Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing);
  // A list of the run's own: the cocoon's list is not changed until it is written back.
  const ZILKDynamicArray<Ps_BodyTag*> bodies = Ps_CopyArray(FetchBodies());
  if (!healing) {
    SetBodies(bodies);
    return;
  }

  ZILKDynamicArray<Ps_BodyTag*> results;
  healReports_.clear();
  // What an abort leaves: the living results so far, then the bodies from `next` on, in the
  // state the step's milestone gave them back (a body the step could not take back is listed
  // only while it lives, with whatever of its pieces lives).
  const auto writeBack = [&](const ZILKDynamicArray<Ps_BodyTag*>& partial, int next) {
    ZILKDynamicArray<Ps_BodyTag*> living;
    CocoonAddLiving(living, results);
    CocoonAddLiving(living, partial);
    for (int j = next; j < bodies.Count(); ++j) {
      ZILKDynamicArray<Ps_BodyTag*> rest;
      rest.Add(bodies[j]);
      CocoonAddLiving(living, rest);
    }
    SetBodies(living);
  };

  for (int i = 0; i < bodies.Count(); ++i) {
    Ps_OptionDoc::HealPhase.setMax(-1);
    ZILKDynamicArray<Ps_BodyTag*> made;
    Ps_CocoonHealReport report;
    report.index = i;
    report.body = Ps_TagValue(bodies[i]);
    Ps_RollbackBracket step;
    try {
      step.Run([&] {
        CocoonHealOne(*this, bodies[i], i, made, report);
        // The healer's repairs were kept or undone in steps of their own; what decides this step
        // is only whether the heal came to its end.
        Ps_Rollback::GetErrorStatus() = false;
      });
    } catch (...) {
      // The step was closed (and went back to its milestone when it had one) on the way out.
      writeBack(step.RolledBack() ? ZILKDynamicArray<Ps_BodyTag*>() : made, i);
      throw;
    }
    step.Close();
    if (step.Failed()) {
      // The heal broke off. Gone back to the milestone, the body is as it was; without one,
      // whatever lives of the body and of the pieces it had made stays listed.
      ZILKDynamicArray<Ps_BodyTag*> kept;
      if (!step.RolledBack()) CocoonAddLiving(kept, made);
      ZILKDynamicArray<Ps_BodyTag*> self;
      self.Add(bodies[i]);
      CocoonAddLiving(kept, self);
      made = kept;
      report.result = Ps_CocoonHealResult::kUnchanged;
      report.faultsAfter = report.faultsBefore;
      report.edgesReranged = report.facesRemade = report.patchesUnfolded = report.shellsTurned = 0;
    }
    for (Ps_BodyTag* left : made) report.bodies.push_back(Ps_TagValue(left));
    CocoonReport(report);
    healReports_.push_back(report);
    results.Add(made);
    ZILKStartTranslateRepairEvent::Fire(ZILKString("ToGenericRepair"), ZILKString("BRep"), i + 1);
  }

  // With the option on, nested solids are resolved here, once, after healing: the import side's
  // body creator then keeps the bodies it made per shell as they are.
  if (Ps_OptionIsOn(Ps_OptionDoc::ResolveContainment) && !results.IsEmpty()) {
    ZILKDynamicArray<Ps_BodyTag*> resolved;
    try {
      resolved = Ps_CreateBody::ResolveContainment(results);
    } catch (...) {
      writeBack(ZILKDynamicArray<Ps_BodyTag*>(), bodies.Count());
      throw;
    }
    SetBodies(Ps_CopyArray(resolved));
    return;
  }
  SetBodies(Ps_CopyArray(results));
}
