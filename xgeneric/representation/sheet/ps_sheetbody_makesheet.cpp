// Ps_SheetBody's sheet maker: the kernel's sheet from the face surface and the trim data, swept
// over a series of tolerances and steered by the kernel's check of each attempt.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kerneltrack.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_def.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_sheetchecks.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "tplgy/tags/ps_trimsheetattempt.h"
#include "util/ps_optiondoc.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The series: from the first tolerance ten times larger per attempt up to the top. A check that
// narrows the window goes a tenth lower for one more attempt, until the tolerance is below ten
// times the finest step.
constexpr double kSweepFirstTolerance = 1e-6;
constexpr double kSweepTopTolerance = 0.001;
constexpr double kSweepStep = 10.0;
constexpr double kSweepFinestStep = 1e-8;

// The fault records of a body check with the library's default options; false when the check
// itself failed.
bool CheckWithDefaults(int body, Ps_KernelFaults& faults) {
  const ZILKMILBodyCheckOpt defaults;
  return PS_KERNEL_CALL(ZILKMILCheckBody, body, &defaults, faults.count(), faults.out()) ==
         zilkmil::kResultOk;
}

}  // namespace

// A sheet of the sweep with the copies it was made from (listed pcurve, copy), deleted with what
// its pcurves were built on unless it is handed out.
class Ps_SweepSheet {
 public:
  Ps_SweepSheet() = default;
  ~Ps_SweepSheet() { Drop(); }
  Ps_SweepSheet(const Ps_SweepSheet&) = delete;
  Ps_SweepSheet& operator=(const Ps_SweepSheet&) = delete;

  void Drop() {
    if (tag != 0) Ps_DeleteSheetWithGeometry(tag);
    tag = 0;
    copies.clear();
  }
  // Takes the other's sheet, dropping its own first.
  void Take(Ps_SweepSheet& other) {
    Drop();
    tag = std::exchange(other.tag, 0);
    copies = std::move(other.copies);
    other.copies.clear();
  }
  int Release() { return std::exchange(tag, 0); }

  int tag = 0;
  std::vector<std::pair<int, int>> copies;
};

// The state of one sweep; see Ps_SheetBody::MakeSheetFromPCurves.
class Ps_SheetSweep {
 public:
  explicit Ps_SheetSweep(Ps_SheetBody& body)
      : body_(body),
        noHealing_(Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing)),
        holeLoopTest_(Ps_OptionIsOn(Ps_OptionDoc::CheckForHoleLoops) && !noHealing_),
        mayReverse_(!noHealing_),
        preferFirst_(Ps_OptionIsOn(Ps_OptionDoc::ImportFaceWithChkErrThanDistorted)) {}

  void Run() {
    while (Gk_Func::lesseq(tolerance_, top_))
      if (Attempt()) break;
  }

  bool Finish();

  // The four lists of the trim data in reverse order.
  static void ReverseTrimData(Ps_SheetBody& body) {
    std::reverse(body.m_pcurves.begin(), body.m_pcurves.end());
    std::reverse(body.m_domains.begin(), body.m_domains.end());
    std::reverse(body.m_loopNumbers.begin(), body.m_loopNumbers.end());
    std::reverse(body.m_setNumbers.begin(), body.m_setNumbers.end());
  }

 private:
  enum class Next { kGoOn, kStop };

  bool Attempt();
  // The rules after the check's own: accepted, ended at the top, or on to the next tolerance.
  bool EndAttempt(bool madeSheet);
  // Check result 37: true when the sheet checks clean and is accepted.
  bool CheckCrossedPCurves();
  // Check result 22 with the corner fix: true when the sweep restarts on trimmed pcurves.
  bool TrimCorners();
  void Narrow(bool strict);
  void ReverseLists();
  void RepairFaces();
  bool HasShortEdgeFault();
  bool FirstSheetIsBetter();

  Ps_SheetBody& body_;
  const bool noHealing_;
  bool holeLoopTest_;
  bool mayReverse_;
  const bool preferFirst_;
  double tolerance_ = kSweepFirstTolerance;
  double top_ = kSweepTopTolerance;
  int attempts_ = 0;
  bool reversed_ = false;
  bool ringTest_ = true;
  bool fixedWindow_ = false;
  bool strict_ = false;
  bool cornerDone_ = false;
  bool seen37_ = false;
  // The tolerance whose attempt was repeated after a refusal for continuity: a second refusal
  // there counts as a failed attempt, so that the sweep cannot repeat it for ever.
  double repeatedAt_ = -1.0;
  ZILKMILResult result_ = zilkmil::kResultOk;
  int check_ = 0;
  // Switched off at the first refusal for continuity, and back as it was on every way out.
  std::optional<Ps_ContinuityCheckGuard> continuityOff_;
  // Declared after the switch, so that they go first, while it is still off.
  Ps_SweepSheet first_;
  Ps_SweepSheet current_;
};

bool Ps_SheetSweep::Attempt() {
  const int count = body_.m_pcurves.Count();
  Ps_TrimSheetAttempt attempt(body_.m_surface, count, body_.m_pcurves.begin());
  // The first attempt's sheet is set aside for the comparison after the sweep; any other earlier
  // sheet goes (a kept one ended the sweep).
  if (attempts_ == 1 && preferFirst_)
    first_.Take(current_);
  else
    current_.Drop();
  attempt.MakeSheet(body_.m_domains.begin(), body_.m_loopNumbers.begin(),
                    body_.m_setNumbers.begin(), tolerance_, result_, current_.tag, check_);
  ++attempts_;
  current_.copies.clear();
  for (int i = 0; i < count; ++i)
    current_.copies.emplace_back(body_.m_pcurves[i], attempt.PCurves()[static_cast<size_t>(i)]);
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

void Ps_SheetSweep::RepairFaces() {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, current_.tag, faces.count(), faces.out()) !=
      zilkmil::kResultOk)
    return;
  for (int i = 0; i < faces.Count(); ++i) {
    const ZILKMILFaceRepairOpt options;
    Ps_KernelTrack track;
    Ps_RollbackBracket bracket;
    bracket.RunLocked([&] {
      // A face the kernel cannot repair stays as it is, which the report says.
      static_cast<void>(PS_KERNEL_CALL(ZILKMILFaceRepair, faces[i], &options, track.out()));
    });
    bracket.Close();
  }
}

bool Ps_SheetSweep::HasShortEdgeFault() {
  Ps_KernelFaults faults;
  return CheckWithDefaults(current_.tag, faults) && faults.Has(zilkmil::kFaultShortEdge);
}

bool Ps_SheetSweep::FirstSheetIsBetter() {
  Ps_KernelFaults faults;
  if (!CheckWithDefaults(first_.tag, faults) || faults.IsEmpty()) return false;
  for (int i = 0; i < faults.Count(); ++i)
    if (faults[i].code != zilkmil::kFaultGeomSelfIntersects &&
        faults[i].code != zilkmil::kFaultFaceSelfIntersects)
      return false;
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, current_.tag, edges.count(), edges.out()) !=
      zilkmil::kResultOk)
    return false;
  for (int i = 0; i < edges.Count(); ++i) {
    const ZILKMILEdgeCheckOpt defaults;
    Ps_KernelFaults edgeFaults;
    if (PS_KERNEL_CALL(ZILKMILEdgeCheck, edges[i], &defaults, edgeFaults.count(),
                       edgeFaults.out()) == zilkmil::kResultOk &&
        edgeFaults.Has(zilkmil::kFaultShortEdge))
      return true;
  }
  return false;
}

bool Ps_SheetSweep::Finish() {
  if (check_ != zilkmil::kSheetCheckValid && strict_) return false;
  if (continuityOff_ && current_.tag != 0) {
    continuityOff_.reset();
    if (!noHealing_) RepairFaces();
  }
  if (current_.tag != 0 && body_.m_curveFailed && HasShortEdgeFault()) return false;
  if (preferFirst_ && first_.tag != 0 && current_.tag != 0 && FirstSheetIsBetter())
    current_.Take(first_);
  first_.Drop();
  if (current_.tag == 0) return false;

  // The copies of the kept sheet are its edges' geometry: the source edges find their edges by
  // them.
  for (const auto& [listed, copy] : current_.copies) body_.m_pcurveCopyMap.Add(listed, copy);
  const int sheet = current_.Release();
  body_.m_sheet = Ps_TagPointer<Ps_BodyTag>(sheet);
  if (check_ == zilkmil::kSheetCheckRepaired && !noHealing_)
    static_cast<void>(body_.CleanUpSheet());
  if (!body_.m_sense) {
    Ps_RollbackBracket bracket;
    ZILKMILResult turned = zilkmil::kResultOk;
    bracket.RunLocked([&] { turned = PS_KERNEL_CALL(ZILKMILReverseBodyOrientation, sheet); });
    bracket.Close();
    static_cast<void>(turned);
  }
  body_.FireTranslateEntityEvent(sheet);
  return true;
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
