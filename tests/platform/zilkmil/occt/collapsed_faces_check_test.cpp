// The body check's self-intersection verdict on faces whose iso lines collapse to a point: the
// surface meeting itself there is sound, a fold anywhere else is still a fault.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Compound.hxx>
#include <array>
#include <functional>
#include <vector>

#include "occt/algorithms/body_check.h"
#include "occt_fixtures.h"

namespace zilkmil {
namespace occt {
namespace {

using namespace testing_fixtures;

// A cubic B-spline sheet through `rows` rows of four points each, linear across the rows: the
// first row may collapse to a point, and the rows' curve may loop over itself.
TopoDS_Shape CubicByLinearSheet(const std::vector<std::array<gp_Pnt, 4>>& rows) {
  TColgp_Array2OfPnt poles(1, 4, 1, static_cast<int>(rows.size()));
  for (size_t j = 0; j < rows.size(); ++j) {
    for (int i = 0; i < 4; ++i) poles(i + 1, static_cast<int>(j) + 1) = rows[j][i];
  }
  TColStd_Array1OfReal u_knots(1, 2), v_knots(1, 2);
  u_knots(1) = v_knots(1) = 0.0;
  u_knots(2) = v_knots(2) = 1.0;
  TColStd_Array1OfInteger u_mults(1, 2), v_mults(1, 2);
  u_mults(1) = u_mults(2) = 4;
  v_mults(1) = v_mults(2) = 2;
  Handle(Geom_BSplineSurface) surface =
      new Geom_BSplineSurface(poles, u_knots, v_knots, u_mults, v_mults, 3, 1);
  return BRepBuilderAPI_MakeFace(surface, 1e-7).Shape();
}

// A plane cubic at height z, scaled: open, or a loop crossing itself once (at x = 0).
std::array<gp_Pnt, 4> CubicRow(bool looped, double scale, double z) {
  const double x[4] = {-1.0, 3.0, -3.0, 1.0};
  const double open_x[4] = {-1.0, -0.3, 0.3, 1.0};
  const double y[4] = {0.0, 3.0, 3.0, 0.0};
  std::array<gp_Pnt, 4> row;
  for (int i = 0; i < 4; ++i) row[i] = gp_Pnt(scale * (looped ? x[i] : open_x[i]), scale * y[i], z);
  return row;
}

TopoDS_Shape TwoOverlappingSpheres() {
  BRep_Builder builder;
  TopoDS_Compound both;
  builder.MakeCompound(both);
  builder.Add(both, BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(2.0).Shape()).Shape());
  builder.Add(
      both, BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(gp_Pnt(3.0, 0.0, 0.0), 2.0).Shape())
                .Shape());
  return both;
}

int SelfIntersectionFaults(const TopoDS_Shape& shape) {
  int next = 1;
  const BodyData body = Tagged(shape, next);
  CheckOptions options;
  options.self_intersection = true;
  std::vector<Fault> faults;
  EXPECT_EQ(CheckBody(body, options, faults), Status::kOk);
  int found = 0;
  // Faces crossing one another, or a face's surface folding over itself.
  for (const Fault& f : faults)
    found += f.kind == FaultKind::kFacesCross || f.kind == FaultKind::kGeomSelfIntersects ? 1 : 0;
  return found;
}

TEST(CollapsedFacesCheck, OnlyFoldsAwayFromTheCollapsedIsoLinesAreFaults) {
  const gp_Pnt apex(0.0, 0.0, 0.0);
  struct Case {
    const char* name;
    std::function<TopoDS_Shape()> make;
    bool intersects;
  };
  const Case cases[] = {
      {"sphere as B-splines",
       [] { return BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(2.5).Shape()).Shape(); },
       false},
      {"spindle torus as B-splines (apexes inside the face)",
       [] { return BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeTorus(1.0, 2.0).Shape()).Shape(); },
       false},
      {"cone to its apex as B-splines",
       [] {
         return BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeCone(3.0, 0.0, 4.0).Shape()).Shape();
       },
       false},
      {"B-spline sheet with a collapsed edge",
       [&] {
         return CubicByLinearSheet({{apex, apex, apex, apex}, CubicRow(false, 2.0, 3.0)});
       },
       false},
      {"B-spline sheet folded over itself",
       [] {
         return CubicByLinearSheet({CubicRow(true, 2.0, 0.0), CubicRow(true, 2.0, 3.0)});
       },
       true},
      {"B-spline sheet with a collapsed edge folded over itself",
       [&] {
         return CubicByLinearSheet({{apex, apex, apex, apex}, CubicRow(true, 2.0, 3.0)});
       },
       true},
      {"two overlapping spheres as B-splines", TwoOverlappingSpheres, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int faults = SelfIntersectionFaults(c.make());
    if (c.intersects) {
      EXPECT_GT(faults, 0);
    } else {
      EXPECT_EQ(faults, 0);
    }
  }
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
