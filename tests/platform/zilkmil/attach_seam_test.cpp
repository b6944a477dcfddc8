// A face that takes a periodic surface whose seam lies elsewhere than its old surface's: its
// pcurves are carried over in one piece of the new parameter plane, loop by loop, so the face
// checks clean and keeps its area whether or not it now crosses the seam.
#include <cmath>

#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {
constexpr double kSeamPi = 3.14159265358979323846;
}  // namespace

class ZilkmilAttachSeam : public ZilkmilSession {};

TEST_F(ZilkmilAttachSeam, APeriodicSurfaceTurnedRoundItsAxisKeepsTheFaceWhole) {
  struct Case {
    const char* name;
    ZILKMILSpan span;  // of the sheet on the cylinder with reference direction x
    double turn;       // angle of the new cylinder's reference direction about the axis
  };
  const Case cases[] = {
      {"whole turn, seam moved half a turn", ZILKMILSpan{0, 0, 2 * kSeamPi, 5}, kSeamPi},
      {"whole turn, seam moved a quarter", ZILKMILSpan{0, 0, 2 * kSeamPi, 5}, kSeamPi / 2},
      {"quarter turn, new seam inside", ZILKMILSpan{0, 0, kSeamPi / 2, 5}, kSeamPi / 4},
      {"quarter turn, new seam on its edge", ZILKMILSpan{0, 0, kSeamPi / 2, 5}, kSeamPi / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKMILCylinderDef def;
    def.radius = 2;
    int surface = 0, sheet = 0;
    ASSERT_EQ(ZILKMILCreateCylinder(&def, &surface), kResultOk);
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(surface, c.span, &sheet), kResultOk);
    const int face = TagList(ZILKMILBodyGetFaces, sheet)[0];
    const double area = zilkmil::testing::Amount(face);
    ASSERT_GT(area, 0.0);

    ZILKMILCylinderDef turned = def;
    turned.basis.ref_direction = ZILKMILVector{std::cos(c.turn), std::sin(c.turn), 0.0};
    int other = 0;
    ASSERT_EQ(ZILKMILCreateCylinder(&turned, &other), kResultOk);
    ASSERT_EQ(ZILKMILTplgyDeleteGeom(face), kResultOk);
    const ZILKMILLogical forward = 1;
    ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &other, &forward), kResultOk);
    EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
    EXPECT_NEAR(zilkmil::testing::Amount(face), area, area * 1e-6);
  }
}
