// Booleans through the engine's general fuse machinery, with tags kept by its history.
#include "occt/algorithms/body_boolean.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <TopExp_Explorer.hxx>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"

namespace zilkmil {
namespace occt {

// Converts both bodies to engine shapes, runs the operation chosen by kind, and reads the result
// back into a record whose tags follow the operation's history. The outcome is built locally and
// moved out at the very end, so a failure at any step leaves the caller's outcome as it was.
Status BooleanBodies(const BodyData& target, const BodyData& tool, BooleanKind kind,
                     const BooleanOptions& options, BooleanOutcome& outcome) {
  if (options.fuzzy < 0.0) return Status::kBadArgument;
  TaggedInput a;
  TaggedInput b;
  a.body = &target;
  b.body = &tool;
  Status status = BodyToShape(target, a.shape, a.tags);
  if (status != Status::kOk) return status;
  status = BodyToShape(tool, b.shape, b.tags);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
    switch (kind) {
      case BooleanKind::kUnite:
        op = std::make_unique<BRepAlgoAPI_Fuse>();
        break;
      case BooleanKind::kSubtract:
        op = std::make_unique<BRepAlgoAPI_Cut>();
        break;
      case BooleanKind::kIntersect:
        op = std::make_unique<BRepAlgoAPI_Common>();
        break;
    }
    TopTools_ListOfShape arguments;
    TopTools_ListOfShape tools;
    // The roles matter for a cut, which removes the tools from the arguments: swapped, it would
    // give tool minus target.
    arguments.Append(a.shape);
    tools.Append(b.shape);
    op->SetArguments(arguments);
    op->SetTools(tools);
    op->SetRunParallel(Standard_False);
    // Must be set before Build: the read-back below takes the history to carry tags over.
    op->SetToFillHistory(Standard_True);
    if (options.fuzzy > 0.0) op->SetFuzzyValue(options.fuzzy);
    op->Build();
    if (op->HasErrors() || !op->IsDone()) return Status::kAlgorithmFailed;
    // Comes before Shape and History are read, since merging replaces the result shape and adds to
    // the history.
    if (options.simplify) op->SimplifyResult();
    BooleanOutcome local;
    const TopoDS_Shape& shape = op->Shape();
    TopExp_Explorer any(shape, TopAbs_VERTEX);
    // Disjoint bodies intersect to a compound with nothing in it, not a null shape, so a missing
    // vertex also counts as empty.
    local.empty = shape.IsNull() || !any.More();
    if (op->HasWarnings()) local.warnings.push_back(1);
    if (local.empty) {
      local.result.body.tag = target.tag;
      local.result.body.type = BodyType::kEmpty;
      // An empty result still gets one region, because RunRecordChecks reports a body without
      // regions as inconsistent.
      local.result.body.regions.resize(1);
      if (!target.regions.empty()) local.result.body.regions[0].tag = target.regions[0].tag;
    } else {
      const Status read = ReadBackWithHistory(shape, {&a, &b}, op->History(), local.result);
      if (read != Status::kOk) return read;
    }
    outcome = std::move(local);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
