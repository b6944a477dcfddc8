// The write-back rule compares a result with its inputs fault by fault: what the inputs held
// already does not refuse a result that keeps it, on the same entities or the pieces split from
// them.
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::CheckRecords;
using zilkmil::testing::DescribeRecords;
using zilktest::kPi;

namespace write_judge {

int CountOf(const std::vector<ZILKMILCheckError>& faults, int code) {
  int n = 0;
  for (const ZILKMILCheckError& f : faults) n += f.code == code ? 1 : 0;
  return n;
}

// The plate z = 0 over x in [0, 4], y in [0, 2]; bent up square along x = 4 (a tangent break
// inside the face) when `bent`.
int Plate(bool bent) {
  int surface = 0, sheet = 0;
  if (bent) {
    const double vertices[] = {0, 0, 0, 0, 2, 0, 4, 0, 0, 4, 2, 0, 4, 0, 1, 4, 2, 1};
    const double u_knots[] = {0, 0, 1, 2, 2};
    const double v_knots[] = {0, 0, 1, 1};
    // Made with the continuity switch off: on, the kernel refuses to make a surface that breaks.
    ZILKMILSessionSetContinuityCheckFlag(0);
    EXPECT_EQ(ZILKMILCreateBSplSurface_2(3, 2, 2, 3, 2, vertices, u_knots, v_knots, 0, 0, &surface),
              kResultOk);
    EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, {0.0, 0.0, 2.0, 1.0}, &sheet), kResultOk);
    ZILKMILSessionSetContinuityCheckFlag(1);
    return sheet;
  }
  ZILKMILPlaneDef plane;
  plane.basis.location = {0, 0, 0};
  plane.basis.axis = {0, 0, 1};
  plane.basis.ref_direction = {1, 0, 0};
  EXPECT_EQ(ZILKMILCreatePlane(&plane, &surface), kResultOk);
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, {0.0, 0.0, 4.0, 2.0}, &sheet), kResultOk);
  return sheet;
}

// A cylinder sheet about the line x = 1.5, z = 0 (radius 1.5) from the plate's edge x = 0 over the
// top and down through the plate's inside at x = 3, ending below it.
int Arch() {
  ZILKMILCylinderDef def;
  def.basis.location = {1.5, 0, 0};
  def.basis.axis = {0, 1, 0};
  def.basis.ref_direction = {-1, 0, 0};
  def.radius = 1.5;
  int surface = 0, sheet = 0;
  EXPECT_EQ(ZILKMILCreateCylinder(&def, &surface), kResultOk);
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, {0.0, 0.0, kPi + 0.5, 2.0}, &sheet), kResultOk);
  return sheet;
}

ZILKMILResult Sew(int first, int second) {
  const int sheets[] = {first, second};
  int n_sewn = 0, n_unsewn = 0, n_problems = 0;
  int *sewn = nullptr, *unsewn = nullptr;
  ZILKMILBodyProblemGroup* problems = nullptr;
  const ZILKMILResult r = ZILKMILStitchBodies(2, sheets, 1e-4, nullptr, &n_sewn, &sewn, &n_unsewn,
                                              &unsewn, &n_problems, &problems);
  zilkmil::testing::ReleaseStitchLists(sewn, unsewn, n_problems, problems);
  return r;
}

// The plate z = 0 over x in [-2, 0], y in [0, 2]: the plate's neighbour along x = 0, crossing
// nothing.
int Neighbour() {
  ZILKMILPlaneDef plane;
  plane.basis.location = {-2, 0, 0};
  plane.basis.axis = {0, 0, 1};
  plane.basis.ref_direction = {1, 0, 0};
  int surface = 0, sheet = 0;
  EXPECT_EQ(ZILKMILCreatePlane(&plane, &surface), kResultOk);
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, {0.0, 0.0, 2.0, 2.0}, &sheet), kResultOk);
  return sheet;
}

class WriteJudgeNoWorse : public ZilkmilSession {};

// A plate that breaks its tangents sewn to its flat neighbour: no fault it did not hold, so the
// sewing stays, with the plate's tangent breaks and nothing else.
TEST_F(WriteJudgeNoWorse, SewingAFaultyPlateThatAddsNothingStays) {
  const int plate = Plate(true);
  const int other = Neighbour();
  const std::vector<ZILKMILCheckError> plate_faults = CheckRecords(plate);
  ASSERT_FALSE(plate_faults.empty());
  ASSERT_EQ(CountOf(plate_faults, kFaultNotG1), static_cast<int>(plate_faults.size()))
      << DescribeRecords(plate_faults);
  ASSERT_TRUE(CheckRecords(other).empty()) << DescribeRecords(CheckRecords(other));
  ASSERT_EQ(Sew(plate, other), kResultOk);
  const std::vector<ZILKMILCheckError> sewn = CheckRecords(plate);
  EXPECT_EQ(CountOf(sewn, kFaultNotG1), static_cast<int>(sewn.size())) << DescribeRecords(sewn);
  EXPECT_GT(CountOf(sewn, kFaultNotG1), 0) << DescribeRecords(sewn);
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, plate).size(), 2u);
}

// The plate sewn to the arch crosses it (a stitching leaves that to its caller). Splitting the
// plate away from the crossing keeps the faces against faces the body held, now on a piece of the
// plate: the split stays, and the body holds crossings of the plate's pieces with the arch only.
TEST_F(WriteJudgeNoWorse, ASplitKeepingAnOldCrossingStays) {
  const int plate = Plate(false);
  const int arch = Arch();
  ASSERT_EQ(Sew(plate, arch), kResultOk);
  const std::vector<ZILKMILCheckError> sewn = CheckRecords(plate);
  ASSERT_GT(CountOf(sewn, kFaultFacesInconsistent), 0) << DescribeRecords(sewn);
  ASSERT_EQ(CountOf(sewn, kFaultFacesInconsistent), static_cast<int>(sewn.size()))
      << DescribeRecords(sewn);
  int plate_face = 0;
  for (int face : TagList(ZILKMILBodyGetFaces, plate)) {
    int surface = 0;
    ZILKMILPlaneDef def;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
    if (ZILKMILGetPlane(surface, &def) == kResultOk) plate_face = face;
  }
  ASSERT_NE(plate_face, 0);
  int n_faces = 0, n_edges = 0;
  int *faces = nullptr, *edges = nullptr;
  ASSERT_EQ(
      ZILKMILFaceSplitAtParam(plate_face, 1.0, 0, nullptr, &n_edges, &edges, &n_faces, &faces),
      kResultOk);
  for (int* a : {faces, edges})
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, plate).size(), 3u);
  const std::vector<ZILKMILCheckError> split = CheckRecords(plate);
  EXPECT_GT(CountOf(split, kFaultFacesInconsistent), 0) << DescribeRecords(split);
  EXPECT_EQ(CountOf(split, kFaultFacesInconsistent), static_cast<int>(split.size()))
      << DescribeRecords(split);
}

}  // namespace write_judge
