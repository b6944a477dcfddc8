// Sewing's problem report says what is left after the steps that ran: asking for wider steps
// that are never needed (every piece closed at the first width) changes nothing in it.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <utility>

#include "occt/body_algorithms.h"
#include "occt_fixtures.h"

namespace zilkmil {
namespace occt {
namespace {

using testing_fixtures::Tagged;
using testing_fixtures::UnsharedFaces;

std::vector<std::pair<SewProblemKind, std::vector<int>>> Problems(
    const std::vector<BodyData>& sheets, std::vector<double> widths) {
  SewOptions options;
  options.tolerances = std::move(widths);
  SewOutcome outcome;
  EXPECT_EQ(SewBodies(sheets, options, outcome), Status::kOk);
  std::vector<std::pair<SewProblemKind, std::vector<int>>> out;
  for (const SewProblemGroup& g : outcome.problems) out.emplace_back(g.kind, g.tags);
  return out;
}

TEST(BodySewProblems, StepsNeverNeededLeaveTheReportAsItIs) {
  struct Case {
    const char* what;
    TopoDS_Shape shape;
    size_t problems;  // groups at the first width
  } cases[] = {
      // The apex of the cone and the sphere's poles are degenerate edges already: the sewing
      // lists them among the degenerate shapes, but they are no problem (they failed the sewing
      // of copies of faces that close into a clean solid).
      {"cone faces", BRepPrimAPI_MakeCone(2.0, 0.0, 3.0).Shape(), 0},
      {"sphere faces", BRepPrimAPI_MakeSphere(2.0).Shape(), 0},
      {"box faces", BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape(), 0},
  };
  for (const Case& c : cases) {
    int next = 1;
    const std::vector<BodyData> sheets = UnsharedFaces(c.shape, next);
    const auto single = Problems(sheets, {1e-6});
    EXPECT_EQ(single.size(), c.problems) << c.what;
    EXPECT_EQ(Problems(sheets, {1e-6, 1e-4, 1e-2}), single) << c.what;
  }
}

// A unit square on the plane z = 0 from (x, y), as a sheet, its vertices 1e-6 wide; with `stub`,
// its side coming down to the corner at (x, y) stops 5e-7 short of it, and an edge of 5e-7 joins
// it to the corner.
BodyData SquareSheet(double x, double y, bool stub, int& next_tag) {
  BRep_Builder builder;
  const gp_Pnt corners[4] = {gp_Pnt(x, y, 0), gp_Pnt(x + 1, y, 0), gp_Pnt(x + 1, y + 1, 0),
                             gp_Pnt(x, y + 1, 0)};
  TopoDS_Vertex v[4];
  for (int i = 0; i < 4; ++i) builder.MakeVertex(v[i], corners[i], 1e-6);
  TopoDS_Vertex side_end = v[0];
  if (stub) builder.MakeVertex(side_end, gp_Pnt(x, y + 5e-7, 0), 1e-6);
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  for (int i = 0; i < 3; ++i)
    builder.Add(wire, BRepBuilderAPI_MakeEdge(v[i], v[i + 1]).Edge());
  builder.Add(wire, BRepBuilderAPI_MakeEdge(v[3], side_end).Edge());
  if (stub) builder.Add(wire, BRepBuilderAPI_MakeEdge(side_end, v[0]).Edge());
  wire.Closed(Standard_True);
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  builder.Add(shell, BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), wire).Face());
  return Tagged(shell, next_tag);
}

// Two unit squares side by side, the first with an edge of 5e-7 at a corner, shorter than the
// minimal tolerance of a sewing 1e-2 wide and inside its vertices' tolerance: the sewing collapses
// it into one vertex, not at a pole. That is no problem of the sewing: the sheet comes sewn, valid
// by the kernel check and the engine's analyzer, with both squares' area.
TEST(BodySewProblems, AnEdgeCollapsedInsideItsVertexIsNoProblem) {
  int next = 1;
  const std::vector<BodyData> sheets = {SquareSheet(0, 0, true, next),
                                        SquareSheet(0, -1, false, next)};
  SewOptions options;
  options.tolerances = {1e-2};
  SewOutcome outcome;
  ASSERT_EQ(SewBodies(sheets, options, outcome), Status::kOk);
  for (const SewProblemGroup& g : outcome.problems)
    ADD_FAILURE() << "problem of kind " << static_cast<int>(g.kind) << " over " << g.tags.size()
                  << " tags";
  EXPECT_TRUE(outcome.unsewn.empty());
  ASSERT_EQ(outcome.bodies.size(), 1u);
  const BodyData& sewn = outcome.bodies[0].body;
  EXPECT_EQ(sewn.faces.size(), 2u);
  std::vector<Fault> faults;
  ASSERT_EQ(CheckBody(sewn, JudgeOptions(false, false), faults), Status::kOk);
  for (const Fault& f : faults) ADD_FAILURE() << FaultKindName(f.kind) << " on tag " << f.tag;
  TopoDS_Shape shape;
  ShapeTagMap tags;
  ASSERT_EQ(BodyToShape(sewn, shape, tags), Status::kOk);
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  EXPECT_NEAR(props.Mass(), 2.0, 1e-9);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
