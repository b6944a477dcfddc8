// The 2D curves of coedge pcurves as callers read them: planar B-spline curves (class 328) in
// z = 0 whose points, placed on the face's surface, follow the edge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

namespace {

using namespace zilkmil;

class PCurveData : public ZilkmilSession {
 protected:
  int Import(const char* file) {
    const std::string path = zilktest::KernelModel(file);
    int body = 0;
    EXPECT_EQ(ImportBrepFile(path.c_str(), &body), kResultOk);
    return body;
  }
};

double Distance(const ZILKMILVector& a, const ZILKMILVector& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

TEST_F(PCurveData, CoedgeTwoDCurvesArePlanarSplinesFollowingTheirEdges) {
  for (const char* file : {"box10.brep", "cylinder_r3_h20.brep"}) {
    SCOPED_TRACE(file);
    const int body = Import(file);
    ASSERT_NE(body, 0);
    int checked = 0;
    for (int face : TagList(ZILKMILBodyGetFaces, body)) {
      int surface = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
      for (int loop : TagList(ZILKMILFaceGetLoops, face))
        for (int coedge : TagList(ZILKMILLoopGetCoedges, loop)) {
          int pcurve = 0, edge = 0, curve = 0;
          ASSERT_EQ(ZILKMILCoedgeGetCurve(coedge, &pcurve), kResultOk);
          if (pcurve == 0) continue;
          ASSERT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), kResultOk);
          ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
          ZILKMILDomain edge_domain;
          ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &edge_domain), kResultOk);
          double tolerance = 0.0;
          ASSERT_EQ(ZILKMILEdgeGetTolerance(edge, &tolerance), kResultOk);
          tolerance = std::max(tolerance, 1e-6);

          ZILKMILPCurveDef def;
          ASSERT_EQ(ZILKMILPCurveGetData(pcurve, &def), kResultOk);
          EXPECT_EQ(def.surface, surface);
          int cls = 0;
          ASSERT_EQ(ZILKMILEntityGetClass(def.curve_2d, &cls), kResultOk);
          EXPECT_EQ(cls, kClassBSplineCurve);
          // Made once: asking again gives the same 2D curve.
          ZILKMILPCurveDef again;
          ASSERT_EQ(ZILKMILPCurveGetData(pcurve, &again), kResultOk);
          EXPECT_EQ(again.curve_2d, def.curve_2d);

          ZILKMILDomain domain;
          ASSERT_EQ(ZILKMILGetCurveDomain(def.curve_2d, &domain), kResultOk);
          EXPECT_LE(domain.low, edge_domain.low + 1e-9);
          EXPECT_GE(domain.high, edge_domain.high - 1e-9);
          ZILKMILBSplCrvDef spline;
          ASSERT_EQ(ZILKMILGetBSplineCurve(def.curve_2d, &spline), kResultOk);
          for (int i = 0; i < spline.n_vertices; ++i)
            EXPECT_EQ(spline.vertex[i * spline.vertex_dim + 2], 0.0);
          EXPECT_EQ(ZILKMILBSplCrvMemoryFree(spline), kResultOk);

          // At the edge's parameters, the 2D point placed on the surface is the edge's point.
          for (int i = 0; i <= 8; ++i) {
            const double t = edge_domain.low + (edge_domain.high - edge_domain.low) * i / 8.0;
            ZILKMILVector uv, on_surface, on_edge;
            ASSERT_EQ(ZILKMILEvaluateCurve(def.curve_2d, t, 0, &uv), kResultOk);
            EXPECT_EQ(uv.z, 0.0);
            ASSERT_EQ(
                ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{uv.x, uv.y}, 0, 0, 0, &on_surface),
                kResultOk);
            ASSERT_EQ(ZILKMILEvaluateCurve(curve, t, 0, &on_edge), kResultOk);
            EXPECT_LE(Distance(on_surface, on_edge), tolerance) << "t = " << t;
          }
          ++checked;
        }
    }
    EXPECT_GT(checked, 0);
  }
}

TEST_F(PCurveData, PlanarTwoDCurvesMakePCurvesAndOtherCurvesAreRefused) {
  ZILKMILPlaneDef plane_def;
  int plane = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&plane_def, &plane), kResultOk);
  // The 2D line (1, 1) -> (3, 2) over [0, 1], and the same line lifted one unit out of z = 0.
  double in_plane[6] = {1, 1, 0, 3, 2, 0};
  double lifted[6] = {1, 1, 1, 3, 2, 1};
  double knots[2] = {0.0, 1.0};
  int mults[2] = {2, 2};
  ZILKMILBSplCrvDef line;
  line.degree = 1;
  line.n_vertices = 2;
  line.vertex_dim = 3;
  line.vertex = in_plane;
  line.n_knots = 2;
  line.knot = knots;
  line.knot_mult = mults;
  int flat = 0, raised = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve(&line, &flat), kResultOk);
  line.vertex = lifted;
  ASSERT_EQ(ZILKMILCreateBSplineCurve(&line, &raised), kResultOk);

  ZILKMILPCurveDef def{flat, plane};
  int pcurve = 0;
  ASSERT_EQ(ZILKMILPCurveCreate(&def, &pcurve), kResultOk);
  ZILKMILPCurveDef back;
  ASSERT_EQ(ZILKMILPCurveGetData(pcurve, &back), kResultOk);
  EXPECT_EQ(back.curve_2d, flat);
  EXPECT_EQ(back.surface, plane);

  int out = -1;
  def = ZILKMILPCurveDef{raised, plane};  // off the parameter plane: no 2D curve
  EXPECT_EQ(ZILKMILPCurveCreate(&def, &out), kResultWrongEntityType);
  EXPECT_EQ(out, -1);
}

// An arc of a circle projected onto the plane it lies in: the 2D curve spans the arc only (not
// the whole circle), and its ends sit on the arc's ends in the direction asked for; it goes when
// the pcurve goes.
TEST_F(PCurveData, ProjectedArcSpansTheIntervalAskedFor) {
  ZILKMILPlaneDef plane_def;
  ZILKMILCircleDef circle_def;
  circle_def.radius = 2.0;
  int plane = 0, circle = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&plane_def, &plane), kResultOk);
  ASSERT_EQ(ZILKMILCreateCircle(&circle_def, &circle), kResultOk);
  const ZILKMILDomain arc{0.5, 2.5};
  ZILKMILVector ends[2];
  ASSERT_EQ(ZILKMILEvaluateCurve(circle, arc.low, 0, &ends[0]), kResultOk);
  ASSERT_EQ(ZILKMILEvaluateCurve(circle, arc.high, 0, &ends[1]), kResultOk);
  for (ZILKMILLogical sense : {ZILKMILLogical(1), ZILKMILLogical(0)}) {
    SCOPED_TRACE(sense ? "along the curve" : "against the curve");
    int n = 0;
    int* pcurves = nullptr;
    ASSERT_EQ(
        ZILKMILCreatePCurveFromCurveAndSurface(circle, arc, plane, 0, sense, 1e-6, &n, &pcurves),
        kResultOk);
    ASSERT_EQ(n, 1);
    const int pcurve = pcurves[0];
    EXPECT_EQ(ZILKMILMemoryRelease(pcurves), kResultOk);
    ZILKMILPCurveDef def;
    ASSERT_EQ(ZILKMILPCurveGetData(pcurve, &def), kResultOk);
    ZILKMILDomain domain;
    ASSERT_EQ(ZILKMILGetCurveDomain(def.curve_2d, &domain), kResultOk);
    EXPECT_NEAR(domain.high - domain.low, arc.high - arc.low, 1e-9);
    ZILKMILVector uv[2], at[2];
    ASSERT_EQ(ZILKMILEvaluateCurve(def.curve_2d, domain.low, 0, &uv[0]), kResultOk);
    ASSERT_EQ(ZILKMILEvaluateCurve(def.curve_2d, domain.high, 0, &uv[1]), kResultOk);
    for (int i = 0; i < 2; ++i)
      ASSERT_EQ(ZILKMILEvaluateSurface(plane, ZILKMILUVPoint{uv[i].x, uv[i].y}, 0, 0, 0, &at[i]),
                kResultOk);
    EXPECT_LT(Distance(at[0], ends[sense ? 0 : 1]), 1e-6);
    EXPECT_LT(Distance(at[1], ends[sense ? 1 : 0]), 1e-6);
    // The 2D curve the query made goes with the pcurve: nothing is left of it.
    EXPECT_EQ(ZILKMILDeleteEntity(1, &pcurve), kResultOk);
    ZILKMILLogical alive = 1;
    EXPECT_EQ(ZILKMILIsEntity(def.curve_2d, &alive), kResultOk);
    EXPECT_EQ(alive, 0);
  }
}

}  // namespace
