// One-face sheets made from surfaces over a parameter span: the sheet has the span's area, passes
// the kernel check and sits where the span puts it; a span the surface cannot give is refused
// and leaves nothing behind.
#include <cmath>
#include <limits>
#include <vector>

#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/numbers.h"
#include "zilktest/partition_state.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {

using zilkmil::testing::Plane;
using zilktest::kPi;

int Cylinder() {
  ZILKMILCylinderDef def;
  def.radius = 3.0;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateCylinder(&def, &tag), kResultOk);
  return tag;
}

size_t Count(ZILKMILResult (*ask)(int, int*, int**), int partition) {
  return TagList(ask, partition).size();
}

class SheetBody : public ZilkmilSession {};

struct SheetCase {
  const char* name;
  int (*surface)();
  ZILKMILSpan span;
  double area;
  ZILKMILBox box;
};

TEST_F(SheetBody, SheetOverASpanHasItsAreaAndPassesTheCheck) {
  const SheetCase cases[] = {
      {"plane", Plane, {-1.0, -2.0, 1.0, 2.0}, 8.0, {-1.0, -2.0, 0.0, 1.0, 2.0, 0.0}},
      // Half the cylinder (x >= 0 side from angle -pi/2 to pi/2), 5 high.
      {"cylinder",
       Cylinder,
       {-kPi / 2, 0.0, kPi / 2, 5.0},
       3.0 * kPi * 5.0,
       {0.0, -3.0, 0.0, 3.0, 3.0, 5.0}},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int surface = c.surface();
    int body = 0;
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(surface, c.span, &body), kResultOk);
    int type = -1;
    ASSERT_EQ(ZILKMILBodyGetType(body, &type), kResultOk);
    EXPECT_EQ(type, kBodyTypeSheet);
    EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body).size(), 1u);

    double amount = 0.0, mass = 0.0, periphery = 0.0, inertia[9];
    ZILKMILVector centre;
    ZILKMILTplgyMassPropsOpt options;
    ASSERT_EQ(ZILKMILGetMassProps(1, &body, 1.0, &options, &amount, &mass, &centre, inertia,
                                  &periphery, 1),
              kResultOk);
    EXPECT_NEAR(amount, c.area, 1e-6 * c.area);

    ZILKMILBodyCheckOpt check;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    ASSERT_EQ(ZILKMILCheckBody(body, &check, &n, &faults), kResultOk);
    EXPECT_EQ(n, 0);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }

    ZILKMILBox b;
    ASSERT_EQ(ZILKMILBounds(body, &b), kResultOk);
    EXPECT_NEAR(b.x_low, c.box.x_low, 1e-6);
    EXPECT_NEAR(b.y_low, c.box.y_low, 1e-6);
    EXPECT_NEAR(b.z_low, c.box.z_low, 1e-6);
    EXPECT_NEAR(b.x_high, c.box.x_high, 1e-6);
    EXPECT_NEAR(b.y_high, c.box.y_high, 1e-6);
    EXPECT_NEAR(b.z_high, c.box.z_high, 1e-6);
  }
}

TEST_F(SheetBody, BadSpanIsRefusedAndLeavesNothing) {
  const int plane = Plane();
  const int cylinder = Cylinder();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    int surface;
    ZILKMILSpan span;
    ZILKMILResult expected;
  };
  const Case cases[] = {
      {"inverted u", plane, {1.0, -2.0, -1.0, 2.0}, kResultIntervalReversed},
      {"empty v", plane, {-1.0, 2.0, 1.0, 2.0}, kResultIntervalReversed},
      {"not a number", plane, {nan, -2.0, 1.0, 2.0}, kResultBadArgument},
      {"more than a turn", cylinder, {0.0, 0.0, 3.0 * kPi, 1.0}, kResultSpanTooLarge},
      {"dead surface", 987654, {-1.0, -2.0, 1.0, 2.0}, kResultNotAnEntity},
  };
  const size_t bodies = Count(ZILKMILPartitionAskBodies, partition_);
  const size_t geoms = Count(ZILKMILPartitionAskGeoms, partition_);
  for (const Case& c : cases) {
    int body = -7;
    EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(c.surface, c.span, &body), c.expected) << c.name;
    EXPECT_EQ(body, -7) << c.name;
    EXPECT_EQ(Count(ZILKMILPartitionAskBodies, partition_), bodies) << c.name;
    EXPECT_EQ(Count(ZILKMILPartitionAskGeoms, partition_), geoms) << c.name;
  }
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(plane, {-1.0, -2.0, 1.0, 2.0}, nullptr),
            kResultBadArgument);
}

// A span narrower than the precision gives a sheet whose short sides are no edges: refused as a
// result the check rejects (148), its short edges kept for the caller, the partition as it was.
// A narrow span the precision still tells apart is made.
TEST_F(SheetBody, SpanNarrowerThanThePrecisionIsRefusedWithThePartitionAsItWas) {
  const int plane = Plane();
  struct Case {
    const char* name;
    ZILKMILSpan span;
    ZILKMILResult expected;
  };
  const Case cases[] = {
      {"1 by 1e-7", {0.0, 0.0, 1.0, 1e-7}, kResultInvalidResult},
      {"2e-7 by 1", {0.0, 0.0, 2e-7, 1.0}, kResultInvalidResult},
      {"1 by 1e-5", {0.0, 0.0, 1.0, 1e-5}, kResultOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState before(partition_);
    int body = -7;
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(plane, c.span, &body), c.expected);
    if (c.expected == kResultOk) {
      EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
      continue;
    }
    EXPECT_EQ(body, -7);
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(before.NewAllocations(), 0);
    int n = 0;
    ZILKMILCheckError* faults = nullptr;
    ASSERT_EQ(ZILKMILGetRefusedResultFaults(&n, &faults), kResultOk);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) EXPECT_EQ(faults[i].code, kFaultShortEdge);
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
}

TEST_F(SheetBody, SurfaceTheSessionChecksRefuseMakesNoSheet) {
  // A plate bent square along u = 1 (degree 1 in u): not G1 there.
  const double vertices[] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1};
  const double u_knots[] = {0, 0, 1, 2, 2};
  const double v_knots[] = {0, 0, 1, 1};
  ZILKMILSessionSetContinuityCheckFlag(0);
  int bent = 0;
  ASSERT_EQ(ZILKMILCreateBSplSurface_2(3, 2, 2, 3, 2, vertices, u_knots, v_knots, 0, 0, &bent),
            kResultOk);
  const ZILKMILSpan span{0.0, 0.0, 2.0, 1.0};
  const size_t bodies = Count(ZILKMILPartitionAskBodies, partition_);
  ZILKMILSessionSetContinuityCheckFlag(1);
  int body = -7;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(bent, span, &body), kResultBadSheetSurface);
  EXPECT_EQ(body, -7);
  EXPECT_EQ(Count(ZILKMILPartitionAskBodies, partition_), bodies);
  // With the check off the sheet is made, as the session asks.
  ZILKMILSessionSetContinuityCheckFlag(0);
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(bent, span, &body), kResultOk);
  EXPECT_EQ(Count(ZILKMILPartitionAskBodies, partition_), bodies + 1);
  ZILKMILSessionSetContinuityCheckFlag(1);
}

}  // namespace
