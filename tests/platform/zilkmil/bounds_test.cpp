// Boxes of bodies and their parts on a real 10 mm cube: the box hugs the geometry (no tolerance
// gap), a face or edge is flat where it should be, and a refused call leaves the box alone. The
// loose box of a body always holds its exact box.
#include <cmath>
#include <iomanip>
#include <string>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;

namespace {

using zilktest::KernelModel;

constexpr double kTol = 1e-6;

double Size(const ZILKMILBox& b, int axis) {
  return axis == 0 ? b.x_high - b.x_low : axis == 1 ? b.y_high - b.y_low : b.z_high - b.z_low;
}

class Bounds : public ZilkmilSession {
 protected:
  void SetUp() override {
    ZilkmilSession::SetUp();
    ASSERT_EQ(ImportBrepFile(KernelModel("box10.brep").c_str(), &box_), kResultOk);
  }
  int box_ = 0;
};

TEST_F(Bounds, CubeBoxIsTenEachWayWithoutGap) {
  ZILKMILBox b;
  ASSERT_EQ(ZILKMILBounds(box_, &b), kResultOk);
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(Size(b, axis), 10.0, kTol) << axis;
  // The cube's corner sits at the origin.
  EXPECT_NEAR(b.x_low, 0.0, kTol);
  EXPECT_NEAR(b.y_low, 0.0, kTol);
  EXPECT_NEAR(b.z_low, 0.0, kTol);
}

// Each face is a 10 x 10 square flat along one axis; each edge is 10 long along one axis; each
// vertex is a point on the cube's corners.
TEST_F(Bounds, FacesEdgesAndVerticesHaveTheirOwnBoxes) {
  struct Part {
    ZILKMILResult (*list)(int, int*, int**);
    int count;
    int flat_axes;  // axes of zero extent
  };
  const Part parts[] = {
      {ZILKMILBodyGetFaces, 6, 1}, {ZILKMILBodyGetEdges, 12, 2}, {ZILKMILBodyGetVertices, 8, 3}};
  for (const Part& part : parts) {
    const std::vector<int> tags = TagList(part.list, box_);
    ASSERT_EQ(static_cast<int>(tags.size()), part.count);
    for (int tag : tags) {
      ZILKMILBox b;
      ASSERT_EQ(ZILKMILBounds(tag, &b), kResultOk) << tag;
      int flat = 0;
      for (int axis = 0; axis < 3; ++axis) {
        const double size = Size(b, axis);
        EXPECT_TRUE(std::abs(size) < kTol || std::abs(size - 10.0) < kTol) << tag << " " << size;
        flat += std::abs(size) < kTol ? 1 : 0;
      }
      EXPECT_EQ(flat, part.flat_axes) << tag;
    }
  }
}

// Bounded geometry over its whole range: a circle of radius 2 in the xy plane, a sphere of radius
// 2, both about (1, 0, 0).
TEST_F(Bounds, BoundedCurvesAndSurfacesHugTheirShape) {
  ZILKMILCircleDef circle;
  circle.basis.location = {1.0, 0.0, 0.0};
  circle.radius = 2.0;
  ZILKMILSphereDef sphere;
  sphere.basis.location = {1.0, 0.0, 0.0};
  sphere.radius = 2.0;
  int curve = 0, surface = 0;
  ASSERT_EQ(ZILKMILCreateCircle(&circle, &curve), kResultOk);
  ASSERT_EQ(ZILKMILCreateSphere(&sphere, &surface), kResultOk);
  struct Case {
    const char* name;
    int entity;
    double z_half;
  };
  const Case cases[] = {{"circle", curve, 0.0}, {"sphere", surface, 2.0}};
  for (const Case& c : cases) {
    ZILKMILBox b;
    ASSERT_EQ(ZILKMILBounds(c.entity, &b), kResultOk) << c.name;
    EXPECT_NEAR(b.x_low, -1.0, kTol) << c.name;
    EXPECT_NEAR(b.x_high, 3.0, kTol) << c.name;
    EXPECT_NEAR(b.y_low, -2.0, kTol) << c.name;
    EXPECT_NEAR(b.y_high, 2.0, kTol) << c.name;
    EXPECT_NEAR(b.z_low, -c.z_half, kTol) << c.name;
    EXPECT_NEAR(b.z_high, c.z_half, kTol) << c.name;
  }
}

// Both box calls, exact and loose: a refusal writes nothing into the box.
TEST_F(Bounds, RefusedCallsLeaveTheBoxUntouched) {
  int dead = 0;
  ASSERT_EQ(ImportBrepFile(KernelModel("box10.brep").c_str(), &dead), kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &dead), kResultOk);
  ZILKMILCylinderDef cyl;
  cyl.radius = 3.0;
  int cylinder = 0;
  ASSERT_EQ(ZILKMILCreateCylinder(&cyl, &cylinder), kResultOk);
  const int face = TagList(ZILKMILBodyGetFaces, box_)[0];
  // Topology alone (no points, curves or surfaces) has no extent to bound.
  int bare = 0;
  ASSERT_EQ(
      zilkmil::testing::BoxDescription().Make(ZILKMILCreateSolidTplgy, &bare, nullptr, nullptr),
      kResultOk);
  using BoxCall = ZILKMILResult (*)(int, ZILKMILBox*);
  struct Case {
    const char* name;
    BoxCall call;
    int entity;
    ZILKMILResult expected;
  };
  const Case cases[] = {
      {"exact: dead body", ZILKMILBounds, dead, kResultNotAnEntity},
      {"exact: tag 0", ZILKMILBounds, 0, kResultNotAnEntity},
      {"exact: infinite cylinder", ZILKMILBounds, cylinder, kResultWrongEntityType},
      {"exact: body without geometry", ZILKMILBounds, bare, kResultFailure},
      {"loose: dead body", ZILKMILBodyLooseBounds, dead, kResultNotAnEntity},
      {"loose: tag 0", ZILKMILBodyLooseBounds, 0, kResultNotAnEntity},
      {"loose: a face", ZILKMILBodyLooseBounds, face, kResultWrongEntityType},
      {"loose: body without geometry", ZILKMILBodyLooseBounds, bare, kResultFailure},
  };
  for (const Case& c : cases) {
    ZILKMILBox b{7, 7, 7, 7, 7, 7};
    EXPECT_EQ(c.call(c.entity, &b), c.expected) << c.name;
    EXPECT_EQ(b.x_low, 7.0) << c.name;
    EXPECT_EQ(b.z_high, 7.0) << c.name;
  }
  EXPECT_EQ(ZILKMILBounds(box_, nullptr), kResultBadArgument);
  EXPECT_EQ(ZILKMILBodyLooseBounds(box_, nullptr), kResultBadArgument);
}

// The loose box holds the exact one on every side, on planar, B-spline and curved solids, and
// stays near it (it is built from the same geometry, widened by tolerances and control polygons).
TEST_F(Bounds, LooseBodyBoxHoldsTheExactBox) {
  for (const char* model :
       {"box10.brep", "box10_nurbs.brep", "cylinder_r3_h20.brep", "cylinder_r3_h20_nurbs.brep",
        "cone_r4_h10.brep", "cylinder_r3_h20_tol1e-4.brep"}) {
    int body = 0;
    ASSERT_EQ(ImportBrepFile(KernelModel(model).c_str(), &body), kResultOk) << model;
    ZILKMILBox exact, loose;
    ASSERT_EQ(ZILKMILBounds(body, &exact), kResultOk) << model;
    ASSERT_EQ(ZILKMILBodyLooseBounds(body, &loose), kResultOk) << model;
    const double* e = &exact.x_low;
    const double* l = &loose.x_low;
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(l[i], e[i]) << model << " low " << i;
      EXPECT_GE(l[i + 3], e[i + 3])
          << model << " high " << i << std::setprecision(17) << " " << l[i + 3] << " " << e[i + 3];
      EXPECT_LT(e[i] - l[i], 0.5 * Size(exact, i) + 1e-3) << model << " low " << i;
      EXPECT_LT(l[i + 3] - e[i + 3], 0.5 * Size(exact, i) + 1e-3) << model << " high " << i;
    }
  }
}

}  // namespace
