// Ps_System: the global session object: reference-counted start and stop of the kernel session,
// the rollback milestone bookkeeping and the session's message stream.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkbase/zilk_stream_formatter.h"

class Ps_System {
 public:
  // The one session object, built while the library loads.
  static Ps_System Instance;

  // The first start opens (or borrows) the kernel session; every start registers the options.
  void Start();
  // The stop that matches the first start tears the session down. A stop without a matching start
  // changes nothing: the count stays at 0.
  void Stop();

  // True when a host application ran the kernel session when the connector started.
  bool IsExternalSession() const { return mode_ == kModeHost; }
  int GetStartCount() const { return count_; }

  // The session message stream (repair messages of the translators).
  static ZILKStreamFormatter& GetStream();

  // Milestone stack, most recent last.
  void PushMileStone(int milestone) { stack_.Add(milestone); }
  // The top of the stack; 0 (no milestone) when the stack is empty.
  int GetLastMileStone() const { return stack_.IsEmpty() ? 0 : stack_[stack_.Count() - 1]; }
  // Removes the top entry; an empty stack stays empty.
  void PopMileStone() {
    if (!stack_.IsEmpty()) stack_.RemoveAt(stack_.Count() - 1);
  }
  int GetMileStoneStackDepth() const { return stack_.Count(); }
  // Records a milestone made in a partition and pushes it.
  void AddMileStone(int milestone, int partition);
  // The partition's recorded milestones, sharing the record's storage: emptying it empties the
  // record. A partition never used gives a new empty list.
  ZILKDynamicArray<int> GetPMArray(int partition) const;
  // Deletes every recorded milestone in the kernel, partition by partition.
  void DeleteAllMileStones();
  int GetPartitionMileStoneMapCount() const { return partitionMileStones_.Count(); }

 private:
  static constexpr int kModeConnector = 0;
  static constexpr int kModeHost = 1;

  void OpenSession();
  void CloseSession();
  void ClearAllAttribDefinitions();

  static ZILKStreamFormatter s_stream;

  int count_ = 0;
  ZILKDynamicArray<int> stack_;
  ZILKHashMap<int, ZILKDynamicArray<int>> partitionMileStones_;
  int mode_ = kModeConnector;
};
