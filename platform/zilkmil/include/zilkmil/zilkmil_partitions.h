// Partitions and milestones. Every entity lives in one partition; milestones form a stack per
// partition, and going to one restores the partition exactly (topology, geometry, tolerances,
// attributes, assemblies, tags) from the undo journal: the cost follows what changed since.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionCreateEmpty(int* partition);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionSetCurrent(int partition);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSessionGetCurrentPartition(int* partition);
// The partition's entities of each kind, in the order they were made.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionAskBodies(int partition, int* n,
                                                                  int** bodies);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionAskAssemblies(int partition, int* n,
                                                                      int** assemblies);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionAskGeoms(int partition, int* n,
                                                                 int** geometry);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionAskTransfs(int partition, int* n,
                                                                   int** transforms);

// Milestones, oldest first. The initial milestone is made with the partition and never goes.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionMakeMilestone(int partition,
                                                                      int* milestone);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionAskMilestones(int partition, int* n,
                                                                      int** milestones);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionAskInitialMilestone(int partition,
                                                                            int* milestone);
// The partition's latest milestone; *is_initial 1 when it is the initial one.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILPartitionGetMilestone(int partition, int* milestone,
                                                                     ZILKMILLogical* is_initial);
// Goes back to a milestone: every change since is undone and the later milestones go. Lists the
// entities the goto brought back (*n_new), deleted again (*n_del) and changed (*n_mod).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILMilestoneGoto(int milestone, int* n_new,
                                                             int** new_entities, int* n_del,
                                                             int** deleted_entities, int* n_mod,
                                                             int** modified_entities);
// Deletes n milestones (the initial one excepted; it is refused with 172). The changes stay;
// *n_deleted / *deleted list the milestones deleted.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILMilestoneDelete(int n, const int* milestones,
                                                               int* n_deleted, int** deleted);

// A mark: a milestone of the current partition made and gone to by the lightweight pair below.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCreateMark(int* mark);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGotoMark(int mark);
