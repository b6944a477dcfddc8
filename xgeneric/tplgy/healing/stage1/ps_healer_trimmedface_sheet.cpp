// The face rebuilds' sheet builder: one sheet from trim data, made through the kernel attempt by
// attempt along a tolerance series that the kernel's check of each attempt steers.
#include <algorithm>
#include <optional>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "tplgy/tags/ps_trimsheetattempt.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The series: from the first tolerance, ten times larger per attempt up to the top; a check that
// sends it down goes a tenth lower per attempt, stopping once below the lowest.
constexpr double kSheetFirstTolerance = 1e-6;
constexpr double kSheetTopTolerance = 0.001;
constexpr double kSheetToleranceStep = 10.0;
constexpr double kSheetLowestTolerance = 1e-7;

// The sheet the walk holds, with its discard mark and the surface copy it was made on; deleted
// when the walk unwinds without handing it over.
class TrimWalkSheet {
 public:
  TrimWalkSheet() = default;
  ~TrimWalkSheet() {
    if (tag == 0) return;
    const std::vector<int> bases = Ps_SheetPCurveBases(tag);
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    Ps_DeleteUnusedGeometry(bases);
  }
  TrimWalkSheet(const TrimWalkSheet&) = delete;
  TrimWalkSheet& operator=(const TrimWalkSheet&) = delete;

  // Deletes the sheet under the kernel-call guard and forgets it; the kernel's result.
  [[nodiscard]] ZILKMILResult Delete() {
    ZILKMILResult result = zilkmil::kResultOk;
    if (tag != 0) {
      const std::vector<int> bases = Ps_SheetPCurveBases(tag);
      result = PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &tag);
      if (result == zilkmil::kResultOk) Ps_DeleteUnusedGeometry(bases);
    }
    tag = 0;
    discard = false;
    return result;
  }
  // The same at the end of the walk, where nothing reads the result.
  void Drop() {
    if (tag != 0) {
      const std::vector<int> bases = Ps_SheetPCurveBases(tag);
      PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &tag);
      Ps_DeleteUnusedGeometry(bases);
    }
    tag = 0;
    discard = false;
  }
  int Release() {
    const int out = tag;
    tag = 0;
    discard = false;
    return out;
  }

  int tag = 0;
  bool discard = false;
};

// Trim data the kernel could be asked about at all: pcurves, and all four lists to read them by.
bool TrimDataComplete(const ZILKMILSurfaceTrimDataDef& trim) {
  return trim.n_curves > 0 && trim.curves != nullptr && trim.intervals != nullptr &&
         trim.loop_numbers != nullptr && trim.set_numbers != nullptr;
}

// One walk up (and down) the tolerance series: the state the kernel's answers steer.
class TrimSheetWalk {
 public:
  TrimSheetWalk(const ZILKMILSurfaceTrimDataDef& trim, int surface)
      : trim_(trim), surface_(surface) {}

  // Runs the attempts while the tolerance stays within the series' top.
  void Run() {
    while (Gk_Func::lesseq(tolerance_, top_))
      if (Attempt()) break;
  }

  // Hands the sheet over when the walk kept it; true when `sheet` received one.
  bool Finish(int& sheet) {
    if (check_ != zilkmil::kSheetCheckValid && seen36_) {
      current_.Drop();
      return false;
    }
    if (current_.discard) {
      current_.Drop();
      sheet = 0;
      return false;
    }
    sheet = current_.Release();
    return sheet != 0;
  }

 private:
  // One attempt on fresh copies of the surface and pcurves; true when the walk stops here.
  bool Attempt() {
    Ps_TrimSheetAttempt attempt(surface_, trim_.n_curves, trim_.curves);
    result_ = attempt.SurfaceCopy() != 0 ? zilkmil::kResultOk : zilkmil::kResultFailure;
    if (current_.tag != 0) result_ = current_.Delete();
    // A discard mark is for the sheet of the attempt that set it: an attempt that made none
    // (refused for continuity, loops that did not close) must not cost the next one its sheet.
    current_.discard = false;
    // The loop numbers stand in for the set numbers: every loop of the data bounds the one face.
    attempt.MakeSheet(trim_.intervals, trim_.loop_numbers, trim_.loop_numbers, tolerance_, result_,
                      current_.tag, check_);
    const bool stop = Judge();
    // What the attempt's sheet does not hold goes: an attempt without a sheet leaves nothing.
    attempt.DeleteCopies();
    return stop;
  }

  // Judges the attempt, first rule that matches; true when the walk stops.
  bool Judge() {
    const bool refused = result_ == zilkmil::kResultNotG1Continuous;
    if (refused && repeatedAt_ != tolerance_) {
      if (!continuityOff_) continuityOff_.emplace(false);
      current_.discard = true;
      repeatedAt_ = tolerance_;
      return false;
    }
    if (!refused && (check_ == zilkmil::kSheetCheckToleranceNotMet ||
                     (check_ == zilkmil::kSheetCheckFaceSelfIntersects && !seen37_))) {
      if (check_ == zilkmil::kSheetCheckToleranceNotMet) seen36_ = true;
      if (tolerance_ < kSheetLowestTolerance) return true;
      tolerance_ /= kSheetToleranceStep;
      top_ = tolerance_;
      lowered_ = true;
      current_.discard = true;
      return false;
    }
    if (!refused && check_ == zilkmil::kSheetCheckPCurvesCross) {
      seen37_ = true;
      lowered_ = true;
      HealSheet();
    }
    if (result_ == zilkmil::kResultOk && check_ == zilkmil::kSheetCheckValid) return true;
    if (Gk_Func::equal(tolerance_, top_) && !lowered_) return true;
    if (current_.tag != 0 && !Gk_Func::equal(tolerance_, top_)) current_.discard = true;
    tolerance_ *= kSheetToleranceStep;
    return false;
  }

  // Heals the sheet in place with a healer of its own.
  void HealSheet() {
    if (current_.tag == 0) return;
    // What the repair stops building on is left free by the kernel: it goes afterwards.
    const std::vector<int> bases = Ps_SheetPCurveBases(current_.tag);
    Ps_Healer healer(current_.tag);
    healer.CheckAndRepairBody();
    // The kernel's whole-body repair may give the sheet a new tag.
    current_.tag = healer.Body;
    Ps_DeleteUnusedGeometry(bases);
  }

  const ZILKMILSurfaceTrimDataDef& trim_;
  const int surface_;
  double tolerance_ = kSheetFirstTolerance;
  double top_ = kSheetTopTolerance;
  bool seen36_ = false;
  bool seen37_ = false;
  bool lowered_ = false;
  // The check of the last attempt that wrote one.
  int check_ = 0;
  ZILKMILResult result_ = zilkmil::kResultOk;
  // Switched off at the first refusal for continuity, and back as it was on every way out: the
  // later checks and attaches of the session must still see continuity faults.
  std::optional<Ps_ContinuityCheckGuard> continuityOff_;
  // The tolerance whose attempt was already repeated after a refusal for continuity: a second
  // refusal there counts as a failed attempt, so that the walk cannot repeat it for ever.
  double repeatedAt_ = -1.0;
  // Declared last, so that it goes first: its sheet is deleted while the switch is still off.
  TrimWalkSheet current_;
};

}  // namespace

bool Ps_Healer::MakeSheetFromTrimmedPCurves(const ZILKMILSurfaceTrimDataDef& trim,
                                            const int& surface, int& sheet) {
  if (!TrimDataComplete(trim)) {
    sheet = 0;
    return false;
  }
  TrimSheetWalk walk(trim, surface);
  walk.Run();
  return walk.Finish(sheet);
}
