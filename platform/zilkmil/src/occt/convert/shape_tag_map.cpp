// Tag bookkeeping for engine shapes.
#include "occt/convert/shape_tag_map.h"

namespace zilkmil {
namespace occt {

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

ShapeTagMap::CoedgeKey ShapeTagMap::Key(const TopoDS_Shape& face, const TopoDS_Shape& edge,
                                        bool forward) {
  return CoedgeKey(face.TShape().get(), edge.TShape().get(), forward);
}

void ShapeTagMap::AddCoedge(const TopoDS_Shape& face, const TopoDS_Shape& edge, bool forward,
                            int tag) {
  if (tag == 0) return;
  coedges_[Key(face, edge, forward)] = tag;
}

int ShapeTagMap::FindCoedge(const TopoDS_Shape& face, const TopoDS_Shape& edge,
                            bool forward) const {
  auto it = coedges_.find(Key(face, edge, forward));
  return it == coedges_.end() ? 0 : it->second;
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
