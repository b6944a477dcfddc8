// The write-back rule compares fault by fault: a result is written only when it holds no fault its
// inputs did not hold, so that an input that was already faulty somewhere does not let any result
// through. Two sheets sewn along a common edge whose faces cross away from it: the sewn body holds
// faces against faces (25) that neither sheet held, and the sewing is refused with the partition
// as it was, whether the sheets were clean or one already broke its tangents (31).
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/test_hooks.h"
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
  for (int* a : {sewn, unsewn})
    if (a) {
      EXPECT_EQ(ZILKMILArrayDelete(a), kResultOk);
    }
  for (int i = 0; i < n_problems; ++i)
    EXPECT_EQ(ZILKMILArrayDelete(problems[i].entities), kResultOk);
  if (problems) {
    EXPECT_EQ(ZILKMILArrayDelete(problems), kResultOk);
  }
  return r;
}

std::vector<ZILKMILCheckError> RefusedFaults() {
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILGetRefusedResultFaults(&n, &faults), kResultOk);
  std::vector<ZILKMILCheckError> out(faults, faults + (n > 0 ? n : 0));
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  return out;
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

TEST_F(WriteJudgeNoWorse, SewingIsRefusedExactlyWhenItAddsAFault) {
  struct Case {
    const char* name;
    bool bent;      // the plate breaks its tangents already (its face and the two edges across)
    bool crossing;  // sewn to the arch (faces crossing), else to its flat neighbour
  };
  const Case cases[] = {
      {"clean plate, arch", false, true},
      {"plate with a tangent break, arch", true, true},
      {"plate with a tangent break, flat neighbour", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int plate = Plate(c.bent);
    const int other = c.crossing ? Arch() : Neighbour();
    const std::vector<ZILKMILCheckError> plate_faults = CheckRecords(plate);
    ASSERT_EQ(plate_faults.empty(), !c.bent) << DescribeRecords(plate_faults);
    ASSERT_EQ(CountOf(plate_faults, kFaultNotG1), static_cast<int>(plate_faults.size()))
        << DescribeRecords(plate_faults);
    ASSERT_TRUE(CheckRecords(other).empty()) << DescribeRecords(CheckRecords(other));
    const std::string before = zilkmil::test::DumpPartition(partition_);
    const ZILKMILResult r = Sew(plate, other);
    if (!c.crossing) {
      // No worse than the plate was: sewn, with the plate's tangent breaks and nothing else.
      ASSERT_EQ(r, kResultOk);
      const std::vector<ZILKMILCheckError> sewn = CheckRecords(plate);
      EXPECT_EQ(CountOf(sewn, kFaultNotG1), static_cast<int>(sewn.size())) << DescribeRecords(sewn);
      EXPECT_GT(CountOf(sewn, kFaultNotG1), 0) << DescribeRecords(sewn);
      EXPECT_EQ(TagList(ZILKMILBodyGetFaces, plate).size(), 2u);
      EXPECT_EQ(ZILKMILDeleteEntity(1, &plate), kResultOk);
      continue;
    }
    EXPECT_EQ(r, kResultInvalidResult);
    EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
    // The faults kept are the new ones: the faces crossing, not the plate's old tangent break.
    const std::vector<ZILKMILCheckError> refused = RefusedFaults();
    EXPECT_GT(CountOf(refused, kFaultFacesInconsistent), 0) << DescribeRecords(refused);
    EXPECT_EQ(CountOf(refused, kFaultNotG1), 0) << DescribeRecords(refused);
    EXPECT_EQ(ZILKMILDeleteEntity(1, &plate), kResultOk);
    EXPECT_EQ(ZILKMILDeleteEntity(1, &other), kResultOk);
  }
}

}  // namespace write_judge
