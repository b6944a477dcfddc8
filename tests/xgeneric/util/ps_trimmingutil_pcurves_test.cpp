// Attaching a surface parametrised otherwise than the face's own: the pcurves that exact edges
// hold (read with the model) are in the old parameters and must not stay; closed curves.
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "connector_fixture.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/trimsheets.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

using TrimmingUtilPCurves = ConnectorSession;

std::vector<int> RecCoedges(int face) {
  std::vector<int> all;
  for (int loop : testbody::List(ZILKMILFaceGetLoops, face))
    for (int coedge : testbody::List(ZILKMILLoopGetCoedges, loop)) all.push_back(coedge);
  return all;
}

// The bump patch of the sheet again, with its knots running over [0, 2] instead of [0, 1]: the
// same points, every parameter doubled.
int RecStretchedPatch() {
  std::vector<double> vertices;
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      vertices.push_back(i);
      vertices.push_back(j);
      vertices.push_back((i == 2 || i == 3) && (j == 2 || j == 3) ? 0.6 : 0.0);
    }
  const double knots[8] = {0, 0, 0, 0, 2, 2, 2, 2};
  int surface = 0;
  EXPECT_EQ(
      ZILKMILCreateBSplSurface_2(3, 4, 4, 4, 4, vertices.data(), knots, knots, 0, 0, &surface),
      zilkmil::kResultOk);
  return surface;
}

TEST_F(TrimmingUtilPCurves, HeldPCurvesDoNotSurviveAReparametrisedSurface) {
  const int body = trimsheet::Make(trimsheet::Kind::kBSpline);
  ASSERT_NE(body, 0);
  const std::vector<int> faces = testbody::List(ZILKMILBodyGetFaces, body);
  ASSERT_EQ(faces.size(), 1u);
  const int face = faces[0];
  // The model comes with pcurves on its exact edges.
  int held = 0;
  for (int coedge : RecCoedges(face)) {
    int pcurve = 0;
    ASSERT_EQ(ZILKMILCoedgeGetCurve(coedge, &pcurve), zilkmil::kResultOk);
    held += pcurve != 0 ? 1 : 0;
  }
  ASSERT_GT(held, 0) << "the fixture must hold pcurves";
  const double area = testbody::Amount(body);

  const int surface = RecStretchedPatch();
  ASSERT_NE(surface, 0);
  const ZILKMILResult attached = Ps_TrimmingUtil::AttachFaceSurface(face, surface, true, false);
  ASSERT_TRUE(attached == zilkmil::kResultOk || attached == zilkmil::kResultAcceptedWithChecksOff)
      << attached;
  EXPECT_EQ(testbody::CheckFaults(body), 0);
  EXPECT_NEAR(testbody::Amount(body), area, area * 1e-6);
  for (int coedge : RecCoedges(face)) {
    int pcurve = 0;
    ASSERT_EQ(ZILKMILCoedgeGetCurve(coedge, &pcurve), zilkmil::kResultOk);
    EXPECT_EQ(pcurve, 0) << "a pcurve in the old parameters stayed on coedge " << coedge;
  }
}

TEST_F(TrimmingUtilPCurves, ClosedMeansSamePositionAndTangentAtBothEnds) {
  // A square run round once as a degree 1 B-spline: back at its start with another tangent.
  const double square[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
  const double squareKnots[7] = {0, 0, 1, 2, 3, 4, 4};
  int kinked = 0;
  {
    // The kernel's continuity check would refuse the kinks.
    const Ps_ContinuityCheckGuard continuity(false);
    ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 2, 5, square, squareKnots, 0, &kinked),
              zilkmil::kResultOk);
  }
  const struct {
    const char* name;
    int curve;
    bool closed;
  } cases[] = {
      {"full circle", testbody::Circle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), true},
      {"line", testbody::Line({0, 0, 0}, {1, 2, 3}), false},
      {"kinked loop", kinked, false},
      {"no curve", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.curve == 0 && c.closed) ADD_FAILURE() << "no curve made";
    EXPECT_EQ(Ps_TrimmingUtil::IsCurveClosed(c.curve), c.closed);
  }
}

}  // namespace
