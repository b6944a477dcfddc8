// Ps_SheetBody's sheet maker after its last attempt: the strict end, the faces repaired after a
// refusal for continuity, the tests of a face whose edge curves failed and of the first sheet,
// and the sheet handed over with its copies named, turned with the face and its events fired.
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kerneltrack.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/sheet/ps_sheetsweep.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The fault records of a body check with the library's default options; false when the check
// itself failed.
bool CheckWithDefaults(int body, Ps_KernelFaults& faults) {
  const ZILKMILBodyCheckOpt defaults;
  return PS_KERNEL_CALL(ZILKMILCheckBody, body, &defaults, faults.count(), faults.out()) ==
         zilkmil::kResultOk;
}

// The coedges of the sheet that carry one of its pcurve copies: (index in the copies, coedge).
std::vector<std::pair<size_t, int>> CopyCoedges(const Ps_SweepSheet& sheet) {
  std::vector<std::pair<size_t, int>> held;
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL(ZILKMILBodyGetFaces, sheet.tag, faces.count(), faces.out()) !=
      zilkmil::kResultOk)
    return held;
  for (int f = 0; f < faces.Count(); ++f) {
    Ps_KernelArray<int> loops;
    if (PS_KERNEL_CALL(ZILKMILFaceGetLoops, faces[f], loops.count(), loops.out()) !=
        zilkmil::kResultOk)
      continue;
    for (int l = 0; l < loops.Count(); ++l) {
      Ps_KernelArray<int> coedges;
      if (PS_KERNEL_CALL(ZILKMILLoopGetCoedges, loops[l], coedges.count(), coedges.out()) !=
          zilkmil::kResultOk)
        continue;
      for (int c = 0; c < coedges.Count(); ++c) {
        int curve = 0;
        if (PS_KERNEL_CALL(ZILKMILCoedgeGetCurve, coedges[c], &curve) != zilkmil::kResultOk ||
            curve == 0)
          continue;
        for (size_t i = 0; i < sheet.copies.size(); ++i)
          if (sheet.copies[i].second == curve) held.emplace_back(i, coedges[c]);
      }
    }
  }
  return held;
}

// A coedge the face repair gave a new pcurve names that pcurve in place of the copy it carried,
// so that the source edge still finds its edge.
void FollowRepairedCopies(Ps_SweepSheet& sheet, const std::vector<std::pair<size_t, int>>& held) {
  for (const auto& [index, coedge] : held) {
    int curve = 0;
    // A coedge the repair replaced is no longer asked about: its copy stays named as it was.
    if (ZILKMILCoedgeGetCurve(coedge, &curve) == zilkmil::kResultOk && curve != 0)
      sheet.copies[index].second = curve;
  }
}

}  // namespace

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
      PS_KERNEL_CALL_DROPPED(ZILKMILFaceRepair, faces[i], &options, track.out());
    });
    bracket.Close();
  }
}

bool Ps_SheetSweep::IsSound() {
  Ps_KernelFaults faults;
  return CheckWithDefaults(current_.tag, faults) && faults.IsEmpty();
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
    // What the repair stops building on is left free by the kernel: it goes afterwards.
    const std::vector<int> bases = Ps_SheetPCurveBases(current_.tag);
    const std::vector<std::pair<size_t, int>> held = CopyCoedges(current_);
    if (!noHealing_) RepairFaces();
    FollowRepairedCopies(current_, held);
    // Made past the continuity check: kept only when it checks clean now that the check is on
    // again and its faces are repaired; a faulty one goes and the face gets no sheet.
    const bool sound = IsSound();
    if (!sound) current_.Drop();
    Ps_DeleteUnusedGeometry(bases);
    if (!sound) return false;
  }
  if (current_.tag != 0 && body_.m_curveFailed && HasShortEdgeFault()) return false;
  if (preferFirst_ && first_.tag != 0 && current_.tag != 0 && FirstSheetIsBetter())
    current_.Take(first_);
  first_.Drop();
  if (current_.tag == 0) return false;

  // The copies of the kept sheet are its edges' geometry: the source edges find their edges by
  // them.
  // A region's curves have no source edges: nothing is recorded for them.
  if (!body_.m_regionSource)
    for (const auto& [listed, copy] : current_.copies) body_.m_pcurveCopyMap.Add(listed, copy);
  const int sheet = current_.Release();
  body_.m_sheet = Ps_TagPointer<Ps_BodyTag>(sheet);
  if (check_ == zilkmil::kSheetCheckRepaired && !noHealing_) {
    // The clean-up undoes what the kernel refuses, so the sheet is kept whatever it answers.
    static_cast<void>(body_.CleanUpSheet());
  }
  if (!body_.m_sense) {
    // A sheet the kernel cannot turn stays sound as it is; the failure is reported.
    Ps_RollbackBracket bracket;
    bracket.RunLocked([&] { PS_KERNEL_CALL_DROPPED(ZILKMILReverseBodyOrientation, sheet); });
    bracket.Close();
  }
  if (!body_.m_regionSource) body_.FireTranslateEntityEvent(sheet);
  return true;
}
