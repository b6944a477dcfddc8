// A face of several loops whose sheet has a face crossing itself (body-check fault 22, scripted
// where the real sheet has none) made again loop by loop: one sheet per loop, the inner ones
// subtracted from the outer one, the result split into manifold pieces. A single piece takes the
// deleted entry sheet's place when it checks no worse and keeps enough loops (one for every nine
// of the face); several clean pieces become the bodies; any failure gives the entry sheet back.
// The results pass the kernel check and the engine's analyzer with the areas the loops bound; the
// trim data are empty after it, the general-topology switch is as it was, and nothing but what
// the sheet body hands out is left in the partition.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>
#include <string>
#include <vector>

#include "geom/curve_test_support.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "representation/sheet/sheetbody_loops_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilktest/heal_damage.h"
#include "zilktest/known_gaps.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace sheet_exclusive_loops {

using curve_test::OptionScope;
using sheet_loops::PolygonFaceExporter;
using sheet_loops::Rectangle;

double Area(int body) {
  ZILKMILTplgyMassPropsOpt options;
  options.periphery = 0;
  double amount = -1.0, mass = 0.0, periphery = 0.0;
  ZILKMILVector centre{};
  EXPECT_EQ(
      ZILKMILGetMassProps(1, &body, 1.0, &options, &amount, &mass, &centre, nullptr, &periphery, 0),
      zilkmil::kResultOk);
  return amount;
}

// A kept result: one face, clean by the kernel and the engine's analyzer, of the area.
void ExpectSound(int body, int loops, double area, const std::string& name) {
  sheetbody_test::ExpectSoundSheet(body, name);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_EQ(sheetbody_test::CountOf(ZILKMILBodyGetLoops, body), loops) << name;
  EXPECT_NEAR(Area(body), area, 1e-6 * area) << name;
}

// The entry check's fault 22, as a real sheet of crossing loops would report it.
void ScriptFault22() {
  ZILKMILCheckError fault;
  fault.code = zilkmil::kFaultFaceSelfIntersects;
  zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault}, 1);
}

// Nothing new is left: no body, topology or geometry in use at all, and no free geometry either
// (a known gap where sheets were made and deleted on the way: a deleted sheet leaves the surface
// copy and the 2D curve copies its pcurves were built on, which are the sheet maker's to delete).
void ExpectNothingLeft(const zilktest::PartitionState& before, int partition, long expected,
                       bool sheetsDeleted = true) {
  EXPECT_EQ(sheetbody_test::NewBeyondFreeGeometry(before, partition), std::vector<std::string>{});
  static const zilktest::KnownGap kFreeGeometry = {
      "free geometry", "left behind",
      "deleting a sheet leaves the surface copy and the 2D curve copies its pcurves were built "
      "on, which nobody deletes once the sheet is gone"};
  zilktest::RunWithKnownGap(sheetsDeleted ? &kFreeGeometry : nullptr, [&] {
    EXPECT_EQ(before.NewEntities(), expected) << "entities left behind";
  });
  EXPECT_EQ(before.NewAllocations(), 0);
}

class SheetExclusiveLoops : public Ps_SheetBodyCurvesTest {
 protected:
  // The entry sheet of the face made from its first `taken` loops (all when 0) by the 3D route;
  // the loop count then says the face's loops were taken.
  int EntrySheet(PolygonFaceExporter& exporter, int taken) {
    SetEdgeGeometry(2);
    const int loops = taken > 0 ? taken : exporter.Loops();
    for (int i = 0; i < loops; ++i) {
      SetLoopCount(i + 1);
      EXPECT_TRUE(body_->ImportLoop(exporter.Loop(i), &exporter)) << "loop " << i;
    }
    EXPECT_TRUE(body_->MakeSheetFromPCurves());
    SetLoopCount(exporter.Loops());
    return Sheet();
  }
};

// Holes in a rectangle, or notches cut into its lower side (each notch loop reaching below it):
// a notch leaves the piece with one loop less.
PolygonFaceExporter* Face(PolygonFaceExporter& exporter, int holes, int notches) {
  const double width = 2.0 * (holes + notches) + 1.0;
  exporter.AddLoop(Rectangle(0, 0, width, 4, true));
  for (int i = 0; i < notches; ++i)
    exporter.AddLoop(Rectangle(2.0 * i + 1, -1, 2.0 * i + 2, 1, false));
  for (int i = notches; i < notches + holes; ++i)
    exporter.AddLoop(Rectangle(2.0 * i + 1, 2, 2.0 * i + 2, 3, false));
  return &exporter;
}

TEST_F(SheetExclusiveLoops, ASinglePieceReplacesTheEntrySheetWhenItKeepsEnoughLoops) {
  struct Case {
    const char* name;
    int holes, notches;
    bool generalTopology;  // the switch before the call
    bool taken;
    int loops;  // of the piece taken
  };
  const Case cases[] = {
      {"a hole", 1, 0, false, true, 2},
      {"a hole, general topology on before", 1, 0, true, true, 2},
      {"9 loops, 1 left", 0, 8, false, true, 1},
      {"18 loops, 2 left", 1, 16, false, true, 2},
      {"18 loops, 1 left", 0, 17, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zilktest::PartitionState start(partition_);
    PolygonFaceExporter exporter;
    Face(exporter, c.holes, c.notches);
    const int entry = EntrySheet(exporter, c.holes > 0 && c.notches == 0 ? 0 : 1);
    ASSERT_NE(entry, 0);
    ZILKMILSessionSetGeneralTplgyFlag(c.generalTopology ? 1 : 0);
    ScriptFault22();

    EXPECT_EQ(body_->SplitExclusiveLoops(exporter.Face(), &exporter), c.taken);

    EXPECT_EQ(ZILKMILSessionIsGeneralTplgyEnabled() != 0, c.generalTopology);
    ZILKMILSessionSetGeneralTplgyFlag(0);
    EXPECT_TRUE(PCurves().empty());
    EXPECT_TRUE(Bodies().empty());
    const int width = 2 * (c.holes + c.notches) + 1;
    if (c.taken) {
      EXPECT_NE(Sheet(), entry);
      EXPECT_FALSE(Alive(entry)) << "the entry sheet is deleted";
      ExpectSound(Sheet(), c.loops, 4.0 * width - 1.0 * c.holes - 1.0 * c.notches, c.name);
    } else {
      EXPECT_EQ(Sheet(), entry);
      ExpectSound(entry, 1, 4.0 * width, c.name);
    }
    // Nothing is left but what the sheet body hands out and its surface (the plane the entry
    // sheet's pcurves lay on went with them).
    int sheet = Sheet();
    ASSERT_EQ(ZILKMILDeleteEntity(1, &sheet), zilkmil::kResultOk);
    int surface = Surface();
    ASSERT_EQ(ZILKMILDeleteEntity(1, &surface), zilkmil::kResultOk);
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    ExpectNothingLeft(start, partition_, -1);
    ZILKMILPlaneDef plane;
    ASSERT_EQ(ZILKMILCreatePlane(&plane, &plane_), zilkmil::kResultOk);
    SetTrim(plane_, true, 1);
  }
}

// Two pieces meeting at a corner: both clean, both become the bodies, the entry sheet goes.
TEST_F(SheetExclusiveLoops, SeveralCleanPiecesBecomeTheBodies) {
  const zilktest::PartitionState start(partition_);
  PolygonFaceExporter exporter;
  exporter.AddLoop(Rectangle(0, 0, 2, 2, true));
  exporter.AddLoop(Rectangle(1, -1, 3, 1, false));
  exporter.AddLoop(Rectangle(-1, 1, 1, 3, false));
  const int entry = EntrySheet(exporter, 1);
  ScriptFault22();

  ASSERT_TRUE(body_->SplitExclusiveLoops(exporter.Face(), &exporter));

  EXPECT_EQ(Sheet(), 0);
  EXPECT_FALSE(Alive(entry));
  EXPECT_TRUE(PCurves().empty());
  ASSERT_EQ(Bodies().size(), 2u);
  for (const int body : Bodies()) ExpectSound(body, 1, 1.0, "piece");
  std::vector<int> bodies = Bodies();
  ASSERT_EQ(ZILKMILDeleteEntity(2, bodies.data()), zilkmil::kResultOk);
  int surface = Surface();
  ASSERT_EQ(ZILKMILDeleteEntity(1, &surface), zilkmil::kResultOk);
  body_.reset();
  ExpectNothingLeft(start, partition_, -1);
  EXPECT_EQ(ZILKMILSessionIsGeneralTplgyEnabled(), 0);
}

// The entry sheet comes back on every failure with the trim data empty, the sheets made on the way
// deleted (also those a refused subtraction or split left as they were); one the split does not
// take up (no fault 22, no healing, one loop) is left as it was.
TEST_F(SheetExclusiveLoops, TheEntrySheetComesBackWhenTheSplitFailsOrDoesNotApply) {
  struct Case {
    const char* name;
    bool unreadableSecond, fault22, noHealing;
    int loopCount;         // 0: the face's
    bool touchesTrimData;  // the reset ran
    const char* refused;   // a kernel step that refuses, null when none
  };
  const Case cases[] = {
      {"the second loop fails to import", true, true, false, 0, true, nullptr},
      {"the subtraction fails", false, true, false, 0, true, "ZILKMILBodySubtractBodies"},
      {"the manifold split fails", false, true, false, 0, true, "ZILKMILBodyExtractManifoldBodies"},
      {"no fault 22", false, false, false, 0, false, nullptr},
      {"no healing", false, true, true, 0, false, nullptr},
      {"a single loop taken", false, true, false, 1, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OptionScope noHealing(Ps_OptionDoc::AbsolutelyNoHealing, c.noHealing);
    PolygonFaceExporter exporter;
    exporter.AddLoop(Rectangle(0, 0, 10, 10, true));
    if (c.unreadableSecond)
      exporter.AddUnreadableLoop();
    else
      exporter.AddLoop(Rectangle(3, 3, 7, 7, false));
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    ZILKMILPlaneDef plane;
    ASSERT_EQ(ZILKMILCreatePlane(&plane, &plane_), zilkmil::kResultOk);
    SetTrim(plane_, true, 1);
    const int entry = EntrySheet(exporter, 1);
    if (c.loopCount > 0) SetLoopCount(c.loopCount);
    const size_t listed = PCurves().size();
    ZILKMILSessionSetGeneralTplgyFlag(1);
    if (c.fault22) ScriptFault22();
    if (c.refused != nullptr) zilkmil::test::InjectResult(c.refused, zilkmil::kResultFailure);
    const zilktest::PartitionState before(partition_);

    EXPECT_FALSE(body_->SplitExclusiveLoops(exporter.Face(), &exporter));
    zilkmil::test::ClearInjections();

    EXPECT_EQ(Sheet(), entry);
    EXPECT_TRUE(Bodies().empty());
    EXPECT_EQ(ZILKMILSessionIsGeneralTplgyEnabled(), 1);
    ZILKMILSessionSetGeneralTplgyFlag(0);
    ExpectSound(entry, 1, 100.0, c.name);
    if (c.touchesTrimData) {
      EXPECT_TRUE(PCurves().empty());
      // The entry's pcurves are gone; the surface they lay on gave way to a copy.
      // A second loop that fails to import leaves no sheet made on the way.
      ExpectNothingLeft(before, partition_, -static_cast<long>(listed), !c.unreadableSecond);
    } else {
      EXPECT_EQ(PCurves().size(), listed);
      EXPECT_TRUE(before.ExactlyAsItWas());
    }
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

}  // namespace sheet_exclusive_loops
