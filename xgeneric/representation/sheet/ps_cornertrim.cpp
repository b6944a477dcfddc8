#include "representation/sheet/ps_cornertrim.h"

#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"

namespace {

// Exactly this many intersection points count as a crossing; a pair that meets more often is
// left alone (where to cut would be a guess).
constexpr int kCornerCrossingPoints = 1;

}  // namespace

Ps_CornerTrim::~Ps_CornerTrim() {
  if (m_adopted) return;
  for (const int copy : m_pcurves)
    if (copy != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
}

bool Ps_CornerTrim::Copy(int count, const ZILKDynamicArray<int>& pcurves,
                         const ZILKDynamicArray<ZILKMILDomain>& intervals,
                         const ZILKDynamicArray<int>& loopNumbers) {
  for (int i = 0; i < count; ++i) {
    // The 2D curve is read from the listed pcurve before it is copied, so that a 2D curve the
    // kernel makes on reading is the listed pcurve's, and the copy is built on the same one. A
    // pcurve without a 2D curve to read cannot be intersected: the loop is left as it is.
    ZILKMILPCurveDef def;
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILPCurveGetData, pcurves[i], &def) != zilkmil::kResultOk)
      return false;
    int copy = 0;
    if (PS_KERNEL_CALL(ZILKMILCopyEntity, pcurves[i], &copy) != zilkmil::kResultOk || copy == 0)
      return false;
    m_pcurves.push_back(copy);
    m_intervals.push_back(intervals[i]);
    m_loopNumbers.push_back(loopNumbers[i]);
    m_sources.push_back(i);
    m_curves2d.push_back(def.curve_2d);
  }
  return true;
}

void Ps_CornerTrim::CutAt(ZILKMILDomain& interval, double t) {
  if (std::fabs(t - interval.low) <= std::fabs(interval.high - t))
    interval.low = t;
  else
    interval.high = t;
}

bool Ps_CornerTrim::CutAtSingleCrossing(int a, int b) {
  const ZILKMILCurveIntersectCurveOpt options;
  Ps_KernelArray<ZILKMILVector> points;
  Ps_KernelArray<double> onA;
  Ps_KernelArray<double> onB;
  Ps_KernelArray<int> kinds;
  // Curves that do not meet, or that the kernel cannot intersect, are an answer here, not a
  // fault: they are left as they are.
  int n = 0;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILCurveIntersectCurve, m_curves2d[a], m_intervals[a],
                               m_curves2d[b], m_intervals[b], &options, &n, points.out(), onA.out(),
                               onB.out(), kinds.out()) != zilkmil::kResultOk)
    return false;
  *points.count() = *onA.count() = *onB.count() = *kinds.count() = n;
  if (n != kCornerCrossingPoints || onA.Count() != n || onB.Count() != n) return false;
  CutAt(m_intervals[a], onA[0]);
  CutAt(m_intervals[b], onB[0]);
  return true;
}

void Ps_CornerTrim::Drop(int place) {
  const size_t at = static_cast<size_t>(place);
  int copy = m_pcurves[at];
  if (copy != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
  m_pcurves.erase(m_pcurves.begin() + place);
  m_intervals.erase(m_intervals.begin() + place);
  m_loopNumbers.erase(m_loopNumbers.begin() + place);
  m_sources.erase(m_sources.begin() + place);
  m_curves2d.erase(m_curves2d.begin() + place);
}

bool Ps_CornerTrim::Walk() {
  bool crossed = false;
  for (int k = 0; k < Count() && Count() >= 2; ++k) {
    const int b = (k + 1) % Count();
    if (CutAtSingleCrossing(k, b)) crossed = true;
    if (Count() < 3) break;
    // The pcurve after next crossing this one closes the loop past the one between them, which
    // then bounds nothing.
    const int c = (k + 2) % Count();
    if (CutAtSingleCrossing(k, c)) {
      crossed = true;
      Drop(b);
    }
  }
  return crossed;
}
