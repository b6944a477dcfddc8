// Tag bookkeeping for engine shapes.
#include "occt/convert/shape_tag_map.h"

#include <algorithm>
#include <climits>

namespace zilkmil {
namespace occt {

// Keeps two lookups for a converted shape: a map from each shape to its tag and requested
// tolerance, and a hash table from a face, an edge and a sense to a coedge tag. Tag and tolerance
// share one entry, so either can be recorded first while the other keeps its default. Coedge reads
// and writes go through one slot search, which relies on the table being grown before an
// insertion. The coedge keys are raw TShape pointers: they own nothing and leave out location.
void ShapeTagMap::Reserve(size_t shapes, size_t coedges) {
  if (shapes > static_cast<size_t>(shapes_.Extent()))
    shapes_.ReSize(static_cast<int>(std::min<size_t>(shapes, INT_MAX)));
  GrowCoedges(coedges);
}

ShapeTagMap::Entry& ShapeTagMap::EntryOf(const TopoDS_Shape& shape) {
  if (Entry* entry = shapes_.ChangeSeek(shape)) return *entry;
  return *shapes_.Bound(shape, Entry{});
}

void ShapeTagMap::Add(const TopoDS_Shape& shape, int tag) {
  if (tag == 0 || shape.IsNull()) return;
  EntryOf(shape).tag = tag;
}

int ShapeTagMap::Find(const TopoDS_Shape& shape) const {
  if (shape.IsNull()) return 0;
  const Entry* entry = shapes_.Seek(shape);
  return entry ? entry->tag : 0;
}

size_t ShapeTagMap::CoedgeHash(const void* face, const void* edge, bool forward) {
  const size_t a = reinterpret_cast<size_t>(face);
  const size_t b = reinterpret_cast<size_t>(edge);
  size_t h = (a * 0x9e3779b97f4a7c15u) ^ (b + (b << 6) + (a >> 2)) ^ (forward ? 1u : 0u);
  // The table takes the low bits: fold the high ones in.
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9u;
  return h ^ (h >> 32);
}

// The loop has no bound of its own: it ends because GrowCoedges leaves at least half the slots
// empty. The table must not be empty here, and its power-of-two size lets the mask wrap the index.
size_t ShapeTagMap::CoedgeSlotOf(const void* face, const void* edge, bool forward) const {
  const size_t mask = coedges_.size() - 1;
  for (size_t i = CoedgeHash(face, edge, forward) & mask;; i = (i + 1) & mask) {
    const CoedgeSlot& slot = coedges_[i];
    if (!slot.used || (slot.face == face && slot.edge == edge && slot.forward == forward)) return i;
  }
}

void ShapeTagMap::GrowCoedges(size_t count) {
  // At most half the slots in use, so that a probe ends soon.
  size_t size = 16;
  while (size < 2 * count) size *= 2;
  // A count of 9 takes the size from 16 to 32. The table never shrinks.
  if (size <= coedges_.size()) return;
  std::vector<CoedgeSlot> old(size);
  old.swap(coedges_);
  // A slot's place depends on the mask, so entries are searched in anew, not copied across.
  for (const CoedgeSlot& slot : old) {
    if (slot.used) coedges_[CoedgeSlotOf(slot.face, slot.edge, slot.forward)] = slot;
  }
}

void ShapeTagMap::AddCoedge(const TopoDS_Shape& face, const TopoDS_Shape& edge, bool forward,
                            int tag) {
  if (tag == 0) return;
  // Growing replaces the slots, so it must come before the reference below is taken.
  GrowCoedges(coedge_count_ + 1);
  CoedgeSlot& slot = coedges_[CoedgeSlotOf(face.TShape().get(), edge.TShape().get(), forward)];
  if (!slot.used) {
    slot = {face.TShape().get(), edge.TShape().get(), forward, true, 0};
    ++coedge_count_;
  }
  slot.tag = tag;
}

int ShapeTagMap::FindCoedge(const TopoDS_Shape& face, const TopoDS_Shape& edge,
                            bool forward) const {
  if (coedges_.empty()) return 0;
  const CoedgeSlot& slot =
      coedges_[CoedgeSlotOf(face.TShape().get(), edge.TShape().get(), forward)];
  return slot.used ? slot.tag : 0;
}

void ShapeTagMap::AddTolerance(const TopoDS_Shape& shape, double tolerance) {
  if (shape.IsNull()) return;
  EntryOf(shape).tolerance = tolerance;
}

double ShapeTagMap::FindTolerance(const TopoDS_Shape& shape) const {
  if (shape.IsNull()) return -1.0;
  const Entry* entry = shapes_.Seek(shape);
  return entry ? entry->tolerance : -1.0;
}

}  // namespace occt
}  // namespace zilkmil
