// Ps_SheetBody's sheet maker: the kernel's sheet from the face surface and the trim data, swept
// over a series of tolerances and steered by the kernel's check of each attempt.
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "representation/sheet/ps_sheetchecks.h"
#include "representation/sheet/ps_sheetsweep.h"
#include "tplgy/healing/ps_healingseam.h"
#include "tplgy/tags/ps_trimsheetattempt.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_algorithms.h"

void Ps_SheetSweep::MakeAttemptSheet() {
  const int count = body_.m_pcurves.Count();
  Ps_TrimSheetAttempt attempt(body_.m_surface, count, body_.m_pcurves.begin());
  // The first attempt's sheet is set aside for the comparison after the sweep; any other earlier
  // sheet goes (a kept one ended the sweep).
  if (attempts_ == 1 && preferFirst_)
    first_.Take(current_);
  else
    current_.Drop();
  // Work that raised inside the kernel call answers nothing: the attempt then counts as failed.
  result_ = zilkmil::kResultFailure;
  attempt.MakeSheet(body_.m_domains.begin(), body_.m_loopNumbers.begin(),
                    body_.m_setNumbers.begin(), tolerance_, result_, current_.tag, check_);
  ++attempts_;
  current_.copies.clear();
  for (int i = 0; i < count; ++i)
    current_.copies.emplace_back(body_.m_pcurves[i], attempt.PCurves()[static_cast<size_t>(i)]);
}

bool Ps_SheetSweep::AttemptAtSourceTolerance() {
  const double source = body_.m_sourceTolerance;
  if (!(source > 0.0) || source >= kSweepFirstTolerance) return false;
  tolerance_ = source;
  MakeAttemptSheet();
  bool clean = result_ == zilkmil::kResultOk && check_ == zilkmil::kSheetCheckValid &&
               current_.tag != 0 && IsSound();
  // A loop closing on one vertex is the series' concern (it turns the loops round).
  if (clean && holeLoopTest_) {
    bool vertexLoop = false;
    bool wireLoop = false;
    int loops = 0;
    clean = ps_sheetchecks::FindLoopTypes(current_.tag, vertexLoop, wireLoop, loops) ==
                zilkmil::kResultOk &&
            !vertexLoop;
  }
  if (clean) return true;
  current_.Drop();
  tolerance_ = kSweepFirstTolerance;
  attempts_ = 0;
  result_ = zilkmil::kResultOk;
  check_ = 0;
  return false;
}

bool Ps_SheetSweep::Attempt() {
  MakeAttemptSheet();
  const bool madeSheet = current_.tag != 0;

  // A sheet with loops that do not turn as they should may have an edge closing on one vertex:
  // a larger tolerance then, once.
  if (check_ == zilkmil::kSheetCheckLoopReversed && ringTest_ && madeSheet &&
      ps_sheetchecks::HasClosedEdge(current_.tag)) {
    ringTest_ = false;
    tolerance_ *= kSweepStep;
    return false;
  }
  // Refused for continuity: once more at the same tolerance with the check off.
  if (result_ == zilkmil::kResultNotG1Continuous && repeatedAt_ != tolerance_) {
    if (!continuityOff_) continuityOff_.emplace(false);
    repeatedAt_ = tolerance_;
    current_.Drop();
    return false;
  }
  if (holeLoopTest_ && result_ == zilkmil::kResultOk && madeSheet) {
    holeLoopTest_ = false;
    bool vertexLoop = false;
    bool wireLoop = false;
    int loops = 0;
    // A scan the kernel cuts short leaves the flags as far as it got, which is all the test uses.
    static_cast<void>(ps_sheetchecks::FindLoopTypes(current_.tag, vertexLoop, wireLoop, loops));
    if (vertexLoop) check_ = zilkmil::kSheetCheckLoopReversed;
    if (wireLoop && loops == 1) strict_ = true;
  }
  // The check is the kernel's answer only when the call succeeded.
  if (result_ == zilkmil::kResultOk) {
    if (check_ == zilkmil::kSheetCheckLoopReversed && mayReverse_ &&
        tolerance_ >= kSweepFirstTolerance - Gk_Def::FuzzReal) {
      ReverseLists();
      current_.Drop();
      return false;
    }
    if (check_ == zilkmil::kSheetCheckToleranceNotMet) {
      if (tolerance_ < kSweepStep * kSweepFinestStep) return true;
      Narrow(true);
      return false;
    }
    if (check_ == zilkmil::kSheetCheckFaceSelfIntersects && !seen37_) {
      if (TrimCorners()) return false;
      if (tolerance_ < kSweepStep * kSweepFinestStep) return true;
      Narrow(false);
      return false;
    }
    if (check_ == zilkmil::kSheetCheckPCurvesCross && CheckCrossedPCurves()) return true;
  }
  return EndAttempt(madeSheet);
}

bool Ps_SheetSweep::EndAttempt(bool madeSheet) {
  if (result_ == zilkmil::kResultOk && check_ == zilkmil::kSheetCheckValid) return true;
  const bool atTop = Gk_Func::equal(tolerance_, top_);
  if (atTop && !fixedWindow_) return true;
  // A sheet below the top goes with the next attempt; one at the top ends the sweep with it.
  if (madeSheet && !atTop) current_.Drop();
  tolerance_ *= kSweepStep;
  return false;
}

void Ps_SheetSweep::Narrow(bool strict) {
  tolerance_ /= kSweepStep;
  top_ = tolerance_;
  fixedWindow_ = true;
  if (strict) strict_ = true;
  current_.Drop();
}

void Ps_SheetSweep::ReverseLists() {
  ReverseTrimData(body_);
  if (!reversed_) {
    reversed_ = true;
  } else {
    reversed_ = false;
    mayReverse_ = false;
  }
}

bool Ps_SheetSweep::TrimCorners() {
  if (!Ps_OptionIsOn(Ps_OptionDoc::FixFaceSelfIntnAtCorners) || noHealing_ || cornerDone_ ||
      current_.tag == 0)
    return false;
  cornerDone_ = true;
  double area = -1.0;
  double periphery = -1.0;
  if (!Ps_TrimmingUtil::GetMassProps(&current_.tag, &area, &periphery) || area == 0.0 ||
      !body_.TrimAtIntersections(area))
    return false;
  tolerance_ = kSweepFirstTolerance;
  top_ = kSweepTopTolerance;
  fixedWindow_ = true;
  current_.Drop();
  return true;
}

bool Ps_SheetSweep::CheckCrossedPCurves() {
  if (current_.tag == 0) return false;
  Ps_KernelFaults faults;
  const ZILKMILBodyCheckOpt defaults;
  // The attempt is judged by the check's result from here on.
  result_ = PS_KERNEL_CALL(ZILKMILCheckBody, current_.tag, &defaults, faults.count(), faults.out());
  if (result_ == zilkmil::kResultOk && faults.IsEmpty()) return true;
  faults.Release();
  seen37_ = true;
  fixedWindow_ = true;
  if (!noHealing_) {
    Ps_Healer healer(current_.tag);
    // The repair is kept only when the body checks no worse after it; either way the sheet stays.
    static_cast<void>(healer.CheckAndRepairBody());
    // The kernel's whole-body repair may give the sheet a new tag.
    current_.tag = healer.Body;
  }
  return false;
}

bool Ps_SheetBody::MakeSheetFromPCurves() {
  const int count = m_pcurves.Count();
  // The four lists describe the pcurves entry by entry; shorter ones would be read past their end.
  if (count == 0 || m_domains.Count() < count || m_loopNumbers.Count() < count ||
      m_setNumbers.Count() < count)
    return false;
  // A face against its surface: its loops run the other way round.
  if (!m_sense) Ps_SheetSweep::ReverseTrimData(*this);
  Ps_SheetSweep sweep(*this);
  sweep.Run();
  return sweep.Finish();
}
