// Ps_CornerTrim: the working lists of the corner trimming of one loop of a sheet body's trim data:
// kernel copies of the loop's pcurves, their intervals and loop numbers, and for each copy the
// place, in the sheet body's lists, of the pcurve it copies. The walk round the loop cuts two
// consecutive pcurves that cross once back to their crossing, and drops a pcurve whose two
// neighbours cross once, after cutting those back. The copies are owned by the lists until they
// are adopted; a copy dropped or never adopted is deleted.
#pragma once

#include <vector>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

class Ps_CornerTrim {
 public:
  Ps_CornerTrim() = default;
  ~Ps_CornerTrim();
  Ps_CornerTrim(const Ps_CornerTrim&) = delete;
  Ps_CornerTrim& operator=(const Ps_CornerTrim&) = delete;

  // Copies the first `count` entries of the lists (which must hold that many), each pcurve as a
  // kernel copy. False when the kernel cannot read or copy a pcurve (the copies made so far go
  // with the lists).
  [[nodiscard]] bool Copy(int count, const ZILKDynamicArray<int>& pcurves,
                          const ZILKDynamicArray<ZILKMILDomain>& intervals,
                          const ZILKDynamicArray<int>& loopNumbers);
  // One walk round the loop; true when some pair of pcurves crossed once (whether or not that
  // changed an interval).
  bool Walk();

  int Count() const { return static_cast<int>(m_pcurves.size()); }
  const std::vector<int>& PCurves() const { return m_pcurves; }
  std::vector<ZILKMILDomain>& Intervals() { return m_intervals; }
  std::vector<int>& LoopNumbers() { return m_loopNumbers; }
  // The place in the sheet body's lists of the pcurve that copy j copies.
  int SourceOf(int j) const { return m_sources[static_cast<size_t>(j)]; }

  // The copies are someone else's from now on: the lists no longer delete them.
  void Adopt() { m_adopted = true; }

  // The interval cut at t: the end nearer to t is replaced by t (the low end when both are as
  // near).
  static void CutAt(ZILKMILDomain& interval, double t);

 private:
  // Intersects the 2D curves of the copies at the two places over their intervals; when the
  // kernel reports exactly one point, both intervals are cut there and the result is true.
  bool CutAtSingleCrossing(int a, int b);
  // Takes the copy at the place out of the lists and deletes it.
  void Drop(int place);

  std::vector<int> m_pcurves;
  std::vector<ZILKMILDomain> m_intervals;
  std::vector<int> m_loopNumbers;
  std::vector<int> m_sources;
  // The 2D curve of each copy (that of the pcurve it copies).
  std::vector<int> m_curves2d;
  bool m_adopted = false;
};
