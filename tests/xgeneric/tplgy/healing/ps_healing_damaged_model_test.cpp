// The body operations' healing on a real model damaged in one place (CrankArm with one edge's
// curve moved off its faces, or one face's plane scaled away from its edges): the damaged model
// fails the engine's analyzer, and the kernel's check must say so; the healing then answers
// success only with a body the kernel's check passes and whose conversion back to an engine shape
// the analyzer passes too, or fails with the partition as it was.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil_testing/body_round_trip.h"
#include "zilktest/file_test_support.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

enum class DamageKind {
  kEdgeCurveMoved,     // the edge's curve moved by `amount` along x
  kFaceSurfaceScaled,  // the face's surface scaled by `amount` about the model's box centre
};

struct DamagedCase {
  const char* name;
  DamageKind kind;
  int index;  // of the edge or face, in the engine's map of the model's edges or faces
  double amount;
};

// The sample model with one entity's geometry damaged in place (a copy: the model stays whole).
TopoDS_Shape Damaged(const TopoDS_Shape& model, const DamagedCase& c) {
  TopoDS_Shape copy = BRepBuilderAPI_Copy(model).Shape();
  BRep_Builder builder;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(copy, c.kind == DamageKind::kEdgeCurveMoved ? TopAbs_EDGE : TopAbs_FACE, map);
  if (c.index < 1 || c.index > map.Extent()) return TopoDS_Shape();
  TopLoc_Location location;
  if (c.kind == DamageKind::kEdgeCurveMoved) {
    const TopoDS_Edge edge = TopoDS::Edge(map(c.index));
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
    if (curve.IsNull()) return TopoDS_Shape();
    const Handle(Geom_Curve) moved =
        Handle(Geom_Curve)::DownCast(curve->Translated(gp_Vec(c.amount, 0.0, 0.0)));
    builder.UpdateEdge(edge, moved, location, BRep_Tool::Tolerance(edge));
    return copy;
  }
  Bnd_Box box;
  BRepBndLib::Add(model, box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const TopoDS_Face face = TopoDS::Face(map(c.index));
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  const Handle(Geom_Surface) scaled = Handle(Geom_Surface)::DownCast(
      surface->Scaled(gp_Pnt(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1)), c.amount));
  builder.UpdateFace(face, scaled, location, BRep_Tool::Tolerance(face));
  return copy;
}

// The kernel body converted to an engine shape (null when it cannot be).
TopoDS_Shape Converted(int body, const std::string& path) {
  zilkmil::testing::BodyRoundTrip round(body);
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (round.ReadBody() != zilkmil::kResultOk || round.BodyToShape() != zilkmil::kResultOk ||
      round.WriteShape(path.c_str()) != zilkmil::kResultOk ||
      !BRepTools::Read(shape, path.c_str(), builder))
    return TopoDS_Shape();
  return shape;
}

void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

class HealingDamagedModel : public TopologySession,
                            public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(HealingDamagedModel, SuccessOnlyWithABodyTheCheckAndTheAnalyzerPass) {
  const DamagedCase& c = GetParam();
  TopoDS_Shape model;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(model, (std::string(ZILK_OCCT_DATA_DIR) + "/CrankArm.brep").c_str(),
                              builder));
  const TopoDS_Shape damaged = Damaged(model, c);
  ASSERT_FALSE(damaged.IsNull());
  ASSERT_FALSE(BRepCheck_Analyzer(damaged).IsValid()) << "the damage is one the analyzer sees";
  const zilkmil::testing::TempFolder folder;
  const std::string source = folder.File("damaged.brep");
  ASSERT_TRUE(BRepTools::Write(damaged, source.c_str()));
  const int body = Import(source);
  ASSERT_NE(body, 0);
  const std::vector<ZILKMILCheckError> before = zilkmil::testing::CheckRecords(body);
  EXPECT_FALSE(before.empty()) << "the kernel's check sees the damage too";
  const zilktest::PartitionState state(partition_);

  const ZILPResult answer = Ps_TagPointer<Ps_BodyTag>(body)->DoHealing();

  const TopoDS_Shape converted = Converted(body, folder.File("healed.brep"));
  ASSERT_FALSE(converted.IsNull());
  const std::vector<ZILKMILCheckError> after = zilkmil::testing::CheckRecords(body);
  if (answer.IsSuccess()) {
    EXPECT_TRUE(after.empty()) << zilkmil::testing::DescribeRecords(after);
    EXPECT_TRUE(BRepCheck_Analyzer(converted).IsValid())
        << "a healed body the kernel calls clean converts to a shape the analyzer rejects";
  } else {
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
  // Either way the two judges agree on the body the healing left.
  EXPECT_EQ(after.empty(), BRepCheck_Analyzer(converted).IsValid())
      << zilkmil::testing::DescribeRecords(after);
}

// Edge 28 is a circle of face 6, a plane: both damages leave the face unorientable to the
// analyzer (its edge off its surface).
INSTANTIATE_TEST_SUITE_P(
    CrankArm, HealingDamagedModel,
    ::testing::Values(DamagedCase{"EdgeCurveMoved", DamageKind::kEdgeCurveMoved, 28, 1e-2},
                      DamagedCase{"PlaneScaled", DamageKind::kFaceSurfaceScaled, 6, 1.01}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

}  // namespace
