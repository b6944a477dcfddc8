// The tolerances an import writes are the source's, scaled into metres: the largest vertex and
// edge tolerance of the part file, and of the .brep written back from it, stay within ten times
// the source's. mal_tige and solid hold a closed circular edge whose tolerance in the source
// itself is its start parameter (pi/2 mm): the part file keeps that edge's tolerance as it is,
// and its vertex covers it, as the engine's tolerance order asks.
#include <gtest/gtest.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <string>
#include <vector>

#include "translate_command.h"
#include "translate_command_runs.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/file_test_support.h"

namespace {

using translate_command::TcCommand;
using translate_command::TcRun;

// The largest tolerance of the shape's vertices and edges.
double ShapeTolerance(const TopoDS_Shape& shape) {
  double most = 0.0;
  for (TopExp_Explorer ex(shape, TopAbs_VERTEX); ex.More(); ex.Next())
    most = std::max(most, BRep_Tool::Tolerance(TopoDS::Vertex(ex.Current())));
  for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
    most = std::max(most, BRep_Tool::Tolerance(TopoDS::Edge(ex.Current())));
  return most;
}

double BrepTolerance(const std::string& path) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (!BRepTools::Read(shape, path.c_str(), builder) || shape.IsNull()) return -1.0;
  return ShapeTolerance(shape);
}

// The largest vertex and edge tolerance of the part file's bodies, in metres.
double PartFileTolerance(const std::string& path) {
  EXPECT_EQ(ConnectorStartup(), 0);
  double most = -1.0;
  for (int body : zilkmil::testing::ReadParts(path, 0)) {
    most = std::max(most, 0.0);
    for (int vertex : zilkmil::testing::ListOf(ZILKMILBodyGetVertices, body)) {
      double tolerance = 0.0;
      EXPECT_EQ(ZILKMILVertexGetTolerance(vertex, &tolerance), zilkmil::kResultOk);
      most = std::max(most, tolerance);
    }
    for (int edge : zilkmil::testing::ListOf(ZILKMILBodyGetEdges, body)) {
      double tolerance = 0.0;
      EXPECT_EQ(ZILKMILEdgeGetTolerance(edge, &tolerance), zilkmil::kResultOk);
      most = std::max(most, tolerance);
    }
  }
  EXPECT_EQ(ConnectorShutdown(), 0);
  return most;
}

TEST(ImportTolerances, StayWithinTenTimesTheSourcesInThePartFileAndBack) {
  struct Case {
    const char* model;
    const char* route;  // "" for the import, "--from-brep " for the kernel's own reader
  };
  const Case cases[] = {
      {"mal_tige.brep", ""},
      {"mal_tige.brep", "--from-brep "},
      {"solid.brep", ""},
      {"solid.brep", "--from-brep "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.route) + c.model);
    zilkmil::testing::TempFolder folder;
    const std::string source = std::string(ZILKTEST_OCCT_DATA_DIR) + "/" + c.model;
    const std::string part = folder.File("part.x_t"), back = folder.File("back.brep");
    const double millimetres = BrepTolerance(source);
    ASSERT_GT(millimetres, 0.0);
    const TcRun in = TcCommand(c.route + source + " " + part);
    ASSERT_EQ(in.exit, kExitDone) << in.err;
    const double metres = PartFileTolerance(part);
    EXPECT_GT(metres, 0.0);
    EXPECT_LE(metres, 10.0 * 1e-3 * millimetres);
    const TcRun out = TcCommand(part + " " + back);
    ASSERT_EQ(out.exit, kExitDone) << out.err;
    const double returned = BrepTolerance(back);
    EXPECT_GT(returned, 0.0);
    EXPECT_LE(returned, 10.0 * millimetres);
  }
}

}  // namespace
