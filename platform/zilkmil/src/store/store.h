// The entity store: the master copy of every kernel entity, with partitions, milestones and the
// undo journal.
//
// Internal API (everything the ZILKMIL functions need):
// - Tags: every entity gets a positive tag from one process-wide counter; a tag is never reused.
//   A tag is live while its record is in the store; deleted and rolled-back tags are dead.
// - Reading: Get<T>(tag) gives a const record, or null when the tag is dead or of another kind.
// - Writing: every change goes through one journaled path:
//     Create<T>(args...)  makes a record in the current partition (CreateIn for another one);
//     Edit<T>(tag)        gives a mutable record, keeping its undo image first (once per epoch);
//     Delete(tag)         removes a record (its image goes to the journal).
//   Never keep a mutable pointer across another Create/Delete (records may move to the journal).
// - Adding an entity kind: derive the record from EntityOf<Record> (entity.h) with its class
//   code, give it DumpFields; Create/Edit/Get/Delete and milestones then work for it unchanged.
// - Partitions: partition 0 holds session-wide records (attribute definitions), never journaled.
//   Each other partition keeps its milestone stack and its journal; the initial milestone stands
//   for the empty partition. Going to a milestone replays the journal backwards, so the cost
//   follows what changed since the milestone, not the model size. While only the initial
//   milestone exists nothing is journaled (going to it empties the partition).
// - Enumeration and serialization: ForEach(partition, fn) visits the records in tag order
//   (= creation order); Dump(partition) writes them one per line (equal dumps = equal stores).
//   InstanceCount() counts the live instance records.
// - Revision: revision() moves on with every write, so readers can keep what they built from the
//   records exactly as long as it is unchanged; shape_revision() moves on with every write that
//   can change what a body's records read as (see there), so that an engine shape built from a
//   body outlives the making and deleting of free geometry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "store/entity.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::store {

// A new tag from the process-wide counter.
int NewTag();

// What a goto changed: entities brought back, removed and restored to an older state.
struct GotoReport {
  std::vector<int> brought_back;
  std::vector<int> removed;
  std::vector<int> modified;
};

class Store {
 public:
  Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // ---- Records ----
  template <class T, class... Args>
  T* Create(Args&&... args) {
    return CreateIn<T>(current_partition_, std::forward<Args>(args)...);
  }
  template <class T, class... Args>
  T* CreateIn(int partition, Args&&... args) {
    auto record = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = record.get();
    Insert(partition, std::move(record));
    return raw;
  }
  const Entity* Find(int tag) const {
    const size_t index = static_cast<size_t>(tag) - static_cast<size_t>(base_);
    return tag >= base_ && index < slots_.size() ? slots_[index].get() : nullptr;
  }
  template <class T>
  const T* Get(int tag) const {
    return As<const T>(Find(tag));
  }
  template <class T>
  T* Edit(int tag) {
    return As<T>(EditEntity(tag));
  }
  Entity* EditEntity(int tag);
  // A geometry record for a change to its lists of users, dependents and bases only (no body's
  // read looks at them): revision() moves on, shape_revision() does not.
  Entity* EditUses(int tag);
  // A record for a change to its list of attributes only (no body's shape holds them): journaled,
  // revision() moves on; shape_revision() and the body's state do not, so what was worked out
  // from the body's shape (its check, its built shape) still holds.
  Entity* EditAttribList(int tag);
  // Removes a live record; false when the tag is dead.
  bool Delete(int tag);
  bool IsLive(int tag) const { return Find(tag) != nullptr; }

  // The class of any tag: entities, partitions (302) and milestones (312); 0 when dead.
  int ClassOf(int tag) const;

  // ---- Partitions and milestones ----
  int CreatePartition();
  bool IsPartition(int tag) const { return partitions_.count(tag) != 0; }
  int current_partition() const { return current_partition_; }
  bool SetCurrentPartition(int partition);
  std::vector<int> Partitions() const;
  int MakeMilestone(int partition);
  // Milestones of a partition, the initial one first.
  std::vector<int> Milestones(int partition) const;
  int InitialMilestone(int partition) const;
  bool IsMilestone(int tag) const { return milestone_partition_.count(tag) != 0; }
  [[nodiscard]] ZILKMILResult GotoMilestone(int milestone, GotoReport* report);
  [[nodiscard]] ZILKMILResult DeleteMilestone(int milestone);
  // Deletes `milestones` in the order given, as DeleteMilestone one at a time would (a partition's
  // initial milestone and one named twice stay), each partition's list compacted once; `deleted`
  // gets those that went, in that order.
  void DeleteMilestones(const std::vector<int>& milestones, std::vector<int>& deleted);
  // Moves a record to another partition (the caller moves a body's whole family).
  [[nodiscard]] ZILKMILResult MoveToPartition(int tag, int partition);

  // ---- Enumeration and dumps ----
  void ForEach(int partition, const std::function<void(const Entity&)>& fn) const;
  // The partition's live bodies in tag order: what ForEach gives of class body, found from an
  // index of the live bodies, so that the cost follows the bodies, not the records.
  std::vector<int> Bodies(int partition) const;
  std::string Dump(int partition) const;
  size_t LiveCount() const { return live_count_; }
  // Live instance records, kept with every change of the live records (so a question about
  // instances answers at once when there is none).
  size_t InstanceCount() const { return instance_count_; }
  // Every live record outside partition 0, in tag order.
  void ForEachRecord(const std::function<void(const Entity&)>& fn) const;
  size_t JournalSize(int partition) const;

  // ---- Revision ----
  // Changes with every write (create, edit, delete, goto, milestone deletion, partition move):
  // an answer computed from the records at one revision holds while the revision is unchanged.
  // Edit counts as a write when the mutable record is handed out, so a reader that keeps what
  // it computed must not run between an Edit and the change made through it.
  uint64_t revision() const { return revision_; }
  // Changes with every write except those that no body's records can see: making a geometry
  // record (its tag is new, nothing refers to it), and editing or deleting a geometry record made
  // since the last such change (nothing can have come to refer to it without a change of its
  // own), and changes made through EditUses. What is built from a body's topology and the
  // geometry it refers to holds while this is unchanged. The same caveat about Edit holds.
  uint64_t shape_revision() const { return shape_revision_; }
  // A body's state: it names one state of the body's records and of the geometry they use, in
  // this store, for as long as the process runs. Any change to them gives the body a new state
  // (a later one than any before), and going to a milestone gives it back the state it had
  // there: an answer computed from the body in one state holds whenever the body is in that
  // state again, whatever else changed meanwhile. Session settings (precisions, switches) are no
  // part of it. The same caveat about Edit holds. False for a dead tag or another kind.
  struct BodyState {
    uint64_t store = 0;
    uint64_t changed = 0;
    uint64_t moved = 0;
    bool operator==(const BodyState& o) const {
      return store == o.store && changed == o.changed && moved == o.moved;
    }
    bool operator!=(const BodyState& o) const { return !(*this == o); }
  };
  bool StateOf(int body, BodyState& state) const;
  // ---- Kept face spans ----
  // Keeps the face's parameter box (u low, v low, u high, v high) as measured on the store's
  // current records (a journaled change that changes no body's shape); false for a dead tag or
  // another kind.
  bool KeepFaceSpan(int face, const double (&span)[4]);
  // The face's kept box, when one is kept and nothing it depends on has changed since: no record
  // of the face's body was made, edited or deleted after it, no geometry the body uses changed and
  // no record changed partition. Going to a milestone brings back the spans kept there with the
  // records they were measured on. False otherwise.
  bool KeptFaceSpan(int face, double (&span)[4]) const;
  // Keeps the face's box again after a change of its body that left the face as it was: `span`
  // must be the box it kept before the change. No journal image is taken (a write over a large
  // body renews most of its faces, and a goto's cost follows what changed): every state going
  // back can find holds the same box. False for a dead tag or another kind.
  bool RenewFaceSpan(int face, const double (&span)[4]);

  // Tells this store from every other one made in the process: with a revision it names one
  // state of one store.
  uint64_t instance() const { return instance_; }

 private:
  enum class Change { kCreated, kModified, kDeleted };
  struct JournalEntry {
    Change change;
    int tag;
    std::unique_ptr<Entity> image;  // the record before the change (null for kCreated)
  };
  struct Milestone {
    int tag;
    size_t journal_position;
  };
  struct Partition {
    std::vector<Milestone> milestones;  // the initial milestone first
    std::vector<JournalEntry> journal;
    uint64_t epoch = 0;
    bool journaling() const { return milestones.size() > 1; }
  };

  // The record as T, or null: a record made as T is recognised by its kind; anything else (a
  // base class asked for, another type) goes through dynamic_cast, so a wrong type never passes.
  template <class T, class E>
  static T* As(E* e) {
    if (!e) return nullptr;
    using Record = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<EntityOf<Record>, Record>)
      if (e->kind() == EntityOf<Record>::Kind()) return static_cast<T*>(e);
    return dynamic_cast<T*>(e);
  }
  std::unique_ptr<Entity>& Slot(int tag);
  void Put(int tag, std::unique_ptr<Entity> record);
  std::unique_ptr<Entity> Take(int tag);
  void Insert(int partition, std::unique_ptr<Entity> record);
  Partition* PartitionOf(const Entity& e);
  void Journal(Partition& p, Change change, int tag, std::unique_ptr<Entity> image);
  Entity* EditRecord(int tag, bool shape_seen);
  void ShapeChanged();

  // Live records indexed by tag - base_: tags come from one counter and are never reused, and
  // every tag of this store is at least the counter's value when the store was made, so the
  // index is dense. Dead tags leave empty slots; tag order is slot order.
  std::vector<std::unique_ptr<Entity>> slots_;
  int base_ = 0;
  size_t live_count_ = 0;
  size_t instance_count_ = 0;
  // Tags of the live bodies of each partition, sorted, kept with every change of the live records
  // (a record moved to another partition leaves one and joins the other).
  std::unordered_map<int, std::vector<int>> live_bodies_;
  // Counts a record entering (+1) or leaving (-1) the live records.
  void Counted(const Entity& e, int step);
  std::map<int, Partition> partitions_;
  std::unordered_map<int, int> milestone_partition_;
  int current_partition_ = 0;
  uint64_t next_epoch_ = 1;
  uint64_t revision_ = 0;
  uint64_t shape_revision_ = 0;
  uint64_t instance_ = 0;
  // Geometry records made since shape_revision_ last moved: nothing refers to them yet.
  std::unordered_set<int> fresh_geometry_;
  // What a kept face span is measured against: a clock that moves on with every change a span
  // may depend on, the clock at each body's last change (Body::span_changed: records of its
  // topology made, edited or deleted, geometry it uses edited or deleted) and at the last change
  // that may touch any body (a record moved to another partition).
  void SpanDependencyChanged(const Entity& e);
  void BodySpansChanged(int body);
  uint64_t span_clock_ = 0;
  uint64_t all_spans_changed_ = 0;
};

}  // namespace zilkmil::store
