// The tolerances an import writes are the source's, scaled into metres: the largest vertex and
// edge tolerance of the part file, and of the .brep written back from it, stay within ten times
// the source's. mal_tige and solid hold a closed circular edge whose tolerance in the source
// itself is its start parameter (pi/2 mm): the part file keeps that edge's tolerance as it is,
// and its vertex covers it, as the engine's tolerance order asks.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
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

// A lone B-spline face (a bump over 40 x 30 mm) and a free shell (a box's five faces, no lid),
// their vertices and edges at the engine's finest tolerance, 1e-7 mm.
TopoDS_Shape LoneBSplineFace() {
  TColgp_Array2OfPnt poles(1, 4, 1, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      poles(i, j) = gp_Pnt(40.0 * (i - 1) / 3.0, 30.0 * (j - 1) / 3.0,
                           (i == 2 || i == 3) && (j == 2 || j == 3) ? 6.0 : 0.0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0;
  knots(2) = 1.0;
  TColStd_Array1OfInteger mults(1, 2);
  mults(1) = 4;
  mults(2) = 4;
  const Handle(Geom_BSplineSurface) surface =
      new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
  return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

TopoDS_Shape OpenBoxShell() {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(20.0, 15.0, 10.0).Shape();
  TopoDS_Shell shell;
  BRep_Builder builder;
  builder.MakeShell(shell);
  int count = 0;
  for (TopExp_Explorer ex(box, TopAbs_FACE); ex.More(); ex.Next())
    if (++count < 6) builder.Add(shell, ex.Current());
  return shell;
}

int FaceCount(const TopoDS_Shape& shape) {
  int count = 0;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) ++count;
  return count;
}

double Area(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

// A lone face and a free shell come in as sheets holding their source's tolerances (within ten
// times), not the sheet maker's coarser series; the part file's bodies check clean, and what comes
// back is valid with the faces and area of the source.
TEST(ImportTolerances, LoneFacesAndFreeShellsKeepTheirSourcesFineTolerances) {
  struct Case {
    const char* name;
    TopoDS_Shape (*make)();
  };
  const Case cases[] = {{"lone B-spline face", LoneBSplineFace}, {"free shell", OpenBoxShell}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zilkmil::testing::TempFolder folder;
    const std::string source = folder.File("source.brep"), part = folder.File("part.x_t"),
                      back = folder.File("back.brep");
    const TopoDS_Shape shape = c.make();
    ASSERT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    ASSERT_TRUE(BRepTools::Write(shape, source.c_str()));
    const double millimetres = ShapeTolerance(shape);
    ASSERT_LE(millimetres, 1e-7);

    const TcRun in = TcCommand(source + " " + part);
    ASSERT_EQ(in.exit, kExitDone) << in.err;
    // The kernel answers 0 for an edge or vertex as exact as it holds them.
    const double metres = PartFileTolerance(part);
    EXPECT_GE(metres, 0.0);
    EXPECT_LE(metres, 10.0 * 1e-3 * millimetres);
    EXPECT_EQ(ConnectorStartup(), 0);
    const std::vector<int> bodies = zilkmil::testing::ReadParts(part, 0);
    EXPECT_EQ(bodies.size(), 1u);
    for (int body : bodies) EXPECT_EQ(zilkmil::testing::CheckFaults(body), 0u);
    EXPECT_EQ(ConnectorShutdown(), 0);

    const TcRun out = TcCommand(part + " " + back);
    ASSERT_EQ(out.exit, kExitDone) << out.err;
    TopoDS_Shape returned;
    BRep_Builder builder;
    ASSERT_TRUE(BRepTools::Read(returned, back.c_str(), builder));
    EXPECT_TRUE(BRepCheck_Analyzer(returned).IsValid());
    EXPECT_LE(ShapeTolerance(returned), 10.0 * millimetres);
    EXPECT_EQ(FaceCount(returned), FaceCount(shape));
    EXPECT_NEAR(Area(returned), Area(shape), 1e-6 * Area(shape));
  }
}

}  // namespace
