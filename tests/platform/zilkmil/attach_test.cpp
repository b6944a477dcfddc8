// Attaching and detaching geometry: ownership, the session's check switches, deletion rules.
#include <cmath>
#include <functional>

#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;
using zilkmil::testing::BoxDescription;
using zilkmil::testing::TopologyDescription;

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::MakeBox;

// The answer depends on the second argument alone: refusal when continuity is asked for, success
// when it is not. One installed stub therefore shows whether the session switch reached the call,
// since turning the switch off is enough to let the same curves through.
ZILKMILResult NotG1(int, bool continuity, bool) {
  return continuity ? kResultNotG1Continuous : kResultOk;
}
}  // namespace

class ZilkmilAttach : public ZilkmilSession {
 protected:
  // The hooks belong to the session-wide test state and not to the fixture object, so they are
  // taken off here, before the base class tears down. This runs even after a failed ASSERT has
  // left a test early, so a stub such as NotG1 does not reach the next test.
  void TearDown() override {
    test::SetShapeChecks(nullptr, nullptr);
    ZilkmilSession::TearDown();
  }
};

TEST_F(ZilkmilAttach, SurfaceSenseIsTheFaceSense) {
  const int box = MakeBox();
  const int face = TagList(ZILKMILBodyGetFaces, box)[0];
  const int plane = test::CreateBareGeometry(kClassPlane);
  const ZILKMILLogical reversed = 0;
  ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &plane, &reversed), kResultOk);
  int surface = 0;
  // Starts at the opposite of the expected 0, so the check below passes only if the call really
  // wrote the flag.
  ZILKMILLogical sense = 1;
  ASSERT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &sense), kResultOk);
  EXPECT_EQ(surface, plane);
  EXPECT_EQ(sense, 0) << "the flag read is the flag given";
  EXPECT_EQ(OneTag(ZILKMILFaceGetSurface, face), plane);
}

TEST_F(ZilkmilAttach, AttachedGeometryIsOwnedByItsTopology) {
  const int box = MakeBox();
  const int edge = TagList(ZILKMILBodyGetEdges, box)[0];
  const int vertex = TagList(ZILKMILBodyGetVertices, box)[0];
  const int line = test::CreateBareGeometry(kClassLine);
  const int point = test::CreateBarePoint(1, 2, 3);
  ASSERT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &line), kResultOk);
  ASSERT_EQ(ZILKMILVertexAttachPoint(1, &vertex, &point), kResultOk);
  EXPECT_EQ(OneTag(ZILKMILEdgeGetCurve, edge), line);
  EXPECT_EQ(OneTag(ZILKMILVertexGetPoint, vertex), point);
  // An edge still holds the line, so deletion is refused and must leave it alive: the same tag is
  // found again once the edge lets go of it.
  EXPECT_EQ(ZILKMILDeleteEntity(1, &line), kResultEntityInUse);
  EXPECT_EQ(TagList(ZILKMILPartitionAskGeoms, partition_).size(), 0u) << "attached, not free";

  // Detached, the curve is a free entity again.
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(edge), kResultOk);
  EXPECT_EQ(OneTag(ZILKMILEdgeGetCurve, edge), 0);
  EXPECT_EQ(TagList(ZILKMILPartitionAskGeoms, partition_), std::vector<int>{line});
  ASSERT_EQ(ZILKMILDeleteEntity(1, &line), kResultOk);

  // Geometry goes with the body that alone used it.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &box), kResultOk);
  // The line was deleted by hand above, so this rests on the point alone. It was still on its
  // vertex, and losing that last user with the box removes it without a call of its own.
  EXPECT_FALSE(Alive(point));
}

TEST_F(ZilkmilAttach, SharedGeometryOutlivesOneOfItsUsers) {
  const int a = MakeBox();
  const int b = MakeBox();
  const int faces[2] = {TagList(ZILKMILBodyGetFaces, a)[0], TagList(ZILKMILBodyGetFaces, b)[0]};
  const int plane = test::CreateBareGeometry(kClassPlane);
  // One plane is named twice in a single list, which gives it two users in different bodies.
  // Deleting the first body leaves one user and the plane lives; deleting the second leaves none
  // and the plane goes.
  const int planes[2] = {plane, plane};
  const ZILKMILLogical senses[2] = {1, 1};
  ASSERT_EQ(ZILKMILFacesAttachSurfaces(2, faces, planes, senses), kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &a), kResultOk);
  EXPECT_TRUE(Alive(plane));
  EXPECT_EQ(OneTag(ZILKMILFaceGetSurface, faces[1]), plane);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &b), kResultOk);
  EXPECT_FALSE(Alive(plane));
}

TEST_F(ZilkmilAttach, CheckSwitchesGateAttachment) {
  const int box = MakeBox();
  const int edges[2] = {TagList(ZILKMILBodyGetEdges, box)[0], TagList(ZILKMILBodyGetEdges, box)[1]};
  const int curves[2] = {test::CreateBareGeometry(kClassLine),
                         test::CreateBareGeometry(kClassBSplineCurve)};
  test::SetShapeChecks(NotG1, nullptr);
  ASSERT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), 1);
  EXPECT_EQ(ZILKMILEdgeAttachCurves(2, edges, curves), kResultNotG1Continuous);
  // The first edge is the one to look at: attaching pair by pair and stopping at a failure could
  // already have given it a curve. The whole list has to be accepted before anything is attached.
  EXPECT_EQ(OneTag(ZILKMILEdgeGetCurve, edges[0]), 0) << "a refused list attaches nothing";
  ZILKMILSessionSetContinuityCheckFlag(0);
  EXPECT_EQ(ZILKMILEdgeAttachCurves(2, edges, curves), kResultOk);
  // The switch is put back to the state asserted at the start of this test, because it is a
  // session setting and not an argument of the call.
  ZILKMILSessionSetContinuityCheckFlag(1);
  EXPECT_EQ(OneTag(ZILKMILEdgeGetCurve, edges[1]), curves[1]);
}

TEST_F(ZilkmilAttach, RefusedPairsAttachNothing) {
  const int box = MakeBox();
  const int face = TagList(ZILKMILBodyGetFaces, box)[0];
  const int line = test::CreateBareGeometry(kClassLine);
  const ZILKMILLogical sense = 1;
  EXPECT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &line, &sense), kResultWrongEntityType);
  int other = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&other), kResultOk);
  // Geometry is made in the current partition, so the switch must come before the plane is
  // created. The face stays in the fixture's partition, and the pair then spans two partitions.
  ASSERT_EQ(ZILKMILPartitionSetCurrent(other), kResultOk);
  const int far_plane = test::CreateBareGeometry(kClassPlane);
  EXPECT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &far_plane, &sense), kResultWrongPartition);
  EXPECT_EQ(OneTag(ZILKMILFaceGetSurface, face), 0);
}

TEST_F(ZilkmilAttach, GotoUndoesAttachments) {
  const int box = MakeBox();
  const int face = TagList(ZILKMILBodyGetFaces, box)[0];
  // Made before the milestone, so that going back keeps the plane as a free entity and undoes just
  // its attachment. Made later, it would vanish as well and the test would show less.
  const int plane = test::CreateBareGeometry(kClassPlane);
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  const ZILKMILLogical sense = 1;
  ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &plane, &sense), kResultOk);
  int n = 0;
  // The three counts all go into n because their values are not used. The lists belong to the
  // caller, who releases them one by one, and a list may come back null when there is nothing to
  // report.
  int *a = nullptr, *b = nullptr, *c = nullptr;
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, &n, &a, &n, &b, &n, &c), kResultOk);
  for (int* list : {a, b, c}) {
    if (list) {
      EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
    }
  }
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

TEST_F(ZilkmilAttach, GeometryBuiltOnAnotherGoesFirstOrWithIt) {
  const int line = test::CreateBareGeometry(kClassLine);
  const int trimmed = test::CreateBareGeometry(kClassTrimmedCurve);
  test::AddGeometryDependency(trimmed, line);
  EXPECT_EQ(ZILKMILDeleteEntity(1, &line), kResultEntityInUse);
  // The base stands before its dependent on purpose: a list is judged as a whole, so the line may
  // go because the curve built on it goes in the same call, whatever their order.
  const int both[2] = {line, trimmed};
  ASSERT_EQ(ZILKMILDeleteEntity(2, both), kResultOk);
  EXPECT_FALSE(Alive(line));
  EXPECT_FALSE(Alive(trimmed));

  const int base = test::CreateBareGeometry(kClassPlane);
  const int offset = test::CreateBareGeometry(kClassOffsetSurface);
  test::AddGeometryDependency(offset, base);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &offset), kResultOk);
  EXPECT_EQ(ZILKMILDeleteEntity(1, &base), kResultOk) << "its dependent is gone";
}

// A face that takes a B-spline of its surface takes pcurves on it: the pcurves in the old
// surface's parameters come off (the old surface is then free to go), the sheet checks clean and
// keeps its area. The B-spline's parameters are not the old surface's (a circle's rational form
// runs at another pace), so the pcurves of the circles must be made again.
TEST_F(ZilkmilAttach, FaceTakingABSplineOfItsSurfaceTakesPCurvesOnIt) {
  constexpr double kPi = 3.14159265358979323846;
  ZILKMILCylinderDef cylinder;
  cylinder.radius = 2;
  ZILKMILConeDef cone;
  cone.radius = 3;
  cone.half_angle = 0.4;
  ZILKMILTorusDef torus;
  torus.major_radius = 4;
  torus.minor_radius = 1;
  struct Case {
    const char* name;
    // Each surface kind has its own definition type and creation call, so a function object hides
    // the difference from the loop. The lambdas hold the definitions by reference, which is sound
    // because these outlive the table.
    std::function<ZILKMILResult(int*)> create;
    ZILKMILSpan span;
    double area;
  };
  // The areas are closed formulas over the span. The cylinder gives 2π·2·5, about 62.83. On the
  // cone the radius grows from 3 by sin 0.4 per unit of v, so integrating 2π(3 + v sin 0.4) from 0
  // to 2 gives about 42.59. The torus gives 4π²·4·1, about 157.91.
  const Case cases[] = {
      {"cylinder", [&](int* t) { return ZILKMILCreateCylinder(&cylinder, t); },
       ZILKMILSpan{0, 0, 2 * kPi, 5}, 2 * kPi * 2 * 5},
      {"cone", [&](int* t) { return ZILKMILCreateCone(&cone, t); }, ZILKMILSpan{0, 0, 2 * kPi, 2},
       2 * kPi * (3 * 2 + 2 * std::sin(0.4))},
      {"torus", [&](int* t) { return ZILKMILCreateTorus(&torus, t); },
       ZILKMILSpan{0, 0, 2 * kPi, 2 * kPi}, 4 * kPi * kPi * 4 * 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int surface = 0, sheet = 0, bsurface = 0;
    ASSERT_EQ(c.create(&surface), kResultOk);
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(surface, c.span, &sheet), kResultOk);
    const int face = TagList(ZILKMILBodyGetFaces, sheet)[0];
    const int own = OneTag(ZILKMILFaceGetSurface, face);
    ZILKMILLogical exact = 0;
    // Converted over the very span the sheet was cut from, so the B-spline covers the whole face.
    // It is made while the old surface is still attached, and only then does the face give that
    // surface up.
    ASSERT_EQ(ZILKMILSurfaceConvertToBSpline(own, c.span, 0, 0, 1e-6, &bsurface, &exact),
              kResultOk);
    ASSERT_EQ(ZILKMILTplgyDeleteGeom(face), kResultOk);
    const ZILKMILLogical forward = 1;
    ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &bsurface, &forward), kResultOk);
    EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
    EXPECT_NEAR(zilkmil::testing::Amount(face), c.area, c.area * 1e-6);
    // Deletion doubles as a probe: geometry with a user left answers kResultEntityInUse, so
    // success shows that neither the face nor a pcurve of its edges still refers to the old
    // surface.
    EXPECT_EQ(ZILKMILDeleteEntity(1, &own), kResultOk) << "no pcurve left on the old surface";
  }
}
