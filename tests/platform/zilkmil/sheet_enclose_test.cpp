// Closed sheets enclosed into solids by making their exterior region solid: a whole sphere and a
// whole torus become valid solids of their exact volume, whichever way their faces point; an open
// sheet and a solid's exterior are refused and left as they were. A solid whose region is made
// void reads as a sheet of its faces (checked, measured, sewn) and closes again.
#include <cmath>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilktest::kPi;

int EncloseWholeSheet(int surface) {
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILSurfaceGetSpan(surface, &span), kResultOk);
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &sheet), kResultOk);
  return sheet;
}

int EncloseSphere(double radius) {
  ZILKMILSphereDef def;
  def.radius = radius;
  int surface = 0;
  EXPECT_EQ(ZILKMILCreateSphere(&def, &surface), kResultOk);
  return EncloseWholeSheet(surface);
}

int EncloseTorus(double major, double minor) {
  ZILKMILTorusDef def;
  def.major_radius = major;
  def.minor_radius = minor;
  int surface = 0;
  EXPECT_EQ(ZILKMILCreateTorus(&def, &surface), kResultOk);
  return EncloseWholeSheet(surface);
}

double EncloseVolume(int body) {
  ZILKMILTplgyMassPropsOpt options;
  double amount = -1.0, periphery = -1.0;
  EXPECT_EQ(ZILKMILGetMassProps(1, &body, 1.0, &options, &amount, nullptr, nullptr, nullptr,
                                &periphery, 0),
            kResultOk);
  return amount;
}

int EncloseFaults(int body) {
  ZILKMILBodyCheckOpt options;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
  if (faults != nullptr) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  return n;
}

int EncloseType(int body) {
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), kResultOk);
  return type;
}

class SheetEnclose : public ZilkmilSession {};

TEST_F(SheetEnclose, ClosedSheetsBecomeSolidsOfTheirVolume) {
  struct Case {
    const char* name;
    int (*make)();
    bool reversed;
    double volume;
  };
  const Case cases[] = {
      {"sphere r 2", [] { return EncloseSphere(2.0); }, false, 4.0 / 3.0 * kPi * 8.0},
      {"sphere r 2 inside out", [] { return EncloseSphere(2.0); }, true, 4.0 / 3.0 * kPi * 8.0},
      {"sphere r 1e-5", [] { return EncloseSphere(1e-5); }, false, 4.0 / 3.0 * kPi * 1e-15},
      {"torus 5 x 1", [] { return EncloseTorus(5.0, 1.0); }, false, 2.0 * kPi * kPi * 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int sheet = c.make();
    if (c.reversed) {
      ASSERT_EQ(ZILKMILReverseBodyOrientation(sheet), kResultOk);
    }
    const std::vector<int> regions = TagList(ZILKMILBodyGetLumps, sheet);
    ASSERT_EQ(regions.size(), 1u);
    ASSERT_EQ(ZILKMILRegionMakeSolid(regions[0]), kResultOk);
    EXPECT_EQ(EncloseType(sheet), kBodyTypeSolid);
    const std::vector<int> after = TagList(ZILKMILBodyGetLumps, sheet);
    ASSERT_EQ(after.size(), 2u);
    ZILKMILLogical exteriorSolid = 1, solid = 0;
    ASSERT_EQ(ZILKMILRegionIsSolid(after[0], &exteriorSolid), kResultOk);
    ASSERT_EQ(ZILKMILRegionIsSolid(after[1], &solid), kResultOk);
    EXPECT_EQ(exteriorSolid, 0);
    EXPECT_EQ(solid, 1);
    EXPECT_EQ(EncloseFaults(sheet), 0);
    EXPECT_NEAR(EncloseVolume(sheet), c.volume, c.volume * 1e-6);
  }
}

// An open sheet has nothing to enclose, and a solid's exterior stays void: both refused, neither
// changed.
TEST_F(SheetEnclose, OpenSheetAndSolidExteriorRefused) {
  ZILKMILSpan span;
  span.u_high = span.v_high = 1.0;
  int strip = 0;
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(zilkmil::testing::Plane(), span, &strip), kResultOk);
  std::vector<int> regions = TagList(ZILKMILBodyGetLumps, strip);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(ZILKMILRegionMakeSolid(regions[0]), kResultBadState);
  EXPECT_EQ(EncloseType(strip), kBodyTypeSheet);
  EXPECT_EQ(TagList(ZILKMILBodyGetLumps, strip).size(), 1u);

  const int ball = EncloseSphere(1.0);
  regions = TagList(ZILKMILBodyGetLumps, ball);
  ASSERT_EQ(ZILKMILRegionMakeSolid(regions[0]), kResultOk);
  regions = TagList(ZILKMILBodyGetLumps, ball);
  EXPECT_EQ(ZILKMILRegionMakeSolid(regions[0]), kResultBadState) << "the exterior stays void";
  EXPECT_EQ(TagList(ZILKMILBodyGetLumps, ball).size(), 2u);
}

// The faces of a solid whose solid region was made void bound two void regions: the body reads
// as a sheet of those faces, which the check, the mass properties and sewing see.
TEST_F(SheetEnclose, OpenedSolidReadsAsASheetOfItsFaces) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(zilktest::KernelModel("box10.brep").c_str(), &box), kResultOk);
  std::vector<int> regions = TagList(ZILKMILBodyGetLumps, box);
  ASSERT_EQ(regions.size(), 2u);
  ASSERT_EQ(ZILKMILRegionMakeVoid(regions[1]), kResultOk);
  EXPECT_EQ(EncloseType(box), kBodyTypeSheet);
  EXPECT_EQ(EncloseFaults(box), 0);
  ZILKMILTplgyMassPropsOpt options;
  double area = -1.0, boundary = -1.0;
  ASSERT_EQ(
      ZILKMILGetMassProps(1, &box, 1.0, &options, &area, nullptr, nullptr, nullptr, &boundary, 0),
      kResultOk);
  EXPECT_NEAR(area, 600.0, 1e-6);
  EXPECT_EQ(boundary, 0.0);
  // Its exterior holds the faces' fronts only: there is nothing to enclose there.
  EXPECT_EQ(ZILKMILRegionMakeSolid(regions[0]), kResultBadState);
  ASSERT_EQ(ZILKMILRegionMakeSolid(regions[1]), kResultOk);
  EXPECT_EQ(EncloseType(box), kBodyTypeSolid);
  EXPECT_EQ(EncloseFaults(box), 0);
  EXPECT_NEAR(EncloseVolume(box), 1000.0, 1e-6);
}

}  // namespace
