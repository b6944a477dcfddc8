// Ps_System: the global session object: reference-counted start and stop of the kernel session,
// the rollback milestone bookkeeping and the session's message stream. The steps of the modules
// above (attribute definitions, options, the document's layer statics) are handed in by the
// connector's top as Ps_SessionSteps, so that every module can reach the session state.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkbase/zilk_stream_formatter.h"

// What the modules above the session object do when the session opens, on every start, and when
// it closes. A step left null is skipped.
struct Ps_SessionSteps {
  // After the kernel session is open and its base milestone recorded.
  void (*opened)() = nullptr;
  // At the end of every start, the first included.
  void (*started)() = nullptr;
  // At the last stop, before the recorded milestones are deleted.
  void (*closing)() = nullptr;
  // At the last stop, after the milestones are deleted and before the kernel session ends.
  void (*milestonesDeleted)() = nullptr;
};

class Ps_System {
 public:
  // The one session object, built while the library loads.
  static Ps_System Instance;

  // The first start opens (or borrows) the kernel session; every start runs steps.started.
  void Start(const Ps_SessionSteps& steps);
  // The stop that matches the first start tears the session down. A stop without a matching start
  // changes nothing: the count stays at 0.
  void Stop(const Ps_SessionSteps& steps);

  // True when a host application ran the kernel session when the connector started.
  bool IsExternalSession() const { return mode_ == kModeHost; }
  int GetStartCount() const { return count_; }
  // Counts the kernel sessions this object opened: a tag held from an earlier session names
  // nothing, or another entity, in the current one.
  int GetSessionNumber() const { return sessionNumber_; }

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

  void OpenSession(const Ps_SessionSteps& steps);
  void CloseSession(const Ps_SessionSteps& steps);

  static ZILKStreamFormatter s_stream;

  int count_ = 0;
  ZILKDynamicArray<int> stack_;
  ZILKHashMap<int, ZILKDynamicArray<int>> partitionMileStones_;
  int mode_ = kModeConnector;
  int sessionNumber_ = 0;
};
