// The sheet maker's tolerance sweep on real trim data: a square (and a square with a square hole)
// on the plane z = 0. The sheet is sound for the kernel and for Open CASCADE, of the face's area,
// made from copies of the listed pcurves that the sheet keeps as its edges' geometry; a false
// answer leaves the partition as it was and the continuity switch as it was.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <array>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "tplgy/testshapes.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using MsPoint = std::array<double, 2>;

class SheetMaker : public Ps_SheetBodyTrimDataTest {
 protected:
  // A pcurve on the plane of the segment, listed over [0, 1] in the loop.
  int ListLine(MsPoint a, MsPoint b, int loop) {
    const int curve2d = Segment(a, b);
    curves2d_.push_back(curve2d);
    const int pcurve = PCurveOn(curve2d, plane_);
    sheetbody_test::Access::List(*body_, pcurve, ZILKMILDomain{0.0, 1.0}, loop);
    return pcurve;
  }
  // The square from (x0, y0) to (x1, y1), anticlockwise (clockwise for a hole).
  std::vector<int> ListSquare(double x0, double y0, double x1, double y1, int loop, bool hole) {
    std::vector<MsPoint> corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (hole) corners = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    std::vector<int> pcurves;
    for (size_t i = 0; i < 4; ++i)
      pcurves.push_back(ListLine(corners[i], corners[(i + 1) % 4], loop));
    return pcurves;
  }

  // A closed cubic through the control points (the first and last the same, the joint smooth),
  // listed over its whole domain [0, 3] as one loop.
  int ListClosed(const std::vector<MsPoint>& points, int loop) {
    const int curve2d = Spline(3, points, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
    curves2d_.push_back(curve2d);
    const int pcurve = PCurveOn(curve2d, plane_);
    sheetbody_test::Access::List(*body_, pcurve, ZILKMILDomain{0.0, 3.0}, loop);
    return pcurve;
  }

  int Sheet() const { return Ps_TagValue(body_->GetBody()); }
};

// The tolerances the maker was called with are the expected ones (each within a rounding).
void MsExpectTolerances(const std::vector<double>& want) {
  const std::vector<double> got = zilkmil::test::SheetTolerances();
  ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * want[i]) << i;
}

// The sheet is sound for the kernel and for Open CASCADE and has the area.
void MsExpectSoundSheet(int sheet, double area) {
  ASSERT_NE(sheet, 0);
  EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
  const TopoDS_Shape shape = zilktest::KernelBodyShape(sheet);
  ASSERT_FALSE(shape.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  EXPECT_NEAR(zilkmil::testing::Amount(sheet), area, 1e-6 * area);
}

// A square, and a square with a square hole: a sound sheet of the face's area at the first
// tolerance, made from copies of the listed pcurves that its coedges keep and the copy map names.
TEST_F(SheetMaker, FacesWithOneAndTwoLoopsMakeSoundSheetsAtTheFirstTolerance) {
  for (const bool hole : {false, true}) {
    SCOPED_TRACE(hole ? "with a hole" : "one loop");
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, true, 1);
    std::vector<int> listed = ListSquare(0, 0, 10, 10, 1, false);
    if (hole) {
      const std::vector<int> inner = ListSquare(3, 3, 7, 7, 2, true);
      listed.insert(listed.end(), inner.begin(), inner.end());
    }
    zilktest::KernelScript script;
    ASSERT_TRUE(body_->MakeSheetFromPCurves());
    MsExpectSoundSheet(Sheet(), hole ? 84.0 : 100.0);
    MsExpectTolerances({1e-6});
    std::vector<int> carried;
    for (const int face : testbody::List(ZILKMILBodyGetFaces, Sheet()))
      for (const int loop : testbody::List(ZILKMILFaceGetLoops, face))
        for (const int coedge : testbody::List(ZILKMILLoopGetCoedges, loop)) {
          int curve = 0;
          EXPECT_EQ(ZILKMILCoedgeGetCurve(coedge, &curve), zilkmil::kResultOk);
          carried.push_back(curve);
        }
    for (const int pcurve : listed) {
      const int copy = sheetbody_test::Access::CopyOf(*body_, pcurve);
      EXPECT_EQ(std::count(carried.begin(), carried.end(), copy), 1) << pcurve;
      EXPECT_NE(copy, pcurve);
    }
  }
}

// One way through the sweep: the checks the kernel is scripted to answer (its own after them),
// how many of its calls are refused for continuity, the options, and what must come out.
struct MsCase {
  const char* name;
  std::vector<int> checks;
  int refusals;  // calls answered 84
  bool noHealing;
  bool made;
  std::vector<double> tolerances;  // of the calls not refused
  int calls;                       // every call of the maker
};

// The scripted cases on the square, each on its own lists: the sheet is sound with the square's
// area when one is made; with none made the partition is exactly as it was. The continuity check
// is as it was either way, and the lists are the face's (restored after two reversals).
TEST_F(SheetMaker, ScriptedChecksWalkTheSweep) {
  const double kE6 = 1e-6, kE5 = 1e-5, kE4 = 1e-4, kE3 = 1e-3;
  const double kE7 = 1e-6 / 10, kE8 = 1e-6 / 10 / 10;
  const MsCase cases[] = {
      {"35 at 1e-6 ends after one attempt", {}, 0, false, true, {kE6}, 1},
      {"39 three times reverses, restores and moves on",
       {39, 39, 39},
       0,
       false,
       true,
       {kE6, kE6, kE6, kE5},
       4},
      {"36 at 1e-6 runs 1e-7 and 1e-8 and fails strictly",
       {36, 36, 36},
       0,
       false,
       false,
       {kE6, kE7, kE8},
       3},
      {"36 then a clean sheet at 1e-7", {36}, 0, false, true, {kE6, kE7}, 2},
      {"open loops at 1e-6 and 1e-5 widen the tolerance to 1e-4",
       {zilkmil::kSheetCheckLoopsOpen, zilkmil::kSheetCheckLoopsOpen},
       0,
       false,
       true,
       {kE6, kE5, kE4},
       3},
      {"22 without the corner fix narrows but keeps the last sheet",
       {22, 22, 22},
       0,
       false,
       true,
       {kE6, kE7, kE8},
       3},
      {"39 four times without healing is never reversed",
       {39, 39, 39, 39},
       0,
       true,
       true,
       {kE6, kE5, kE4, kE3},
       4},
      {"84 once retries the tolerance", {}, 1, false, true, {kE6}, 2},
      {"84 on every call ends", {}, 8, false, false, {}, 8},
  };
  for (const MsCase& c : cases) {
    SCOPED_TRACE(c.name);
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, true, 1);
    const std::vector<int> listed = ListSquare(0, 0, 10, 10, 1, false);
    ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(c.noHealing).IsSuccess());
    const bool continuity = ZILKMILSessionIsContinuityCheckEnabled() != 0;
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (!c.checks.empty()) zilkmil::test::AnswerSheetChecks(c.checks);
    if (c.refusals > 0)
      script.Answer("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves",
                    zilkmil::kResultNotG1Continuous, c.refusals);
    EXPECT_EQ(body_->MakeSheetFromPCurves(), c.made);
    MsExpectTolerances(c.tolerances);
    EXPECT_EQ(script.Calls("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves"), c.calls);
    EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled() != 0, continuity);
    EXPECT_EQ(PCurves(), listed);
    if (c.made) {
      MsExpectSoundSheet(Sheet(), 100.0);
      if (c.noHealing) {
        EXPECT_EQ(script.Calls("ZILKMILFaceRepair"), 0);
        EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 0);
      }
    } else {
      EXPECT_EQ(body_->GetBody(), nullptr);
      EXPECT_TRUE(before.ExactlyAsItWas());
    }
  }
  ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(false).IsSuccess());
}

// A refusal for continuity: the retry runs with the check off and the faces of its sheet are
// repaired afterwards, unless no healing is allowed; the check is as it was after the call.
TEST_F(SheetMaker, FacesAreRepairedAfterARefusalForContinuityUnlessNoHealing) {
  for (const bool noHealing : {false, true}) {
    SCOPED_TRACE(noHealing ? "no healing" : "healing");
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, true, 1);
    ListSquare(0, 0, 10, 10, 1, false);
    ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(noHealing).IsSuccess());
    zilktest::KernelScript script;
    script.Answer("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves", zilkmil::kResultNotG1Continuous);
    ASSERT_TRUE(body_->MakeSheetFromPCurves());
    EXPECT_EQ(script.Calls("ZILKMILFaceRepair") > 0, !noHealing);
    EXPECT_NE(ZILKMILSessionIsContinuityCheckEnabled(), 0);
    MsExpectSoundSheet(Sheet(), 100.0);
  }
  ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(false).IsSuccess());
}

// A sheet made past the continuity check is kept only when it checks clean after its faces are
// repaired: a faulty one goes, and the partition and the switch are as they were.
TEST_F(SheetMaker, ASheetMadePastTheContinuityCheckIsKeptOnlyWhenSound) {
  for (const bool faulty : {false, true}) {
    SCOPED_TRACE(faulty ? "faulty" : "clean");
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, true, 1);
    ListSquare(0, 0, 10, 10, 1, false);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Answer("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves", zilkmil::kResultNotG1Continuous);
    if (faulty) script.Report("ZILKMILCheckBody", {zilktest::Fault(zilkmil::kFaultNotG1, 0)});
    EXPECT_EQ(body_->MakeSheetFromPCurves(), !faulty);
    EXPECT_NE(ZILKMILSessionIsContinuityCheckEnabled(), 0);
    if (faulty) {
      EXPECT_EQ(body_->GetBody(), nullptr);
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else {
      MsExpectSoundSheet(Sheet(), 100.0);
    }
  }
}

// A loop whose first side turns the corner at (10, 0) within one 2D curve: the continuity check
// refuses its copy for an attempt, and the sweep answers that as the maker's own refusal, once
// more at 1e-6 with the check off. The sheet made then keeps the corner inside one edge, which
// the check finds breaking its tangent even after the face repair: it goes, no sheet is made, and
// the partition and the check are as they were.
TEST_F(SheetMaker, APCurveCopyRefusedForContinuityIsRetriedWithTheCheckOff) {
  ZILKMILSessionSetContinuityCheckFlag(0);
  const int corner = Spline(1, {{0, 0}, {10, 0}, {10, 10}}, {0, 0, 1, 2, 2});
  curves2d_.push_back(corner);
  const int bent = PCurveOn(corner, plane_);
  ZILKMILSessionSetContinuityCheckFlag(1);
  ASSERT_NE(bent, 0);
  sheetbody_test::Access::List(*body_, bent, ZILKMILDomain{0.0, 2.0}, 1);
  ListLine({10, 10}, {0, 10}, 1);
  ListLine({0, 10}, {0, 0}, 1);
  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript script;
  EXPECT_FALSE(body_->MakeSheetFromPCurves());
  EXPECT_NE(ZILKMILSessionIsContinuityCheckEnabled(), 0);
  // The refused attempt never reached the maker; the retry did, at the same tolerance, and its
  // sheet ended the sweep.
  MsExpectTolerances({1e-6});
  EXPECT_EQ(body_->GetBody(), nullptr);
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// Check result 37 on a sheet the body check finds faulty: the sheet is healed (unless no healing
// is allowed) and the sweep goes on to a clean sheet at 1e-5; a clean body check accepts at once.
TEST_F(SheetMaker, CrossedPCurvesAreHealedWhenTheSheetHasFaults) {
  struct Case {
    const char* name;
    bool faults, noHealing;
    std::vector<double> tolerances;
  } cases[] = {{"faults, healing", true, false, {1e-6, 1e-5}},
               {"faults, no healing", true, true, {1e-6, 1e-5}},
               {"no faults", false, false, {1e-6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, true, 1);
    ListSquare(0, 0, 10, 10, 1, false);
    ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(c.noHealing).IsSuccess());
    zilktest::KernelScript script;
    zilkmil::test::AnswerSheetChecks({zilkmil::kSheetCheckPCurvesCross});
    if (c.faults)
      script.Report("ZILKMILCheckBody", {zilktest::Fault(zilkmil::kFaultFaceSelfIntersects, 0)});
    ASSERT_TRUE(body_->MakeSheetFromPCurves());
    MsExpectTolerances(c.tolerances);
    EXPECT_EQ(script.Calls("ZILKMILRepairBody") > 0, c.faults && !c.noHealing);
    MsExpectSoundSheet(Sheet(), 100.0);
  }
  ASSERT_TRUE(Ps_OptionDoc::AbsolutelyNoHealing->SetValue(false).IsSuccess());
}

// A face against its surface, with a hole: its loops run clockwise in the plane's parameters
// (the outer) and anticlockwise (the hole), as squares of four lines or as one closed curve each.
// The lists are taken the other way round, and the sheet is sound and turned to run with the
// face.
TEST_F(SheetMaker, AReversedFacesSheetRunsWithTheFace) {
  for (const bool squares : {true, false}) {
    SCOPED_TRACE(squares ? "squares" : "closed curves");
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    std::vector<int> listed;
    if (squares) {
      listed = ListSquare(0, 0, 10, 10, 1, true);
      const std::vector<int> hole = ListSquare(3, 3, 7, 7, 2, false);
      listed.insert(listed.end(), hole.begin(), hole.end());
    } else {
      listed = {ListClosed({{5, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, 0}}, 1),
                ListClosed({{5, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}, {5, 3}}, 2)};
    }
    SetTrim(plane_, false, 2);
    ASSERT_TRUE(body_->MakeSheetFromPCurves());
    EXPECT_EQ(PCurves(), std::vector<int>(listed.rbegin(), listed.rend()));
    const std::vector<int> faces = testbody::List(ZILKMILBodyGetFaces, Sheet());
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(testbody::List(ZILKMILFaceGetLoops, faces[0]).size(), 2u);
    int surface = 0;
    ZILKMILLogical sense = 1;
    ASSERT_EQ(ZILKMILFaceGetOrientedSurface(faces[0], &surface, &sense), zilkmil::kResultOk);
    EXPECT_EQ(sense, 0);
    EXPECT_EQ(zilkmil::testing::FaultCount(Sheet()), 0);
    const TopoDS_Shape shape = zilktest::KernelBodyShape(Sheet());
    ASSERT_FALSE(shape.IsNull());
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
    if (squares) {
      EXPECT_NEAR(zilkmil::testing::Amount(Sheet()), 84.0, 84e-6);
    } else {
      EXPECT_GT(zilkmil::testing::Amount(Sheet()), 50.0);
    }
  }
}

// A pcurve whose copy cannot be made leaves 0 in the trim data: the kernel refuses the attempt
// and the sweep goes on to a sheet at the next tolerance, without a crash.
TEST_F(SheetMaker, AFailedPCurveCopyFailsOnlyItsAttempt) {
  ListSquare(0, 0, 10, 10, 1, false);
  zilktest::KernelScript script;
  script.Answer("ZILKMILPCurveCreate", zilkmil::kResultFailure);
  ASSERT_TRUE(body_->MakeSheetFromPCurves());
  EXPECT_EQ(script.Calls("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves"), 2);
  MsExpectTolerances({1e-5});
  MsExpectSoundSheet(Sheet(), 100.0);
}

// The corner fix: a square whose bottom and right sides overshoot their corner, joined by a short
// side. Check 22 trims the corner and the sweep starts again at 1e-6 (the trial sheet of the
// trimming is made at 1e-6 too) and ends with the square.
TEST_F(SheetMaker, TheCornerFixRestartsTheSweepOnce) {
  ListLine({0, 0}, {11, 0}, 1);
  ListLine({11, 0}, {10, -1}, 1);
  ListLine({10, -1}, {10, 10}, 1);
  ListLine({10, 10}, {0, 10}, 1);
  ListLine({0, 10}, {0, 0}, 1);
  ASSERT_TRUE(Ps_OptionDoc::FixFaceSelfIntnAtCorners->SetValue(true).IsSuccess());
  zilktest::KernelScript script;
  zilkmil::test::AnswerSheetChecks({zilkmil::kSheetCheckFaceSelfIntersects});
  ASSERT_TRUE(body_->MakeSheetFromPCurves());
  MsExpectTolerances({1e-6, 1e-6, 1e-6});
  EXPECT_EQ(PCurves().size(), 4u);
  MsExpectSoundSheet(Sheet(), 100.0);
  ASSERT_TRUE(Ps_OptionDoc::FixFaceSelfIntnAtCorners->SetValue(false).IsSuccess());
}

// A sheet accepted on a loop-reversal retry (the loops taken the other way round) and one accepted
// after the second reversal put them back. The loops are closed curves, so the first 39 finds a
// ring edge and moves on to 1e-5, where the reversals happen. Each source edge's event names the
// one sheet edge made from it, and the copy map names the copies that sheet keeps, not those of
// the attempts before it.
TEST_F(SheetMaker, EventsNameTheEdgesOfTheSheetKeptAfterALoopReversal) {
  const ZILKIdentifier outerEdge = sheetbody_test::SourceEdge(reinterpret_cast<const void*>(0x10));
  const ZILKIdentifier holeEdge = sheetbody_test::SourceEdge(reinterpret_cast<const void*>(0x20));
  for (const int reversals : {1, 2}) {
    SCOPED_TRACE(reversals);
    const int checks = reversals + 1;
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, true, 2);
    const int outer = ListClosed({{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}, 1);
    const int hole = ListClosed({{5, 3}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {5, 3}}, 2);
    sheetbody_test::Access::MapEdge(*body_, outerEdge, {outer});
    sheetbody_test::Access::MapEdge(*body_, holeEdge, {hole});
    zilktest::KernelScript script;
    zilkmil::test::AnswerSheetChecks(std::vector<int>(checks, zilkmil::kSheetCheckLoopReversed));
    sheetbody_test::EventRecorder events;
    ASSERT_TRUE(body_->MakeSheetFromPCurves());
    EXPECT_EQ(script.Calls("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves"), checks + 1);
    std::vector<double> tolerances(static_cast<size_t>(checks + 1), 1e-5);
    tolerances[0] = 1e-6;
    MsExpectTolerances(tolerances);
    EXPECT_EQ(PCurves(),
              reversals == 1 ? (std::vector<int>{hole, outer}) : (std::vector<int>{outer, hole}));
    EXPECT_EQ(zilkmil::testing::FaultCount(Sheet()), 0);
    const std::vector<int> edges = testbody::List(ZILKMILBodyGetEdges, Sheet());
    ASSERT_EQ(edges.size(), 2u);
    for (const auto& [source, listed] :
         {std::pair<ZILKIdentifier, int>{outerEdge, outer}, {holeEdge, hole}}) {
      const std::vector<int> targets = events.TargetsOf(source.GetEntityValue());
      ASSERT_EQ(targets.size(), 1u);
      EXPECT_NE(std::find(edges.begin(), edges.end(), targets[0]), edges.end());
      const int copy = sheetbody_test::Access::CopyOf(*body_, listed);
      std::vector<int> carried;
      for (const int coedge : testbody::List(ZILKMILEdgeGetCoedges, targets[0])) {
        int curve = 0;
        EXPECT_EQ(ZILKMILCoedgeGetCurve(coedge, &curve), zilkmil::kResultOk);
        carried.push_back(curve);
      }
      EXPECT_EQ(carried, std::vector<int>{copy});
    }
    EXPECT_NE(events.TargetsOf(outerEdge.GetEntityValue()),
              events.TargetsOf(holeEdge.GetEntityValue()));
  }
}

// A face whose 3D edge curves gave no pcurve: a sheet with a short edge (fault 9) is refused, and
// nothing of the sweep stays; without that fault the sheet is kept.
TEST_F(SheetMaker, AFaceWithFailedCurvesRefusesASheetWithAShortEdge) {
  for (const bool shortEdge : {true, false}) {
    SCOPED_TRACE(shortEdge ? "short edge" : "no fault");
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, true, 1);
    ListSquare(0, 0, 10, 10, 1, false);
    sheetbody_test::Access::SetCurveFailed(*body_, true);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (shortEdge)
      script.Report("ZILKMILCheckBody", {zilktest::Fault(zilkmil::kFaultShortEdge, 0)});
    EXPECT_EQ(body_->MakeSheetFromPCurves(), !shortEdge);
    if (shortEdge) {
      EXPECT_EQ(body_->GetBody(), nullptr);
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else {
      MsExpectSoundSheet(Sheet(), 100.0);
    }
  }
}
}  // namespace
