// Curve operations on real geometry: reversed copies run the same shape backwards, samples lie on
// the curve within the chord tolerance, spun profiles sweep the right surface, SP-curves and
// pcurves keep to their surfaces, copies keep what they are built on.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilkmil::testing::BSpline;
using zilkmil::testing::ClassOf;
using zilkmil::testing::CurvePoint;
using zilkmil::testing::Dist;
using zilkmil::testing::Plane;
using zilktest::kPi;

double Dot(const ZILKMILVector& a, const ZILKMILVector& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
ZILKMILVector Tangent(int curve, double t) {
  ZILKMILVector p[2];
  EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 1, p), kResultOk);
  return p[1];
}
ZILKMILDomain Domain(int curve) {
  ZILKMILDomain d;
  EXPECT_EQ(ZILKMILGetCurveDomain(curve, &d), kResultOk);
  return d;
}

int Line() {
  ZILKMILLineDef def;
  def.location = {1, 2, 3};
  def.direction = {1, 1, 0};
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateLine(&def, &tag), kResultOk);
  return tag;
}
int Circle() {
  ZILKMILCircleDef def;
  def.basis.location = {0, 0, 1};
  def.radius = 2.0;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateCircle(&def, &tag), kResultOk);
  return tag;
}

// A pcurve on the surface along the straight line from (u0, v0) to (u1, v1), over [0, 1].
int LinePCurve(int surface, double u0, double v0, double u1, double v1) {
  const double ends[] = {u0, v0, 0, u1, v1, 0};
  const double range[] = {0, 0, 1, 1};
  int line = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, 2, 2, ends, range, 0, &line), kResultOk);
  ZILKMILPCurveDef def;
  def.curve_2d = line;
  def.surface = surface;
  int pcurve = 0;
  EXPECT_EQ(ZILKMILPCurveCreate(&def, &pcurve), kResultOk);
  return pcurve;
}
// The fault codes of the geometry check with its default options.
std::vector<int> GeometryFaults(int geometry) {
  const ZILKMILGeomCheckOpt options;
  int n = -1;
  ZILKMILCheckError* list = nullptr;
  EXPECT_EQ(ZILKMILGeometryCheck(geometry, &options, &n, &list), kResultOk);
  std::vector<int> codes;
  for (int i = 0; i < n; ++i) codes.push_back(list[i].code);
  if (list) {
    EXPECT_EQ(ZILKMILArrayDelete(list), kResultOk);
  }
  return codes;
}

class CurveOps : public ZilkmilSession {};

struct ReverseCase {
  const char* name;
  std::function<int()> make;
  ZILKMILDomain interval;  // a stretch of the original to compare over
};

TEST_F(CurveOps, ReversedCopyRunsTheSameShapeBackwards) {
  const ReverseCase cases[] = {
      {"line", Line, {-2.0, 3.0}},
      {"circle", Circle, {0.5, 2.0}},
      {"B-spline", BSpline, {0.0, 1.0}},
      {"trimmed circle",
       [] {
         int trimmed = 0;
         EXPECT_EQ(ZILKMILCreateTrimCurve(Circle(), 0.5, 2.0, &trimmed), kResultOk);
         return trimmed;
       },
       {0.5, 2.0}},
  };
  for (const ReverseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int curve = c.make();
    int reversed = 0;
    ASSERT_EQ(ZILKMILReverseCurve(curve, &reversed), kResultOk);
    ASSERT_NE(reversed, curve);
    EXPECT_EQ(ClassOf(reversed), ClassOf(curve));
    // Every point of the original is on the reversed copy, where it runs the other way.
    for (int i = 0; i <= 4; ++i) {
      const double t = c.interval.low + (c.interval.high - c.interval.low) * i / 4;
      const ZILKMILVector p = CurvePoint(curve, t);
      double r = 0.0;
      ASSERT_EQ(ZILKMILInvertCurve(reversed, p, &r), kResultOk);
      EXPECT_LT(Dist(CurvePoint(reversed, r), p), 1e-9);
      const ZILKMILVector a = Tangent(curve, t), b = Tangent(reversed, r);
      EXPECT_NEAR(Dot(a, b), -std::sqrt(Dot(a, a) * Dot(b, b)), 1e-9);
    }
    // A bounded curve's ends swap.
    if (ClassOf(curve) == kClassTrimmedCurve) {
      const ZILKMILDomain d = Domain(curve), r = Domain(reversed);
      EXPECT_LT(Dist(CurvePoint(curve, d.low), CurvePoint(reversed, r.high)), 1e-9);
      ZILKMILTrimCurveDef def;
      ASSERT_EQ(ZILKMILGetTrimCurveData(reversed, &def), kResultOk);
      EXPECT_NE(def.basis_curve, 0) << "the reversed trimmed curve names its reversed basis";
      EXPECT_EQ(ClassOf(def.basis_curve), kClassCircle);
    }
  }
  int out = -1;
  EXPECT_EQ(ZILKMILReverseCurve(Plane(), &out), kResultWrongEntityType);
  EXPECT_EQ(ZILKMILReverseCurve(999999, &out), kResultNotAnEntity);
  EXPECT_EQ(out, -1);
}

TEST_F(CurveOps, SamplesLieOnTheCurveWithinTheChordTolerance) {
  const struct {
    const char* name;
    int curve;
    ZILKMILDomain interval;
    double chord;
    double max_length;
  } cases[] = {
      {"circle, defaults", Circle(), {0.0, kPi}, 0.0, 0.0},
      {"circle, fine", Circle(), {0.0, 2 * kPi}, 1e-4, 0.0},
      {"B-spline", BSpline(), {0.0, 1.0}, 1e-3, 0.0},
      {"line, max length", Line(), {0.0, 10.0}, 0.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int n = 0;
    ZILKMILVector* points = nullptr;
    double* params = nullptr;
    ASSERT_EQ(ZILKMILCurveGetPoints(c.curve, c.interval, 1, c.chord, 0.0, c.max_length, &n, &points,
                                    &params),
              kResultOk);
    ASSERT_GE(n, 2);
    EXPECT_DOUBLE_EQ(params[0], c.interval.low);
    EXPECT_DOUBLE_EQ(params[n - 1], c.interval.high);
    const double chord = c.chord > 0.0 ? c.chord : 0.01;  // generous for the default
    for (int i = 0; i < n; ++i) {
      EXPECT_LT(Dist(points[i], CurvePoint(c.curve, params[i])), 1e-12);
      if (i == 0) continue;
      EXPECT_LT(params[i - 1], params[i]);
      // The curve's middle between two samples stays near their chord's middle.
      const ZILKMILVector mid = CurvePoint(c.curve, (params[i - 1] + params[i]) / 2);
      const ZILKMILVector chord_mid{(points[i - 1].x + points[i].x) / 2,
                                    (points[i - 1].y + points[i].y) / 2,
                                    (points[i - 1].z + points[i].z) / 2};
      EXPECT_LT(Dist(mid, chord_mid), chord * 1.5);
      if (c.max_length > 0.0) {
        EXPECT_LE(Dist(points[i - 1], points[i]), c.max_length + 1e-9);
      }
    }
    EXPECT_EQ(ZILKMILArrayDelete(points), kResultOk);
    EXPECT_EQ(ZILKMILMemoryRelease(params), kResultOk);
  }
  int n = -1;
  EXPECT_EQ(ZILKMILCurveGetPoints(Circle(), {2.0, 1.0}, 1, 0, 0, 0, &n, nullptr, nullptr),
            kResultIntervalReversed);
  EXPECT_EQ(ZILKMILCurveGetPoints(BSpline(), {0.0, 2.0}, 1, 0, 0, 0, &n, nullptr, nullptr),
            kResultIntervalOutsideCurve);
  EXPECT_EQ(n, -1);
}

TEST_F(CurveOps, SpunLineSweepsACylinderAboutTheAxis) {
  ZILKMILLineDef def;
  def.location = {2, 0, 0};
  def.direction = {0, 0, 1};
  int line = 0;
  ASSERT_EQ(ZILKMILCreateLine(&def, &line), kResultOk);
  ZILKMILSingleAxisDef axis;
  axis.location = {0, 0, 0};
  axis.axis = {0, 0, -1};
  for (const ZILKMILLogical periodic : {1, 0}) {
    SCOPED_TRACE(periodic);
    ZILKMILCurveSpinOpt opt;
    opt.have_interval = 1;
    opt.make_periodic = periodic;
    opt.low = 1.0;
    opt.high = 4.0;
    int surface = 0;
    ASSERT_EQ(ZILKMILSpinCurveWithOptions(line, axis, &opt, &surface), kResultOk);
    EXPECT_EQ(ClassOf(surface), kClassSpunSurface);
    ZILKMILSpunSurfaceDef spun;
    ASSERT_EQ(ZILKMILGetSpunSurface(surface, &spun), kResultOk);
    ASSERT_NE(spun.profile, 0);
    const ZILKMILDomain d = Domain(spun.profile);
    EXPECT_NEAR(d.low, 1.0, 1e-12);
    EXPECT_NEAR(d.high, 4.0, 1e-12);
    ZILKMILParamDef u, v;
    ASSERT_EQ(ZILKMILSurfaceGetParametrization(surface, &u, &v), kResultOk);
    EXPECT_EQ(u.form == 2, periodic != 0) << "periodic about the axis only when asked";
    for (double a : {0.0, 1.0, 3.0})
      for (double h : {1.0, 2.5, 4.0}) {
        ZILKMILVector p[1];
        ASSERT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{a, h}, 0, 0, 0, p), kResultOk);
        EXPECT_NEAR(std::hypot(p[0].x, p[0].y), 2.0, 1e-12);
        EXPECT_NEAR(p[0].z, h, 1e-12);
      }
  }
  ZILKMILCurveSpinOpt bad;
  bad.have_interval = 1;
  bad.low = 3.0;
  bad.high = 1.0;
  int surface = -1;
  EXPECT_EQ(ZILKMILSpinCurveWithOptions(line, axis, &bad, &surface), kResultIntervalReversed);
  axis.axis = {0, 0, 0};
  EXPECT_EQ(ZILKMILSpinCurveWithOptions(line, axis, nullptr, &surface), kResultBadArgument);
  EXPECT_EQ(surface, -1);
}

TEST_F(CurveOps, CurvesLyingInASurfaceEmbedAsSPCurves) {
  const int plane = Plane();
  const int on = Circle();  // in z = 1
  ZILKMILPlaneDef raised;
  raised.basis.location = {0, 0, 1};
  int plane_1 = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&raised, &plane_1), kResultOk);
  int n = 0;
  int* sp = nullptr;
  ASSERT_EQ(ZILKMILCurveEmbedOnSurface(on, plane_1, &n, &sp), kResultOk);
  ASSERT_EQ(n, 1);
  const int spcurve = sp[0];
  EXPECT_EQ(ZILKMILMemoryRelease(sp), kResultOk);
  EXPECT_EQ(ClassOf(spcurve), kClassSPCurve);
  for (double t : {0.0, 1.0, 2.5}) {
    EXPECT_NEAR(CurvePoint(spcurve, t).z, 1.0, 1e-12);
    EXPECT_LT(Dist(CurvePoint(spcurve, t), CurvePoint(on, t)), 1e-12);
  }
  // Its surface holds it; a reversed copy is an SP-curve too.
  EXPECT_EQ(TagList(ZILKMILGetGeometryOwners, plane_1), std::vector<int>{spcurve});
  int reversed = 0;
  ASSERT_EQ(ZILKMILReverseCurve(spcurve, &reversed), kResultOk);
  EXPECT_EQ(ClassOf(reversed), kClassSPCurve);
  // Off the surface: 144, nothing made.
  sp = nullptr;
  EXPECT_EQ(ZILKMILCurveEmbedOnSurface(on, plane, &n, &sp), kResultEmbedFailed);
  EXPECT_EQ(sp, nullptr);
}

TEST_F(CurveOps, PCurvesMadeFromTwoDCurvesKeepToTheirEdges) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(zilktest::KernelModel("box10.brep").c_str(), &box), kResultOk);
  const int face = TagList(ZILKMILBodyGetFaces, box).at(0);
  int surface = 0;
  ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
  for (int coedge : TagList(ZILKMILLoopGetCoedges, TagList(ZILKMILFaceGetLoops, face).at(0))) {
    int edge = 0, curve = 0;
    ASSERT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), kResultOk);
    ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
    ZILKMILDomain d;
    ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &d), kResultOk);
    int n = 0;
    int* projected = nullptr;
    ASSERT_EQ(ZILKMILCreatePCurveFromCurveAndSurface(curve, d, surface, 0, 1, 1e-6, &n, &projected),
              kResultOk);
    const int pcurve = projected[0];
    EXPECT_EQ(ZILKMILMemoryRelease(projected), kResultOk);
    // Its data, a copy of its 2D curve and a new pcurve of it on the same surface.
    ZILKMILPCurveDef def;
    ASSERT_EQ(ZILKMILPCurveGetData(pcurve, &def), kResultOk);
    EXPECT_EQ(def.surface, surface);
    int copy = 0;
    ASSERT_EQ(ZILKMILCopyEntity(def.curve_2d, &copy), kResultOk);
    def.curve_2d = copy;
    int made = 0;
    ASSERT_EQ(ZILKMILPCurveCreate(&def, &made), kResultOk);
    ZILKMILPCurveDef back;
    ASSERT_EQ(ZILKMILPCurveGetData(made, &back), kResultOk);
    EXPECT_EQ(back.curve_2d, copy);
    EXPECT_EQ(back.surface, surface);
    ASSERT_EQ(ZILKMILCoedgesAttachCurves(1, &coedge, &made), kResultOk);
  }
  // The body with the new pcurves on its coedges passes the kernel check: each pcurve's image
  // on the surface follows its edge; a pcurve projected against the curve (sense 0) does not.
  ZILKMILBodyCheckOpt options;
  int faults = -1;
  ZILKMILCheckError* list = nullptr;
  ASSERT_EQ(ZILKMILCheckBody(box, &options, &faults, &list), kResultOk);
  EXPECT_EQ(faults, 0);
  if (list) {
    EXPECT_EQ(ZILKMILArrayDelete(list), kResultOk);
  }
  const int coedge = TagList(ZILKMILLoopGetCoedges, TagList(ZILKMILFaceGetLoops, face).at(0)).at(0);
  int edge = 0, curve = 0;
  ASSERT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), kResultOk);
  ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
  ZILKMILDomain d;
  ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &d), kResultOk);
  int n = 0;
  int* against = nullptr;
  ASSERT_EQ(ZILKMILCreatePCurveFromCurveAndSurface(curve, d, surface, 0, 0, 1e-6, &n, &against),
            kResultOk);
  ASSERT_EQ(ZILKMILCoedgesAttachCurves(1, &coedge, against), kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(against), kResultOk);
  ASSERT_EQ(ZILKMILCheckBody(box, &options, &faults, &list), kResultOk);
  EXPECT_GT(faults, 0);
  if (list) {
    EXPECT_EQ(ZILKMILArrayDelete(list), kResultOk);
  }
}

TEST_F(CurveOps, PCurveCreateRefusesBadInput) {
  ZILKMILCylinderDef cyl;
  cyl.radius = 3.0;
  int cylinder = 0, around = 0;
  ASSERT_EQ(ZILKMILCreateCylinder(&cyl, &cylinder), kResultOk);
  ASSERT_EQ(ZILKMILSurfaceVIsoparamCurve(cylinder, 1.5, &around), kResultOk);
  int n = 0;
  int* pcurves = nullptr;
  ASSERT_EQ(ZILKMILCreatePCurveFromCurveAndSurface(around, ZILKMILDomain{0.5, 2.5}, cylinder, 0, 1,
                                                   1e-6, &n, &pcurves),
            kResultOk);
  const int pcurve = pcurves[0];
  EXPECT_EQ(ZILKMILMemoryRelease(pcurves), kResultOk);
  int out = -1;
  ZILKMILPCurveDef def{around, cylinder};  // a 3D curve is no 2D curve
  EXPECT_EQ(ZILKMILPCurveCreate(&def, &out), kResultWrongEntityType);
  def = ZILKMILPCurveDef{pcurve, around};  // nor is a curve a surface
  EXPECT_EQ(ZILKMILPCurveCreate(&def, &out), kResultWrongEntityType);
  def = ZILKMILPCurveDef{pcurve, 999999};
  EXPECT_EQ(ZILKMILPCurveCreate(&def, &out), kResultNotAnEntity);
  EXPECT_EQ(ZILKMILPCurveCreate(nullptr, &out), kResultBadArgument);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(ZILKMILPCurveGetData(around, &def), kResultWrongEntityType);
}

TEST_F(CurveOps, CopiesOfGeometryBuiltOnOtherGeometryKeepTheirBases) {
  const int circle = Circle();
  int trimmed = 0;
  ASSERT_EQ(ZILKMILCreateTrimCurve(circle, 0.5, 2.0, &trimmed), kResultOk);
  ZILKMILOffsetSurfaceDef offset;
  offset.base_surface = Plane();
  offset.distance = 2.0;
  int off = 0;
  ASSERT_EQ(ZILKMILCreateOffsetSurface(&offset, &off), kResultOk);
  for (int original : {trimmed, off}) {
    int copy = 0;
    ASSERT_EQ(ZILKMILCopyEntity(original, &copy), kResultOk);
    if (original == trimmed) {
      ZILKMILTrimCurveDef def;
      ASSERT_EQ(ZILKMILGetTrimCurveData(copy, &def), kResultOk);
      EXPECT_EQ(def.basis_curve, circle);
    } else {
      ZILKMILOffsetSurfaceDef def;
      ASSERT_EQ(ZILKMILGetOffsetSurface(copy, &def), kResultOk);
      EXPECT_EQ(def.base_surface, offset.base_surface);
    }
  }
  // The basis cannot go while the copies live; with them it can.
  EXPECT_EQ(ZILKMILDeleteEntity(1, &circle), kResultEntityInUse);
  const std::vector<int> owners = TagList(ZILKMILGetGeometryOwners, circle);
  EXPECT_EQ(owners.size(), 2u);
  std::vector<int> all = owners;
  all.push_back(circle);
  EXPECT_EQ(ZILKMILDeleteEntity(static_cast<int>(all.size()), all.data()), kResultOk);
}

}  // namespace

// A projected pcurve answers the curve queries of a trimming curve: the interval it was made
// over, its points on the surface (those of the curve), and a clean geometry check; a pcurve whose
// image collapses (along a sphere's pole) is reported degenerate (27).
TEST_F(CurveOps, PCurvesAnswerTheirIntervalPointsAndCheckAsTrimmingCurves) {
  const int plane = Plane();
  const double vertices[] = {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  int curve = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 4, vertices, knots, 0, &curve), kResultOk);
  const ZILKMILDomain interval{0.25, 0.75};
  int n = 0;
  int* made = nullptr;
  ASSERT_EQ(ZILKMILCreatePCurveFromCurveAndSurface(curve, interval, plane, 0, 1, 1e-6, &n, &made),
            kResultOk);
  ASSERT_EQ(n, 1);
  const int pcurve = made[0];
  EXPECT_EQ(ZILKMILMemoryRelease(made), kResultOk);
  ZILKMILDomain domain;
  ASSERT_EQ(ZILKMILGetCurveDomain(pcurve, &domain), kResultOk);
  EXPECT_NEAR(domain.low, interval.low, 1e-9);
  EXPECT_NEAR(domain.high, interval.high, 1e-9);
  for (const double t : {0.25, 0.5, 0.75})
    EXPECT_LT(Dist(CurvePoint(pcurve, t), CurvePoint(curve, t)), 1e-6) << t;
  ZILKMILVector derivatives[2];
  EXPECT_NE(ZILKMILEvaluateCurve(pcurve, 0.5, 1, derivatives), kResultOk) << "points only";
  EXPECT_TRUE(GeometryFaults(pcurve).empty());

  // Along the north pole of the unit sphere: v = pi / 2 for u in [0, 1].
  ZILKMILSphereDef round;
  round.radius = 1.0;
  int sphere = 0;
  ASSERT_EQ(ZILKMILCreateSphere(&round, &sphere), kResultOk);
  const int collapsed = LinePCurve(sphere, 0, kPi / 2, 1, kPi / 2);
  EXPECT_EQ(GeometryFaults(collapsed), std::vector<int>{kFaultGeomDegenerate});
}

// The check lets a pcurve leave a bounded direction of its surface by up to the session precision
// (1e-8), as a source's trimming line ending a hair below the edge of its patch does: such a
// pcurve is clean, its image measured inside the box, where the surface can be evaluated (the
// evaluator itself refuses parameters past 1e-9), not an invalid SP-curve (16).
TEST_F(CurveOps, APCurveLeavingItsSurfaceWithinThePrecisionChecksClean) {
  // A flat patch of degree 1 over [0, 1] x [0, 1], bounded both ways.
  double corners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  double knots[] = {0, 1};
  int mult[] = {2, 2};
  ZILKMILBSplSrfDef patch;
  patch.u_degree = patch.v_degree = 1;
  patch.n_u_vertices = patch.n_v_vertices = 2;
  patch.vertex = corners;
  patch.n_u_knots = patch.n_v_knots = 2;
  patch.u_knot = patch.v_knot = knots;
  patch.u_knot_mult = patch.v_knot_mult = mult;
  int surface = 0;
  ASSERT_EQ(ZILKMILCreateBSplSurface(&patch, &surface), kResultOk);

  // How far the line's end lies below v = 0.
  for (const double below : {0.0, 1.5e-9, 5e-9}) {
    SCOPED_TRACE(below);
    EXPECT_TRUE(GeometryFaults(LinePCurve(surface, 0.1, 0.5, 0.12, -below)).empty());
  }
}
