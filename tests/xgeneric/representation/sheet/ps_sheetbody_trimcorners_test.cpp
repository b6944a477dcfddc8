// The corner trimming of a one-loop face's pcurves, on the plane z = 0: a square whose bottom and
// right sides overshoot their corner, joined by a short side that makes the loop cross itself.
// The short side is dropped, the two sides are cut at their crossing and the trial is taken: four
// parallel lists of one length, the replaced pcurves gone, the source edges following their
// pcurves, and a sound sheet of the new lists. Curves that cross twice are not cut, two loops are
// refused before the kernel is asked anything, and a trial that is refused leaves the lists and
// the partition as they were.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <array>
#include <string>
#include <vector>

#include "representation/sheet/ps_cornertrim.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using CtPoint = std::array<double, 2>;

class SheetCornerTrim : public Ps_SheetBodyTrimDataTest {
 protected:
  // A pcurve on the plane over the 2D curve, listed over [0, 1] in the loop.
  int ListCurve(int curve2d, int loop = 1) {
    curves2d_.push_back(curve2d);
    const int pcurve = PCurveOn(curve2d, plane_);
    sheetbody_test::Access::List(*body_, pcurve, ZILKMILDomain{0.0, 1.0}, loop);
    return pcurve;
  }
  int ListLine(CtPoint a, CtPoint b, int loop = 1) { return ListCurve(Segment(a, b), loop); }

  // The square (0, 0)-(10, 10) run anticlockwise, its bottom running on to (11, 0) and its right
  // side starting at (10, -1), the two joined by a short side: the loop crosses itself at
  // (10, 0). One source edge per side.
  std::vector<int> ListOvershootingSquare() {
    std::vector<int> pcurves = {ListLine({0, 0}, {11, 0}), ListLine({11, 0}, {10, -1}),
                                ListLine({10, -1}, {10, 10}), ListLine({10, 10}, {0, 10}),
                                ListLine({0, 10}, {0, 0})};
    for (size_t i = 0; i < pcurves.size(); ++i)
      sheetbody_test::Access::MapEdge(*body_, CtEdge(i), {pcurves[i]});
    return pcurves;
  }

  static ZILKIdentifier CtEdge(size_t i) {
    return sheetbody_test::SourceEdge(reinterpret_cast<const void*>(0x1000 + 0x10 * i));
  }

  // The lists of the trim data as they stand.
  struct Lists {
    std::vector<int> pcurves, loops, sets;
    std::vector<ZILKMILDomain> domains;
  };
  Lists Snapshot() const { return {PCurves(), LoopNumbers(), SetNumbers(), Domains()}; }
  static void ExpectSame(const Lists& a, const Lists& b) {
    EXPECT_EQ(a.pcurves, b.pcurves);
    EXPECT_EQ(a.loops, b.loops);
    EXPECT_EQ(a.sets, b.sets);
    ASSERT_EQ(a.domains.size(), b.domains.size());
    for (size_t i = 0; i < a.domains.size(); ++i) {
      EXPECT_EQ(a.domains[i].low, b.domains[i].low) << i;
      EXPECT_EQ(a.domains[i].high, b.domains[i].high) << i;
    }
  }
};

// The sheet the kernel makes of the trim data as it stands: sound, of the given area.
void CtExpectSoundSheet(int plane, const std::vector<int>& pcurves,
                        std::vector<ZILKMILDomain> domains, std::vector<int> loops,
                        std::vector<int> sets, double area) {
  ASSERT_EQ(domains.size(), pcurves.size());
  std::vector<int> listed = pcurves;
  ZILKMILSurfaceTrimDataDef trim;
  trim.n_curves = static_cast<int>(listed.size());
  trim.curves = listed.data();
  trim.intervals = domains.data();
  trim.loop_numbers = loops.data();
  trim.set_numbers = sets.data();
  ZILKMILSurfaceMakeTrimmedSheetOpt options;
  options.check_loops = options.repair = options.correct_orientation = 1;
  int sheet = 0, check = 0;
  ASSERT_EQ(
      ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(plane, &trim, 1e-6, &options, &sheet, &check),
      zilkmil::kResultOk);
  ASSERT_NE(sheet, 0);
  EXPECT_EQ(check, zilkmil::kSheetCheckValid);
  EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
  const TopoDS_Shape shape = zilktest::KernelBodyShape(sheet);
  ASSERT_FALSE(shape.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  EXPECT_NEAR(zilkmil::testing::Amount(sheet), area, 1e-7);
  EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), zilkmil::kResultOk);
}

TEST_F(SheetCornerTrim, TheSideBetweenCrossingSidesIsDroppedAndTheyAreCutAtTheCrossing) {
  const std::vector<int> listed = ListOvershootingSquare();
  sheetbody_test::Access::MapCopy(*body_, listed[0], 0);
  const zilktest::PartitionState before(partition_);

  // The faulty sheet had the square and the small triangle beyond the corner.
  ASSERT_TRUE(body_->TrimAtIntersections(100.5));

  const std::vector<int> pcurves = PCurves();
  ASSERT_EQ(pcurves.size(), 4u);
  EXPECT_EQ(Domains().size(), 4u);
  EXPECT_EQ(LoopNumbers(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(SetNumbers(), (std::vector<int>{1, 1, 1, 1}));
  // The bottom ends at the crossing, the right side starts there; the others keep theirs.
  const std::vector<ZILKMILDomain> domains = Domains();
  const ZILKMILDomain want[] = {{0, 10.0 / 11}, {1.0 / 11, 1}, {0, 1}, {0, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(domains[i].low, want[i].low, 1e-9) << i;
    EXPECT_NEAR(domains[i].high, want[i].high, 1e-9) << i;
  }
  // New pcurves in place of the old, every old one gone, the short side's with no successor.
  for (int pcurve : listed) EXPECT_FALSE(Alive(pcurve)) << pcurve;
  for (int pcurve : pcurves) EXPECT_EQ(ClassOf(pcurve), zilkmil::kClassPCurve);
  const size_t from[] = {0, 2, 3, 4};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sheetbody_test::Access::EdgePCurves(*body_, CtEdge(from[i])),
              (std::vector<int>{pcurves[i]}))
        << "edge " << from[i];
  }
  EXPECT_TRUE(sheetbody_test::Access::EdgePCurves(*body_, CtEdge(1)).empty());
  // What the sheet attempts copied was copied from pcurves that are no more.
  EXPECT_EQ(sheetbody_test::Access::CopyOf(*body_, listed[0]), -1);
  // One pcurve fewer in the partition: the trial left nothing.
  EXPECT_EQ(before.NewEntities(), -1);
  EXPECT_EQ(before.NewAllocations(), 0);

  CtExpectSoundSheet(plane_, pcurves, Domains(), LoopNumbers(), SetNumbers(), 100.0);
}

// Trials that are refused: the kernel finds the trial sheet crossing itself, its area is far from
// the faulty sheet's, or the kernel makes no trial sheet. The lists stay, and the partition is
// as it was.
TEST_F(SheetCornerTrim, ARefusedTrialLeavesTheListsAndThePartitionAsTheyWere) {
  struct Case {
    const char* name;
    double area;
    int check;              // a check the trial answers, 0 for its own
    ZILKMILResult refusal;  // what the trial's maker answers, 0 for its own
  };
  const Case cases[] = {
      {"crossing itself", 100.5, zilkmil::kSheetCheckFaceSelfIntersects, 0},
      {"more than a tenth off", 100.0 / 0.89, 0, 0},
      {"twice the area", 200.0, 0, 0},
      {"no trial sheet", 100.5, 0, zilkmil::kResultFailure},
  };
  ListOvershootingSquare();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Lists lists = Snapshot();
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (c.check != 0) zilkmil::test::AnswerSheetChecks({c.check});
    if (c.refusal != 0) script.Answer("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves", c.refusal);
    EXPECT_FALSE(body_->TrimAtIntersections(c.area));
    EXPECT_EQ(script.Calls("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves"), 1);
    ExpectSame(Snapshot(), lists);
    for (int pcurve : lists.pcurves) EXPECT_TRUE(Alive(pcurve)) << pcurve;
    EXPECT_EQ(sheetbody_test::Access::EdgePCurves(*body_, CtEdge(1)),
              (std::vector<int>{lists.pcurves[1]}));
    EXPECT_TRUE(before.NothingLeftBehind())
        << before.NewEntities() << " entities, " << before.NewAllocations() << " arrays";
  }
}

// A line and an arc that cross twice are not cut (where would be a guess): no crossing, no trial.
TEST_F(SheetCornerTrim, CurvesCrossingTwiceAreNotCut) {
  ListCurve(Spline(2, {{0, -0.5}, {5, 8}, {10, -0.5}}, {0, 0, 0, 1, 1, 1}));
  ListLine({11, 0}, {-1, 0});
  const Lists lists = Snapshot();
  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript script;
  EXPECT_FALSE(body_->TrimAtIntersections(50.0));
  EXPECT_GE(script.Calls("ZILKMILCurveIntersectCurve"), 1);
  EXPECT_EQ(script.Calls("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves"), 0);
  ExpectSame(Snapshot(), lists);
  EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
}

// Trim data of two loops is left alone before the kernel is asked anything.
TEST_F(SheetCornerTrim, TwoLoopsAreRefusedBeforeAnyKernelCall) {
  ListOvershootingSquare();
  for (const auto& side : std::vector<std::array<CtPoint, 2>>{
           {{{2, 2}, {2, 4}}}, {{{2, 4}, {4, 4}}}, {{{4, 4}, {4, 2}}}, {{{4, 2}, {2, 2}}}})
    ListLine(side[0], side[1], 2);
  EXPECT_EQ(body_->CountLoops(), 2);
  const Lists lists = Snapshot();
  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript script;
  EXPECT_FALSE(body_->TrimAtIntersections(96.5));
  for (const char* function :
       {"ZILKMILCopyEntity", "ZILKMILPCurveGetData", "ZILKMILCurveIntersectCurve",
        "ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves"})
    EXPECT_EQ(script.Calls(function), 0) << function;
  ExpectSame(Snapshot(), lists);
  EXPECT_TRUE(before.ExactlyAsItWas());
}

TEST_F(SheetCornerTrim, CountLoopsCountsDistinctLoopNumbers) {
  EXPECT_EQ(body_->CountLoops(), 0);
  for (int loop : {1, 1, 3, 2, 3}) ListLine({0, 0}, {1, 0}, loop);
  EXPECT_EQ(body_->CountLoops(), 3);
}

// An interval is cut at its end nearer to the crossing; halfway, at its low end.
TEST(CornerTrimCut, TheNearerEndMovesAndHalfwayTheLowOne) {
  struct Case {
    double t;
    ZILKMILDomain want;
  };
  const Case cases[] = {{1.0, {1.0, 2.0}}, {0.5, {0.5, 2.0}}, {1.5, {0.0, 1.5}}, {0.0, {0.0, 2.0}}};
  for (const Case& c : cases) {
    ZILKMILDomain interval{0.0, 2.0};
    Ps_CornerTrim::CutAt(interval, c.t);
    EXPECT_EQ(interval.low, c.want.low) << c.t;
    EXPECT_EQ(interval.high, c.want.high) << c.t;
  }
}

}  // namespace
