// The sewn-solid orientation agrees with the engine's classifier on real solids, either way in.
#include "occt/algorithms/body_sew_orient.h"

#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <functional>
#include <string>
#include <vector>

#include "occt/convert/shape_convert.h"
#include "occt_fixtures.h"

namespace zilkmil {
namespace occt {
namespace {

// Compares the orientation OrientSewnSolid leaves on a solid with the one
// BRepLib::OrientClosedSolid leaves on a copy. Each case holds a builder function, so its shape is
// modelled or loaded only when its test runs. Each solid found in that shape goes through both,
// first as built and then reversed.
struct OrientCase {
  const char* name;
  std::function<TopoDS_Shape()> make;
};

std::vector<TopoDS_Solid> Solids(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Solid> solids;
  for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next())
    solids.push_back(TopoDS::Solid(ex.Current()));
  return solids;
}

TopoDS_Shape SampleShape(const char* name) {
  TopoDS_Shape shape;
  // EXPECT, since gtest's ASSERT macros return without a value and so do not compile here.
  EXPECT_EQ(LoadBrepShape(testing_fixtures::Sample(name), shape), Status::kOk);
  return shape;
}

class SewnSolidOrientation : public ::testing::TestWithParam<OrientCase> {};

TEST_P(SewnSolidOrientation, MaterialEndsUpInsideAsTheClassifierPutsIt) {
  const std::vector<TopoDS_Solid> solids = Solids(GetParam().make());
  ASSERT_FALSE(solids.empty());
  for (const TopoDS_Solid& original : solids) {
    for (bool inside_out : {false, true}) {
      TopoDS_Solid ours = original;
      if (inside_out) ours.Reverse();
      // Copied before OrientSewnSolid runs, so both start from the same orientation; flipping a
      // copy leaves the original alone.
      TopoDS_Solid engine = ours;
      OrientSewnSolid(ours);
      ASSERT_TRUE(BRepLib::OrientClosedSolid(engine));
      EXPECT_EQ(ours.Orientation(), engine.Orientation()) << (inside_out ? "inside out" : "");
      GProp_GProps props;
      BRepGProp::VolumeProperties(ours, props);
      // The volume is signed: the 2 x 3 x 4 box gives 24 with its material inside and -24 inside
      // out.
      EXPECT_GT(props.Mass(), 0.0);
    }
  }
}

// Names become part of the test names, so they must be unique and without dots or dashes.
INSTANTIATE_TEST_SUITE_P(
    OrientSewnSolid, SewnSolidOrientation,
    ::testing::Values(OrientCase{"Box", [] { return BRepPrimAPI_MakeBox(2, 3, 4).Shape(); }},
                      OrientCase{"Sphere",
                                 [] { return BRepPrimAPI_MakeSphere(gp_Pnt(1, 1, 1), 2).Shape(); }},
                      OrientCase{"Torus", [] { return BRepPrimAPI_MakeTorus(5, 1).Shape(); }},
                      OrientCase{"Bottom", [] { return SampleShape("Bottom.brep"); }},
                      OrientCase{"Motor", [] { return SampleShape("Motor-c.brep"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace occt
}  // namespace zilkmil
