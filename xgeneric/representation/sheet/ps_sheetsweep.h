// The tolerance sweep of Ps_SheetBody::MakeSheetFromPCurves: its state, the sheets it holds, and
// its steps (ps_sheetbody_makesheet.cpp: the attempts; ps_sheetbody_makesheet_finish.cpp: what
// follows the last one).
#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "gk/gk_def.h"
#include "representation/sheet/ps_sheetbody.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_codes.h"

// The series: from the first tolerance ten times larger per attempt up to the top. A check that
// narrows the window goes a tenth lower for one more attempt, until the tolerance is below ten
// times the finest step.
inline constexpr double kSweepFirstTolerance = 1e-6;
inline constexpr double kSweepTopTolerance = 0.001;
inline constexpr double kSweepStep = 10.0;
inline constexpr double kSweepFinestStep = 1e-8;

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

  // A face whose source edges hold a tolerance finer than the series' first is tried at that
  // tolerance first, so that it keeps its source's; a sheet that does not come out clean there
  // goes, and the series runs as though that attempt had not been.
  void Run() {
    if (AttemptAtSourceTolerance()) return;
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
  bool Attempt();
  // The kernel's sheet at the current tolerance into the current sheet, with its copies.
  void MakeAttemptSheet();
  // True when the sheet made at the source edges' tolerance checks clean; else all is as before.
  bool AttemptAtSourceTolerance();
  // The rules after the check's own: accepted, ended at the top, or on to the next tolerance.
  bool EndAttempt(bool madeSheet);
  // Check result 37: true when the sheet checks clean and is accepted.
  bool CheckCrossedPCurves();
  // Check result 22 with the corner fix: true when the sweep restarts on trimmed pcurves.
  bool TrimCorners();
  void Narrow(bool strict);
  void ReverseLists();
  void RepairFaces();
  // True when the kernel's check with its default options (the analyzer's included) finds no
  // fault on the current sheet.
  bool IsSound();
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
