// Ps_TrimDataHolder: trim data handed to the kernel's trimmed-sheet maker for one attempt. It owns
// its array of pcurve tags (kernel memory, zero-filled when made) and, unless told to keep them,
// deletes the pcurves listed there and the array when it goes; the intervals, loop numbers and
// set numbers are the caller's, borrowed for the attempt.
#pragma once

#include "zilkmil/zilkmil_records.h"

class Ps_TrimDataHolder : public ZILKMILSurfaceTrimDataDef {
 public:
  Ps_TrimDataHolder(int count, ZILKMILDomain* intervals, int* loopNumbers, int* setNumbers);
  ~Ps_TrimDataHolder();
  Ps_TrimDataHolder(const Ps_TrimDataHolder&) = delete;
  Ps_TrimDataHolder& operator=(const Ps_TrimDataHolder&) = delete;

  // The pcurves of the array stay in the session when the holder goes (someone else took them).
  void SetKeep() { m_keep = true; }
  // False when the kernel gave no memory for the array (the report is made then): the holder
  // then lists no pcurve and must not be handed to the kernel.
  bool IsAllocated() const { return curves != nullptr || n_curves == 0; }

 private:
  bool m_keep = false;
};
