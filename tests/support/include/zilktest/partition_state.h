// The two promises of an operation that gives up or cleans after itself, as tests check them:
// "exactly as it was" (the partition's dump is the one taken before) and "nothing left behind"
// (as many entities in the partition and as many live kernel allocations as before).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "zilkmil/zilkmil_memory.h"
#include "zilkmil_testing/test_hooks.h"

namespace zilktest {

// The number of records a partition holds (its dump has one line per record).
inline long EntityCount(int partition) {
  const std::string dump = zilkmil::test::DumpPartition(partition);
  return static_cast<long>(std::count(dump.begin(), dump.end(), '\n'));
}

class PartitionState {
 public:
  explicit PartitionState(int partition)
      : partition_(partition),
        dump_(zilkmil::test::DumpPartition(partition)),
        entities_(EntityCount(partition)),
        allocations_(zilkmil::LiveAllocationCount()) {}

  // Every record of the partition is as it was when the state was taken.
  bool ExactlyAsItWas() const { return zilkmil::test::DumpPartition(partition_) == dump_; }
  const std::string& Dump() const { return dump_; }

  // Entities made since, minus entities deleted since.
  long NewEntities() const { return EntityCount(partition_) - entities_; }
  // Kernel arrays handed out since and not given back.
  long NewAllocations() const {
    return static_cast<long>(zilkmil::LiveAllocationCount()) - static_cast<long>(allocations_);
  }
  bool NothingLeftBehind() const { return NewEntities() == 0 && NewAllocations() == 0; }

 private:
  int partition_;
  std::string dump_;
  long entities_;
  size_t allocations_;
};

}  // namespace zilktest
