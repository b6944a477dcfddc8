// The sewing variant that sews the sheets themselves, with the stepped kernel method, and mends
// the sewn bodies' fault 20 by imprinting a point.
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/stitcher/ps_stitcher.h"
#include "tplgy/healing/stitcher/ps_stitcher_detail.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// Imprints a point at every point-on-face fault of the sewn bodies; any other fault sets
// *checkFaults. The answers of the check and of the repairs are not judged.
void CheckAndMendSewn(const std::vector<int>& sewn, bool& checkFaults) {
  const Ps_BodyCheckOptions options = ps_stitcher::SteppedSewnCheck();
  for (int body : sewn) {
    Ps_KernelFaults faults;
    if (ZILKMILCheckBody(body, options.Data(), faults.count(), faults.out()) !=
            zilkmil::kResultOk &&
        faults.IsEmpty())
      continue;
    for (int i = 0; i < faults.Count(); ++i) {
      if (faults[i].code != zilkmil::kFaultPointOnFace) {
        checkFaults = true;
        continue;
      }
      ZILKMILPointDef def;
      def.position = faults[i].position;
      int point = 0;
      if (ZILKMILCreatePoint(&def, &point) != zilkmil::kResultOk || point == 0) continue;
      int vertex = 0;
      // The kernel puts a point on a face's boundary only; one inside the face is refused, and
      // the sewn body goes on as it is. The point is not left behind.
      if (PS_KERNEL_CALL_EXPECTING(ZILKMILFaceImprintPoint, faults[i].entity, point, &vertex) !=
          zilkmil::kResultOk)
        PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &point);
    }
  }
}

bool Holds(const Ps_Stitcher::BodyList& list, int tag) {
  for (int i = 0; i < list.Count(); ++i) {
    if (Ps_TagValue(list[i]) == tag) return true;
  }
  return false;
}

void AddOnce(Ps_Stitcher::BodyList& list, int tag) {
  if (tag != 0 && !Holds(list, tag)) list.Add(Ps_TagPointer<Ps_BodyTag>(tag));
}

// The kernel sews in place: a sewn body keeps one input sheet's tag, and a sheet it sewed into
// another is gone or left without faces. An input sheet still alive and not listed is deleted
// only when it holds no face; one that still holds faces keeps them and is listed after the
// others.
void KeepOrDropLeftSheets(const std::vector<int>& sheets, Ps_Stitcher::BodyList& kept) {
  for (int sheet : sheets) {
    if (Holds(kept, sheet) || ps_stitcher::IsDeadTag(sheet)) continue;
    if (!Ps_BodyFaces(sheet).empty()) {
      kept.Add(Ps_TagPointer<Ps_BodyTag>(sheet));
      continue;
    }
    int empty = sheet;
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &empty);
  }
}

// Whether a listed body the sewing made or left (not one of the bodies it was not asked to sew)
// fails the validity check with a fault 1.
bool AnyMadeBodyBadlyFaulty(const ps_stitcher::SewOutcome& outcome,
                            const Ps_Stitcher::BodyList& kept) {
  for (const std::vector<int>* made : {&outcome.sewn, &outcome.unsewn}) {
    for (int body : *made) {
      if (Holds(kept, body) && ps_stitcher::IsBadlyFaulty(body)) return true;
    }
  }
  return false;
}

}  // namespace

ZILPResult Ps_Stitcher::SewStepped(BodyList& bodies, bool& problemGroups, bool& checkFaults) {
  BodyList kept;
  std::vector<int> sheets;
  for (int i = 0; i < bodies.Count(); ++i) {
    Ps_BodyTag* body = bodies[i];
    if (!ps_stitcher::IsLiveBody(body)) continue;
    if (ps_stitcher::IsSheetToSew(body))
      sheets.push_back(Ps_TagValue(body));
    else
      kept.Add(body);
  }

  const ps_stitcher::SewOutcome outcome = ps_stitcher::Sew(sheets, true);
  const bool sewingFailed = outcome.sewn.empty() || outcome.result != zilkmil::kResultOk;
  if (!Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing))
    CheckAndMendSewn(outcome.sewn, checkFaults);
  for (int body : outcome.sewn) AddOnce(kept, body);
  for (int body : outcome.unsewn) AddOnce(kept, body);
  if (outcome.problemGroups != 0) problemGroups = true;
  KeepOrDropLeftSheets(sheets, kept);

  if (!sewingFailed && Ps_OptionIsOn(Ps_OptionDoc::DeepHealing))
    ps_stitcher::SplitInconsistentBodies(kept);
  ps_stitcher::DropDead(kept);
  // A badly faulty body the sewing made holds faces that are nowhere else: it stays listed, and
  // the sewing is not a success.
  const bool faulty = AnyMadeBodyBadlyFaulty(outcome, kept);
  if (faulty) checkFaults = true;
  bodies.Clear();
  bodies.Add(kept);
  if (sewingFailed || faulty || kept.Count() == 0) return kSewingFailed;
  return zilk_result::kSuccess;
}
