// The healer's small questions on the catalogue's cubes and sheets: the faulty body answers
// where its twin does not, tolerances are set and reset as asked, loops are counted by kind, and
// the distance measures give the gaps the fixtures were built with.
#include <cmath>
#include <vector>

#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"

namespace {

using zilkmil::testing::Dist;
using zilkmil::testing::V;

ZILKMILVector HqPosition(int vertex) {
  int point = 0;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
  ZILKMILPointDef definition;
  EXPECT_EQ(ZILKMILGetPoint(point, &definition), zilkmil::kResultOk);
  return definition.position;
}

class HealerQuestions : public TopologySession {
 protected:
  // The vertex of the body at the position, 0 when none.
  int VertexAt(int body, const ZILKMILVector& where, double within = 1e-3) {
    for (const int vertex : List(ZILKMILBodyGetVertices, body))
      if (Dist(HqPosition(vertex), where) <= within) return vertex;
    return 0;
  }
  // The faces and edges of the body that meet at the vertex.
  std::vector<int> FacesAt(int vertex) { return List(ZILKMILVertexGetFaces, vertex); }
  std::vector<int> EdgesOf(int body) { return List(ZILKMILBodyGetEdges, body); }
};

// The cube's corner (10, 10, 10) stands off its three edges and faces; the twin's does not.
TEST_F(HealerQuestions, FaultsAreFoundOnTheFaultyCubeOnly) {
  for (const bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "twin" : "faulty");
    const int body = zilkmil::testing::VertexOffEdges(twin);
    ASSERT_NE(body, 0);
    const int corner = VertexAt(body, V(10, 10, 10));
    ASSERT_NE(corner, 0);
    for (const int face : FacesAt(corner)) {
      ZILKMILVector position = V(-1, -1, -1);
      EXPECT_EQ(Ps_Healer::FaceHasFault(face, position), !twin);
      if (!twin) {
        EXPECT_LT(Dist(position, V(10, 10, 10)), 1e-3);
      }
      EXPECT_EQ(Ps_Healer::IsFaceFaulty(face), !twin);
    }
    int offCurve = 0;
    for (const int edge : EdgesOf(body)) {
      int vertex = 0;
      if (!Ps_Healer::EdgeHasFault(edge, vertex, zilkmil::kFaultVertexNotOnCurve)) continue;
      ++offCurve;
      EXPECT_EQ(vertex, corner);
    }
    EXPECT_EQ(offCurve, twin ? 0 : 3);
  }
}

TEST_F(HealerQuestions, FaceFaultCodesAreTheCheckOwn) {
  const int body = zilkmil::testing::VertexOffEdges();
  const int corner = VertexAt(body, V(10, 10, 10));
  ASSERT_NE(corner, 0);
  const int face = FacesAt(corner)[0];
  zilktest::KernelScript script;
  script.Report("ZILKMILFaceCheck",
                {zilktest::Fault(zilkmil::kFaultShortEdge, face),
                 zilktest::Fault(zilkmil::kFaultVertexNotOnSurface, face)},
                2);
  EXPECT_TRUE(Ps_Healer::FaceHasFaultCode(face, zilkmil::kFaultVertexNotOnSurface));
  EXPECT_FALSE(Ps_Healer::FaceHasFaultCode(face, zilkmil::kFaultFaceSelfIntersects));
  // A face check that fails finds nothing.
  script.Answer("ZILKMILFaceCheck", zilkmil::kResultFailure, 2);
  EXPECT_FALSE(Ps_Healer::IsFaceFaulty(face));
  ZILKMILVector position;
  EXPECT_FALSE(Ps_Healer::FaceHasFault(face, position));
}

TEST_F(HealerQuestions, CommonVertexOfTwoEdges) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  const std::vector<int> edges = EdgesOf(body);
  ASSERT_EQ(edges.size(), 12u);
  int checked = 0;
  for (const int a : edges) {
    int va[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(a, va), zilkmil::kResultOk);
    for (const int b : edges) {
      int vb[2] = {0, 0};
      ASSERT_EQ(ZILKMILEdgeGetVertices(b, vb), zilkmil::kResultOk);
      int expected = 0;
      if (va[0] == vb[0] || va[0] == vb[1]) {
        expected = va[0];
      } else if (va[1] == vb[0] || va[1] == vb[1]) {
        expected = va[1];
      }
      EXPECT_EQ(Ps_Healer::GetCommonVertex(a, b), expected);
      checked += expected != 0 ? 1 : 0;
    }
  }
  // Each edge meets itself and four others of the cube.
  EXPECT_EQ(checked, 12 * 5);
  EXPECT_EQ(Ps_Healer::GetCommonVertex(edges[0], 0), 0);
}

TEST_F(HealerQuestions, LoopsAreCountedByKindOnTopOfTheCounters) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  const int face = List(ZILKMILBodyGetFaces, body)[0];
  int total = 1, outer = 2, inner = 3, error = 4, likelyOuter = 5;
  Ps_Healer::CountLoopsByType(face, total, outer, inner, error, likelyOuter);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(outer, 3);
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(error, 4);
  EXPECT_EQ(likelyOuter, 5);
  // A loop the kernel cannot type counts as outer.
  zilktest::KernelScript script;
  script.Answer("ZILKMILLoopGetType", zilkmil::kResultFailure);
  Ps_Healer::CountLoopsByType(face, total, outer, inner, error, likelyOuter);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(outer, 4);
}

TEST_F(HealerQuestions, FaceTolerancesAreSetOnEveryEdgeAndVertex) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  const int face = List(ZILKMILBodyGetFaces, body)[0];
  EXPECT_TRUE(Ps_Healer::SetFaceTolerances(face, 1e-5));
  for (const int edge : List(ZILKMILFaceGetEdges, face))
    EXPECT_EQ(zilkmil::testing::EdgeTolerance(edge), 1e-5);
  for (const int vertex : List(ZILKMILFaceGetVertices, face))
    EXPECT_EQ(zilkmil::testing::VertexTolerance(vertex), 1e-5);
  // A tolerance that would swallow the face's edges is refused.
  EXPECT_FALSE(Ps_Healer::SetFaceTolerances(face, 6.0));
}

// Two cubes 6e-6 apart along x, their corners 1e-5 tolerant: the corners that lie within their
// tolerances of each other come down to 5e-9, each pair once; the others stay as they are.
TEST_F(HealerQuestions, CloseVerticesLoseTheirTolerances) {
  const int first = zilkmil::testing::VertexOffEdges(true);
  const int second = zilkmil::testing::VertexOffEdges(true);
  ZILKMILMorphDef shift;
  shift.matrix[0][3] = 6e-6;
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&shift, &transform), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(second, transform, 1e-6), zilkmil::kResultOk);
  std::vector<int> vertices = List(ZILKMILBodyGetVertices, first);
  for (const int v : List(ZILKMILBodyGetVertices, second)) vertices.push_back(v);
  for (const int v : vertices) ASSERT_EQ(ZILKMILVertexSetTolerance(v, 1e-5), zilkmil::kResultOk);
  // The far corner of the second cube is tight: (10, 10, 10) of the first is 6e-6 away, more
  // than half their tolerances.
  const int tight = VertexAt(second, V(10 + 6e-6, 10, 10), 1e-9);
  ASSERT_NE(tight, 0);
  ASSERT_EQ(ZILKMILVertexSetTolerance(tight, 1e-9), zilkmil::kResultOk);

  Ps_Healer::ResetCloseVertexTolerances(static_cast<int>(vertices.size()), vertices.data());
  int lowered = 0;
  for (const int v : vertices) {
    const double tolerance = zilkmil::testing::VertexTolerance(v);
    if (v == tight) {
      EXPECT_EQ(tolerance, 1e-9);
    } else if (HqPosition(v).x == 10.0 && HqPosition(v).y == 10.0 && HqPosition(v).z == 10.0) {
      EXPECT_EQ(tolerance, 1e-5) << "its partner is too tight to reach";
    } else {
      EXPECT_EQ(tolerance, 5e-9);
      ++lowered;
    }
  }
  EXPECT_EQ(lowered, 14);
  Ps_Healer::ResetCloseVertexTolerances(0, nullptr);
}

// The face reset brings every edge of the face down to 1e-7 at most.
TEST_F(HealerQuestions, FaceEdgesLoseTheirTolerances) {
  const int cube = zilkmil::testing::VertexOffEdges(true);
  const int face = List(ZILKMILBodyGetFaces, cube)[0];
  const std::vector<int> edges = List(ZILKMILFaceGetEdges, face);
  for (const int edge : {edges[0], edges[2]}) {
    Ps_KernelArray<int> changed;
    ASSERT_EQ(ZILKMILEdgeSetTolerance(edge, 1e-5, changed.count(), changed.out()),
              zilkmil::kResultOk);
  }
  Ps_Healer::ResetFaceTolerances(face);
  for (const int edge : edges) EXPECT_LE(zilkmil::testing::EdgeTolerance(edge), 1e-7);
  EXPECT_EQ(zilkmil::testing::EdgeTolerance(edges[1]), 0.0) << "a tighter edge is left alone";
}

TEST_F(HealerQuestions, FaceAgainstTheBoxOfItsSurface) {
  // Sheets on a sphere of radius 2: a cap lies inside the sphere's box, the whole sphere fills it.
  ZILKMILSphereDef sphereDef;
  sphereDef.radius = 2.0;
  int sphere = 0;
  ASSERT_EQ(ZILKMILCreateSphere(&sphereDef, &sphere), zilkmil::kResultOk);
  const double pi = std::acos(-1.0);
  const struct {
    const char* name;
    ZILKMILSpan span;
    bool inside;
  } cases[] = {{"a cap", {0.0, 0.5, 2 * pi, 0.5 * pi}, true},
               {"the whole sphere", {0.0, -0.5 * pi, 2 * pi, 0.5 * pi}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int sheet = 0;
    ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(sphere, c.span, &sheet), zilkmil::kResultOk);
    bool noFaceBox = false, noSurface = false, failed = false;
    EXPECT_EQ(Ps_Healer::IsFaceInsideSurfaceBox(List(ZILKMILBodyGetFaces, sheet)[0], noFaceBox,
                                                noSurface, failed),
              c.inside);
    EXPECT_FALSE(noFaceBox || noSurface || failed);
  }

  // A plane has no box over its whole span: never "inside".
  const int cube = zilkmil::testing::VertexOffEdges(true);
  bool noFaceBox = false, noSurface = false, failed = false;
  EXPECT_FALSE(Ps_Healer::IsFaceInsideSurfaceBox(List(ZILKMILBodyGetFaces, cube)[0], noFaceBox,
                                                 noSurface, failed));
  EXPECT_FALSE(noFaceBox || noSurface);

  failed = false;
  EXPECT_FALSE(Ps_Healer::IsFaceInsideSurfaceBox(0, noFaceBox, noSurface, failed));
  EXPECT_TRUE(noSurface);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(noFaceBox);
}

// The edge from (0, 0, 0) to (10, 0, 0) lies 3e-5 off both its faces, 3e-5 / sqrt(2) off each
// face's plane.
TEST_F(HealerQuestions, DistancesGiveTheGapsOfTheFixtures) {
  for (const bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "twin" : "faulty");
    const int body = zilkmil::testing::EdgeCurveOffFaces(twin);
    ASSERT_NE(body, 0);
    int moved = 0;
    for (const int edge : EdgesOf(body)) {
      int ends[2] = {0, 0};
      ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
      const ZILKMILVector a = HqPosition(ends[0]);
      const ZILKMILVector b = HqPosition(ends[1]);
      if (Dist(a, V(0, 0, 0)) + Dist(b, V(10, 0, 0)) < 1e-3 ||
          Dist(b, V(0, 0, 0)) + Dist(a, V(10, 0, 0)) < 1e-3)
        moved = edge;
    }
    ASSERT_NE(moved, 0);
    int curve = 0;
    ASSERT_EQ(ZILKMILEdgeGetCurve(moved, &curve), zilkmil::kResultOk);
    ZILKMILDomain domain;
    ASSERT_EQ(ZILKMILEdgeGetDomain(moved, &domain), zilkmil::kResultOk);
    const double gap = twin ? 0.0 : 3e-5 / std::sqrt(2.0);
    Ps_Healer healer(body);
    for (const int face : List(ZILKMILEdgeGetFaces, moved)) {
      double deviation = -1.0;
      EXPECT_EQ(healer.GetCurveFaceDeviation(curve, domain, face, deviation), zilkmil::kResultOk);
      EXPECT_NEAR(deviation, gap, 1e-9);
    }
    // A curve point the kernel cannot give is no point at the origin: the measure fails.
    {
      zilktest::KernelScript script;
      script.Answer("ZILKMILEvaluateCurve", zilkmil::kResultFailure);
      double deviation = 0.0;
      EXPECT_EQ(healer.GetCurveFaceDeviation(curve, domain, List(ZILKMILEdgeGetFaces, moved)[0],
                                             deviation),
                zilkmil::kResultFailure);
    }
    double distance = -1.0;
    EXPECT_EQ(healer.GetPointDistance(V(5, 3, 4), curve, distance), zilkmil::kResultOk);
    EXPECT_NEAR(distance, std::hypot(3 + gap, 4 + gap), 1e-9);
  }
}

TEST_F(HealerQuestions, CurveToCurveDeviationIsMinusOneWhenNothingWasMeasured) {
  ZILKMILLineDef first;
  first.location = V(0, 0, 0);
  first.direction = V(1, 0, 0);
  ZILKMILLineDef second = first;
  second.location = V(0, 0.5, 0.0);
  int a = 0;
  int b = 0;
  ASSERT_EQ(ZILKMILCreateLine(&first, &a), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreateLine(&second, &b), zilkmil::kResultOk);
  Ps_Healer healer(0);
  double deviation = 0.0;
  EXPECT_EQ(healer.GetCurveCurveDeviation(a, {0, 10}, b, {2, 4}, deviation), zilkmil::kResultOk);
  EXPECT_NEAR(deviation, 0.5, 1e-12);

  zilktest::KernelScript script;
  script.Answer("ZILKMILGeomGetMinDistanceFromVector", zilkmil::kResultFailure, 22);
  EXPECT_EQ(healer.GetCurveCurveDeviation(a, {0, 10}, b, {2, 4}, deviation),
            zilkmil::kResultFailure);
  EXPECT_EQ(deviation, -1.0);
  EXPECT_EQ(script.Calls("ZILKMILGeomGetMinDistanceFromVector"), 22);
}

}  // namespace
