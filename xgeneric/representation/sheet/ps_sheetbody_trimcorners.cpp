// Ps_SheetBody's corner trimming: the pcurves of a one-loop face whose sheet crosses itself at its
// corners are cut back to where they cross, and the new trim data is taken only when a trial
// sheet made from it is sound and keeps the faulty sheet's area.
#include <cmath>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "representation/sheet/ps_cornertrim.h"
#include "representation/sheet/ps_entityguard.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_trimdataholder.h"
#include "tplgy/tags/ps_pcurverebuild.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "util/ps_trimmingutil.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// The trial sheet is made at the sweep's first tolerance.
constexpr double kCornerTrialTolerance = 1e-6;
// The largest change of the area, relative to the faulty sheet's, that the trial may make.
constexpr double kCornerAreaChangeLimit = 0.1;

// What a trial made that nothing holds once its sheet and pcurves are gone: the surface copy, the
// 2D curve copies and what the sheet's own pcurves were built on. Deleted as far as unused when
// the trial is over.
struct CornerTrialLeftovers {
  std::vector<int> geometry;
  CornerTrialLeftovers() = default;
  ~CornerTrialLeftovers() { Ps_DeleteUnusedGeometry(geometry); }
  CornerTrialLeftovers(const CornerTrialLeftovers&) = delete;
  CornerTrialLeftovers& operator=(const CornerTrialLeftovers&) = delete;
};

// Makes the trial sheet from the working lists on a copy of the surface and judges it: true when
// the kernel did not find it crossing itself and its area is above 0 and within a tenth of the
// faulty sheet's. Nothing the trial made outlives the call.
bool CornerTrialAccepted(int surface, Ps_CornerTrim& trim, int* setNumbers, double area) {
  CornerTrialLeftovers leftovers;
  int surfaceCopy = 0;
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, surface, &surfaceCopy) != zilkmil::kResultOk ||
      surfaceCopy == 0)
    return false;
  leftovers.geometry.push_back(surfaceCopy);
  Ps_TrimDataHolder holder(trim.Count(), trim.Intervals().data(), trim.LoopNumbers().data(),
                           setNumbers);
  if (!holder.IsAllocated()) return false;
  for (int j = 0; j < trim.Count(); ++j)
    holder.curves[j] = Ps_RebuildPCurveOnSurface(trim.PCurves()[static_cast<size_t>(j)],
                                                 surfaceCopy, leftovers.geometry);

  const ZILKMILSurfaceMakeTrimmedSheetOpt options = Ps_TrimmedSheetOptions();
  int sheet = 0;
  int check = 0;
  ZILKMILResult made = zilkmil::kResultOk;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    made = PS_KERNEL_CALL(ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves, surfaceCopy, &holder,
                          kCornerTrialTolerance, &options, &sheet, &check);
  });
  bracket.Close();
  // A sheet of work that went back to the milestone went with it.
  if (bracket.RolledBack()) sheet = 0;
  // Declared after the holder, so that the sheet goes before the pcurves it was made from.
  Ps_EntityGuard trial(sheet, true);
  if (sheet != 0) {
    const std::vector<int> bases = Ps_SheetPCurveBases(sheet);
    leftovers.geometry.insert(leftovers.geometry.end(), bases.begin(), bases.end());
  }
  if (made != zilkmil::kResultOk || sheet == 0 || check == zilkmil::kSheetCheckFaceSelfIntersects)
    return false;
  double trialArea = -1.0;
  double periphery = -1.0;
  if (!Ps_TrimmingUtil::GetMassProps(&sheet, &trialArea, &periphery) || !(trialArea > 0.0))
    return false;
  return std::fabs(area - trialArea) / area < kCornerAreaChangeLimit;
}

}  // namespace

int Ps_SheetBody::CountLoops() {
  ZILKHashList<int> loops;
  for (const int loop : m_loopNumbers) loops.Add(loop);
  return loops.Count();
}

bool Ps_SheetBody::TrimAtIntersections(double area) {
  if (CountLoops() > 1) return false;
  const int count = m_pcurves.Count();
  // The four lists describe the pcurves entry by entry; shorter ones would be read past their end.
  if (m_domains.Count() < count || m_loopNumbers.Count() < count || m_setNumbers.Count() < count)
    return false;
  Ps_CornerTrim trim;
  if (!trim.Copy(count, m_pcurves, m_domains, m_loopNumbers)) return false;
  if (!trim.Walk()) return false;
  if (!CornerTrialAccepted(m_surface, trim, m_setNumbers.begin(), area)) return false;

  // Accepted: the copies take the place of the listed pcurves, which go (the dropped ones with
  // them), and the source edges follow their pcurves to the copies.
  ZILKHashMap<int, int> adopted;
  for (int j = 0; j < trim.Count(); ++j)
    adopted.Add(m_pcurves[trim.SourceOf(j)], trim.PCurves()[static_cast<size_t>(j)]);
  ZILKDynamicArray<int> replaced;
  replaced.Add(m_pcurves);
  m_pcurves.Clear();
  m_domains.Clear();
  m_loopNumbers.Clear();
  for (int j = 0; j < trim.Count(); ++j) {
    m_pcurves.Add(trim.PCurves()[static_cast<size_t>(j)]);
    m_domains.Add(trim.Intervals()[static_cast<size_t>(j)]);
    m_loopNumbers.Add(trim.LoopNumbers()[static_cast<size_t>(j)]);
  }
  // Set numbers are all 1: the list keeps its entries, one per pcurve still listed.
  m_setNumbers.RemoveLast(m_setNumbers.Count() - m_pcurves.Count());
  trim.Adopt();

  ZILKHashList<int> gone;
  for (const int pcurve : replaced) gone.Add(pcurve);
  ZILKHashMap<ZILKIdentifier, ZILKDynamicArray<int>> edgeCurves(m_edgeCurveMap);
  edgeCurves.ResetCursor();
  ZILKIdentifier edge;
  ZILKDynamicArray<int> pcurves;
  while (edgeCurves.GetNext(edge, pcurves)) {
    ZILKDynamicArray<int> renamed;
    for (const int pcurve : pcurves) {
      int copy = 0;
      if (adopted.Get(pcurve, copy))
        renamed.Add(copy);
      else if (!gone.Contains(pcurve))
        renamed.Add(pcurve);
    }
    m_edgeCurveMap.Add(edge, renamed);
  }
  // The sheet attempts' copies were made of pcurves that are no more.
  for (const int pcurve : replaced) m_pcurveCopyMap.Remove(pcurve);
  for (const int pcurve : replaced) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &pcurve);
  return true;
}
