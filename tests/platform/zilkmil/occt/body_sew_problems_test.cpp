// Sewing's problem report says what is left after the steps that ran: asking for wider steps
// that are never needed (every piece closed at the first width) changes nothing in it.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <utility>

#include "occt/body_algorithms.h"
#include "occt_fixtures.h"

namespace zilkmil {
namespace occt {
namespace {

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

}  // namespace
}  // namespace occt
}  // namespace zilkmil
