// The entity store: records, partitions, milestones and the undo journal.
#include "store/store.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>

#include "store/assembly_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"

namespace zilkmil::store {

namespace {
int g_next_tag = 1;

// Curve, pcurve, surface, point and transform records: what topology refers to for its shape.
bool IsGeometryRecord(const Entity& e) {
  const void* kind = e.kind();
  return kind == EntityOf<Curve>::Kind() || kind == EntityOf<PCurve>::Kind() ||
         kind == EntityOf<Surface>::Kind() || kind == EntityOf<Point>::Kind() ||
         kind == EntityOf<Transform>::Kind();
}
// The body a topology record belongs to (its own tag for a body), 0 for a record of no body yet
// (being made: it is part of no body's shape until a record of that body is changed to use it);
// -1 for a record that is not topology.
int BodyOfTopology(const Entity& e) {
  const void* kind = e.kind();
  if (kind == EntityOf<Face>::Kind()) return static_cast<const Face&>(e).body;
  if (kind == EntityOf<Loop>::Kind()) return static_cast<const Loop&>(e).body;
  if (kind == EntityOf<Coedge>::Kind()) return static_cast<const Coedge&>(e).body;
  if (kind == EntityOf<Edge>::Kind()) return static_cast<const Edge&>(e).body;
  if (kind == EntityOf<Vertex>::Kind()) return static_cast<const Vertex&>(e).body;
  if (kind == EntityOf<Shell>::Kind()) return static_cast<const Shell&>(e).body;
  if (kind == EntityOf<Region>::Kind()) return static_cast<const Region&>(e).body;
  if (kind == EntityOf<Body>::Kind()) return e.tag();
  return -1;
}
}  // namespace

int NewTag() {
  return g_next_tag++;
}

Store::Store() {
  static std::atomic<uint64_t> made{0};
  instance_ = ++made;
  base_ = g_next_tag;
  partitions_[0];  // session-wide records; no milestones, never journaled
  current_partition_ = CreatePartition();
}

std::unique_ptr<Entity>& Store::Slot(int tag) {
  const size_t index = static_cast<size_t>(tag - base_);
  if (index >= slots_.size()) slots_.resize(index + 1);
  return slots_[index];
}

void Store::Counted(const Entity& e, int step) {
  live_count_ += static_cast<size_t>(step);
  if (e.kind() == EntityOf<Instance>::Kind()) instance_count_ += static_cast<size_t>(step);
  if (e.kind() == EntityOf<Body>::Kind()) {
    // Tags mostly come in rising: a new body goes at the end.
    std::vector<int>& bodies = live_bodies_[e.partition_];
    const auto at = std::lower_bound(bodies.begin(), bodies.end(), e.tag());
    if (step > 0 && (at == bodies.end() || *at != e.tag()))
      bodies.insert(at, e.tag());
    else if (step < 0 && at != bodies.end() && *at == e.tag())
      bodies.erase(at);
  }
}

void Store::Put(int tag, std::unique_ptr<Entity> record) {
  ++revision_;
  std::unique_ptr<Entity>& slot = Slot(tag);
  if (slot) Counted(*slot, -1);
  if (record) Counted(*record, 1);
  slot = std::move(record);
}

std::unique_ptr<Entity> Store::Take(int tag) {
  const size_t index = static_cast<size_t>(tag) - static_cast<size_t>(base_);
  if (tag < base_ || index >= slots_.size() || !slots_[index]) return nullptr;
  ++revision_;
  Counted(*slots_[index], -1);
  return std::move(slots_[index]);
}

Store::Partition* Store::PartitionOf(const Entity& e) {
  auto it = partitions_.find(e.partition_);
  return it == partitions_.end() ? nullptr : &it->second;
}

void Store::Journal(Partition& p, Change change, int tag, std::unique_ptr<Entity> image) {
  p.journal.push_back(JournalEntry{change, tag, std::move(image)});
}

void Store::ShapeChanged() {
  ++shape_revision_;
  // Emptied by a swap: clear() would wipe the whole bucket array that a file read of many
  // geometry records grew, on every write after it.
  if (!fresh_geometry_.empty()) std::unordered_set<int>().swap(fresh_geometry_);
}

void Store::Insert(int partition, std::unique_ptr<Entity> record) {
  Partition& p = partitions_[partition];
  record->tag_ = NewTag();
  record->partition_ = partition;
  record->image_epoch_ = p.epoch;  // a new record needs no image: undoing removes it
  const int tag = record->tag_;
  if (IsGeometryRecord(*record)) {
    fresh_geometry_.insert(tag);
  } else {
    ShapeChanged();
    SpanDependencyChanged(*record);
  }
  if (p.journaling()) Journal(p, Change::kCreated, tag, nullptr);
  Put(tag, std::move(record));
}

Entity* Store::EditEntity(int tag) {
  return EditRecord(tag, true);
}

Entity* Store::EditUses(int tag) {
  const Entity* e = Find(tag);
  return EditRecord(tag, e == nullptr || !IsGeometryRecord(*e));
}

Entity* Store::EditAttribList(int tag) {
  return EditRecord(tag, false);
}

Entity* Store::EditRecord(int tag, bool shape_seen) {
  Entity* e = const_cast<Entity*>(Find(tag));
  if (!e) return nullptr;
  ++revision_;  // the caller changes the record through the pointer
  Partition* p = PartitionOf(*e);
  if (p && p->journaling() && e->image_epoch_ != p->epoch) {
    Journal(*p, Change::kModified, tag, e->Clone());
    e->image_epoch_ = p->epoch;
  }
  if (shape_seen && !fresh_geometry_.count(tag)) {
    ShapeChanged();
    SpanDependencyChanged(*e);
    // After the image: going back brings the kept span back with the face as it was.
    if (e->kind() == EntityOf<Face>::Kind()) static_cast<Face*>(e)->ForgetSpan();
  }
  return e;
}

bool Store::Delete(int tag) {
  std::unique_ptr<Entity> record = Take(tag);
  if (!record) return false;
  if (fresh_geometry_.erase(tag) == 0) {
    ShapeChanged();
    SpanDependencyChanged(*record);
  }
  Partition* p = PartitionOf(*record);
  if (p && p->journaling()) Journal(*p, Change::kDeleted, tag, std::move(record));
  return true;
}

void Store::SpanDependencyChanged(const Entity& e) {
  if (const int body = BodyOfTopology(e); body >= 0) {
    BodySpansChanged(body);
    return;
  }
  // Geometry: every body whose topology uses it, or uses geometry built on it.
  const auto* use = dynamic_cast<const GeometryUse*>(&e);
  if (!use) return;
  std::vector<const GeometryUse*> pending{use};
  std::unordered_set<const GeometryUse*> seen{use};
  while (!pending.empty()) {
    const GeometryUse* g = pending.back();
    pending.pop_back();
    for (int user : g->users)
      if (const Entity* u = Find(user))
        if (const int body = BodyOfTopology(*u); body > 0) BodySpansChanged(body);
    for (int dependent : g->dependents)
      if (const Entity* d = Find(dependent))
        if (const auto* next = dynamic_cast<const GeometryUse*>(d);
            next && seen.insert(next).second)
          pending.push_back(next);
  }
}

void Store::BodySpansChanged(int body) {
  // A record of no body yet is part of no body's shape: the change that links it in changes a
  // record of that body.
  if (body <= 0) return;
  const Entity* found = Find(body);
  if (!found || found->kind() != EntityOf<Body>::Kind()) return;
  // Journaled like any edit (its image first), so that going back brings the old clock back
  // together with the faces' old spans; the body's shape is no more changed than by the caller.
  static_cast<Body*>(EditRecord(body, false))->span_changed = ++span_clock_;
}

bool Store::KeepFaceSpan(int face, const double (&span)[4]) {
  const Entity* found = Find(face);
  if (!found || found->kind() != EntityOf<Face>::Kind()) return false;
  // The span changes no body's shape: kept spans, built shapes and other answers stand.
  Face* f = static_cast<Face*>(EditRecord(face, false));
  f->has_span = true;
  for (int i = 0; i < 4; ++i) f->span[i] = span[i];
  f->span_stamp = span_clock_;
  return true;
}

bool Store::RenewFaceSpan(int face, const double (&span)[4]) {
  const Entity* found = Find(face);
  if (!found || found->kind() != EntityOf<Face>::Kind()) return false;
  // No image: every state of the face that the journal can bring back holds this box (the face
  // before the change, as its image or as it stands when the change did not edit it, and the face
  // now), and a goto to before the change brings back an older body clock, which this stamp
  // outlasts.
  Face* f = const_cast<Face*>(static_cast<const Face*>(found));
  ++revision_;
  f->has_span = true;
  std::copy(span, span + 4, f->span);
  f->span_stamp = span_clock_;
  return true;
}

bool Store::KeptFaceSpan(int face, double (&span)[4]) const {
  const Face* f = Get<Face>(face);
  if (!f || !f->has_span || f->span_stamp < all_spans_changed_) return false;
  const Body* body = Get<Body>(f->body);
  if (!body || body->span_changed > f->span_stamp) return false;
  for (int i = 0; i < 4; ++i) span[i] = f->span[i];
  return true;
}

bool Store::StateOf(int body, BodyState& state) const {
  const Body* b = Get<Body>(body);
  // A body with the clock it was made with has no records of its own yet: nothing to name.
  if (!b || b->span_changed == 0) return false;
  // The body's clock moves on with every change of its topology and the geometry it uses, and
  // comes back with its record on a goto; a record moved to another partition may change any
  // body's shape.
  state.store = instance_;
  state.changed = b->span_changed;
  state.moved = all_spans_changed_;
  return true;
}

int Store::ClassOf(int tag) const {
  if (const Entity* e = Find(tag)) return e->entity_class();
  if (tag != 0 && partitions_.count(tag)) return kClassPartition;
  if (milestone_partition_.count(tag)) return kClassMilestone;
  return 0;
}

int Store::CreatePartition() {
  const int tag = NewTag();
  Partition& p = partitions_[tag];
  p.epoch = next_epoch_++;
  const int initial = NewTag();
  p.milestones.push_back(Milestone{initial, 0});
  milestone_partition_[initial] = tag;
  return tag;
}

bool Store::SetCurrentPartition(int partition) {
  if (partition == 0 || !partitions_.count(partition)) return false;
  current_partition_ = partition;
  return true;
}

std::vector<int> Store::Partitions() const {
  std::vector<int> out;
  for (const auto& [tag, p] : partitions_)
    if (tag != 0) out.push_back(tag);
  return out;
}

int Store::MakeMilestone(int partition) {
  auto it = partitions_.find(partition);
  if (partition == 0 || it == partitions_.end()) return 0;
  Partition& p = it->second;
  const int tag = NewTag();
  p.milestones.push_back(Milestone{tag, p.journal.size()});
  p.epoch = next_epoch_++;  // every record needs a fresh image after the milestone
  milestone_partition_[tag] = partition;
  return tag;
}

std::vector<int> Store::Milestones(int partition) const {
  std::vector<int> out;
  auto it = partitions_.find(partition);
  if (it == partitions_.end()) return out;
  for (const Milestone& m : it->second.milestones) out.push_back(m.tag);
  return out;
}

int Store::InitialMilestone(int partition) const {
  auto it = partitions_.find(partition);
  if (it == partitions_.end() || it->second.milestones.empty()) return 0;
  return it->second.milestones.front().tag;
}

ZILKMILResult Store::GotoMilestone(int milestone, GotoReport* report) {
  auto mp = milestone_partition_.find(milestone);
  if (mp == milestone_partition_.end()) return kResultMilestoneInvalid;
  const int partition = mp->second;
  Partition& p = partitions_[partition];
  // Milestone tags grow up the stack, so the stack is sorted by tag.
  auto found = std::lower_bound(p.milestones.begin(), p.milestones.end(), milestone,
                                [](const Milestone& m, int tag) { return m.tag < tag; });
  if (found == p.milestones.end() || found->tag != milestone) return kResultMilestoneInvalid;
  const size_t index = static_cast<size_t>(found - p.milestones.begin());
  const size_t stop = index == 0 ? 0 : p.milestones[index].journal_position;
  // Going back over no change (a step that failed before it wrote anything) leaves every record
  // as it is: readers keep what they built from the store. The initial milestone empties the
  // partition whatever its journal holds.
  if (index == 0 || p.journal.size() > stop) {
    ++revision_;
    ShapeChanged();
  }

  std::set<int> created, deleted, modified;
  for (size_t i = p.journal.size(); i > stop; --i) {
    JournalEntry& entry = p.journal[i - 1];
    switch (entry.change) {
      case Change::kCreated:
        Take(entry.tag);
        created.insert(entry.tag);
        break;
      case Change::kModified:
        Put(entry.tag, std::move(entry.image));
        modified.insert(entry.tag);
        break;
      case Change::kDeleted:
        Put(entry.tag, std::move(entry.image));
        deleted.insert(entry.tag);
        break;
    }
  }
  p.journal.resize(stop);
  if (index == 0) {
    // The initial milestone stands for the empty partition.
    for (std::unique_ptr<Entity>& slot : slots_)
      if (slot && slot->partition_ == partition) {
        created.insert(slot->tag_);
        Counted(*slot, -1);
        slot.reset();
      }
  }
  for (size_t i = index + 1; i < p.milestones.size(); ++i)
    milestone_partition_.erase(p.milestones[i].tag);
  p.milestones.resize(index + 1);
  if (!p.journaling()) p.journal.clear();
  p.epoch = next_epoch_++;

  if (report) {
    for (int tag : deleted)
      if (!created.count(tag)) report->brought_back.push_back(tag);
    for (int tag : created) report->removed.push_back(tag);
    for (int tag : modified)
      if (!created.count(tag) && !deleted.count(tag)) report->modified.push_back(tag);
  }
  return kResultOk;
}

ZILKMILResult Store::DeleteMilestone(int milestone) {
  auto mp = milestone_partition_.find(milestone);
  if (mp == milestone_partition_.end()) return kResultMilestoneInvalid;
  Partition& p = partitions_[mp->second];
  if (p.milestones.front().tag == milestone) return kResultMilestoneInvalid;
  // Its journal segment joins the one below: replaying both still ends on the older images.
  p.milestones.erase(std::lower_bound(p.milestones.begin(), p.milestones.end(), milestone,
                                      [](const Milestone& m, int tag) { return m.tag < tag; }));
  milestone_partition_.erase(mp);
  ++revision_;
  ShapeChanged();
  if (!p.journaling()) p.journal.clear();
  p.epoch = next_epoch_++;
  return kResultOk;
}

void Store::DeleteMilestones(const std::vector<int>& milestones, std::vector<int>& deleted) {
  std::map<int, std::unordered_set<int>> going;  // partition -> its milestones that go
  for (int milestone : milestones) {
    auto mp = milestone_partition_.find(milestone);
    if (mp == milestone_partition_.end()) continue;
    Partition& p = partitions_[mp->second];
    if (p.milestones.front().tag == milestone) continue;
    going[mp->second].insert(milestone);
    milestone_partition_.erase(mp);
    ++revision_;
    ShapeChanged();
    p.epoch = next_epoch_++;
    deleted.push_back(milestone);
  }
  for (auto& [partition, tags] : going) {
    Partition& p = partitions_[partition];
    p.milestones.erase(std::remove_if(p.milestones.begin(), p.milestones.end(),
                                      [&](const Milestone& m) { return tags.count(m.tag) != 0; }),
                       p.milestones.end());
    if (!p.journaling()) p.journal.clear();
  }
}

ZILKMILResult Store::MoveToPartition(int tag, int partition) {
  Entity* found = const_cast<Entity*>(Find(tag));
  if (!found) return kResultNotAnEntity;
  if (partition == 0 || !partitions_.count(partition)) return kResultBadArgument;
  Entity& e = *found;
  if (e.partition_ == partition) return kResultOk;
  ++revision_;
  ShapeChanged();
  all_spans_changed_ = ++span_clock_;
  // Leaves its partition as a deletion (going back there brings it home) and joins the other
  // as a creation with the same tag.
  Partition* from = PartitionOf(e);
  if (from && from->journaling()) Journal(*from, Change::kDeleted, tag, e.Clone());
  Partition& to = partitions_[partition];
  // Out of the live records of its partition and into those of the other.
  Counted(e, -1);
  e.partition_ = partition;
  Counted(e, 1);
  e.image_epoch_ = to.epoch;
  if (to.journaling()) Journal(to, Change::kCreated, tag, nullptr);
  return kResultOk;
}

void Store::ForEach(int partition, const std::function<void(const Entity&)>& fn) const {
  for (const std::unique_ptr<Entity>& record : slots_)
    if (record && record->partition_ == partition) fn(*record);
}

std::vector<int> Store::Bodies(int partition) const {
  const auto found = live_bodies_.find(partition);
  return found == live_bodies_.end() ? std::vector<int>() : found->second;
}

void Store::ForEachRecord(const std::function<void(const Entity&)>& fn) const {
  for (const std::unique_ptr<Entity>& record : slots_)
    if (record && record->partition_ != 0) fn(*record);
}

std::string Store::Dump(int partition) const {
  std::ostringstream out;
  ForEach(partition, [&](const Entity& e) {
    out << e.tag() << " class=" << e.entity_class() << " attribs=";
    DumpList(out, e.attribs);
    out << ' ';
    e.DumpFields(out);
    out << '\n';
  });
  return out.str();
}

size_t Store::JournalSize(int partition) const {
  auto it = partitions_.find(partition);
  return it == partitions_.end() ? 0 : it->second.journal.size();
}

}  // namespace zilkmil::store
