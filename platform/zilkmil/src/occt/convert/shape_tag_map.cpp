// Tag bookkeeping for engine shapes.
#include "occt/convert/shape_tag_map.h"

namespace zilkmil {
namespace occt {

void ShapeTagMap::Add(const TopoDS_Shape& shape, int tag) {
  if (tag == 0 || shape.IsNull()) return;
  tags_.Bind(shape, tag);
}

int ShapeTagMap::Find(const TopoDS_Shape& shape) const {
  if (shape.IsNull()) return 0;
  const int* tag = tags_.Seek(shape);
  return tag ? *tag : 0;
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
  tolerance_index_.Bind(shape, static_cast<int>(tolerances_.size()));
  tolerances_.push_back(tolerance);
}

double ShapeTagMap::FindTolerance(const TopoDS_Shape& shape) const {
  if (shape.IsNull()) return -1.0;
  const int* index = tolerance_index_.Seek(shape);
  return index ? tolerances_[static_cast<size_t>(*index)] : -1.0;
}

}  // namespace occt
}  // namespace zilkmil
