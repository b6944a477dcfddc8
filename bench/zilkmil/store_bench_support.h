// What the kernel benchmarks do to the store between timed runs.
#pragma once

#include "zilkmil/zilkmil.h"

namespace zilkmil::bench {

// Moves the store on as a change would (a milestone made and deleted), so that the next question
// about a body works out afresh what the kernel keeps while the store is unchanged (the costly
// parts of a body check). A benchmark calls it, untimed, before each timed check or healing run
// that must not take what an untimed check or the run before it found. False when the milestone
// could not be made or deleted.
inline bool MoveStoreOn() {
  int partition = 0;
  int milestone = 0;
  if (ZILKMILSessionGetCurrentPartition(&partition) != kResultOk) return false;
  if (ZILKMILPartitionMakeMilestone(partition, &milestone) != kResultOk) return false;
  int n = 0;
  int* deleted = nullptr;
  const bool ok = ZILKMILMilestoneDelete(1, &milestone, &n, &deleted) == kResultOk;
  return (deleted == nullptr || ZILKMILMemoryRelease(deleted) == kResultOk) && ok;
}

}  // namespace zilkmil::bench
