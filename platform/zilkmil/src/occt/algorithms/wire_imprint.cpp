// Wire imprints through the engine's general fuse of the body and the curve's edge.
#include "occt/algorithms/wire_imprint.h"

#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"

namespace zilkmil {
namespace occt {

// Turns the body into a shape, fuses it with an edge built from the curve's stretch, and reads the
// result back into a record, the fuse history carrying the tags across. The caller's outcome is
// assigned only after every step has succeeded, so an early return leaves it untouched.
Status ImprintCurveOnWire(const BodyData& body, const CurveRef& curve, double t_low, double t_high,
                          ImprintOutcome& outcome) {
  // The negated comparison refuses a NaN bound as well as an empty or reversed range.
  if (!curve || !(t_high > t_low)) return Status::kBadArgument;
  TaggedInput input;
  input.body = &body;
  if (Status st = BodyToShape(body, input.shape, input.tags); st != Status::kOk) return st;
  return Guarded([&]() {
    BRepBuilderAPI_MakeEdge edge_maker(curve->Curve(), t_low, t_high);
    if (!edge_maker.IsDone()) return Status::kDegenerate;
    const TopoDS_Edge tool = edge_maker.Edge();
    BRepAlgoAPI_BuilderAlgo fuse;
    TopTools_ListOfShape arguments;
    arguments.Append(input.shape);
    arguments.Append(tool);
    fuse.SetArguments(arguments);
    fuse.SetRunParallel(Standard_False);
    fuse.SetToFillHistory(Standard_True);
    fuse.Build();
    if (fuse.HasErrors() || !fuse.IsDone()) return Status::kAlgorithmFailed;
    ImprintOutcome local;
    if (Status st = ReadBackWithHistory(fuse.Shape(), {&input}, fuse.History(), local.result);
        st != Status::kOk)
      return st;
    // The map counts from 1 and FindIndex answers 0 for an edge it lacks, while new_edges counts
    // from 0: map index 5 is stored as 4.
    TopTools_IndexedMapOfShape result_edges;
    TopExp::MapShapes(fuse.Shape(), TopAbs_EDGE, result_edges);
    for (const TopoDS_Shape& piece : fuse.Modified(tool)) {
      const int index = result_edges.FindIndex(piece);
      if (index > 0) local.new_edges.push_back(index - 1);
    }
    // A tool edge that the fuse left whole has no entry in Modified, so it is looked up in the
    // result directly.
    if (result_edges.Contains(tool)) local.new_edges.push_back(result_edges.FindIndex(tool) - 1);
    outcome = std::move(local);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
