// One source loop taken into the trim data coedge by coedge, from the edges' 3D curves or from the
// coedges' own 2D curves: coedges without usable geometry, or of no length on the 3D route, are
// skipped and still counted for the progress; a coedge that fails on the 3D route is recorded and
// fails the loop unless "/XGeneric/PCurveFailedFaces" lets the face go on; one that fails on the
// 2D route fails the loop; a loop whose coedges cannot be listed fails. Every pcurve listed lies
// on its side, carries the loop's number and is listed for its edge; nothing else is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geom/curve_test_support.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "representation/sheet/sheetbody_loops_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/partition_state.h"

namespace sheet_loops_test {

using curve_test::OptionScope;
using sheet_loops::PolygonFaceExporter;
using sheet_loops::Rectangle;
using sheet_loops::Side;

class SheetLoopImport : public Ps_SheetBodyCurvesTest {
 protected:
  // A fresh trim data on the plane for the route, taking loop 3.
  void Fresh(int edgeGeometry) {
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrim(plane_, true, 3);
    SetEdgeGeometry(edgeGeometry);
  }
  // The side each listed pcurve lies on (start and end within 1e-9), -1 when none.
  int SideOf(const std::vector<Side>& sides, int k) const {
    const ZILKMILDomain interval = Domains()[static_cast<size_t>(k)];
    const ZILKMILVector start = At(PCurves()[static_cast<size_t>(k)], interval.low);
    const ZILKMILVector end = At(PCurves()[static_cast<size_t>(k)], interval.high);
    for (size_t i = 0; i < sides.size(); ++i)
      if (Distance(start, {sides[i].a[0], sides[i].a[1], 0}) < 1e-9 &&
          Distance(end, {sides[i].b[0], sides[i].b[1], 0}) < 1e-9)
        return static_cast<int>(i);
    return -1;
  }
};

// Which coedges are served, by route: the listed pcurves are those of the usable sides in loop
// order, each listed for its edge, and every coedge counts once for the progress.
TEST_F(SheetLoopImport, UsableCoedgesAreListedAndEveryCoedgeIsCounted) {
  struct Case {
    const char* name;
    int edgeGeometry;
    std::vector<int> curveless, pointlike, noPCurve;
    std::vector<int> listed;  // the sides whose pcurves are listed, in order
  };
  const Case cases[] = {
      {"3D, all usable", 2, {}, {}, {}, {0, 1, 2, 3}},
      {"3D, an edge without a curve and a coedge of no length", 2, {1}, {2}, {}, {0, 3}},
      {"3D, a coedge without a 2D curve is still served", 2, {}, {}, {0}, {0, 1, 2, 3}},
      {"2D, all usable", 1, {}, {}, {}, {0, 1, 2, 3}},
      {"2D, coedges without a 2D curve", 1, {}, {}, {0, 3}, {1, 2}},
      {"2D, an edge without a curve is still served", 1, {2}, {}, {}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<Side> sides = Rectangle(0, 0, 4, 2, true);
    for (int i : c.curveless) sides[static_cast<size_t>(i)].curveless = true;
    for (int i : c.pointlike) sides[static_cast<size_t>(i)].pointlike = true;
    for (int i : c.noPCurve) sides[static_cast<size_t>(i)].noPCurve = true;
    PolygonFaceExporter exporter;
    exporter.AddLoop(sides);
    Fresh(c.edgeGeometry);
    const zilktest::PartitionState before(partition_);
    const zilktest::PhaseRecorder progress(Ps_OptionDoc::ImportCurvePhase);
    ASSERT_TRUE(progress.Attached());

    ASSERT_TRUE(body_->ImportLoop(exporter.Loop(0), &exporter)) << c.name;

    ASSERT_EQ(PCurves().size(), c.listed.size()) << c.name;
    for (size_t k = 0; k < c.listed.size(); ++k)
      EXPECT_EQ(SideOf(sides, static_cast<int>(k)), c.listed[k]) << c.name << " pcurve " << k;
    EXPECT_EQ(LoopNumbers(), std::vector<int>(c.listed.size(), 3)) << c.name;
    EXPECT_EQ(SetNumbers(), std::vector<int>(c.listed.size(), 1)) << c.name;
    for (size_t k = 0; k < c.listed.size(); ++k) {
      const ZILKIdentifier edge = exporter.Edge(0, c.listed[k]);
      EXPECT_EQ(EdgePCurves(edge), std::vector<int>{PCurves()[k]}) << c.name << " side " << k;
    }
    EXPECT_FALSE(CurveFailed()) << c.name;
    std::vector<int> done;
    for (const auto& step : progress.Steps()) done.push_back(step.done);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4})) << c.name;
    EXPECT_EQ(before.NewEntities(), static_cast<long>(c.listed.size())) << c.name;
    EXPECT_EQ(before.NewAllocations(), 0) << c.name;
  }
}

// The progress runs on across loops: the second loop's first coedge reports 5.
TEST_F(SheetLoopImport, TheProgressCountsOnAcrossLoops) {
  PolygonFaceExporter exporter;
  exporter.AddLoop(Rectangle(0, 0, 4, 4, true));
  exporter.AddLoop(Rectangle(1, 1, 2, 2, false));
  Fresh(2);
  const zilktest::PhaseRecorder progress(Ps_OptionDoc::ImportCurvePhase);
  ASSERT_TRUE(body_->ImportLoop(exporter.Loop(0), &exporter));
  SetLoopCount(4);
  ASSERT_TRUE(body_->ImportLoop(exporter.Loop(1), &exporter));
  ASSERT_EQ(progress.Steps().size(), 8u);
  EXPECT_EQ(progress.Steps().back().done, 8);
  EXPECT_EQ(LoopNumbers(), (std::vector<int>{3, 3, 3, 3, 4, 4, 4, 4}));
}

// A coedge whose edge curve cannot be made into pcurves (every projection refused): recorded, and
// the loop fails unless the option lets the face go on without it. What the earlier coedge listed
// stays listed; nothing of the failed ones is left.
TEST_F(SheetLoopImport, AFailingEdgeCurveFailsTheLoopUnlessTheOptionLetsItGoOn) {
  for (const bool goOn : {false, true}) {
    const OptionScope option(Ps_OptionDoc::ImportPCurveFailedFaces, goOn);
    PolygonFaceExporter exporter;
    exporter.AddLoop(Rectangle(0, 0, 4, 2, true));
    Fresh(2);
    const zilktest::PartitionState before(partition_);
    const zilktest::PhaseRecorder progress(Ps_OptionDoc::ImportCurvePhase);
    // The first side projects at once; every projection after it is refused.
    zilkmil::test::InjectResultAfter("ZILKMILCreatePCurveFromCurveAndSurface", 1,
                                     zilkmil::kResultFailure, 1000);

    EXPECT_EQ(body_->ImportLoop(exporter.Loop(0), &exporter), goOn) << goOn;
    zilkmil::test::ClearInjections();

    EXPECT_TRUE(CurveFailed()) << goOn;
    EXPECT_EQ(PCurves().size(), 1u) << goOn;
    EXPECT_EQ(progress.Steps().size(), goOn ? 4u : 2u) << "the walk stops at the failed coedge";
    EXPECT_EQ(before.NewEntities(), 1) << goOn;
    EXPECT_EQ(before.NewAllocations(), 0) << goOn;
  }
}

// The 2D route: a coedge whose 2D curve cannot be read fails the loop, whatever the option; a loop
// whose coedges cannot be listed fails on either route; no exporter, no loop.
TEST_F(SheetLoopImport, AnUnreadableCoedgeOrLoopFailsTheLoop) {
  const OptionScope option(Ps_OptionDoc::ImportPCurveFailedFaces, true);
  {
    std::vector<Side> sides = Rectangle(0, 0, 4, 2, true);
    sides[2].unreadable = true;
    PolygonFaceExporter exporter;
    exporter.AddLoop(sides);
    Fresh(1);
    const zilktest::PartitionState before(partition_);
    EXPECT_FALSE(body_->ImportLoop(exporter.Loop(0), &exporter));
    EXPECT_FALSE(CurveFailed()) << "only the 3D route records a failed curve";
    EXPECT_EQ(PCurves().size(), 2u);
    EXPECT_EQ(before.NewEntities(), 2);
  }
  for (const int route : {1, 2}) {
    PolygonFaceExporter exporter;
    exporter.AddUnreadableLoop();
    Fresh(route);
    const zilktest::PartitionState before(partition_);
    EXPECT_FALSE(body_->ImportLoop(exporter.Loop(0), &exporter)) << route;
    EXPECT_FALSE(body_->ImportLoop(exporter.Loop(0), nullptr)) << route;
    EXPECT_TRUE(before.ExactlyAsItWas()) << route;
  }
}

}  // namespace sheet_loops_test
