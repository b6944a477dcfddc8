// ZILKGenericPartitionMgr: the kernel partition of a translation: made when the first document of
// a translation is created, its bodies and assemblies copied back into the partition that was
// current before, then emptied and left.
#pragma once

#include "zilkmil/zilkmil_codes.h"

class ZILKGenericPartitionContents;

class ZILKGenericPartitionMgr {
 public:
  static ZILKGenericPartitionMgr& GetInstance();
  ZILKGenericPartitionMgr(const ZILKGenericPartitionMgr&) = delete;
  ZILKGenericPartitionMgr& operator=(const ZILKGenericPartitionMgr&) = delete;
  ~ZILKGenericPartitionMgr();

  // Raises the run count; the first run makes an empty partition and makes it current.
  bool CreatePartition();
  // Lowers the run count; the run that brings it to 0 restores the old partition. An extra reset
  // (count already 0) changes nothing: the count is kept at 0.
  bool ResetPartition();
  // Copies the document's bodies and assemblies into the old partition (the translation's
  // working copies are deleted) and lists the copies in the document. False for a null document,
  // when no old partition is recorded, or when any entity could not be copied back (each such
  // entity is reported; it stays listed nowhere).
  static bool CopyEntitiesToPartition(ZILKGenericPartitionMgr& manager,
                                      ZILKGenericPartitionContents* document);
  // Empties the translation partition, drops its milestones and makes the old partition current.
  void RestorePartition();
  // The kernel session closes: a run still counted (a document that was never ended) ends with
  // it. The old partition is made current again, nothing is deleted, and the manager forgets its
  // run count and partitions, which name nothing in the next session: the next first document
  // makes a partition of its own.
  void EndSession();

  static void DeleteAllEntities(int partition);
  static ZILKMILResult DeleteAllMileStones(int partition);

  int GetRunCount() const { return runCount_; }
  int GetOldPartition() const { return oldPartition_; }
  int GetCurrPartition() const { return currPartition_; }

 private:
  ZILKGenericPartitionMgr() = default;
  bool CopyEntitiesToPartition(const int& target, ZILKGenericPartitionContents*& document);

  int runCount_ = 0;
  int oldPartition_ = 0;
  int currPartition_ = 0;
};
