// Removing redundant topology through the engine's same-domain unification.
#include "occt/algorithms/redundant_topology.h"

#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <algorithm>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"

namespace zilkmil {
namespace occt {

namespace {

// The edges and vertices that must stay for only the region's faces (face tags) to merge: every
// one that touches a face outside the region or no face at all. A region tag that names no face
// of the shape is a bad argument.
Status OutsideRegion(const TopoDS_Shape& shape, const ShapeTagMap& tags,
                     const std::vector<int>& faces, TopTools_MapOfShape& keep) {
  TopTools_MapOfShape inside;
  std::vector<int> found;
  for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
    const int tag = tags.Find(face.Current());
    const bool in = tag != 0 && std::find(faces.begin(), faces.end(), tag) != faces.end();
    if (in) found.push_back(tag);
    TopTools_MapOfShape& into = in ? inside : keep;
    for (TopExp_Explorer edge(face.Current(), TopAbs_EDGE); edge.More(); edge.Next())
      into.Add(edge.Current());
    for (TopExp_Explorer vertex(face.Current(), TopAbs_VERTEX); vertex.More(); vertex.Next())
      into.Add(vertex.Current());
  }
  for (int tag : faces)
    if (std::find(found.begin(), found.end(), tag) == found.end()) return Status::kBadArgument;
  for (TopAbs_ShapeEnum kind : {TopAbs_EDGE, TopAbs_VERTEX})
    for (TopExp_Explorer it(shape, kind); it.More(); it.Next())
      if (!inside.Contains(it.Current())) keep.Add(it.Current());
  return Status::kOk;
}

Status Unify(const BodyData& body, const std::vector<int>* faces, BodyResult& out) {
  TaggedInput input;
  input.body = &body;
  if (Status st = BodyToShape(body, input.shape, input.tags); st != Status::kOk) return st;
  TopTools_MapOfShape keep;
  if (faces != nullptr) {
    if (Status st = OutsideRegion(input.shape, input.tags, *faces, keep); st != Status::kOk)
      return st;
  }
  TopoDS_Shape result;
  Handle(BRepTools_History) history;
  const Status st = Guarded([&]() {
    ShapeUpgrade_UnifySameDomain unify(input.shape, Standard_True, Standard_True, Standard_False);
    if (faces != nullptr) unify.KeepShapes(keep);
    unify.Build();
    result = unify.Shape();
    history = unify.History();
    return result.IsNull() ? Status::kAlgorithmFailed : Status::kOk;
  });
  if (st != Status::kOk) return st;
  return ReadBackWithHistory(result, {&input}, history, out);
}

}  // namespace

Status DeleteRedundantTopology(const BodyData& body, BodyResult& out) {
  return Unify(body, nullptr, out);
}

Status DeleteRedundantTopologyOfFaces(const BodyData& body, const std::vector<int>& faces,
                                      BodyResult& out) {
  return Unify(body, &faces, out);
}

}  // namespace occt
}  // namespace zilkmil
