// What the parts of the self-intersection removal share: the entries of a tag set in its own
// order, and the step of the face split's test points.
#pragma once

#include <vector>

#include "zilkbase/zilk_hashlist.h"
#include "zilkmil/zilkmil_records.h"

namespace ps_remselfinterxn {

// The set's entries in its iteration order (a copy is walked: the set's own cursor is left alone).
inline std::vector<int> Entries(const ZILKHashList<int>& set) {
  ZILKHashList<int> walk(set);
  std::vector<int> entries;
  walk.ResetCursor();
  int key = 0;
  while (walk.GetNext(key)) entries.push_back(key);
  return entries;
}

// The divisor of the remaining parameter range that places the face split's test points near
// the point: 100000 for a face of parameter size (the square root of its span's area) up to 1,
// 100000 over the size for a larger one, and at least 1.
long StepDivisor(const ZILKMILSpan& span);

}  // namespace ps_remselfinterxn
