// Periodic faces cut at the seam and into equal pieces: the seam test, the divisions, the
// switches, the face filter, and real cylinder faces whose pieces keep the whole area.
#include "tplgy/tags/ps_periodicfacesplit.h"

#include <cstdlib>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "tplgy/testshapes.h"
#include "util/ps_optiondoc.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/numbers.h"

namespace {

using namespace testbody;
using zilktest::kPi;

// Tests Ps_PeriodicFaceSplit from its small parts up: the seam test, the division parameters, the
// switches and the face filter, then whole face splits and a single imprint. CylinderSheet makes a
// one-face sheet of known area, and the kernel's face list, measured area and fault check judge
// what a split did to it. The results depend on Ps_OptionDoc options and on an environment
// variable, so a test has to set those it relies on before it calls the split.
class PeriodicSplit : public ConnectorSession {
 protected:
  void TearDown() override {
    // The variable belongs to the whole process. Dropping it here works also when a failed ASSERT
    // ended the test early, so it cannot switch the split for later tests.
    unsetenv("ZILKDisableSeamEdges");
    ConnectorSession::TearDown();
  }
  static void Set(Gk_Option* option, bool value) {
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(option->SetValue(value).IsSuccess());
  }
  // A sheet of one cylinder face of radius 2 over the given u range and v in [0, 5].
  static int CylinderSheet(double uLow, double uHigh) {
    // With radius 2 and height 5 the area is 10 times the length of the u range: 0.5 to 2.0 gives
    // 15.
    const int surface = Cylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0);
    ZILKMILSpan span;
    span.u_low = uLow;
    span.u_high = uHigh;
    span.v_low = 0.0;
    span.v_high = 5.0;
    int body = 0;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failure the function still returns, so callers assert on the sheet themselves where it
    // matters.
    EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &body), zilkmil::kResultOk);
    return body;
  }
  static bool HasFaceSpan(int body) {
    ZILKMILSpan span;
    return ZILKMILFaceGetSpan(List(ZILKMILBodyGetFaces, body)[0], &span) == zilkmil::kResultOk;
  }
};

TEST_F(PeriodicSplit, IntervalsCrossTheSeamOnlyWhenTheyRunOverIt) {
  struct Case {
    const char* name;
    // The first pair is the periodic range, the second the interval under test. The seam has to
    // lie strictly inside the interval: 1.5 pi to 2.5 pi contains 2 pi and crosses, while pi to 2
    // pi only touches it and does not.
    double a, b, c, d;
    bool crosses;
  };
  const Case cases[] = {
      {"across the start", 0, 2 * kPi, -1, 1, true},
      {"inside one period", 0, 2 * kPi, 1, 2, false},
      {"ending on the seam", 0, 2 * kPi, kPi, 2 * kPi, false},
      {"across the seam a period on", 0, 2 * kPi, 1.5 * kPi, 2.5 * kPi, true},
      {"starting on the seam", 0, 2 * kPi, 2 * kPi, 3 * kPi, false},
      {"a range of no length", 1, 1, 0, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ps_PeriodicFaceSplit::CrossesSeam(c.a, c.b, c.c, c.d), c.crosses) << c.name;
  // The same numbers as the first case, which crossed, so only the option can make the answer
  // false.
  Set(Ps_OptionDoc::ChkSeam, false);
  EXPECT_FALSE(Ps_PeriodicFaceSplit::CrossesSeam(0, 2 * kPi, -1, 1)) << "the check switched off";
}

// Equal pieces of the range itself, also where the range does not start at 0.
TEST(PeriodicSplitDivisions, PiecesAreEqualWhereverTheRangeStarts) {
  // Piece i of n ends at lo + (hi - lo) * i / n. For 1 to 4 in 3 pieces this gives 2 and 3;
  // leaving out lo would give 1 and 2, which ranges starting at 0 would not reveal. Only the n - 1
  // inner cuts are listed, hence at[i - 1].
  struct Case {
    double lo, hi;
    int n;
    std::vector<double> at;
  };
  const Case cases[] = {
      {0, 2 * kPi, 2, {kPi}},
      {0, 6, 3, {2, 4}},
      {1, 4, 3, {2, 3}},
      {-1, 1, 4, {-0.5, 0, 0.5}},
  };
  for (const Case& c : cases)
    for (int i = 1; i < c.n; ++i)
      EXPECT_DOUBLE_EQ(Ps_PeriodicFaceSplit::DivisionParameter(c.lo, c.hi, i, c.n), c.at[i - 1])
          << c.lo << " " << c.hi << " " << i << "/" << c.n;
}

TEST_F(PeriodicSplit, EnvironmentOverridesTheOption) {
  // One box serves all the rows, because a run that finds no periodic face leaves it unchanged.
  const int body = MakeBox(10, {0, 0, 0});
  struct Case {
    const char* name;
    const char* variable;  // null: not set
    bool option;
    bool runs;
  };
  // The variable disables the split, so "true" stops it even with the option on and "false" runs
  // it even with the option off. The option decides only when the variable is not set.
  const Case cases[] = {{"variable true, option on", "true", true, false},
                        {"variable false, option off", "false", false, true},
                        {"unset, option off", nullptr, false, false},
                        {"unset, option on", nullptr, true, true}};
  for (const Case& c : cases) {
    // Also restarts the call counts. Without this the third row would still see the calls of the
    // second, which did run.
    zilkmil::test::ClearInjections();
    if (c.variable != nullptr) {
      setenv("ZILKDisableSeamEdges", c.variable, 1);
    } else {
      unsetenv("ZILKDisableSeamEdges");
    }
    Set(Ps_OptionDoc::SplitPeriodic, c.option);
    const ZILKMILResult result = Ps_PeriodicFaceSplit::SplitPeriodicFaces(body, false, 2);
    // The result is success whether the split ran or not, so the request for the body's faces is
    // what tells the two apart.
    EXPECT_EQ(zilkmil::test::CallCount("ZILKMILBodyGetFaces") > 0, c.runs) << c.name;
    EXPECT_EQ(result, zilkmil::kResultOk) << c.name;
  }
  EXPECT_EQ(List(ZILKMILBodyGetFaces, body).size(), 6u) << "a box has no periodic face";
  EXPECT_EQ(CheckFaults(body), 0);
}

TEST_F(PeriodicSplit, FilterSkipsFacesWithOneOuterLoop) {
  const int box = MakeBox(10, {0, 0, 0});
  EXPECT_FALSE(Ps_PeriodicFaceSplit::IsSplitCandidate(List(ZILKMILBodyGetFaces, box)[0]));
  // Tag 0 is no face and is answered with false.
  EXPECT_FALSE(Ps_PeriodicFaceSplit::IsSplitCandidate(0));
  const int sheet = CylinderSheet(0, 2 * kPi);
  const int face = List(ZILKMILBodyGetFaces, sheet)[0];
  // The full cylinder is periodic but also analytic, and with this option off that is enough to
  // leave it out.
  Set(Ps_OptionDoc::SplitAnalyticsOrvo, false);
  EXPECT_FALSE(Ps_PeriodicFaceSplit::IsSplitCandidate(face)) << "analytic faces left alone";
}

// A full cylinder face: cut at the seam and into n pieces whose areas add up to the whole.
TEST_F(PeriodicSplit, FullCylinderFaceSplitsIntoPiecesOfTheSameTotalArea) {
  // The whole area is 20 pi, about 62.83, so three pieces must measure about 20.94 each.
  const double area = 2 * kPi * 2.0 * 5.0;
  for (int pieces : {2, 3, 4}) {
    const int sheet = CylinderSheet(0, 2 * kPi);
    ASSERT_TRUE(HasFaceSpan(sheet));
    Set(Ps_OptionDoc::SplitinBothParams, false);  // no toolkit surface adapter needed
    Set(Ps_OptionDoc::ChkImprintCrvInterSection, false);
    const int face = List(ZILKMILBodyGetFaces, sheet)[0];
    // The split reports its pieces through both outputs. The array comes from kernel memory, and
    // the caller has to release it.
    int count = 0;
    int* faces = nullptr;
    ASSERT_EQ(Ps_PeriodicFaceSplit::SplitPeriodicFace(face, false, pieces, &count, &faces), 0);
    ASSERT_NE(faces, nullptr);
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, faces);
    // Read afresh from the kernel, so the reported count is compared with the faces the sheet
    // really has.
    const std::vector<int> after = List(ZILKMILBodyGetFaces, sheet);
    EXPECT_EQ(static_cast<int>(after.size()), pieces) << pieces;
    EXPECT_EQ(count, pieces) << pieces;
    double total = 0.0;
    for (int f : after) {
      const double a = Amount(f);
      EXPECT_NEAR(a, area / pieces, area * 1e-6) << pieces << " pieces";
      total += a;
    }
    EXPECT_NEAR(total, area, area * 1e-6) << pieces;
    EXPECT_EQ(CheckFaults(sheet), 0) << pieces;
  }
}

TEST_F(PeriodicSplit, PatchInsideOnePeriodIsSplitOnlyWhenForced) {
  // A u range of 1.5 that reaches neither 0 nor 2 pi, so there is no seam to cut at.
  const int sheet = CylinderSheet(0.5, 2.0);
  ASSERT_TRUE(HasFaceSpan(sheet));
  Set(Ps_OptionDoc::SplitinBothParams, false);
  Set(Ps_OptionDoc::ChkImprintCrvInterSection, false);
  const int face = List(ZILKMILBodyGetFaces, sheet)[0];
  int count = 0;
  // Leaving the face whole is success too: the answer is 0, and only the face count shows that
  // nothing was cut.
  EXPECT_EQ(Ps_PeriodicFaceSplit::SplitPeriodicFace(face, false, 2, &count), 0);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, sheet).size(), 1u);
  EXPECT_EQ(Ps_PeriodicFaceSplit::SplitPeriodicFace(face, true, 2, &count), 0);
  EXPECT_EQ(count, static_cast<int>(List(ZILKMILBodyGetFaces, sheet).size()));
  // The forced pieces together must still measure radius 2 times angle 1.5 times height 5, which
  // is 15.
  EXPECT_NEAR(Amount(sheet), 2.0 * 1.5 * 5.0, 1e-6);
}

// A refused imprint is no imprint: the caller is told so and may try another parameter, and the
// face stays whole.
TEST_F(PeriodicSplit, RefusedImprintIsNotReportedAsImprinted) {
  const int sheet = CylinderSheet(0, kPi);
  const int face = List(ZILKMILBodyGetFaces, sheet)[0];
  int surface = 0;
  ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
  int iso = 0;
  // The curve at pi / 2 runs through the middle of the half cylinder, and the domain 0 to 5 covers
  // its full height, so a successful imprint separates two faces.
  ASSERT_EQ(ZILKMILSurfaceUIsoparamCurve(surface, kPi / 2, &iso), zilkmil::kResultOk);
  // Starts as 1, so the 0 expected below must have been written by the refused call.
  unsigned char imprinted = 1;
  zilkmil::test::InjectResult("ZILKMILFaceImprintCurve", zilkmil::kResultInternalError, 1);
  const ZILKDynamicArray<int> pieces =
      Ps_PeriodicFaceSplit::ImprintCurve(face, iso, ZILKMILDomain{0.0, 5.0}, &imprinted, false);
  // Cleared before the second imprint, which has to reach the real kernel call.
  zilkmil::test::ClearInjections();
  EXPECT_EQ(imprinted, 0);
  EXPECT_EQ(pieces.Count(), 0);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, sheet).size(), 1u);

  // The same imprint, not refused, cuts the face in two.
  Ps_PeriodicFaceSplit::ImprintCurve(face, iso, ZILKMILDomain{0.0, 5.0}, &imprinted, false);
  EXPECT_EQ(imprinted, 1);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, sheet).size(), 2u);
}

}  // namespace
