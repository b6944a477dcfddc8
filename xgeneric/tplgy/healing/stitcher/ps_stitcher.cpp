// The sewing driver: events, sliver removal, the choice of variant and the tolerances taken from
// the face areas for the length of one sewing.
#include "tplgy/healing/stitcher/ps_stitcher.h"

#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "util/ps_sewtolseries.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Runs one sewing between a start and an end event: it can derive tolerances from face areas,
// drops sliver sheets if asked, hands the list to one of two sewing variants and writes the
// tolerances back. The tolerances travel through the global options, which the sewing call reads
// for itself, while minimum_ and maximum_ hold the values to put back. The derived values must
// therefore be written before the variant runs and undone only after it.
constexpr int kTaskLevel = 50;
// Faces smaller than this take no part in the tolerances from face areas.
constexpr double kSmallestFaceArea = 1e-10;

double ReadTolerance(Gk_Option* option, double fallback) {
  double value = fallback;
  // A failed read returns the fallback itself, not `value`, which the call may have touched.
  if (option == nullptr || option->GetValue(value).IsFailure()) return fallback;
  return value;
}

ZILPResult WriteTolerance(Gk_Option* option, double value) {
  // A missing option counts as a failed write, so callers that combine results notice it.
  if (option == nullptr) return zilk_result::kNotFound;
  return option->SetValue(value);
}

// Puts the stitcher's stored tolerances back when the sewing took them from the face areas, on
// every way out of it.
class ToleranceRestorer {
 public:
  explicit ToleranceRestorer(Ps_Stitcher& stitcher) : stitcher_(stitcher) {}
  ToleranceRestorer(const ToleranceRestorer&) = delete;
  ToleranceRestorer& operator=(const ToleranceRestorer&) = delete;
  // Covers the exits by exception; the result of the write has nowhere to go here and is dropped.
  ~ToleranceRestorer() {
    if (armed_) Restore();
  }
  void Arm() { armed_ = true; }
  ZILPResult Restore() {
    // Disarmed before the write, so the destructor does not repeat it after an explicit Restore,
    // even one that failed.
    armed_ = false;
    return stitcher_.RestoreTolerances();
  }

 private:
  Ps_Stitcher& stitcher_;
  bool armed_ = false;
};

void FireStage(const char* stage, double weight, bool finished) {
  // Start and finish use the same event type, told apart by SetFinished. The weights passed by
  // Stitch, 0.3 and 0.7, add up to 1.
  ZILKStartConversionStageEvent event(ZILKString(stage), 1, weight, true);
  if (finished) event.SetFinished();
  event.Fire();
}

}  // namespace

Ps_Stitcher::Ps_Stitcher()
    : minimum_(ReadTolerance(Ps_OptionDoc::MinSewTol, kPsSewTolMinimum)),
      maximum_(ReadTolerance(Ps_OptionDoc::MaxSewTol, kPsSewTolMaximum)) {}

ZILPResult Ps_Stitcher::Stitch(BodyList& bodies, bool requireTwo) {
  ZILKEventBus::Fire(
      ZILKStartTaskEvent(ZILKString("StitchStart"), ZILKString("Stitch"), kTaskLevel));
  // Cleared ahead of the early return, so the flags never carry over from an earlier sewing.
  problemGroups_ = false;
  checkFaults_ = false;
  const auto fireEnd = [] {
    // The end event carries success whatever the sewing gave; the outcome reaches the caller
    // through the return value.
    ZILKEventBus::Fire(ZILKEndTaskEvent(ZILPResult(zilk_result::kSuccess), ZILKString("StitchEnd"),
                                        ZILKString("Stitch"), kTaskLevel, false));
  };
  if (requireTwo && bodies.Count() <= 1) {
    fireEnd();
    return zilk_result::kSuccess;
  }

  ToleranceRestorer restorer(*this);
  if (Ps_OptionIsOn(Ps_OptionDoc::SewingTolerancesFromFaceAreas)) {
    // Armed before the options change, so an exception halfway through the derivation still puts
    // them back.
    restorer.Arm();
    TolerancesFromFaceAreas(bodies);
  }

  FireStage("SewingPreprocessing", 0.3, false);
  // Slivers go before the sewing sees the list, and AbsolutelyNoHealing overrides the removal
  // option.
  if (Ps_OptionIsOn(Ps_OptionDoc::RemoveSliverSheets) &&
      !Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing))
    Ps_PostProcessUtil::RemoveSliverSheets(bodies);
  ZILKStartTranslateRepairEvent::Fire(ZILKString("SewingPreprocessing"), ZILKString("BRep"), 1);
  FireStage("SewingPreprocessing", 0.3, true);

  FireStage("SewingProcessing", 0.7, false);
  // Both variants read the tolerance options while they sew, so this must stay between the
  // derivation and the restore.
  const ZILPResult result = Ps_OptionIsOn(Ps_OptionDoc::RollbackSewOnError)
                                ? SewWithRollback(bodies, problemGroups_, checkFaults_)
                                : SewStepped(bodies, problemGroups_, checkFaults_);
  ZILKStartTranslateRepairEvent::Fire(ZILKString("SewingProcessing"), ZILKString("BRep"), 1);
  FireStage("SewingProcessing", 0.7, true);

  // The sewing's own result stands; a tolerance that cannot be written back is told.
  if (restorer.Restore().IsFailure())
    ZILKWarningEvent::Fire("The sewing tolerances %g and %g could not be put back", minimum_,
                           maximum_);
  fireEnd();
  return result;
}

void Ps_Stitcher::TolerancesFromFaceAreas(BodyList& bodies) {
  // Read afresh because the options may have changed since construction. A second call without a
  // restore in between would store the derived values as the ones to put back.
  minimum_ = ReadTolerance(Ps_OptionDoc::MinSewTol, kPsSewTolMinimum);
  maximum_ = ReadTolerance(Ps_OptionDoc::MaxSewTol, kPsSewTolMaximum);
  if (bodies.Count() == 0) return;

  ZILKMILTplgyMassPropsOpt request;
  request.mass = 1;
  request.centre = 0;
  bool any = false;
  double smallest = 0.0;
  double largest = 0.0;
  for (int i = 0; i < bodies.Count(); ++i) {
    const int body = Ps_TagValue(bodies[i]);
    if (body == 0) continue;
    int type = -1;
    if (ZILKMILBodyGetType(body, &type) != zilkmil::kResultOk || type != zilkmil::kBodyTypeSheet)
      continue;
    Ps_KernelArray<int> faces;
    if (ZILKMILBodyGetFaces(body, faces.count(), faces.out()) != zilkmil::kResultOk) continue;
    for (int f = 0; f < faces.Count(); ++f) {
      const int face = faces.Data()[f];
      double area = 0.0, mass = 0.0, periphery = 0.0;
      ZILKMILVector centre;
      double inertia[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
      // Written as a negated >= so that an area that is not a number is skipped too, as is a face
      // whose properties cannot be computed.
      if (ZILKMILGetMassProps(1, &face, 0.99, &request, &area, &mass, &centre, inertia, &periphery,
                              0) != zilkmil::kResultOk ||
          !(area >= kSmallestFaceArea))
        continue;
      // The first counted face seeds both extremes; otherwise the initial 0.0 would remain the
      // smallest.
      smallest = any ? std::min(smallest, area) : area;
      largest = any ? std::max(largest, area) : area;
      any = true;
    }
  }
  // Both extremes must lie below their stored limits. With 0.01 and 0.1 stored, areas from 0.004
  // to 0.06 set 0.004 and 0.02, while a largest area of 0.2 changes nothing.
  if (!any || !(smallest < minimum_ && largest < maximum_)) return;
  ZILPResult written = WriteTolerance(Ps_OptionDoc::MinSewTol, smallest);
  written &= WriteTolerance(Ps_OptionDoc::MaxSewTol, largest / 3.0);
  // Half a change is no setting: both go back to the stored ones.
  if (written.IsFailure() && RestoreTolerances().IsFailure())
    ZILKWarningEvent::Fire("The sewing tolerances %g and %g could not be put back", minimum_,
                           maximum_);
}

ZILPResult Ps_Stitcher::RestoreTolerances() {
  // Both writes are attempted even if the first fails, and the combined result reports a failure
  // of either.
  ZILPResult result = WriteTolerance(Ps_OptionDoc::MinSewTol, minimum_);
  result &= WriteTolerance(Ps_OptionDoc::MaxSewTol, maximum_);
  return result;
}
