// Ring edges etched with two vertices; closed edges on periodic B-spline curves re-fitted over
// their own interval, keeping their direction.
#include "tplgy/tags/ps_edgerepair.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/testshapes.h"
#include "util/ps_optiondoc.h"
#include "zilktest/numbers.h"

namespace {

using namespace testbody;
using zilktest::kPi;
using EdgeRepair = ConnectorSession;

// A disc of radius 2 in the xy plane bounded by one edge: a ring edge (no vertex) or, with a
// vertex, a closed edge. The boundary curve is the circle, or the given curve.
struct Disc {
  int body = 0, edge = 0, face = 0, vertex = 0;
};
Disc MakeDisc(bool withVertex, int curve = 0) {
  SourceModel model;
  const int v = withVertex ? 0 : -1;
  const int e = model.AddEdge(v, v);
  model.shells.push_back({model.AddFace({{{e, true}}})});
  TestBodyCreator creator(model);
  creator.WriteAll();
  Disc disc;
  if (!creator.Create()) return disc;
  disc.body = creator.Body();
  disc.edge = creator.EdgeTag(e);
  disc.face = creator.FaceTag(0);
  const ZILKMILVector start{2, 0, 0}, z{0, 0, 1};
  if (withVertex) {
    disc.vertex = creator.VertexTag(0);
    EXPECT_EQ(AttachPoint(disc.vertex, Point(start)), 0);
  }
  EXPECT_EQ(AttachCurve(disc.edge, curve != 0 ? curve : Circle({0, 0, 0}, z, start, 2.0)), 0);
  EXPECT_EQ(AttachSurface(disc.face, Plane({0, 0, 0}, z, {1, 0, 0})), 0);
  return disc;
}

bool GeometryQueryAnswers(int edge) {
  int curve = 0, curveClass = 0;
  ZILKMILVector a, b;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 0;
  return ZILKMILEdgeGetGeometry(edge, 1, &curve, &curveClass, &a, &b, &interval, &sense) ==
         zilkmil::kResultOk;
}

TEST_F(EdgeRepair, RingEdgeGetsTwoVerticesAndOtherEdgesAreLeftAlone) {
  const Disc ring = MakeDisc(false);
  ASSERT_NE(ring.body, 0);
  ASSERT_TRUE(GeometryQueryAnswers(ring.edge));
  unsigned char etched = 0;
  EXPECT_EQ(Ps_EdgeRepair::SplitRingEdge(Ps_TagPointer<Ps_EdgeTag>(ring.edge), &etched), 0);
  EXPECT_EQ(etched, 1);
  EXPECT_EQ(List(ZILKMILBodyGetVertices, ring.body).size(), 2u);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, ring.body).size(), 2u);
  EXPECT_EQ(CheckFaults(ring.body), 0);
  EXPECT_NEAR(Amount(ring.body), kPi * 4.0, 1e-6);

  const Disc closed = MakeDisc(true);
  etched = 7;
  EXPECT_EQ(Ps_EdgeRepair::SplitRingEdge(Ps_TagPointer<Ps_EdgeTag>(closed.edge), &etched), 0);
  EXPECT_EQ(etched, 0) << "a closed edge is not a ring";
  EXPECT_EQ(List(ZILKMILBodyGetVertices, closed.body).size(), 1u);
}

TEST_F(EdgeRepair, BodyLevelSplitFollowsTheOption) {
  const Disc ring = MakeDisc(false);
  ASSERT_TRUE(GeometryQueryAnswers(ring.edge));
  ASSERT_TRUE(Ps_OptionDoc::SplitRingEdge->SetValue(false).IsSuccess());
  EXPECT_EQ(Ps_EdgeRepair::SplitRingEdges(ring.body), 0);
  EXPECT_EQ(List(ZILKMILBodyGetVertices, ring.body).size(), 0u);
  ASSERT_TRUE(Ps_OptionDoc::SplitRingEdge->SetValue(true).IsSuccess());
  EXPECT_EQ(Ps_EdgeRepair::SplitRingEdges(ring.body), 0);
  EXPECT_EQ(List(ZILKMILBodyGetVertices, ring.body).size(), 2u);
}

// A closed edge whose vertex sits a quarter round the periodic B-spline circle: its interval runs
// past the end of the curve's domain, so it gets a curve of its own, and the disc its whole area.
TEST_F(EdgeRepair, ClosedEdgeAcrossTheCurveSeamIsRefitted) {
  const int circle = Circle({0, 0, 0}, {0, 0, 1}, {0, 2, 0}, 2.0);
  int spline = 0;
  ZILKMILLogical exact = 0;
  ZILKMILDomain whole{0.0, 2 * kPi};
  const ZILKMILResult fit = ZILKMILGetBSplineOfCurve(circle, whole, 0, 0, 1e-6, &spline, &exact);
  ASSERT_EQ(fit, 0);
  ZILKMILBSplCrvDef def;
  ASSERT_EQ(ZILKMILGetBSplineCurve(spline, &def), 0);
  const bool periodic = def.is_periodic != 0 && def.is_closed != 0;
  PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
  // The closed-edge refit only runs on a periodic closed B-spline edge.
  EXPECT_TRUE(periodic) << "the kernel's B-spline fit of a whole circle is periodic";
  const Disc disc = MakeDisc(true, spline);
  ASSERT_TRUE(GeometryQueryAnswers(disc.edge));
  unsigned char refitted = 0;
  EXPECT_EQ(Ps_EdgeRepair::RefitClosedBSplineEdge(Ps_TagPointer<Ps_EdgeTag>(disc.edge), &refitted),
            0);
  EXPECT_EQ(refitted, 1);
  int curve = 0;
  ASSERT_EQ(ZILKMILEdgeGetCurve(disc.edge, &curve), 0);
  EXPECT_NE(curve, spline);
  EXPECT_EQ(CheckFaults(disc.body), 0);
  EXPECT_NEAR(Amount(disc.face), kPi * 4.0, kPi * 4.0 * 1e-6);
}

// Before any refit the kernel already has the whole disc: a closed edge may run past the end of
// its periodic curve's domain.
// Open fault: the kernel measures this disc at half its area (2 pi against 4 pi) and checks it
// clean; the edge's range past the periodic B-spline's domain reaches the engine wrongly.
TEST_F(EdgeRepair, DiscBoundedAcrossThePeriodicCurveSeamHasItsWholeArea) {
  const int circle = Circle({0, 0, 0}, {0, 0, 1}, {0, 2, 0}, 2.0);
  int spline = 0;
  ZILKMILLogical exact = 0;
  ASSERT_EQ(
      ZILKMILGetBSplineOfCurve(circle, ZILKMILDomain{0.0, 2 * kPi}, 0, 0, 1e-6, &spline, &exact),
      0);
  const Disc disc = MakeDisc(true, spline);
  ASSERT_NE(disc.body, 0);
  EXPECT_EQ(CheckFaults(disc.body), 0);
  EXPECT_NEAR(Amount(disc.face), kPi * 4.0, kPi * 4.0 * 1e-6);
}

}  // namespace
