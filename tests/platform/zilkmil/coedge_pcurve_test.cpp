// Pcurves of coedges on real models: the image of a coedge's curve on its face surface is the
// coedge's own (each side of a seam its side of the face), lies where the surface can be
// evaluated, and an edge at a pole gives the parameters its coedges' pcurves run over.
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilktest::kPi;

struct CoedgeGeometry {
  int curve = 0;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
  int surface = 0;
};

class CoedgePCurves : public ZilkmilSession {
 protected:
  int Import(const std::string& path) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(path.c_str(), &body), kResultOk) << path;
    return body;
  }
  static std::string DataFile(const std::string& name) { return zilktest::KernelModel(name); }
  static CoedgeGeometry Geometry(int coedge) {
    CoedgeGeometry g;
    int curve_class = 0;
    ZILKMILVector start, end;
    EXPECT_EQ(ZILKMILCoedgeGetGeom(coedge, 1, &g.curve, &curve_class, &start, &end, &g.interval,
                                   &g.sense),
              kResultOk);
    int face = 0;
    EXPECT_EQ(ZILKMILCoedgeGetFace(coedge, &face), kResultOk);
    EXPECT_EQ(ZILKMILFaceGetSurface(face, &g.surface), kResultOk);
    return g;
  }
  // The kernel's pcurve of `curve` on the coedge's surface; 0 when it refuses (result in `result`).
  static int Project(int curve, const CoedgeGeometry& g, double tolerance, ZILKMILResult& result) {
    int n = 0;
    int* pcurves = nullptr;
    result = ZILKMILCreatePCurveFromCurveAndSurface(curve, g.interval, g.surface, 0, g.sense,
                                                    tolerance, &n, &pcurves);
    const int made = result == kResultOk && n == 1 ? pcurves[0] : 0;
    if (pcurves != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(pcurves), kResultOk);
    }
    return made;
  }
  // The (u, v) of a pcurve at the fraction f of its range, through its planar basis.
  static ZILKMILUVPoint At(int pcurve, double f) {
    ZILKMILPCurveDef def;
    EXPECT_EQ(ZILKMILPCurveGetData(pcurve, &def), kResultOk);
    ZILKMILDomain d;
    EXPECT_EQ(ZILKMILGetCurveDomain(def.curve_2d, &d), kResultOk);
    ZILKMILVector p;
    EXPECT_EQ(ZILKMILEvaluateCurve(def.curve_2d, d.low + f * (d.high - d.low), 0, &p), kResultOk);
    return ZILKMILUVPoint{p.x, p.y};
  }
};

// The seam edge of a whole cylinder face has a coedge on each side of the face's parameter range:
// the two images of its line lie a period apart, each inside the range, and every other image
// too.
TEST_F(CoedgePCurves, SeamCoedgesEachGetTheirSideOfTheFace) {
  const int body = Import(DataFile("cylinder_r3_h20.brep"));
  int seams = 0;
  for (int edge : TagList(ZILKMILBodyGetEdges, body)) {
    std::vector<double> u_mid;
    int surface = 0;
    for (int coedge : TagList(ZILKMILEdgeGetCoedges, edge)) {
      const CoedgeGeometry g = Geometry(coedge);
      ASSERT_NE(g.curve, 0);
      ZILKMILResult result = kResultOk;
      const int pcurve = Project(g.curve, g, 1e-6, result);
      ASSERT_NE(pcurve, 0) << "coedge " << coedge << " result " << result;
      ZILKMILParamDef u, v;
      ASSERT_EQ(ZILKMILSurfaceGetParametrization(g.surface, &u, &v), kResultOk);
      for (double f : {0.0, 0.5, 1.0}) {
        const ZILKMILUVPoint uv = At(pcurve, f);
        EXPECT_GE(uv.u, u.low - 1e-9) << "coedge " << coedge;
        EXPECT_LE(uv.u, u.high + 1e-9) << "coedge " << coedge;
        if (f == 0.5) u_mid.push_back(uv.u);
      }
      if (surface != 0 && surface != g.surface) surface = -1;
      if (surface == 0) surface = g.surface;
      ASSERT_EQ(ZILKMILDeleteEntity(1, &pcurve), kResultOk);
    }
    if (u_mid.size() == 2 && surface > 0) {
      ++seams;
      EXPECT_NEAR(std::abs(u_mid[0] - u_mid[1]), 2 * kPi, 1e-6) << "edge " << edge;
    }
  }
  EXPECT_EQ(seams, 1);
}

// A curve projected onto a bounded B-spline surface along whose boundary it runs lands within the
// surface's range (the surface evaluates every sample), or the projection is refused; it never
// gives a pcurve off the surface. Copies of the edge curves are projected so that no coedge's own
// pcurve answers.
TEST_F(CoedgePCurves, ProjectionOntoABoundedSurfaceStaysInItsRange) {
  const int body = Import(std::string(ZILK_OCCT_DATA_DIR) + "/Motor-c.brep");
  int projected = 0;
  for (int coedge : TagList(ZILKMILBodyGetCoedges, body)) {
    const CoedgeGeometry g = Geometry(coedge);
    int surface_class = 0;
    ASSERT_EQ(ZILKMILEntityGetClass(g.surface, &surface_class), kResultOk);
    if (g.curve == 0 || surface_class != kClassBSplineSurface) continue;
    int copy = 0;
    ASSERT_EQ(ZILKMILCopyEntity(g.curve, &copy), kResultOk);
    ZILKMILResult result = kResultOk;
    const int pcurve = Project(copy, g, 1e-4, result);
    if (pcurve == 0) {
      EXPECT_EQ(result, kResultEmbedFailed) << "coedge " << coedge;
    } else {
      ++projected;
      for (int i = 0; i <= 16; ++i) {
        ZILKMILVector point;
        EXPECT_EQ(ZILKMILEvaluateSurface(g.surface, At(pcurve, i / 16.0), 0, 0, 0, &point),
                  kResultOk)
            << "coedge " << coedge << " at " << i << "/16";
      }
      ASSERT_EQ(ZILKMILDeleteEntity(1, &pcurve), kResultOk);
    }
    ASSERT_EQ(ZILKMILDeleteEntity(1, &copy), kResultOk);
  }
  EXPECT_GT(projected, 20);
}

// An edge at a pole has no curve; it runs over the parameters of its coedges' pcurves, from its
// vertex to its vertex.
TEST_F(CoedgePCurves, PoleEdgeGivesTheIntervalOfItsPCurves) {
  const int body = Import(std::string(ZILK_OCCT_DATA_DIR) + "/shell1.brep");
  int poles = 0;
  for (int edge : TagList(ZILKMILBodyGetEdges, body)) {
    int curve = 0, curve_class = 0;
    ZILKMILVector start{1e300, 0, 0}, end{1e300, 0, 0};
    ZILKMILDomain interval{0.0, 0.0};
    ZILKMILLogical sense = 1;
    ASSERT_EQ(
        ZILKMILEdgeGetGeometry(edge, 1, &curve, &curve_class, &start, &end, &interval, &sense),
        kResultOk);
    if (curve != 0) continue;
    ++poles;
    EXPECT_GT(interval.high, interval.low) << "edge " << edge;
    int vertices[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(edge, vertices), kResultOk);
    // Its ends are its vertices' positions (one vertex at a pole).
    for (int k = 0; k < 2; ++k) {
      int point = 0;
      ASSERT_EQ(ZILKMILVertexGetPoint(vertices[k], &point), kResultOk);
      ZILKMILPointDef at;
      ASSERT_EQ(ZILKMILGetPoint(point, &at), kResultOk);
      const ZILKMILVector& e = (k == 0) == (sense != 0) ? start : end;
      EXPECT_LT(std::hypot(e.x - at.position.x, e.y - at.position.y, e.z - at.position.z), 1e-9);
    }
    // Each coedge's own pcurve spans that interval.
    for (int coedge : TagList(ZILKMILEdgeGetCoedges, edge)) {
      int own = 0;
      ASSERT_EQ(ZILKMILCoedgeGetCurve(coedge, &own), kResultOk);
      ASSERT_NE(own, 0);
      ZILKMILPCurveDef def;
      ASSERT_EQ(ZILKMILPCurveGetData(own, &def), kResultOk);
      ZILKMILDomain domain;
      ASSERT_EQ(ZILKMILGetCurveDomain(def.curve_2d, &domain), kResultOk);
      EXPECT_NEAR(domain.low, interval.low, 1e-9);
      EXPECT_NEAR(domain.high, interval.high, 1e-9);
    }
  }
  EXPECT_GE(poles, 1);
}

// The nearest point of a bounded curve to a point beyond its end is the end, where no
// perpendicular meets the curve.
TEST_F(CoedgePCurves, DistanceToACurveCountsItsEnds) {
  const double vertices[] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  int curve = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 4, vertices, knots, 0, &curve), kResultOk);
  struct Case {
    ZILKMILVector at;
    double distance;
  } cases[] = {{{5, 0, 0}, 2.0}, {{-1, 1, 0}, std::sqrt(2.0)}, {{1.5, 2, 0}, 2.0}};
  for (const Case& c : cases) {
    int range = -1;
    ZILKMILRangeSingleReport report;
    ASSERT_EQ(ZILKMILGeomGetMinDistanceFromVector(curve, c.at, nullptr, &range, &report),
              kResultOk);
    EXPECT_NEAR(report.distance, c.distance, 1e-9) << c.at.x << " " << c.at.y;
  }
}

}  // namespace
