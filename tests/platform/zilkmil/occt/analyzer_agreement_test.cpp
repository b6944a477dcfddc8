// The kernel's check and the engine's topology analyzer agree on every sample model: the model as
// read is valid to the analyzer exactly when its kernel body checks clean (faces against faces
// left out: the analyzer has no such search), and so is the kernel body converted back to a
// shape. Where they differ for a reason the difference is listed below with it.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Solid.hxx>
#include <filesystem>
#include <map>
#include <string>

#include "kernel_round_trip.h"
#include "zilktest/sample_models.h"
#include "zilktest/sound_sweep.h"

namespace zilkmil {
namespace {

using testing::CaseName;
using testing::kModels;
using testing::ReadModel;
using testing::SampleRoot;

// Models the two judge differently, with the reason. A model not listed must agree both ways.
const std::map<std::string, std::string>& KnownDifferences() {
  // The analyzer judges neither edge lengths nor continuity: the kernel's short edges (an edge no
  // longer than its vertices' tolerances, fault 9) and tangent breaks inside a face or an edge
  // (over kG1AngleTolerance, 1e-6 rad, fault 31) are its own. Measured here: CrankArm's breaks
  // are 7.6e-5 to 2.6e-4 rad on edges and 3.4e-5 rad on faces.
  const std::string short_edges = "short edges: the analyzer does not measure edge lengths";
  const std::string tangents = "tangent breaks: the analyzer does not judge continuity";
  static const std::map<std::string, std::string> differences = {
      {"iges/bearing.iges", short_edges},
      {"occ/MODERN_Sink_1.brep", short_edges},
      {"occ/CrankArm.brep", tangents},
      {"occ/face2.brep", tangents},
      {"step/linkrods.step", tangents},
      // The analyzer judges wire edges one by one; the kernel's wire edges meet only at the
      // vertices they share (11). Measured on this edge model, whose 2,828 edges share no vertex:
      // 3,664 meetings, 2,449 of them end to end at vertices of their own (at most 1.1e-8 apart),
      // 1,010 an end on another edge's inside, 205 insides crossing.
      {"occ/asahi.brep",
       "wire edges meeting away from a shared vertex: the analyzer does not look"},
  };
  return differences;
}

class AnalyzerAgreement : public testing::KernelSession,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(AnalyzerAgreement, KernelCheckAndAnalyzerAgreeBeforeAndAfterTheRoundTrip) {
  const std::string path = SampleRoot() + "/" + GetParam();
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
  const TopoDS_Shape shape = ReadModel(path);
  ASSERT_FALSE(shape.IsNull()) << path;
  const bool read_valid = BRepCheck_Analyzer(shape).IsValid();
  const int body = Import(shape);
  ASSERT_NE(body, 0);
  const std::string faults = testing::KernelFaultCodes(body);
  const TopoDS_Shape converted = testing::ConvertedShape(body, File("converted.brep"));
  ASSERT_FALSE(converted.IsNull());
  const bool converted_valid = BRepCheck_Analyzer(converted).IsValid();
  const std::string seen = std::string(GetParam()) +
                           ": analyzer on the model: " + (read_valid ? "valid" : "invalid") +
                           ", on the kernel's body: " + (converted_valid ? "valid" : "invalid") +
                           ", kernel faults:" + (faults.empty() ? " none" : faults);
  RecordProperty("agreement", seen);
  const auto known = KnownDifferences().find(GetParam());
  // The kernel's body converts back to a shape the analyzer judges as it judged the model.
  EXPECT_EQ(converted_valid, read_valid) << seen;
  if (known != KnownDifferences().end()) {
    SCOPED_TRACE(known->second);
    EXPECT_NE(read_valid, faults.empty()) << "listed as a difference, now agrees: " << seen;
    return;
  }
  EXPECT_EQ(read_valid, faults.empty()) << seen;
}

// Shapes of the sample models' kinds that the analyzer finds valid: the kernel's body of each
// checks clean and converts back to a valid shape.
class ModelConversion : public testing::KernelSession {};

// Axis_of_bearing holds a solid without a single face beside its real ones: the analyzer finds
// nothing to judge in it, and the kernel's body must not turn it into a solid region that no
// shell bounds (fault 28).
TEST_F(ModelConversion, EmptySolidMakesNoRegion) {
  TopoDS_Compound both;
  BRep_Builder builder;
  builder.MakeCompound(both);
  builder.Add(both, BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape());
  TopoDS_Solid empty;
  builder.MakeSolid(empty);
  builder.Add(both, empty);
  ASSERT_TRUE(BRepCheck_Analyzer(both).IsValid());
  const int body = Import(both);
  ASSERT_NE(body, 0);
  EXPECT_EQ(testing::KernelFaultCodes(body), "");
  // The box's outer shell and the exterior's side of it.
  EXPECT_EQ(testing::CountOf(ZILKMILBodyGetShells, body), 2);
  const TopoDS_Shape converted = testing::ConvertedShape(body, File("converted.brep"));
  ASSERT_FALSE(converted.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(converted).IsValid());
  GProp_GProps volume;
  BRepGProp::VolumeProperties(converted, volume);
  EXPECT_NEAR(volume.Mass(), 6000.0, 1e-9 * 6000.0);
}

// asahi holds edges in compounds, in no wire: the kernel's body keeps each connected set of them
// as a shell of its own, so that each converts to a connected engine wire.
TEST_F(ModelConversion, LooseEdgesMakeAShellForEachConnectedSet) {
  TopoDS_Compound edges;
  BRep_Builder builder;
  builder.MakeCompound(edges);
  const gp_Pnt a(0, 0, 0), b(10, 0, 0), c(10, 10, 0), far(50, 50, 50), farther(60, 50, 50);
  const TopoDS_Vertex va = BRepBuilderAPI_MakeVertex(a), vb = BRepBuilderAPI_MakeVertex(b),
                      vc = BRepBuilderAPI_MakeVertex(c);
  builder.Add(edges, BRepBuilderAPI_MakeEdge(va, vb).Edge());
  builder.Add(edges, BRepBuilderAPI_MakeEdge(vb, vc).Edge());
  builder.Add(edges, BRepBuilderAPI_MakeEdge(far, farther).Edge());
  ASSERT_TRUE(BRepCheck_Analyzer(edges).IsValid());
  const int body = Import(edges);
  ASSERT_NE(body, 0);
  EXPECT_EQ(testing::KernelFaultCodes(body), "");
  // The two edges through b, and the edge far off.
  EXPECT_EQ(testing::CountOf(ZILKMILBodyGetShells, body), 2);
  const TopoDS_Shape converted = testing::ConvertedShape(body, File("converted.brep"));
  ASSERT_FALSE(converted.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(converted).IsValid());
  int converted_edges = 0;
  for (TopExp_Explorer ex(converted, TopAbs_EDGE); ex.More(); ex.Next()) ++converted_edges;
  EXPECT_EQ(converted_edges, 3);
}

INSTANTIATE_TEST_SUITE_P(Corpus, AnalyzerAgreement, ::testing::ValuesIn(kModels), CaseName);

}  // namespace
}  // namespace zilkmil
