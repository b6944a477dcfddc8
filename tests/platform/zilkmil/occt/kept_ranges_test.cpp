// The ranges a body's edges keep are the engine's own: after an import every edge with a curve
// spans exactly the parameters its engine edge had, including the models whose vertices lie
// beyond their curves' ends, where finding the ranges again from the vertices fails, and the
// body checks without edge faults.
#include <gtest/gtest.h>

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <string>
#include <vector>

#include "kernel_round_trip.h"

namespace zilkmil {
namespace {

class KeptRanges : public testing::KernelSession,
                   public ::testing::WithParamInterface<const char*> {};

TEST_P(KeptRanges, AreTheEnginesOwn) {
  const std::string path = std::string(ZILK_OCCT_DATA_DIR) + "/" + GetParam();
  TopoDS_Shape shape;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(shape, path.c_str(), builder)) << path;
  const int body = Import(shape);
  ASSERT_NE(body, 0);
  // The body's edges come in the order they were made: the engine's own order of the shape.
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  int n = 0;
  int* tags = nullptr;
  ASSERT_EQ(ZILKMILBodyGetEdges(body, &n, &tags), kResultOk);
  std::vector<int> kernel_edges(tags, tags + n);
  ASSERT_EQ(ZILKMILMemoryRelease(tags), kResultOk);
  ASSERT_EQ(n, edges.Extent());
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(edge)) continue;
    double first = 0.0, last = 0.0;
    BRep_Tool::Range(edge, first, last);
    ZILKMILDomain d;
    ASSERT_EQ(ZILKMILEdgeGetDomain(kernel_edges[static_cast<size_t>(i - 1)], &d), kResultOk) << i;
    EXPECT_EQ(d.low, first) << i;
    EXPECT_EQ(d.high, last) << i;
  }
  // The check runs, and finds nothing wrong with the edges: the faults left are the geometry's
  // own (B-splines of these models that are not G1).
  ZILKMILBodyCheckOpt options;
  int faults = -1;
  ZILKMILCheckError* list = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(body, &options, &faults, &list), kResultOk);
  for (int i = 0; i < faults; ++i) EXPECT_EQ(list[i].code, kFaultNotG1) << list[i].entity;
  if (list) {
    EXPECT_EQ(ZILKMILArrayDelete(list), kResultOk);
  }
}

std::string KeptRangesCaseName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Trimmed and B-spline edges whose vertices project off their curves (the first two), seams and
// poles of periodic surfaces, trimmed hyperbolas.
const char* const kRangeModels[] = {"CrankArm.brep", "face2.brep", "Ball.brep", "Pump_Nut.brep",
                                    "bottle.brep"};
INSTANTIATE_TEST_SUITE_P(Models, KeptRanges, ::testing::ValuesIn(kRangeModels), KeptRangesCaseName);

}  // namespace
}  // namespace zilkmil
