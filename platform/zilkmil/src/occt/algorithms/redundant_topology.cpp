// Removing redundant topology through the engine's same-domain unification.
#include "occt/algorithms/redundant_topology.h"

#include <ShapeUpgrade_UnifySameDomain.hxx>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"

namespace zilkmil {
namespace occt {

Status DeleteRedundantTopology(const BodyData& body, BodyResult& out) {
  TaggedInput input;
  input.body = &body;
  if (Status st = BodyToShape(body, input.shape, input.tags); st != Status::kOk) return st;
  TopoDS_Shape result;
  Handle(BRepTools_History) history;
  const Status st = Guarded([&]() {
    ShapeUpgrade_UnifySameDomain unify(input.shape, Standard_True, Standard_True, Standard_False);
    unify.Build();
    result = unify.Shape();
    history = unify.History();
    return result.IsNull() ? Status::kAlgorithmFailed : Status::kOk;
  });
  if (st != Status::kOk) return st;
  return ReadBackWithHistory(result, {&input}, history, out);
}

}  // namespace occt
}  // namespace zilkmil
