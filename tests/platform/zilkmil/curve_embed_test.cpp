// Embedding curves of a surface's parameter plane (made from 2D B-spline records) as SP-curves:
// the SP-curve is the surface's image of the (u, v) curve, while a model-space curve keeps lying
// where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace curve_embed {

using zilkmil::testing::ClassOf;
using zilkmil::testing::CurvePoint;
using zilkmil::testing::Dist;
using zilkmil::testing::SurfacePoint;

// Within the session's embedding tolerance (a micron at the default precision).
constexpr double kOnImage = 1e-6;

class CurveEmbed : public ZilkmilSession {};

// A 2D curve of the parameter plane: a polynomial cubic from (x0, y0) to (x1, y1), bent between
// them, or the rational quarter of the ellipse about (x0, y0) with semi-axes x1 and y1.
int Planar(bool rational, double x0, double y0, double x1, double y1) {
  ZILKMILBSplCrvDef def;
  std::vector<double> vertices;
  std::vector<double> knots = {0, 1};
  std::vector<int> mults;
  if (rational) {
    const double w = std::sqrt(0.5);
    vertices = {x0 + x1, y0, 1, w * (x0 + x1), w * (y0 + y1), w, x0, y0 + y1, 1};
    def.degree = 2;
    def.vertex_dim = 3;
    def.is_rational = 1;
    mults = {3, 3};
  } else {
    const double dx = x1 - x0, dy = y1 - y0;
    vertices = {x0,
                y0,
                x0 + dx / 3 - dy / 4,
                y0 + dy / 3 + dx / 4,
                x0 + 2 * dx / 3 + dy / 4,
                y0 + 2 * dy / 3 - dx / 4,
                x1,
                y1};
    def.degree = 3;
    def.vertex_dim = 2;
    mults = {4, 4};
  }
  def.n_vertices = static_cast<int>(vertices.size()) / def.vertex_dim;
  def.vertex = vertices.data();
  def.n_knots = 2;
  def.knot = knots.data();
  def.knot_mult = mults.data();
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve(&def, &tag), kResultOk);
  return tag;
}

ZILKMILDomain Domain(int curve) {
  ZILKMILDomain d;
  EXPECT_EQ(ZILKMILGetCurveDomain(curve, &d), kResultOk);
  return d;
}

// Embeds the curve; the one SP-curve made, or 0 with the result in `result`.
int Embed(int curve, int surface, ZILKMILResult& result) {
  int n = 0;
  int* sp = nullptr;
  result = ZILKMILCurveEmbedOnSurface(curve, surface, &n, &sp);
  if (result != kResultOk) {
    EXPECT_EQ(sp, nullptr);
    return 0;
  }
  EXPECT_EQ(n, 1);
  const int made = n > 0 ? sp[0] : 0;
  EXPECT_EQ(ZILKMILMemoryRelease(sp), kResultOk);
  return made;
}

// The SP-curve runs through surface(x(t), y(t)) of the 2D curve at the same parameters.
void ExpectSurfaceImage(int spcurve, int curve, int surface) {
  EXPECT_EQ(ClassOf(spcurve), kClassSPCurve);
  const ZILKMILDomain d = Domain(curve);
  const ZILKMILDomain e = Domain(spcurve);
  EXPECT_NEAR(e.low, d.low, 1e-12);
  EXPECT_NEAR(e.high, d.high, 1e-12);
  for (int i = 0; i <= 40; ++i) {
    const double t = d.low + (d.high - d.low) * i / 40.0;
    const ZILKMILVector uv = CurvePoint(curve, t);
    EXPECT_LT(Dist(CurvePoint(spcurve, t), SurfacePoint(surface, uv.x, uv.y)), kOnImage)
        << "at t = " << t;
  }
}

int OffsetPlane() {
  ZILKMILPlaneDef def;
  def.basis.location = {10, -3, 2};
  def.basis.axis = {0, std::sqrt(0.5), std::sqrt(0.5)};
  def.basis.ref_direction = {1, 0, 0};
  int tag = 0;
  EXPECT_EQ(ZILKMILCreatePlane(&def, &tag), kResultOk);
  return tag;
}

int Cylinder() {
  ZILKMILCylinderDef def;
  def.basis.location = {1, 2, 3};
  def.radius = 2;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateCylinder(&def, &tag), kResultOk);
  return tag;
}

// The surfaces curves are embedded on, by name.
struct SurfaceCase {
  const char* name;
  int surface;
};
std::vector<SurfaceCase> SurfaceCases() {
  return {{"plane off the origin", OffsetPlane()},
          {"cylinder", Cylinder()},
          {"sphere", zilkmil::testing::Sphere(5)}};
}

TEST_F(CurveEmbed, ParameterPlaneCurvesEmbedAsTheSurfaceImage) {
  for (const SurfaceCase& c : SurfaceCases()) {
    for (bool rational : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (rational ? ", rational" : ", polynomial"));
      const int curve = Planar(rational, 0.5, -0.4, 1.5, 1.2);
      ZILKMILResult result = kResultOk;
      const int sp = Embed(curve, c.surface, result);
      ASSERT_EQ(result, kResultOk);
      ExpectSurfaceImage(sp, curve, c.surface);
      EXPECT_EQ(TagList(ZILKMILGetGeometryOwners, c.surface).back(), sp);
    }
  }
}

TEST_F(CurveEmbed, ParameterPlaneCurvesLeavingTheSurfaceDomainAreRefused) {
  // The sphere's v stops at the poles (+-pi/2): a curve up to v = 2 leaves it.
  const int sphere = zilkmil::testing::Sphere(5);
  const int curve = Planar(false, 0.5, 0.0, 1.0, 2.0);
  ZILKMILResult result = kResultOk;
  EXPECT_EQ(Embed(curve, sphere, result), 0);
  EXPECT_EQ(result, kResultEmbedFailed);
  EXPECT_TRUE(TagList(ZILKMILGetGeometryOwners, sphere).empty());
}

// The copies and B-splines the sheet route derives from a 2D curve are parameter-plane curves
// too, and so are they after a rollback to a milestone made when they existed.
TEST_F(CurveEmbed, CopiesAndBSplinesOfParameterPlaneCurvesKeepTheirReading) {
  const int plane = OffsetPlane();
  const int curve = Planar(true, 0.2, 0.3, 2.0, 1.0);
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(curve, &copy), kResultOk);
  ZILKMILDomain half = Domain(copy);
  half.high = 0.5 * (half.low + half.high);
  int bspline = 0;
  ZILKMILLogical exact = 0;
  ASSERT_EQ(ZILKMILGetBSplineOfCurve(copy, half, 0, 0, 1e-8, &bspline, &exact), kResultOk);
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  int later = 0;
  ASSERT_EQ(ZILKMILCopyEntity(bspline, &later), kResultOk);
  zilkmil::testing::GotoMilestone(milestone);
  for (int derived : {copy, bspline}) {
    ZILKMILResult result = kResultOk;
    const int sp = Embed(derived, plane, result);
    ASSERT_EQ(result, kResultOk);
    ExpectSurfaceImage(sp, derived, plane);
  }
}

// A model-space curve lying in the surface keeps its place: on the plane z = 0 whose origin is
// (10, 0, 0) a 3D B-spline record in z = 0 embeds where it lies, not 10 units along x.
TEST_F(CurveEmbed, ModelSpaceCurvesEmbedWhereTheyLie) {
  ZILKMILPlaneDef def;
  def.basis.location = {10, 0, 0};
  int plane = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&def, &plane), kResultOk);
  const double vertices[] = {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  int curve = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 4, vertices, knots, 0, &curve), kResultOk);
  ZILKMILResult result = kResultOk;
  const int sp = Embed(curve, plane, result);
  ASSERT_EQ(result, kResultOk);
  for (double t : {0.0, 0.3, 0.7, 1.0})
    EXPECT_LT(Dist(CurvePoint(sp, t), CurvePoint(curve, t)), 1e-12);
  // The same curve read as a 2D curve is placed on the plane, 10 units along x.
  int planar = 0;
  ASSERT_EQ(ZILKMILCopyEntity(Planar(false, 0, 0, 4, 0), &planar), kResultOk);
  const int image = Embed(planar, plane, result);
  ASSERT_EQ(result, kResultOk);
  EXPECT_NEAR(CurvePoint(image, 0.0).x, 10.0, 1e-9);
  EXPECT_NEAR(CurvePoint(image, 1.0).x, 14.0, 1e-9);
}

// An SP-curve answers the 2D curve it lies along, with its parameters, and its surface, as a
// pcurve does: the embedded curve's own reading, also after a reversal. The 2D curve is made once,
// makes a pcurve on the surface, and goes with the last entity built on it, so that reading the
// data leaves nothing behind.
TEST_F(CurveEmbed, SPCurvesAnswerTheirTwoDCurveAndSurface) {
  for (const SurfaceCase& c : SurfaceCases()) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reversed ? ", reversed" : ", as embedded"));
      const zilktest::PartitionState before(partition_);
      const int curve = Planar(false, 0.5, -0.4, 1.5, 1.2);
      ZILKMILResult result = kResultOk;
      const int embedded = Embed(curve, c.surface, result);
      ASSERT_EQ(result, kResultOk);
      int sp = embedded;
      if (reversed) {
        ASSERT_EQ(ZILKMILReverseCurve(embedded, &sp), kResultOk);
      }
      ZILKMILPCurveDef def;
      ASSERT_EQ(ZILKMILPCurveGetData(sp, &def), kResultOk);
      EXPECT_EQ(def.surface, c.surface);
      EXPECT_EQ(ClassOf(def.curve_2d), kClassBSplineCurve);
      ZILKMILPCurveDef again;
      ASSERT_EQ(ZILKMILPCurveGetData(sp, &again), kResultOk);
      EXPECT_EQ(again.curve_2d, def.curve_2d);
      // At the SP-curve's parameters the 2D point placed on the surface is the SP-curve's point.
      const ZILKMILDomain d = Domain(sp);
      for (int i = 0; i <= 20; ++i) {
        const double t = d.low + (d.high - d.low) * i / 20.0;
        const ZILKMILVector uv = CurvePoint(def.curve_2d, t);
        EXPECT_EQ(uv.z, 0.0);
        EXPECT_LT(Dist(CurvePoint(sp, t), SurfacePoint(c.surface, uv.x, uv.y)), kOnImage)
            << "at t = " << t;
      }
      int copy = 0, pcurve = 0;
      ASSERT_EQ(ZILKMILCopyEntity(def.curve_2d, &copy), kResultOk);
      def.curve_2d = copy;
      ASSERT_EQ(ZILKMILPCurveCreate(&def, &pcurve), kResultOk);
      std::vector<int> made = {pcurve, copy, sp};
      if (reversed) made.push_back(embedded);
      made.push_back(curve);
      for (int tag : made) EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), kResultOk) << tag;
      EXPECT_EQ(before.NewEntities(), 0) << "the 2D curve stays without its SP-curve";
    }
  }
}

// A reversed SP-curve (a coedge's 2D curve turned round to run the way its loop runs) keeps the
// 2D curve it was embedded from, run the other way: read back at each of its parameters it is
// the embedded 2D curve at the reversed parameter, exactly, not a projection of the reversed
// shape (which is off by up to 1e-7 here, and on the sphere does not come back within the
// precision at all, so that no pcurve could be made of it again: no sheet from such a loop).
TEST_F(CurveEmbed, ReversedSPCurvesKeepTheirTwoDCurveExactly) {
  ZILKMILTorusDef torus;
  torus.major_radius = 10;
  torus.minor_radius = 2;
  int ring = 0;
  ASSERT_EQ(ZILKMILCreateTorus(&torus, &ring), kResultOk);
  std::vector<SurfaceCase> cases = SurfaceCases();
  cases.push_back({"torus", ring});
  for (const SurfaceCase& c : cases) {
    for (bool rational : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (rational ? ", rational" : ", polynomial"));
      const int curve = Planar(rational, 0.2, -0.4, 3.0, 1.2);
      ZILKMILResult result = kResultOk;
      const int sp = Embed(curve, c.surface, result);
      ASSERT_EQ(result, kResultOk);
      int reversed = 0;
      ASSERT_EQ(ZILKMILReverseCurve(sp, &reversed), kResultOk);
      ZILKMILPCurveDef def;
      ASSERT_EQ(ZILKMILPCurveGetData(reversed, &def), kResultOk);
      EXPECT_EQ(def.surface, c.surface);
      const ZILKMILDomain d = Domain(reversed);
      const ZILKMILDomain e = Domain(curve);
      for (int i = 0; i <= 20; ++i) {
        const double t = d.low + (d.high - d.low) * i / 20.0;
        const ZILKMILVector uv = CurvePoint(def.curve_2d, t);
        const ZILKMILVector was = CurvePoint(curve, e.low + e.high - t);
        EXPECT_LT(std::hypot(uv.x - was.x, uv.y - was.y), 1e-12) << "at t = " << t;
        EXPECT_LT(Dist(CurvePoint(reversed, t), SurfacePoint(c.surface, uv.x, uv.y)), kOnImage);
      }
      // It makes a pcurve on its surface again, as a sheet attempt makes each of its copies.
      int copy = 0, pcurve = 0;
      ASSERT_EQ(ZILKMILCopyEntity(def.curve_2d, &copy), kResultOk);
      def.curve_2d = copy;
      EXPECT_EQ(ZILKMILPCurveCreate(&def, &pcurve), kResultOk);
    }
  }
}

}  // namespace curve_embed
