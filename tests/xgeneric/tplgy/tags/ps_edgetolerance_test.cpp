// Edge tolerance from the gaps between an edge's curve and its faces: a 10 mm box whose one edge
// curve is moved off its two faces by a known gap.
#include <cmath>

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/tags/ps_vertextag.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilktest/test_models.h"

namespace {

std::string PlatformData(const char* name) {
  return zilktest::KernelModel(name);
}

class EdgeToleranceTest : public TopologySession {
 protected:
  // Moves the curve of the box's first edge outwards, away from both its faces, so that every
  // point of the new curve lies `gap` from each face's plane. Answers the edge.
  Ps_EdgeTag* EdgeOffItsFaces(double gap) {
    const int body = Import(PlatformData("box10.brep"));
    const std::vector<int> vertices = List(ZILKMILBodyGetVertices, body);
    double centre[3] = {0, 0, 0};
    for (int v : vertices) {
      const ZILKPoint3D p = Ps_TagPointer<Ps_VertexTag>(v)->GetPoint();
      for (int i = 0; i < 3; ++i) centre[i] += p[i] / vertices.size();
    }
    Ps_EdgeTag* edge = Ps_TagPointer<Ps_EdgeTag>(List(ZILKMILBodyGetEdges, body)[0]);
    const ZILKPoint3D a = edge->GetStartVertex()->GetPoint();
    const ZILKPoint3D b = edge->GetEndVertex()->GetPoint();
    double dir[3], out[3];
    double dirLength = 0.0;
    for (int i = 0; i < 3; ++i) {
      dir[i] = b[i] - a[i];
      dirLength += dir[i] * dir[i];
    }
    dirLength = std::sqrt(dirLength);
    // Outwards from the box's centre, across the edge: one unit along each face's normal.
    for (int i = 0; i < 3; ++i) {
      dir[i] /= dirLength;
      const double m = 0.5 * (a[i] + b[i]) - centre[i];
      out[i] = std::fabs(dir[i]) > 0.5 ? 0.0 : (m > 0 ? 1.0 : -1.0);
    }
    ZILKMILLineDef line;
    line.location = ZILKMILVector{a[0] + gap * out[0], a[1] + gap * out[1], a[2] + gap * out[2]};
    line.direction = ZILKMILVector{dir[0], dir[1], dir[2]};
    int curve = 0;
    EXPECT_EQ(ZILKMILCreateLine(&line, &curve), zilkmil::kResultOk);
    const int e = edge->GetTag();
    EXPECT_EQ(ZILKMILTplgyDeleteGeom(e), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILEdgeAttachCurves(1, &e, &curve), zilkmil::kResultOk);
    return edge;
  }
};

TEST_F(EdgeToleranceTest, CandidatesStepUpToOnePercentOfTheEdgeLength) {
  // Length 10: the limit is 0.1, the step 0.01.
  const struct {
    double gap;
    int refusals;  // calls of the tolerance setter the kernel refuses
    bool result;
    int calls;
    double tolerance;  // the tolerance the edge ends with (-1: unchanged)
  } cases[] = {
      {0.004, 0, true, 1, 0.004},     // the gap itself is taken
      {0.004, 2, true, 3, 0.024},     // 0.004 and 0.014 refused, 0.024 taken
      {0.004, 100, false, 10, -1.0},  // 0.004 ... 0.094, then past the limit
      {0.5, 100, false, 1, -1.0},     // a gap beyond the limit is tried at the limit only
      {0.5, 0, true, 1, 0.1},
  };
  for (const auto& c : cases) {
    Ps_EdgeTag* edge = EdgeOffItsFaces(c.gap);
    ZILKMILDomain probe;
    int curve = 0, curveClass = 0;
    ZILKMILVector start, end;
    ZILKMILLogical sense = 1;
    ASSERT_EQ(ZILKMILEdgeGetGeometry(edge->GetTag(), 1, &curve, &curveClass, &start, &end, &probe,
                                     &sense),
              zilkmil::kResultOk);
    double before = 0.0;
    ASSERT_EQ(ZILKMILEdgeGetTolerance(edge->GetTag(), &before), zilkmil::kResultOk);
    zilkmil::test::ClearInjections();
    if (c.refusals > 0)
      zilkmil::test::InjectResult("ZILKMILEdgeSetTolerance", zilkmil::kResultFailure, c.refusals);
    EXPECT_EQ(edge->SetToleranceFromGaps(), c.result) << c.gap << " / " << c.refusals;
    EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEdgeSetTolerance"), c.calls)
        << c.gap << " / " << c.refusals;
    zilkmil::test::ClearInjections();
    double after = 0.0;
    ASSERT_EQ(ZILKMILEdgeGetTolerance(edge->GetTag(), &after), zilkmil::kResultOk);
    EXPECT_NEAR(after, c.tolerance < 0 ? before : c.tolerance, 1e-9);
  }
  Gk_ErrMgr::resetCounters();
}

TEST_F(EdgeToleranceTest, EdgeOnItsFacesNeedsNothing) {
  Ps_EdgeTag* edge = EdgeOffItsFaces(0.0);
  ZILKMILDomain probe;
  ASSERT_EQ(ZILKMILEdgeGetDomain(edge->GetTag(), &probe), zilkmil::kResultOk);
  zilkmil::test::ClearInjections();
  EXPECT_TRUE(edge->SetToleranceFromGaps());
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEdgeSetTolerance"), 0);
}

}  // namespace
