// Geometry entities through the library's functions: made from their definition records, read
// back, evaluated against closed forms, checked by the session's switches, undone by milestones.
#include <cmath>
#include <functional>
#include <vector>

#include "zilktest/kernel_queries.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;

namespace {

using zilkmil::testing::CurvePoint;
using zilkmil::testing::Dist;
using zilkmil::testing::SurfacePoint;
using zilktest::kPi;

// The location away from the origin makes the tests notice a lost or doubled shift. The closed
// forms further down add 1, 2 and 3 for it.
ZILKMILDualAxisDef Frame() {
  ZILKMILDualAxisDef f;
  f.location = {1, 2, 3};
  f.axis = {0, 0, 2};  // not unit: normalised on the way in
  f.ref_direction = {1, 0, 0};
  return f;
}

// Each elementary kind: made from a record, read back equal (the axis normalised).
struct ElementaryCase {
  const char* name;
  // Each entry pairs a function that makes the entity and answers its tag with one that reads the
  // record back from that tag and compares it. The test can then treat the kinds alike and check
  // the class separately.
  int entity_class;
  std::function<ZILKMILResult(int*)> create;
  std::function<bool(int)> read_back_equal;
};

// Compares with the frame as the library should return it: axis (0, 0, 1), not the (0, 0, 2) that
// went in.
bool SameFrame(const ZILKMILDualAxisDef& a) {
  const ZILKMILDualAxisDef f = Frame();
  return Dist(a.location, f.location) < 1e-12 && Dist(a.axis, {0, 0, 1}) < 1e-12 &&
         Dist(a.ref_direction, f.ref_direction) < 1e-12;
}

std::vector<ElementaryCase> ElementaryCases() {
  return {
      {"line", kClassLine,
       [](int* t) {
         ZILKMILLineDef d;
         d.location = {1, 2, 3};
         // Length 5, so the direction read back must be (0, 0.6, 0.8).
         d.direction = {0, 3, 4};
         return ZILKMILCreateLine(&d, t);
       },
       [](int t) {
         ZILKMILLineDef d;
         return ZILKMILGetLine(t, &d) == kResultOk && Dist(d.location, {1, 2, 3}) < 1e-12 &&
                Dist(d.direction, {0, 0.6, 0.8}) < 1e-12;
       }},
      {"circle", kClassCircle,
       [](int* t) {
         ZILKMILCircleDef d;
         d.basis = Frame();
         d.radius = 2.5;
         return ZILKMILCreateCircle(&d, t);
       },
       [](int t) {
         ZILKMILCircleDef d;
         return ZILKMILGetCircle(t, &d) == kResultOk && SameFrame(d.basis) && d.radius == 2.5;
       }},
      {"ellipse", kClassEllipse,
       [](int* t) {
         ZILKMILEllipseDef d;
         d.basis = Frame();
         d.major_radius = 3;
         d.minor_radius = 1;
         return ZILKMILCreateEllipse(&d, t);
       },
       [](int t) {
         ZILKMILEllipseDef d;
         return ZILKMILGetEllipse(t, &d) == kResultOk && SameFrame(d.basis) &&
                d.major_radius == 3 && d.minor_radius == 1;
       }},
      {"plane", kClassPlane,
       [](int* t) {
         ZILKMILPlaneDef d;
         d.basis = Frame();
         return ZILKMILCreatePlane(&d, t);
       },
       [](int t) {
         ZILKMILPlaneDef d;
         return ZILKMILGetPlane(t, &d) == kResultOk && SameFrame(d.basis);
       }},
      {"cylinder", kClassCylinder,
       [](int* t) {
         ZILKMILCylinderDef d;
         d.basis = Frame();
         d.radius = 4;
         return ZILKMILCreateCylinder(&d, t);
       },
       [](int t) {
         ZILKMILCylinderDef d;
         return ZILKMILGetCylinder(t, &d) == kResultOk && SameFrame(d.basis) && d.radius == 4;
       }},
      {"cone", kClassCone,
       [](int* t) {
         ZILKMILConeDef d;
         d.basis = Frame();
         d.radius = 2;
         d.half_angle = 0.3;
         return ZILKMILCreateCone(&d, t);
       },
       [](int t) {
         // The cone's radius and angle are compared within a tolerance. The radii of the other
         // kinds must come back exactly as given.
         ZILKMILConeDef d;
         return ZILKMILGetCone(t, &d) == kResultOk && SameFrame(d.basis) &&
                std::abs(d.radius - 2) < 1e-12 && std::abs(d.half_angle - 0.3) < 1e-12;
       }},
      {"sphere", kClassSphere,
       [](int* t) {
         ZILKMILSphereDef d;
         d.basis = Frame();
         d.radius = 5;
         return ZILKMILCreateSphere(&d, t);
       },
       [](int t) {
         ZILKMILSphereDef d;
         return ZILKMILGetSphere(t, &d) == kResultOk && SameFrame(d.basis) && d.radius == 5;
       }},
      {"torus", kClassTorus,
       [](int* t) {
         ZILKMILTorusDef d;
         d.basis = Frame();
         d.major_radius = 5;
         d.minor_radius = 1;
         return ZILKMILCreateTorus(&d, t);
       },
       [](int t) {
         ZILKMILTorusDef d;
         return ZILKMILGetTorus(t, &d) == kResultOk && SameFrame(d.basis) && d.major_radius == 5 &&
                d.minor_radius == 1;
       }},
  };
}

// A clamped cubic B-spline curve in the knot-and-multiplicity form.
struct CubicCurve {
  std::vector<double> vertex{0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 0, 6, 1, 2};
  // The multiplicities 4, 1 and 4 add up to 9 knots, which is 5 vertices plus degree 3 plus 1.
  // Changing the number of vertices or a multiplicity means keeping this sum right.
  std::vector<double> knot{0, 0.5, 1};
  std::vector<int> mult{4, 1, 4};
  // The record points into this object's vectors, so the CubicCurve must live for as long as the
  // record is used.
  ZILKMILBSplCrvDef Def() {
    ZILKMILBSplCrvDef d;
    d.degree = 3;
    d.n_vertices = 5;
    d.vertex_dim = 3;
    d.vertex = vertex.data();
    d.n_knots = 3;
    d.knot = knot.data();
    d.knot_mult = mult.data();
    return d;
  }
};

// A bicubic B-spline surface, 4 x 4 vertices, single Bezier patch, gently curved.
std::vector<double> PatchVertices() {
  // The coordinates lie one vertex after another with j running fastest: vertex (1, 2) starts at 3
  // * (4 * 1 + 2) = 18, and its height is 0.2 * sin(2), about 0.18. Both surface forms are built
  // from this one layout.
  std::vector<double> v;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      v.push_back(i);
      v.push_back(j);
      v.push_back(0.2 * std::sin(i + 0.5 * j));
    }
  return v;
}

int MakePatch() {
  // These vectors end with the function while the tests go on evaluating the surface, so the
  // surface cannot depend on them.
  std::vector<double> v = PatchVertices();
  std::vector<double> knots{0, 1};
  // Two knots of multiplicity 4 make 8, which is 4 vertices plus degree 3 plus 1. Both directions
  // use the same arrays because the patch has the same layout in u and v.
  std::vector<int> mult{4, 4};
  ZILKMILBSplSrfDef d;
  d.u_degree = d.v_degree = 3;
  d.n_u_vertices = d.n_v_vertices = 4;
  d.vertex = v.data();
  d.n_u_knots = d.n_v_knots = 2;
  d.u_knot = d.v_knot = knots.data();
  d.u_knot_mult = d.v_knot_mult = mult.data();
  int s = 0;
  EXPECT_EQ(ZILKMILCreateBSplSurface(&d, &s), kResultOk);
  return s;
}

}  // namespace

// Runs the table: make the entity, check its class, compare its record, then ask for the record of
// a kind it is not.
TEST_F(ZilkmilSession, ElementaryGeometryReadsBackItsRecord) {
  for (const ElementaryCase& c : ElementaryCases()) {
    SCOPED_TRACE(c.name);
    int tag = 0;
    ASSERT_EQ(c.create(&tag), kResultOk);
    int cls = 0;
    ASSERT_EQ(ZILKMILEntityGetClass(tag, &cls), kResultOk);
    EXPECT_EQ(cls, c.entity_class);
    EXPECT_TRUE(c.read_back_equal(tag));
    // Asked for another kind's record: refused, nothing written.
    ZILKMILTorusDef other;
    // The torus is left out here because for it the query would rightly succeed.
    if (c.entity_class != kClassTorus) {
      EXPECT_NE(ZILKMILGetTorus(tag, &other), kResultOk);
    }
  }
}

TEST_F(ZilkmilSession, BadRecordsAreRefusedAndMakeNothing) {
  // Stays -1 through the four refused creations and is checked once after them, so a call that
  // wrote a tag before failing would show.
  int tag = -1;
  ZILKMILCircleDef circle;
  circle.basis = Frame();
  circle.radius = -1;
  EXPECT_EQ(ZILKMILCreateCircle(&circle, &tag), kResultBadArgument);
  ZILKMILLineDef line;
  // A zero vector has no direction and cannot be normalised.
  line.direction = {0, 0, 0};
  EXPECT_EQ(ZILKMILCreateLine(&line, &tag), kResultBadArgument);
  // The direction is made good again so that the NaN in the location is the one reason left to
  // refuse the line.
  line.direction = {0, 0, 1};
  line.location.x = std::nan("");
  EXPECT_EQ(ZILKMILCreateLine(&line, &tag), kResultBadArgument);
  EXPECT_EQ(ZILKMILCreateLine(nullptr, &tag), kResultBadArgument);
  EXPECT_EQ(tag, -1);
  ZILKMILLineDef got;
  // A number that belongs to no entity must be told apart from an entity of the wrong kind.
  EXPECT_EQ(ZILKMILGetLine(987654, &got), kResultNotAnEntity);
}

TEST_F(ZilkmilSession, EvaluationMatchesClosedForms) {
  ZILKMILCircleDef circle;
  circle.basis = Frame();
  circle.radius = 2;
  int c = 0;
  ASSERT_EQ(ZILKMILCreateCircle(&circle, &c), kResultOk);
  for (double t : {0.0, 0.7, 2.0, 5.5}) {
    // Two derivatives need three places: the point in r[0], then the first and second derivatives
    // by the parameter.
    ZILKMILVector r[3];
    ASSERT_EQ(ZILKMILEvaluateCurve(c, t, 2, r), kResultOk);
    // The centre is Frame()'s location (1, 2, 3) and the radius is 2. The shift appears in the
    // point only; in the derivatives it drops out.
    EXPECT_LT(Dist(r[0], {1 + 2 * std::cos(t), 2 + 2 * std::sin(t), 3}), 1e-12);
    EXPECT_LT(Dist(r[1], {-2 * std::sin(t), 2 * std::cos(t), 0}), 1e-12);
    EXPECT_LT(Dist(r[2], {-2 * std::cos(t), -2 * std::sin(t), 0}), 1e-12);
  }
  ZILKMILParamDef param;
  ASSERT_EQ(ZILKMILGetCurveParametrization(c, &param), kResultOk);
  EXPECT_NEAR(param.high - param.low, 2 * kPi, 1e-12);
  EXPECT_EQ(param.form, 2) << "a circle is periodic";
  double length = 0;
  // Half a turn at radius 2 is pi * 2, and this is also the value expected below. The length
  // follows the radius and is not the width of the interval.
  ASSERT_EQ(ZILKMILGetCurveLength(c, ZILKMILDomain{0, kPi}, &length), kResultOk);
  EXPECT_NEAR(length, 2 * kPi, 1e-9);
  EXPECT_EQ(ZILKMILGetCurveLength(c, ZILKMILDomain{1, 0}, &length), kResultIntervalReversed);
  double t = 0;
  // The point is 3 away from the centre and so not on the circle of radius 2. The answer is the
  // parameter of the nearest point, straight along y from the centre, hence a quarter turn.
  ASSERT_EQ(ZILKMILInvertCurve(c, ZILKMILVector{1, 5, 3}, &t), kResultOk);
  EXPECT_NEAR(t, kPi / 2, 1e-9);

  ZILKMILSphereDef sphere;
  sphere.basis = Frame();
  sphere.radius = 3;
  int s = 0;
  ASSERT_EQ(ZILKMILCreateSphere(&sphere, &s), kResultOk);
  const double u = 0.4, v = 0.3;
  ZILKMILVector p[1], n;
  ASSERT_EQ(ZILKMILSurfaceEvalWithNormal(s, ZILKMILUVPoint{u, v}, 0, 0, 0, p, &n), kResultOk);
  // The unit vector from the centre to the surface point, with u as longitude and v as latitude.
  // It serves twice: times 3 and shifted it is the point, and by itself it is the outward normal.
  const ZILKMILVector radial{std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)};
  EXPECT_LT(Dist(p[0], {1 + 3 * radial.x, 2 + 3 * radial.y, 3 + 3 * radial.z}), 1e-12);
  EXPECT_LT(Dist(n, radial), 1e-12);
  ZILKMILVector d1, d2;
  double k1 = 0, k2 = 0;
  ASSERT_EQ(ZILKMILSurfaceEvalCurvature(s, ZILKMILUVPoint{u, v}, &n, &d1, &d2, &k1, &k2),
            kResultOk);
  // Both curvatures of a sphere of radius 3 are 1/3 in size. The absolute value leaves the sign
  // convention out of the test.
  EXPECT_NEAR(std::abs(k1), 1.0 / 3, 1e-9);
  EXPECT_NEAR(std::abs(k2), 1.0 / 3, 1e-9);
  ZILKMILUVPoint uv;
  // Takes the evaluated point back to its parameters, so evaluation and inversion are tested
  // against each other.
  ASSERT_EQ(ZILKMILInvertOnSurface(s, p[0], &uv), kResultOk);
  EXPECT_NEAR(uv.u, u, 1e-9);
  EXPECT_NEAR(uv.v, v, 1e-9);
  // The sphere's v ends are poles; its u direction is periodic.
  ZILKMILParamDef pu, pv;
  ASSERT_EQ(ZILKMILSurfaceGetParametrization(s, &pu, &pv), kResultOk);
  EXPECT_EQ(pu.form, 2);
  EXPECT_EQ(pv.low_kind, 1);
  EXPECT_EQ(pv.high_kind, 1);
  // Distance from a point outside: radius off.
  int range = -1;
  ZILKMILRangeSingleReport report;
  // The point is 10 above the centre (1, 2, 3), so it is 10 - 3 = 7 from the sphere, and the
  // nearest point is at height 3 + 3 = 6.
  ASSERT_EQ(
      ZILKMILGeomGetMinDistanceFromVector(s, ZILKMILVector{1, 2, 13}, nullptr, &range, &report),
      kResultOk);
  EXPECT_EQ(range, 0);
  EXPECT_NEAR(report.distance, 7, 1e-9);
  EXPECT_LT(Dist(report.position, {1, 2, 6}), 1e-9);
}

TEST_F(ZilkmilSession, BSplineCurveBothFormsAgreeAndReadBack) {
  CubicCurve cubic;
  ZILKMILBSplCrvDef def = cubic.Def();
  int a = 0, b = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve(&def, &a), kResultOk);
  // The same knots written out one by one: 0 four times, 0.5 once, 1 four times. The second form
  // takes the order, 4, where the record takes the degree, 3.
  const std::vector<double> full{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 5, cubic.vertex.data(), full.data(), 0, &b),
            kResultOk);
  // 0.125 is exact in binary, so the sum reaches 1.0 exactly and both ends are among the nine
  // samples.
  for (double t = 0; t <= 1.0; t += 0.125)
    EXPECT_LT(Dist(CurvePoint(a, t), CurvePoint(b, t)), 1e-12);
  // The end knots have full multiplicity, so the curve starts at its first vertex and ends at its
  // last.
  EXPECT_LT(Dist(CurvePoint(a, 0), {0, 0, 0}), 1e-12);
  EXPECT_LT(Dist(CurvePoint(a, 1), {6, 1, 2}), 1e-12);

  ZILKMILBSplCrvDef got;
  // Reads the curve that was made from the written-out knots. The nine values must come back as
  // three distinct knots with their multiplicities.
  ASSERT_EQ(ZILKMILGetBSplineCurve(b, &got), kResultOk);
  EXPECT_EQ(got.degree, 3);
  ASSERT_EQ(got.n_vertices, 5);
  ASSERT_EQ(got.n_knots, 3);
  for (int i = 0; i < 15; ++i) EXPECT_DOUBLE_EQ(got.vertex[i], cubic.vertex[i]);
  EXPECT_EQ(got.knot_mult[0], 4);
  EXPECT_EQ(got.knot_mult[1], 1);
  // The vertices and knots in the record were handed to the caller; this one call gives them back.
  EXPECT_EQ(ZILKMILBSplCrvMemoryFree(got), kResultOk);

  // Knot vector of the wrong length, and a bad order: refused.
  int c = -1;
  // The first call gives no place for the tag, the second an order of 0. The other arguments are
  // the good ones from above, and c must stay untouched.
  EXPECT_NE(ZILKMILCreateBSplineCurve_2(3, 4, 5, cubic.vertex.data(), full.data(), 0, nullptr),
            kResultOk);
  EXPECT_NE(ZILKMILCreateBSplineCurve_2(3, 0, 5, cubic.vertex.data(), full.data(), 0, &c),
            kResultOk);
  EXPECT_EQ(c, -1);
}

TEST_F(ZilkmilSession, BSplineSurfaceBothFormsAgree) {
  const int a = MakePatch();
  std::vector<double> v = PatchVertices();
  const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
  int b = 0;
  // The arguments start with the dimension 3, followed by four 4s for the orders and the vertex
  // counts in u and v.
  ASSERT_EQ(
      ZILKMILCreateBSplSurface_2(3, 4, 4, 4, 4, v.data(), knots.data(), knots.data(), 0, 0, &b),
      kResultOk);
  // A grid of 5 by 5 points. 0.25 is exact in binary, so the far edges at 1 are included.
  for (double u = 0; u <= 1; u += 0.25)
    for (double w = 0; w <= 1; w += 0.25)
      EXPECT_LT(Dist(SurfacePoint(a, u, w), SurfacePoint(b, u, w)), 1e-12);
  ZILKMILBSplSrfDef got;
  ASSERT_EQ(ZILKMILGetBSplineSurface(a, &got), kResultOk);
  EXPECT_EQ(got.n_u_vertices, 4);
  EXPECT_EQ(got.n_v_vertices, 4);
  EXPECT_EQ(ZILKMILBSplSrfMemoryFree(got), kResultOk);
}

TEST_F(ZilkmilSession, OffsetOfBSplineConvertsWithinItsTolerance) {
  const int base = MakePatch();
  ZILKMILOffsetSurfaceDef od;
  od.base_surface = base;
  od.distance = 0.25;
  int offset = 0;
  ASSERT_EQ(ZILKMILCreateOffsetSurface(&od, &offset), kResultOk);
  ZILKMILOffsetSurfaceDef back;
  ASSERT_EQ(ZILKMILGetOffsetSurface(offset, &back), kResultOk);
  EXPECT_EQ(back.base_surface, base);
  EXPECT_EQ(back.distance, 0.25);
  // The deletion must be refused, as the conversion and the comparison below still need the base.
  EXPECT_EQ(ZILKMILDeleteEntity(1, &base), kResultEntityInUse) << "the offset is built on it";

  const double tolerance = 1e-4;
  int converted = 0;
  // Starts at 1 so that the 0 below has to come from the call. The offset of a curved B-spline
  // uses the unit normal, whose square root in general has no exact B-spline form, so the
  // conversion is an approximation.
  ZILKMILLogical exact = 1;
  ASSERT_EQ(ZILKMILSurfaceConvertToBSpline(offset, ZILKMILSpan{0, 0, 1, 1}, 0, 1, tolerance,
                                           &converted, &exact),
            kResultOk);
  EXPECT_EQ(exact, 0);
  int cls = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(converted, &cls), kResultOk);
  EXPECT_EQ(cls, kClassBSplineSurface);
  // Seven values in each direction, from 0.05 to 0.95 in steps of 0.15, so 49 points inside the
  // patch and none on its edges.
  for (double u = 0.05; u < 1; u += 0.15)
    for (double v = 0.05; v < 1; v += 0.15) {
      ZILKMILVector p[1], n;
      ASSERT_EQ(ZILKMILSurfaceEvalWithNormal(base, ZILKMILUVPoint{u, v}, 0, 0, 0, p, &n),
                kResultOk);
      // The true offset point, worked out from the base surface and its normal and not from the
      // offset entity. The expected value is therefore independent of the code that made the
      // offset.
      const ZILKMILVector on_offset{p[0].x + 0.25 * n.x, p[0].y + 0.25 * n.y, p[0].z + 0.25 * n.z};
      int range = 0;
      ZILKMILRangeSingleReport r;
      // Measures the distance to the converted surface instead of comparing points at equal
      // parameters, so the two surfaces need not run alike in u and v.
      ASSERT_EQ(ZILKMILGeomGetMinDistanceFromVector(converted, on_offset, nullptr, &range, &r),
                kResultOk);
      EXPECT_LT(r.distance, tolerance) << u << " " << v;
    }
}

TEST_F(ZilkmilSession, DependentGeometryNamesItsBases) {
  CubicCurve cubic;
  ZILKMILBSplCrvDef def = cubic.Def();
  int basis = 0, trimmed = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve(&def, &basis), kResultOk);
  // The interval runs backwards, which is an error and not a request for a reversed curve.
  EXPECT_EQ(ZILKMILCreateTrimCurve(basis, 0.8, 0.2, &trimmed), kResultIntervalReversed);
  ASSERT_EQ(ZILKMILCreateTrimCurve(basis, 0.2, 0.8, &trimmed), kResultOk);
  ZILKMILTrimCurveDef td;
  ASSERT_EQ(ZILKMILGetTrimCurveData(trimmed, &td), kResultOk);
  EXPECT_EQ(td.basis_curve, basis);
  EXPECT_NEAR(td.parm_1, 0.2, 1e-12);
  EXPECT_NEAR(td.parm_2, 0.8, 1e-12);
  // The record gives the ends as points as well as parameters, and the two have to agree.
  EXPECT_LT(Dist(td.point_1, CurvePoint(basis, 0.2)), 1e-12);
  // Must come before the swept and the spun surface are made. They are built on the same curve,
  // and this check expects the trimmed curve to be its sole owner.
  EXPECT_EQ(TagList(ZILKMILGetGeometryOwners, basis), std::vector<int>{trimmed});

  ZILKMILSweptSurfaceDef sd;
  sd.profile = basis;
  sd.direction = {0, 0, 1};
  int swept = 0;
  ASSERT_EQ(ZILKMILCreateSweptSurface(&sd, &swept), kResultOk);
  ZILKMILSweptSurfaceDef sback;
  ASSERT_EQ(ZILKMILGetSweptSurface(swept, &sback), kResultOk);
  EXPECT_EQ(sback.profile, basis);
  // A swept surface is the profile at u moved by v along the direction. With direction (0, 0, 1)
  // and v = 2, the point of the profile at 0.5 rises by 2 in z.
  EXPECT_LT(Dist(SurfacePoint(swept, 0.5, 2.0), {CurvePoint(basis, 0.5).x, CurvePoint(basis, 0.5).y,
                                                 CurvePoint(basis, 0.5).z + 2}),
            1e-9);

  ZILKMILSpunSurfaceDef spd;
  spd.profile = basis;
  // The axis runs along y at x = -1. The profile's vertices have x from 0 to 6, so the curve keeps
  // at least 1 away from the axis.
  spd.axis_point = {-1, 0, 0};
  spd.axis_direction = {0, 1, 0};
  int spun = 0;
  ASSERT_EQ(ZILKMILCreateSpunSurface(&spd, &spun), kResultOk);
  ZILKMILSpunSurfaceDef spback;
  ASSERT_EQ(ZILKMILGetSpunSurface(spun, &spback), kResultOk);
  EXPECT_EQ(spback.profile, basis);
}

TEST_F(ZilkmilSession, IsoCurvesAndConversionsOfCurves) {
  ZILKMILCylinderDef cyl;
  cyl.basis = Frame();
  cyl.radius = 2;
  int s = 0;
  ASSERT_EQ(ZILKMILCreateCylinder(&cyl, &s), kResultOk);
  int along = 0, around = 0;
  // On a cylinder, holding u fixed gives a line along the axis and holding v fixed gives a circle
  // around it.
  ASSERT_EQ(ZILKMILSurfaceUIsoparamCurve(s, 0.5, &along), kResultOk);
  ASSERT_EQ(ZILKMILSurfaceVIsoparamCurve(s, 1.0, &around), kResultOk);
  int cls = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(along, &cls), kResultOk);
  EXPECT_EQ(cls, kClassLine);
  ASSERT_EQ(ZILKMILEntityGetClass(around, &cls), kResultOk);
  EXPECT_EQ(cls, kClassCircle);
  // This call is for B-spline surfaces. It refuses the cylinder, although the general call above
  // accepts it.
  EXPECT_EQ(ZILKMILCreateBSplSrfUIsoparamBSpline(s, 0.5, &along), kResultWrongEntityType);

  int bcurve = 0;
  ZILKMILLogical exact = 0;
  ASSERT_EQ(ZILKMILGetBSplineOfCurve(around, ZILKMILDomain{0, kPi}, 0, 0, 1e-6, &bcurve, &exact),
            kResultOk);
  // A rational B-spline can represent a circular arc exactly, so the conversion must report that
  // it is exact.
  EXPECT_EQ(exact, 1);
  for (double t : {0.0, 0.5, 1.0}) {
    ZILKMILDomain dom;
    ASSERT_EQ(ZILKMILGetCurveDomain(bcurve, &dom), kResultOk);
    // t is a fraction of the B-spline's own domain, so the samples are its two ends and its middle
    // whatever range that domain has.
    const ZILKMILVector p = CurvePoint(bcurve, dom.low + t * (dom.high - dom.low));
    int range = 0;
    ZILKMILRangeSingleReport r;
    ASSERT_EQ(ZILKMILGeomGetMinDistanceFromVector(around, p, nullptr, &range, &r), kResultOk);
    EXPECT_LT(r.distance, 1e-9);
  }
}

// A whole period of a circle or an ellipse converts to a periodic B-spline over the period asked
// for; a part converts to a clamped one. Either lies on the curve, and a circle's B-spline meets
// the circle where the period starts.
TEST_F(ZilkmilSession, WholePeriodsConvertToPeriodicBSplinesAndPartsToClamped) {
  ZILKMILCircleDef circle_def;
  circle_def.basis = Frame();
  circle_def.radius = 2;
  ZILKMILEllipseDef ellipse_def;
  ellipse_def.basis = Frame();
  ellipse_def.major_radius = 3;
  ellipse_def.minor_radius = 1;
  int circle = 0, ellipse = 0;
  ASSERT_EQ(ZILKMILCreateCircle(&circle_def, &circle), kResultOk);
  ASSERT_EQ(ZILKMILCreateEllipse(&ellipse_def, &ellipse), kResultOk);
  struct Case {
    const char* name;
    int curve;
    ZILKMILDomain interval;
    bool periodic;
    bool starts_on_parameter;  // the B-spline at `low` is the curve at `low`
  };
  // An interval counts as a whole period by its width of 2 pi, wherever it starts. The ellipse
  // that starts at 0.5 is the one case not held to starting at the curve's own point for that
  // parameter; it is still checked to lie on the ellipse.
  const Case cases[] = {
      {"whole circle", circle, {0, 2 * kPi}, true, true},
      {"whole circle from a quarter", circle, {kPi / 2, 2.5 * kPi}, true, true},
      {"whole circle from before zero", circle, {-1, 2 * kPi - 1}, true, true},
      {"whole ellipse", ellipse, {0, 2 * kPi}, true, true},
      {"whole ellipse from 0.5", ellipse, {0.5, 0.5 + 2 * kPi}, true, false},
      {"half circle", circle, {0, kPi}, false, true},
      {"part of an ellipse", ellipse, {0.3, 2.0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int bcurve = 0;
    ZILKMILLogical exact = 0;
    ASSERT_EQ(ZILKMILGetBSplineOfCurve(c.curve, c.interval, 0, 0, 1e-6, &bcurve, &exact),
              kResultOk);
    EXPECT_EQ(exact, 1);
    ZILKMILBSplCrvDef def;
    ASSERT_EQ(ZILKMILGetBSplineCurve(bcurve, &def), kResultOk);
    // Periodic and closed go together here: the whole periods are both, the parts neither.
    EXPECT_EQ(def.is_periodic != 0, c.periodic);
    EXPECT_EQ(def.is_closed != 0, c.periodic);
    EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), kResultOk);
    ZILKMILDomain dom;
    ASSERT_EQ(ZILKMILGetCurveDomain(bcurve, &dom), kResultOk);
    // The domain must be the interval that was asked for. One that starts at -1 or ends at 2.5 pi
    // is not moved back into 0 to 2 pi.
    EXPECT_NEAR(dom.low, c.interval.low, 1e-12);
    EXPECT_NEAR(dom.high, c.interval.high, 1e-12);
    // Nine samples with both ends, so the seam of a periodic curve is measured twice, once from
    // each side.
    for (int k = 0; k <= 8; ++k) {
      const ZILKMILVector p = CurvePoint(bcurve, dom.low + k * (dom.high - dom.low) / 8);
      int range = 0;
      ZILKMILRangeSingleReport r;
      ASSERT_EQ(ZILKMILGeomGetMinDistanceFromVector(c.curve, p, nullptr, &range, &r), kResultOk);
      EXPECT_LT(r.distance, 1e-9) << "at " << k << "/8";
    }
    if (c.starts_on_parameter) {
      EXPECT_LT(Dist(CurvePoint(bcurve, dom.low), CurvePoint(c.curve, c.interval.low)), 1e-9);
      EXPECT_LT(Dist(CurvePoint(bcurve, dom.high), CurvePoint(c.curve, c.interval.high)), 1e-9);
    }
  }
}

TEST_F(ZilkmilSession, SessionChecksRefuseWhatTheyAcceptSwitchedOff) {
  // A degree-1 B-spline with a corner (not G1) and a cubic that loops over itself.
  const std::vector<double> corner{0, 0, 0, 1, 0, 0, 1, 1, 0};
  // Order 2 with 3 vertices needs 5 knots. The middle vertex (1, 0, 0), where the path turns by a
  // right angle, falls on parameter 1.
  const std::vector<double> corner_knots{0, 0, 1, 2, 2};
  const std::vector<double> loop{0, 0, 0, 4, 4, 0, 4, -2, 0, -1, 3, 0, 3, 3, 0};
  const std::vector<double> loop_knots{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  struct Case {
    const char* name;
    int dim, order, n;
    const double* vertices;
    const double* knots;
    ZILKMILResult refused;
    // Says which of the two checks the case is for: true for continuity, false for
    // self-intersection.
    bool continuity;
  };
  const Case cases[] = {
      {"corner", 3, 2, 3, corner.data(), corner_knots.data(), kResultNotG1Continuous, true},
      {"loop", 3, 4, 5, loop.data(), loop_knots.data(), kResultSelfIntersecting, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One check is on and the other off in each case, so the refusal can only come from the check
    // under test.
    ZILKMILSessionSetContinuityCheckFlag(c.continuity ? 1 : 0);
    ZILKMILSessionSetSelf_X_CheckFlag(c.continuity ? 0 : 1);
    int tag = -1;
    EXPECT_EQ(ZILKMILCreateBSplineCurve_2(c.dim, c.order, c.n, c.vertices, c.knots, 0, &tag),
              c.refused);
    EXPECT_EQ(tag, -1);
    // With both checks off the very same data must be accepted, which shows that the refusal came
    // from the switch and not from a bad record.
    ZILKMILSessionSetContinuityCheckFlag(0);
    ZILKMILSessionSetSelf_X_CheckFlag(0);
    ASSERT_EQ(ZILKMILCreateBSplineCurve_2(c.dim, c.order, c.n, c.vertices, c.knots, 0, &tag),
              kResultOk);
    if (c.continuity) {
      int n = 0;
      double* params = nullptr;
      // The corner that got in while the check was off can still be found afterwards, at the knot
      // of the middle vertex.
      ASSERT_EQ(ZILKMILFindG1DiscontinuityOnBSplineCurve(tag, &n, &params), kResultOk);
      ASSERT_EQ(n, 1);
      EXPECT_NEAR(params[0], 1.0, 1e-12);
      EXPECT_EQ(ZILKMILMemoryRelease(params), kResultOk);
    }
  }
  ZILKMILSessionSetContinuityCheckFlag(1);
  ZILKMILSessionSetSelf_X_CheckFlag(1);
}

TEST_F(ZilkmilSession, MilestoneGotoUndoesGeometryCreation) {
  int m = 0;
  // The milestone comes before the sphere and the point are made, so going back to it has to
  // remove both.
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &m), kResultOk);
  ZILKMILSphereDef sphere;
  sphere.radius = 1;
  int s = 0, p = 0;
  ASSERT_EQ(ZILKMILCreateSphere(&sphere, &s), kResultOk);
  ZILKMILPointDef pd;
  pd.position = {1, 2, 3};
  ASSERT_EQ(ZILKMILCreatePoint(&pd, &p), kResultOk);
  ZILKMILPointDef back;
  ASSERT_EQ(ZILKMILGetPoint(p, &back), kResultOk);
  // Shows that the point exists before the rollback; otherwise the failures below would prove
  // nothing.
  EXPECT_EQ(back.position, pd.position);
  int n1 = 0, n2 = 0, n3 = 0;
  int *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
  // The call answers three arrays that the caller owns. The test does not look at their contents,
  // and the loop allows for null ones.
  ASSERT_EQ(ZILKMILMilestoneGoto(m, &n1, &a1, &n2, &a2, &n3, &a3), kResultOk);
  for (int* a : {a1, a2, a3}) {
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
  }
  ZILKMILSphereDef sd;
  // After the rollback the old tags count as no entity at all, for evaluation as well as for
  // reading records.
  EXPECT_EQ(ZILKMILGetSphere(s, &sd), kResultNotAnEntity);
  EXPECT_EQ(ZILKMILGetPoint(p, &back), kResultNotAnEntity);
  ZILKMILVector r[1];
  EXPECT_EQ(ZILKMILEvaluateSurface(s, ZILKMILUVPoint{}, 0, 0, 0, r), kResultNotAnEntity);
}

TEST_F(ZilkmilSession, VectorHelpers) {
  ZILKMILLogical parallel = 0;
  // The second vector is the first times -2, so opposite directions count as parallel too.
  ASSERT_EQ(ZILKMILAreVectorsParallel({1, 2, 3}, {-2, -4, -6}, &parallel), kResultOk);
  EXPECT_EQ(parallel, 1);
  // A deviation of one part in a thousand is already too much to count as parallel.
  ASSERT_EQ(ZILKMILAreVectorsParallel({1, 0, 0}, {1, 1e-3, 0}, &parallel), kResultOk);
  EXPECT_EQ(parallel, 0);
  EXPECT_EQ(ZILKMILAreVectorsParallel({0, 0, 0}, {1, 0, 0}, &parallel), kResultBadArgument);
  ZILKMILVector perp;
  // Takes the part of the second vector that is square to the first: (1, 1, 1) without its z is
  // (1, 1, 0), which has unit length after division by the square root of 2. The length 2 of the
  // first vector does not matter.
  ASSERT_EQ(ZILKMILPerpVector({0, 0, 2}, {1, 1, 1}, &perp), kResultOk);
  EXPECT_LT(Dist(perp, {1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0}), 1e-12);
}

TEST_F(ZilkmilSession, GeometryCheckReportsFaultCodes) {
  // The checks are off while the faulty curves are made, since creation would refuse them
  // otherwise. They are switched on again before the check itself.
  ZILKMILSessionSetContinuityCheckFlag(0);
  ZILKMILSessionSetSelf_X_CheckFlag(0);
  const std::vector<double> corner{0, 0, 0, 1, 0, 0, 1, 1, 0};
  const std::vector<double> corner_knots{0, 0, 1, 2, 2};
  const std::vector<double> loop{0, 0, 0, 4, 4, 0, 4, -2, 0, -1, 3, 0, 3, 3, 0};
  const std::vector<double> loop_knots{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  int kinked = 0, looped = 0, circle = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 2, 3, corner.data(), corner_knots.data(), 0, &kinked),
            kResultOk);
  ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 5, loop.data(), loop_knots.data(), 0, &looped),
            kResultOk);
  ZILKMILCircleDef cd;
  cd.radius = 1;
  ASSERT_EQ(ZILKMILCreateCircle(&cd, &circle), kResultOk);
  // A closed periodic quadratic, smooth at its simple knots, with a corner on the knot where its
  // period starts (full multiplicity there): a break all the same. A whole circle's periodic
  // B-spline has none there.
  std::vector<double> drop{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  std::vector<double> drop_knots{0, 1, 2, 3};
  // The knot at 3 is the start of the period again. Counting it once gives 2 + 1 + 1 = 4, the
  // number of vertices. Multiplicity 2 equals the degree, so the curve passes through (0, 0, 0),
  // arriving from (0, 1, 0) and leaving towards (1, 0, 0), a right angle.
  std::vector<int> drop_mults{2, 1, 1, 2};
  ZILKMILBSplCrvDef periodic;
  periodic.degree = 2;
  periodic.n_vertices = 4;
  periodic.vertex = drop.data();
  periodic.n_knots = 4;
  periodic.knot = drop_knots.data();
  periodic.knot_mult = drop_mults.data();
  periodic.is_periodic = 1;
  periodic.is_closed = 1;
  int cornered = 0, round = 0;
  ASSERT_EQ(ZILKMILCreateBSplineCurve(&periodic, &cornered), kResultOk);
  ZILKMILLogical exact = 0;
  // The period starts at 0.5, so the seam lies away from the circle's own zero. It is the
  // counterpart of the cornered curve: periodic as well, but smooth across the seam.
  ASSERT_EQ(ZILKMILGetBSplineOfCurve(circle, ZILKMILDomain{0.5, 0.5 + 2 * kPi}, 0, 0, 1e-6, &round,
                                     &exact),
            kResultOk);
  ZILKMILSessionSetContinuityCheckFlag(1);
  ZILKMILSessionSetSelf_X_CheckFlag(1);
  ZILKMILGeomCheckOpt full;
  full.level = 2;
  struct Case {
    const char* name;
    int geometry;
    int expected_code;  // 0: no fault
  };
  const Case cases[] = {{"kink", kinked, kFaultNotG1},
                        {"loop", looped, kFaultGeomSelfIntersects},
                        {"circle", circle, 0},
                        {"periodic with a corner at its start", cornered, kFaultNotG1},
                        {"periodic circle", round, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    // The call succeeds even when it finds faults. Its result code says whether the check could
    // run; the faults are in the list.
    ASSERT_EQ(ZILKMILGeometryCheck(c.geometry, &full, &n, &faults), kResultOk);
    if (c.expected_code == 0) {
      EXPECT_EQ(n, 0);
    } else {
      // More faults than one are allowed; the test looks at the first.
      ASSERT_GE(n, 1);
      EXPECT_EQ(faults[0].code, c.expected_code);
      EXPECT_EQ(faults[0].entity, c.geometry);
    }
    if (faults) {
      // The list of faults is released with ZILKMILArrayDelete and not with ZILKMILMemoryRelease,
      // which the other tests use for arrays.
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
  }
}

TEST_F(ZilkmilSession, IntersectionsAndCoincidence) {
  ZILKMILCircleDef cd;
  cd.radius = 2;
  int circle = 0, line = 0;
  ASSERT_EQ(ZILKMILCreateCircle(&cd, &circle), kResultOk);
  ZILKMILLineDef ld;
  ld.location = {-5, 1, 0};
  ld.direction = {1, 0, 0};
  ASSERT_EQ(ZILKMILCreateLine(&ld, &line), kResultOk);
  int n = 0;
  ZILKMILVector* points = nullptr;
  double *t1 = nullptr, *t2 = nullptr;
  int* kinds = nullptr;
  // The line starts at x = -5, so its interval 0 to 10 covers x from -5 to 5 and crosses the whole
  // circle. At y = 1 a circle of radius 2 has x = sqrt(4 - 1) on either side, so the hits are at
  // about 3.27 and 6.73 on the line.
  ASSERT_EQ(
      ZILKMILCurveIntersectCurve(line, ZILKMILDomain{0, 10}, circle, ZILKMILDomain{0, 2 * kPi},
                                 nullptr, &n, &points, &t1, &t2, &kinds),
      kResultOk);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(points[i].y, 1, 1e-9);
    // The absolute value leaves open in which order the two points are answered.
    EXPECT_NEAR(std::abs(points[i].x), std::sqrt(3.0), 1e-9);
    // Each hit comes with a parameter on either curve, and evaluating both must lead back to the
    // same point.
    EXPECT_LT(Dist(CurvePoint(line, t1[i]), points[i]), 1e-9);
    EXPECT_LT(Dist(CurvePoint(circle, t2[i]), points[i]), 1e-9);
  }
  // Four separate arrays of different types; the casts give the braced list one common type.
  for (void* a : {static_cast<void*>(points), static_cast<void*>(t1), static_cast<void*>(t2),
                  static_cast<void*>(kinds)})
    EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);

  ZILKMILSphereDef sd;
  sd.radius = 2;
  ZILKMILPlaneDef pd;
  pd.basis.location = {0, 0, 1};
  int sphere = 0, plane = 0;
  ASSERT_EQ(ZILKMILCreateSphere(&sd, &sphere), kResultOk);
  ASSERT_EQ(ZILKMILCreatePlane(&pd, &plane), kResultOk);
  int n_points = 0, n_curves = 0;
  int* curves = nullptr;
  ZILKMILDomain* bounds = nullptr;
  // The place for isolated points is null because none are expected; their count is still asked
  // for. kinds may be used again since its earlier array has been released.
  ASSERT_EQ(ZILKMILSurfaceIntersectSurface(sphere, plane, nullptr, &n_points, nullptr, &n_curves,
                                           &curves, &bounds, &kinds),
            kResultOk);
  ASSERT_EQ(n_curves, 1);
  const ZILKMILVector p = CurvePoint(curves[0], (bounds[0].low + bounds[0].high) / 2);
  // The plane at height 1 cuts the sphere of radius 2 in a circle of radius sqrt(4 - 1). The point
  // halfway along the bounds must be at that height and at that distance from the axis.
  EXPECT_NEAR(p.z, 1, 1e-7);
  EXPECT_NEAR(std::hypot(p.x, p.y), std::sqrt(3.0), 1e-7);
  for (void* a :
       {static_cast<void*>(curves), static_cast<void*>(bounds), static_cast<void*>(kinds)})
    EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);

  // The same circle with another start direction coincides; a larger one does not.
  ZILKMILCircleDef turned = cd;
  turned.basis.ref_direction = {0, 1, 0};
  ZILKMILCircleDef larger = cd;
  larger.radius = 2.1;
  int c2 = 0, c3 = 0;
  ASSERT_EQ(ZILKMILCreateCircle(&turned, &c2), kResultOk);
  ASSERT_EQ(ZILKMILCreateCircle(&larger, &c3), kResultOk);
  ZILKMILLogical same = 0;
  // Coincidence is about the set of points. Where the parameter starts does not count, while a
  // radius larger by 0.1 does.
  ASSERT_EQ(ZILKMILGeometryIsCoincident(circle, c2, &same), kResultOk);
  EXPECT_EQ(same, 1);
  ASSERT_EQ(ZILKMILGeometryIsCoincident(circle, c3, &same), kResultOk);
  EXPECT_EQ(same, 0);
  // A curve and a surface cannot be compared: this is an error and not the answer "no".
  EXPECT_EQ(ZILKMILGeometryIsCoincident(circle, sphere, &same), kResultWrongEntityType);
}

TEST_F(ZilkmilSession, PCurveOfACurveOnASurface) {
  ZILKMILCylinderDef cyl;
  cyl.radius = 2;
  int s = 0, around = 0, off = 0;
  ASSERT_EQ(ZILKMILCreateCylinder(&cyl, &s), kResultOk);
  ASSERT_EQ(ZILKMILSurfaceVIsoparamCurve(s, 1.5, &around), kResultOk);
  int n = 0;
  int* pcurves = nullptr;
  // The curve is a circle of the cylinder itself at height 1.5, so the part from 0.5 to 2.5 lies
  // on the surface and gives a single pcurve.
  ASSERT_EQ(ZILKMILCreatePCurveFromCurveAndSurface(around, ZILKMILDomain{0.5, 2.5}, s, 0, 1, 1e-6,
                                                   &n, &pcurves),
            kResultOk);
  ASSERT_EQ(n, 1);
  int cls = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(pcurves[0], &cls), kResultOk);
  EXPECT_EQ(cls, kClassPCurve);
  // The pcurve is built on the surface and so owns it. The circle taken from the surface before is
  // not in the list; it stands by itself.
  EXPECT_EQ(TagList(ZILKMILGetGeometryOwners, s), std::vector<int>{pcurves[0]});
  // Releases the array and not the pcurve in it. pcurves[0] is read in the line above, so the
  // release has to come after.
  EXPECT_EQ(ZILKMILMemoryRelease(pcurves), kResultOk);
  // A circle off the cylinder has no pcurve on it.
  ZILKMILCircleDef cd;
  // Radius 3 around the same axis is 1 away from the cylinder all the way round, far beyond the
  // tolerance of 1e-6.
  cd.radius = 3;
  ASSERT_EQ(ZILKMILCreateCircle(&cd, &off), kResultOk);
  EXPECT_EQ(
      ZILKMILCreatePCurveFromCurveAndSurface(off, ZILKMILDomain{0, 1}, s, 0, 1, 1e-6, &n, &pcurves),
      kResultEmbedFailed);
}
