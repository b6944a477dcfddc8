// Short edges by the kernel's check (fault 9): an edge is short when its vertices' tolerance
// spheres cover it, not merely when it is too short for a boolean to split it. A face with a side
// a few tolerances long is valid to the engine's analyzer and to the kernel alike; a side the
// spheres of its ends cover is the kernel's fault alone (the analyzer does not measure lengths).
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <string>
#include <vector>

#include "kernel_round_trip.h"
#include "zilktest/model_checks.h"
#include "zilktest/sound_sweep.h"

namespace zilkmil {
namespace {

// A planar rectangle `width` by 1e-4 whose edges and vertices all carry `tolerance`: its two
// sides across are `width` long.
TopoDS_Shape Rectangle(double width, double tolerance) {
  const double height = 1e-4;
  BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, 0), gp_Pnt(width, 0, 0), gp_Pnt(width, height, 0),
                                     gp_Pnt(0, height, 0), true);
  const TopoDS_Face face = BRepBuilderAPI_MakeFace(new Geom_Plane(gp::XOY()), polygon.Wire(), true);
  BRep_Builder builder;
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next())
    builder.UpdateEdge(TopoDS::Edge(ex.Current()), tolerance);
  for (TopExp_Explorer ex(face, TopAbs_VERTEX); ex.More(); ex.Next())
    builder.UpdateVertex(TopoDS::Vertex(ex.Current()), tolerance);
  return face;
}

std::vector<int> EdgesOf(int body) {
  int n = 0;
  int* list = nullptr;
  EXPECT_EQ(ZILKMILBodyGetEdges(body, &n, &list), kResultOk);
  std::vector<int> edges(list, list + n);
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
  return edges;
}

struct ShortEdgeCase {
  const char* name;
  double width;      // the length of the two sides across
  double tolerance;  // of every edge and vertex
  int short_edges;   // the edges the kernel reports short (fault 9), and nothing else
};

void PrintTo(const ShortEdgeCase& c, std::ostream* out) {
  *out << c.name;
}

class ShortEdgeCheck : public testing::KernelSession,
                       public ::testing::WithParamInterface<ShortEdgeCase> {};

TEST_P(ShortEdgeCheck, ReportsTheEdgesTheirVerticesCover) {
  const ShortEdgeCase& c = GetParam();
  const TopoDS_Shape face = Rectangle(c.width, c.tolerance);
  ASSERT_TRUE(BRepCheck_Analyzer(face).IsValid());
  const int body = Import(face);
  ASSERT_NE(body, 0);

  const std::vector<ZILKMILCheckError> faults = testing::CheckRecords(body);
  int short_edges = 0;
  for (const ZILKMILCheckError& f : faults) {
    EXPECT_EQ(f.code, kFaultShortEdge) << testing::DescribeRecords(faults);
    int cls = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(f.entity, &cls), kResultOk);
    EXPECT_EQ(cls, kClassEdge);
    ++short_edges;
  }
  EXPECT_EQ(short_edges, c.short_edges) << testing::DescribeRecords(faults);

  // Each edge's own check says the same of it.
  int edges_short = 0;
  for (int edge : EdgesOf(body)) {
    const ZILKMILEdgeCheckOpt options;
    int n = -1;
    ZILKMILCheckError* found = nullptr;
    ASSERT_EQ(ZILKMILEdgeCheck(edge, &options, &n, &found), kResultOk);
    for (int i = 0; i < n; ++i) edges_short += found[i].code == kFaultShortEdge ? 1 : 0;
    if (found) {
      EXPECT_EQ(ZILKMILArrayDelete(found), kResultOk);
    }
  }
  EXPECT_EQ(edges_short, c.short_edges);

  // The kernel's body converts back to a face the analyzer passes.
  const TopoDS_Shape converted = testing::ConvertedShape(body, File("converted.brep"));
  ASSERT_FALSE(converted.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(converted).IsValid());
}

const ShortEdgeCase kShortEdgeCases[] = {
    {"LongAndTight", 1e-4, 1e-7, 0},
    // 3.3 tolerances long: the spheres of its ends leave 1.3 of it free, less than twice the
    // edge's tolerance, so no boolean could split it; it is a valid edge all the same.
    {"FewTolerancesLong", 3.3e-6, 1e-6, 0},
    {"JustLongerThanItsVerticesSpheres", 2.5e-6, 1e-6, 0},
    {"CoveredByItsVerticesSpheres", 1.5e-6, 1e-6, 2},
};

INSTANTIATE_TEST_SUITE_P(Rectangles, ShortEdgeCheck, ::testing::ValuesIn(kShortEdgeCases),
                         [](const ::testing::TestParamInfo<ShortEdgeCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zilkmil
