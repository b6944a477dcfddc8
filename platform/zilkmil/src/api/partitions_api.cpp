// ZILKMIL partition and milestone functions.
#include <algorithm>

#include "api/api_support.h"
#include "store/assembly_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_walk.h"
#include "zilkmil/zilkmil_partitions.h"

using namespace zilkmil;
using namespace zilkmil::store;

namespace {
// The partition's entities whose class passes the test, in creation order.
template <class Test>
ZILKMILResult AskEntities(int partition, int* n, int** tags, Test test) {
  // Shared body of the partition queries that filter by class. The callers have already run
  // ZILKMIL_ENTRY, so only the session is fetched here.
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  // Partition 0 is refused even if the store counts it as a partition. The other list queries
  // below keep the same rule.
  if (!s->store.IsPartition(partition) || partition == 0) return kResultNotAnEntity;
  std::vector<int> found;
  // Only tags are collected during the walk; the output list is made once the walk has ended.
  s->store.ForEach(partition, [&](const Entity& e) {
    if (test(e)) found.push_back(e.tag());
  });
  core::OutputList(found, n, tags);
  return kResultOk;
}

// Transforms are ruled out first, so they can never pass as geometry whatever the two class tests
// say of them. Whether the geometry is attached to topology is not asked here: the caller tests
// that.
bool IsFreeGeometry(const Entity& e) {
  const int c = e.entity_class();
  return c != kClassTransform && (IsCurveClass(c) || IsSurfaceClass(c) || c == kClassPoint);
}
}  // namespace

ZILKMILResult ZILKMILPartitionCreateEmpty(int* partition) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!partition) return kResultBadArgument;
  *partition = s->store.CreatePartition();
  return kResultOk;
}

ZILKMILResult ZILKMILPartitionSetCurrent(int partition) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // The store does the checking: a partition it will not make current is reported as not an
  // entity.
  return s->store.SetCurrentPartition(partition) ? kResultOk : kResultNotAnEntity;
}

ZILKMILResult ZILKMILSessionGetCurrentPartition(int* partition) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!partition) return kResultBadArgument;
  *partition = s->store.current_partition();
  return kResultOk;
}

ZILKMILResult ZILKMILPartitionAskBodies(int partition, int* n, int** bodies) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  if (!s->store.IsPartition(partition) || partition == 0) return kResultNotAnEntity;
  // From the store's index of bodies: a partition of many small bodies holds many more records.
  core::OutputList(s->store.Bodies(partition), n, bodies);
  return kResultOk;
}

ZILKMILResult ZILKMILPartitionAskAssemblies(int partition, int* n, int** assemblies) {
  ZILKMIL_ENTRY();
  return AskEntities(partition, n, assemblies,
                     [](const Entity& e) { return e.entity_class() == kClassAssembly; });
}

ZILKMILResult ZILKMILPartitionAskGeoms(int partition, int* n, int** geometry) {
  ZILKMIL_ENTRY();
  // Geometry not attached to topology (attached geometry goes with its body).
  ZILKMIL_SESSION(s);
  const Store& store = s->store;
  return AskEntities(partition, n, geometry, [&store](const Entity& e) {
    if (!IsFreeGeometry(e)) return false;
    // The list of users sits in the GeometryUse part of a record, hence the cast. A record without
    // that part is left out of the answer, and an empty list is what marks geometry as unattached.
    const auto* use = dynamic_cast<const GeometryUse*>(&e);
    return use && use->users.empty();
  });
}

ZILKMILResult ZILKMILPartitionAskTransfs(int partition, int* n, int** transforms) {
  ZILKMIL_ENTRY();
  return AskEntities(partition, n, transforms,
                     [](const Entity& e) { return e.entity_class() == kClassTransform; });
}

ZILKMILResult ZILKMILPartitionMakeMilestone(int partition, int* milestone) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!milestone) return kResultBadArgument;
  // A tag of 0 from the store means that no milestone was made. The caller's variable is then left
  // as it was.
  const int made = s->store.MakeMilestone(partition);
  if (made == 0) return kResultNotAnEntity;
  *milestone = made;
  return kResultOk;
}

ZILKMILResult ZILKMILPartitionAskMilestones(int partition, int* n, int** milestones) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  if (partition == 0 || !s->store.IsPartition(partition)) return kResultNotAnEntity;
  core::OutputList(s->store.Milestones(partition), n, milestones);
  return kResultOk;
}

ZILKMILResult ZILKMILPartitionAskInitialMilestone(int partition, int* milestone) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!milestone) return kResultBadArgument;
  if (partition == 0 || !s->store.IsPartition(partition)) return kResultNotAnEntity;
  *milestone = s->store.InitialMilestone(partition);
  return kResultOk;
}

ZILKMILResult ZILKMILPartitionGetMilestone(int partition, int* milestone,
                                           ZILKMILLogical* is_initial) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!milestone) return kResultBadArgument;
  if (partition == 0 || !s->store.IsPartition(partition)) return kResultNotAnEntity;
  // The last entry of the list is the answer, so the list must hold at least one. It counts as the
  // initial milestone only when it stands alone: {5} gives 5 with is_initial 1, while {5, 9} gives
  // 9 with is_initial 0.
  const std::vector<int> all = s->store.Milestones(partition);
  *milestone = all.back();
  if (is_initial) *is_initial = all.size() == 1 ? 1 : 0;
  return kResultOk;
}

ZILKMILResult ZILKMILMilestoneGoto(int milestone, int* n_new, int** new_entities, int* n_del,
                                   int** deleted_entities, int* n_mod, int** modified_entities) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // The store fills the report during the goto, and the three lists are handed out only after it
  // succeeds. A refused goto returns the store's own code and leaves the caller's outputs
  // untouched.
  GotoReport report;
  if (ZILKMILResult r = s->store.GotoMilestone(milestone, &report)) return r;
  core::OutputList(report.brought_back, n_new, new_entities);
  core::OutputList(report.removed, n_del, deleted_entities);
  core::OutputList(report.modified, n_mod, modified_entities);
  return kResultOk;
}

ZILKMILResult ZILKMILMilestoneDelete(int n, const int* milestones, int* n_deleted, int** deleted) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 0 || (n > 0 && !milestones)) return kResultBadArgument;
  // All tags are checked before the first deletion, so one invalid tag refuses the whole call with
  // nothing deleted.
  for (int i = 0; i < n; ++i) {
    if (!s->store.IsMilestone(milestones[i])) return kResultMilestoneInvalid;
  }
  // The initial milestone of a partition stays; the others go.
  std::vector<int> gone;
  // With n of 0 the range is empty, even when milestones is null.
  s->store.DeleteMilestones(std::vector<int>(milestones, milestones + n), gone);
  core::OutputList(gone, n_deleted, deleted);
  // A request that deletes nothing is an error, as when it names just an initial milestone. If at
  // least one milestone goes, the call succeeds and the caller reads from the deleted list which
  // ones went. An empty request is fine too.
  return n > 0 && gone.empty() ? kResultMilestoneInvalid : kResultOk;
}

// A mark is a plain milestone of whichever partition is current at the time of the call, so the
// current partition must be set beforehand.
ZILKMILResult ZILKMILCreateMark(int* mark) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!mark) return kResultBadArgument;
  *mark = s->store.MakeMilestone(s->store.current_partition());
  return kResultOk;
}

ZILKMILResult ZILKMILGotoMark(int mark) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  // Goes the same way as ZILKMILMilestoneGoto, but with no report: the caller is not told which
  // entities came back, went or changed.
  return s->store.GotoMilestone(mark, nullptr);
}
