// Geometry services on real curves and surfaces: evaluation, inversion, distances, conversion to
// B-splines (offsets approximated within their stated error), tangent breaks, lofts, pcurves,
// intersections and our own geometry checks.
#include <gtest/gtest.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <utility>
#include <vector>

#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/geometry_bspline.h"
#include "occt/geometry/geometry_check.h"
#include "occt/geometry/geometry_eval.h"
#include "occt/geometry/geometry_query.h"
#include "occt_fixtures.h"

namespace zilkmil {
namespace occt {
namespace {

// A doubly curved bicubic B-spline patch over [0, 1] x [0, 1], 10 x 10.
Handle(Geom_BSplineSurface) Dome() {
  TColgp_Array2OfPnt poles(1, 4, 1, 4);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      const double x = (i - 1) * 10.0 / 3, y = (j - 1) * 10.0 / 3;
      poles(i, j) = gp_Pnt(x, y, 2.0 - 0.05 * ((x - 5) * (x - 5) + (y - 5) * (y - 5)));
    }
  }
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0;
  knots(2) = 1;
  TColStd_Array1OfInteger mults(1, 2);
  mults.Init(4);
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

// A polyline-like degree-1 B-spline with a kink at t = 1.
Handle(Geom_BSplineCurve) Kinked() {
  TColgp_Array1OfPnt poles(1, 3);
  poles(1) = gp_Pnt(0, 0, 0);
  poles(2) = gp_Pnt(1, 0, 0);
  poles(3) = gp_Pnt(1, 1, 0);
  TColStd_Array1OfReal knots(1, 3);
  knots(1) = 0;
  knots(2) = 1;
  knots(3) = 2;
  TColStd_Array1OfInteger mults(1, 3);
  mults(1) = 2;
  mults(2) = 1;
  mults(3) = 2;
  return new Geom_BSplineCurve(poles, knots, mults, 1);
}

TEST(GeometryEval, CircleDerivativesNormalsAndCurvature) {
  const CurveGeom circle(new Geom_Circle(gp::XOY(), 2.0));
  std::vector<Point3> r;
  ASSERT_EQ(EvaluateCurve(circle, M_PI / 2, 2, r), Status::kOk);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NEAR(r[0].y, 2.0, 1e-15);
  EXPECT_NEAR(r[1].x, -2.0, 1e-15);  // first derivative
  EXPECT_NEAR(r[2].y, -2.0, 1e-15);  // second derivative
  double k = 0.0;
  ASSERT_EQ(EvaluateCurveCurvature(circle, 1.0, k), Status::kOk);
  EXPECT_NEAR(k, 0.5, 1e-12);
  ParamRange range;
  ASSERT_EQ(CurveRange(circle, range), Status::kOk);
  EXPECT_TRUE(range.periodic);
  EXPECT_NEAR(range.period, 2 * M_PI, 1e-15);
  EXPECT_EQ(EvaluateCurve(circle, 0.0, 7, r), Status::kBadArgument);
}

TEST(GeometryEval, SphereNormalCurvatureAndPole) {
  const SurfaceGeom sphere(new Geom_SphericalSurface(gp_Ax3(gp::XOY()), 4.0));
  Point3 n;
  ASSERT_EQ(SurfaceNormal(sphere, 0.0, 0.0, n), Status::kOk);
  EXPECT_NEAR(n.x, 1.0, 1e-12);
  // At the pole du vanishes, yet the normal is the axis: the engine finds it from higher
  // derivatives.
  ASSERT_EQ(SurfaceNormal(sphere, 0.0, M_PI / 2, n), Status::kOk);
  EXPECT_NEAR(n.z, 1.0, 1e-9);
  SurfaceCurvature c;
  ASSERT_EQ(EvaluateSurfaceCurvature(sphere, 0.3, 0.2, c), Status::kOk);
  EXPECT_NEAR(std::abs(c.curvature_1), 0.25, 1e-12);
  EXPECT_NEAR(std::abs(c.curvature_2), 0.25, 1e-12);
  std::vector<Point3> d;
  ASSERT_EQ(EvaluateSurface(sphere, 0.0, 0.0, 1, 1, false, d), Status::kOk);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_NEAR(d[1].y, 4.0, 1e-12);  // d/du at (0, 0)
  EXPECT_NEAR(d[2].z, 4.0, 1e-12);  // d/dv at (0, 0)
  EXPECT_EQ(EvaluateSurface(sphere, 0.0, 3.0, 0, 0, false, d), Status::kOutOfDomain);
}

TEST(GeometryEval, BoxesCoverTheGeometry) {
  const SurfaceGeom dome(Dome());
  Box3 box;
  ASSERT_EQ(SurfaceBox(dome, 0.0, 1.0, 0.0, 1.0, box), Status::kOk);
  EXPECT_LE(box.low.x, 1e-9);
  EXPECT_GE(box.high.x, 10.0 - 1e-9);
  ASSERT_EQ(SurfaceBox(dome, 0.0, 0.5, 0.0, 0.5, box), Status::kOk);
  EXPECT_LT(box.high.x, 6.0);
  EXPECT_EQ(SurfaceBox(dome, 0.0, 2.0, 0.0, 1.0, box), Status::kSpanTooLarge);
  const CurveGeom line(new Geom_Line(gp::OX()));
  EXPECT_EQ(CurveBox(line, 0.0, 3.0, box), Status::kOk);
  EXPECT_NEAR(box.high.x, 3.0, 1e-6);
}

TEST(GeometryQuery, InversionDistanceLengthAndPerpendicular) {
  const SurfaceGeom dome(Dome());
  const gp_Pnt p = dome.Surface()->Value(0.3, 0.7);
  double u = 0, v = 0;
  ASSERT_EQ(InvertOnSurface(dome, {p.X(), p.Y(), p.Z()}, u, v), Status::kOk);
  EXPECT_NEAR(u, 0.3, 1e-7);
  EXPECT_NEAR(v, 0.7, 1e-7);
  const CurveGeom circle(new Geom_Circle(gp::XOY(), 2.0));
  double t = 0;
  ASSERT_EQ(InvertOnCurve(circle, {0, 5, 0}, t), Status::kOk);
  EXPECT_NEAR(t, M_PI / 2, 1e-9);
  DistanceReport report;
  ASSERT_EQ(PointToCurveDistance({0, 5, 0}, circle, report), Status::kOk);
  EXPECT_NEAR(report.distance, 3.0, 1e-9);
  const CurveGeom line(new Geom_Line(gp_Ax1(gp_Pnt(0, 0, 1), gp::DX())));
  ASSERT_EQ(CurveToCurveDistance(circle, line, report), Status::kOk);
  EXPECT_NEAR(report.distance, 1.0, 1e-9);
  double length = 0;
  ASSERT_EQ(CurveLength(circle, 0.0, M_PI, length), Status::kOk);
  EXPECT_NEAR(length, 2 * M_PI, 1e-9);
  Point3 perp;
  ASSERT_EQ(PerpendicularVector({0, 0, 2}, {1, 0, 1}, perp), Status::kOk);
  EXPECT_NEAR(perp.x, 1.0, 1e-15);
  ASSERT_EQ(PerpendicularVector({0, 0, 2}, {0, 0, 1}, perp), Status::kOk);
  EXPECT_NEAR(perp.z, 0.0, 1e-15);
  EXPECT_NEAR(std::hypot(perp.x, perp.y), 1.0, 1e-15);
  EXPECT_EQ(PerpendicularVector({0, 0, 0}, {1, 0, 0}, perp), Status::kDegenerate);
}

// Projections onto a surface reuse the engine projector kept for it: on a real model (CrankArm,
// B-spline faces among its planes and cylinders) every vertex of every face, face after face and
// then all again (more surfaces than are kept, so kept projectors are both reused and dropped),
// answers as a projector made for that one point does, to the bit.
TEST(GeometryQuery, KeptSurfaceProjectionsAnswerAsAFreshProjector) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(shape, testing_fixtures::Sample("CrankArm.brep").c_str(), builder));
  std::vector<std::pair<Handle(Geom_Surface), std::vector<gp_Pnt>>> faces;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    std::vector<gp_Pnt> points;
    for (TopExp_Explorer v(f.Current(), TopAbs_VERTEX); v.More(); v.Next())
      points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
    faces.emplace_back(BRep_Tool::Surface(TopoDS::Face(f.Current())), points);
  }
  ASSERT_GT(faces.size(), 40u);
  int compared = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [surface, points] : faces) {
      const SurfaceGeom geom(surface);
      for (const gp_Pnt& p : points) {
        DistanceReport report;
        const GeomAPI_ProjectPointOnSurf fresh(p, surface);
        const Status status = PointToSurfaceDistance({p.X(), p.Y(), p.Z()}, geom, report);
        if (fresh.NbPoints() == 0) {
          EXPECT_EQ(status, Status::kNoSolution);
          continue;
        }
        ASSERT_EQ(status, Status::kOk);
        double u = 0.0, v = 0.0;
        fresh.LowerDistanceParameters(u, v);
        EXPECT_EQ(report.distance, fresh.LowerDistance());
        EXPECT_EQ(report.end[1].parameter[0], u);
        EXPECT_EQ(report.end[1].parameter[1], v);
        ++compared;
      }
    }
  EXPECT_GT(compared, 200);
}

// The offset of a doubly curved B-spline has no exact B-spline form: it is approximated, never
// replaced by its base, and the stated error holds at sample points.
TEST(GeometryBSpline, OffsetSurfaceConvertsWithinItsStatedError) {
  const Handle(Geom_OffsetSurface) offset = new Geom_OffsetSurface(Dome(), 1.5);
  const SurfaceGeom surface{Handle(Geom_Surface)(offset)};
  SurfaceRef converted;
  BSplineConversion report;
  const double tolerance = 1e-5;
  ASSERT_EQ(ConvertSurfaceToBSpline(surface, 0, 1, 0, 1, false, tolerance, converted, report),
            Status::kOk);
  EXPECT_FALSE(report.exact);
  EXPECT_LE(report.error, tolerance);
  double worst = 0.0;
  double from_base = 0.0;
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      const gp_Pnt p = offset->Value(i / 20.0, j / 20.0);
      GeomAPI_ProjectPointOnSurf projector(p, converted->Surface());
      ASSERT_GT(projector.NbPoints(), 0);
      worst = std::max(worst, projector.LowerDistance());
      GeomAPI_ProjectPointOnSurf to_base(converted->Surface()->Value(i / 20.0, j / 20.0), Dome());
      from_base = std::max(from_base, to_base.LowerDistance());
    }
  }
  EXPECT_LE(worst, tolerance);
  EXPECT_NEAR(from_base, 1.5, 1e-3);  // it is the offset, not the base
}

TEST(GeometryBSpline, ExactConversionsAndRefusals) {
  const SurfaceGeom cylinder(new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 3.0));
  SurfaceRef converted;
  BSplineConversion report;
  ASSERT_EQ(ConvertSurfaceToBSpline(cylinder, 0, M_PI, 0, 5, false, 1e-6, converted, report),
            Status::kOk);
  EXPECT_TRUE(report.exact);
  ASSERT_EQ(ConvertSurfaceToBSpline(cylinder, 0, M_PI, 0, 5, true, 1e-5, converted, report),
            Status::kOk);
  EXPECT_FALSE(report.exact);  // non-rational asked: approximated
  auto b = Handle(Geom_BSplineSurface)::DownCast(converted->Surface());
  ASSERT_FALSE(b.IsNull());
  EXPECT_FALSE(b->IsURational() || b->IsVRational());
  const SurfaceGeom dome(Dome());
  EXPECT_EQ(ConvertSurfaceToBSpline(dome, 0, 2, 0, 1, false, 1e-6, converted, report),
            Status::kSpanTooLarge);
  CurveRef bcurve;
  const CurveGeom circle(new Geom_Circle(gp::XOY(), 2.0));
  ASSERT_EQ(ConvertCurveToBSpline(circle, 0.0, 1.0, 1e-7, bcurve, report), Status::kOk);
  EXPECT_TRUE(report.exact);
  EXPECT_LT(
      bcurve->Curve()->Value(bcurve->Curve()->LastParameter()).Distance(circle.Curve()->Value(1.0)),
      1e-12);
}

// Spans read from edges and faces miss a whole period by rounding errors: within 1e-8 of it a
// span is the whole period (a periodic B-spline curve, a surface of exactly the period), further
// off a part of it or, past it, refused.
TEST(GeometryBSpline, SpansWithinASnapOfAWholePeriodAreThePeriod) {
  const SurfaceGeom cylinder(new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 3.0));
  const CurveGeom circle(new Geom_Circle(gp::XOY(), 2.0));
  struct Case {
    double miss;  // the span's length less the period
    bool whole;   // taken as the whole period
  };
  for (const Case& c :
       {Case{5e-9, true}, Case{-5e-9, true}, Case{-5e-8, false}, Case{5e-8, false}}) {
    SCOPED_TRACE(c.miss);
    const double low = 0.25, high = low + 2.0 * M_PI + c.miss;
    SurfaceRef converted;
    BSplineConversion report;
    const Status surface =
        ConvertSurfaceToBSpline(cylinder, low, high, 0, 5, false, 1e-6, converted, report);
    if (c.miss > 0.0 && !c.whole) {
      EXPECT_EQ(surface, Status::kSpanTooLarge);
    } else {
      ASSERT_EQ(surface, Status::kOk);
      double u0, u1, v0, v1;
      converted->Surface()->Bounds(u0, u1, v0, v1);
      EXPECT_NEAR(u1 - u0, c.whole ? 2.0 * M_PI : high - low, 1e-12);
    }
    if (c.miss > 0.0 && !c.whole) continue;  // no curve runs past its period
    CurveRef bcurve;
    ASSERT_EQ(ConvertCurveToBSpline(circle, low, high, 1e-7, bcurve, report), Status::kOk);
    EXPECT_EQ(bcurve->Curve()->IsPeriodic(), c.whole);
  }
}

// A bicubic surface flat before its C0 u knot 0.5 (multiplicity 3) and with 13 control rows in
// v; after the knot, row j runs along `leg(j)`.
template <class Leg>
Handle(Geom_BSplineSurface) JointSurface(Leg leg) {
  constexpr int kRows = 13;
  TColgp_Array2OfPnt poles(1, 7, 1, kRows);
  for (int j = 0; j < kRows; ++j) {
    const gp_Vec joint(0.0, j, 0.0), after = leg(j);
    for (int i = 0; i < 7; ++i) {
      const gp_Vec p = i <= 3 ? joint - gp_Vec(3.0 - i, 0.0, 0.0) : joint + after * (i - 3.0);
      poles(i + 1, j + 1) = gp_Pnt(p.XYZ());
    }
  }
  TColStd_Array1OfReal uk(1, 3), vk(1, kRows - 2);
  TColStd_Array1OfInteger um(1, 3), vm(1, kRows - 2);
  uk(1) = 0.0, uk(2) = 0.5, uk(3) = 1.0;
  um(1) = 4, um(2) = 3, um(3) = 4;
  for (int k = 1; k <= kRows - 2; ++k) {
    vk(k) = (k - 1) / double(kRows - 3);
    vm(k) = k == 1 || k == kRows - 2 ? 4 : 1;
  }
  return new Geom_BSplineSurface(poles, uk, vk, um, vm, 3, 3);
}

// A smooth bicubic surface curved both ways (4 by 13 control points, one u span, ten v spans) with
// the knot u = 0.5 inserted three times: C0 in its parameters, G1 (indeed smooth) in its shape.
Handle(Geom_BSplineSurface) SmoothSurfaceWithC0Knot() {
  constexpr int kRows = 13;
  TColgp_Array2OfPnt poles(1, 4, 1, kRows);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < kRows; ++j)
      poles(i + 1, j + 1) = gp_Pnt(i, j, 0.2 * i * i + 0.05 * j * j + 0.1 * i * j);
  TColStd_Array1OfReal uk(1, 2), vk(1, kRows - 2);
  TColStd_Array1OfInteger um(1, 2), vm(1, kRows - 2);
  uk(1) = 0.0, uk(2) = 1.0;
  um(1) = 4, um(2) = 4;
  for (int k = 1; k <= kRows - 2; ++k) {
    vk(k) = (k - 1) / double(kRows - 3);
    vm(k) = k == 1 || k == kRows - 2 ? 4 : 1;
  }
  Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(poles, uk, vk, um, vm, 3, 3);
  s->InsertUKnot(0.5, 3, 1e-12);
  return s;
}

// The G1 test across full-multiplicity knots judges the normals on either side, all along the
// knot line: a smooth surface with a knot of full multiplicity, legs turning inside the tangent
// plane, and legs along the line at paces that differ from one v span to the next join G1 (each
// side's normal taken in the v span it lies in); a kink along the whole line or along its far
// half breaks; so does a patch that folds back about one point of the line (row 9 after the knot
// points back: the normal turns over where that row dominates, about the v knot 0.8).
TEST(GeometryBSpline, SurfaceTangentBreaksAreFoundWhereTheNormalsDiffer) {
  struct Case {
    const char* name;
    Handle(Geom_BSplineSurface) surface;
    size_t breaks;
  };
  const double a = 0.01;
  const Case cases[] = {
      {"a smooth surface with a C0 knot", SmoothSurfaceWithC0Knot(), 0},
      {"legs turning in the tangent plane", JointSurface([](int j) {
         return gp_Vec(std::cos(0.05 * (j % 3 - 1)), std::sin(0.05 * (j % 3 - 1)), 0.0);
       }),
       0},
      {"legs along the line at paces of their own",
       JointSurface([](int j) { return gp_Vec(j % 4 == 1 ? 6.0 : 1.0, 0.0, 0.0); }), 0},
      {"a kink of 0.01 radians",
       JointSurface([a](int) { return gp_Vec(std::cos(a), 0.0, std::sin(a)); }), 1},
      {"a kink along the far half only", JointSurface([a](int j) {
         return j < 8 ? gp_Vec(1.0, 0.0, 0.0) : gp_Vec(std::cos(a), 0.0, std::sin(a));
       }),
       1},
      {"a fold near one point",
       JointSurface([](int j) { return j == 9 ? gp_Vec(-0.6, 0.0, 0.0) : gp_Vec(1.0, 0.0, 0.0); }),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> u, v;
    ASSERT_EQ(FindG1BreaksOnSurface(SurfaceGeom(Handle(Geom_Surface)(c.surface)), u, v),
              Status::kOk);
    EXPECT_EQ(u.size(), c.breaks);
    if (!u.empty()) {
      EXPECT_DOUBLE_EQ(u[0], 0.5);
    }
    EXPECT_TRUE(v.empty());
  }
}

TEST(GeometryBSpline, TangentBreaksOfCurvesAndSurfaces) {
  std::vector<double> breaks;
  ASSERT_EQ(FindG1BreaksOnCurve(CurveGeom(Kinked()), breaks), Status::kOk);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_DOUBLE_EQ(breaks[0], 1.0);
  ASSERT_EQ(FindG1BreaksOnCurve(
                CurveGeom(Handle(Geom_Curve)(new Geom_TrimmedCurve(Kinked(), 0.2, 1.8))), breaks),
            Status::kOk);
  EXPECT_EQ(breaks.size(), 1u);
  EXPECT_EQ(FindG1BreaksOnCurve(CurveGeom(new Geom_Circle(gp::XOY(), 1)), breaks),
            Status::kUnsupported);
  std::vector<double> u, v;
  ASSERT_EQ(FindG1BreaksOnSurface(SurfaceGeom(Dome()), u, v), Status::kOk);
  EXPECT_TRUE(u.empty() && v.empty());
}

TEST(GeometryBSpline, LoftThroughSections) {
  std::vector<CurveRef> sections;
  for (int k = 0; k < 3; ++k) {
    Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(
        new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 5.0 * k), gp::DZ()), 2.0 + k), 0.0, M_PI);
    CurveRef b;
    BSplineConversion report;
    ASSERT_EQ(ConvertCurveToBSpline(CurveGeom(arc), 0.0, M_PI, 1e-7, b, report), Status::kOk);
    sections.push_back(b);
  }
  SurfaceRef loft;
  ASSERT_EQ(LoftCurves(sections, {}, 3, false, false, loft), Status::kOk);
  // Every section lies on the loft.
  for (int k = 0; k < 3; ++k) {
    const gp_Pnt p = sections[static_cast<size_t>(k)]->Curve()->Value(0.5);
    GeomAPI_ProjectPointOnSurf projector(p, loft->Surface());
    ASSERT_GT(projector.NbPoints(), 0);
    EXPECT_LT(projector.LowerDistance(), 1e-6);
  }
  EXPECT_EQ(LoftCurves({sections[0]}, {}, 3, false, false, loft), Status::kBadArgument);
}

// A bicubic patch over [0, 1] x [0, 1] whose knots are not clamped at the ends (uniform, -3 to 4),
// as sample models carry them; its iso-curves keep those knots.
Handle(Geom_BSplineSurface) LoftUnclampedPatch() {
  TColgp_Array2OfPnt poles(1, 4, 1, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      poles(i, j) = gp_Pnt(i, j, 0.4 * std::sin(1.3 * i + 0.7 * j) + 0.1 * i * j);
  TColStd_Array1OfReal knots(1, 8);
  TColStd_Array1OfInteger mults(1, 8);
  for (int k = 1; k <= 8; ++k) {
    knots(k) = k - 4.0;
    mults(k) = 1;
  }
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

TEST(GeometryBSpline, LoftThroughIsoCurvesGivesTheSurfaceBack) {
  const Handle(Geom_BSplineSurface) patch = LoftUnclampedPatch();
  const struct {
    const char* name;
    bool uCurves;       // u iso-curves (running in v), lofted across u
    bool atParameters;  // lofted at the curves' own parameters, else at their chord lengths
  } cases[] = {
      {"v curves at their parameters", false, true},
      {"u curves across u at their parameters", true, true},
      {"v curves at chord lengths", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CurveRef> sections;
    std::vector<double> at;
    for (int k = 0; k <= 10; ++k) {
      const double t = 0.1 * k;
      sections.push_back(CurveGeom::Make(c.uCurves ? patch->UIso(t) : patch->VIso(t)));
      if (c.atParameters) at.push_back(t);
    }
    SurfaceRef loft;
    ASSERT_EQ(LoftCurves(sections, at, 3, false, c.uCurves, loft), Status::kOk);
    const Handle(Geom_Surface)& made = loft->Surface();
    for (int i = 0; i <= 6; ++i)
      for (int j = 0; j <= 6; ++j) {
        const double u = i / 6.0, v = j / 6.0;
        if (c.atParameters) {
          // The same point at the same parameters, the same normal.
          gp_Pnt p, q;
          gp_Vec pu, pv, qu, qv;
          patch->D1(u, v, p, pu, pv);
          made->D1(u, v, q, qu, qv);
          EXPECT_LT(p.Distance(q), 1e-12);
          EXPECT_GT(pu.Crossed(pv).Dot(qu.Crossed(qv)), 0.0);
        } else {
          // Every curve lies on the loft; between them the loft keeps close.
          GeomAPI_ProjectPointOnSurf projector(patch->Value(u, v), made);
          ASSERT_GT(projector.NbPoints(), 0);
          EXPECT_LT(projector.LowerDistance(), 1e-4);
        }
      }
    for (const CurveRef& section : sections) {
      GeomAPI_ProjectPointOnSurf projector(section->Curve()->Value(0.37), made);
      ASSERT_GT(projector.NbPoints(), 0);
      EXPECT_LT(projector.LowerDistance(), 1e-9);
    }
  }
}

TEST(GeometryBSpline, LoftParametersMustRiseOnePerCurve) {
  const Handle(Geom_BSplineSurface) patch = LoftUnclampedPatch();
  const std::vector<CurveRef> sections = {CurveGeom::Make(patch->VIso(0.0)),
                                          CurveGeom::Make(patch->VIso(0.5)),
                                          CurveGeom::Make(patch->VIso(1.0))};
  const struct {
    const char* name;
    std::vector<double> at;
    bool periodic;
  } cases[] = {
      {"falling", {0.0, 0.6, 0.5}, false},
      {"repeated", {0.0, 0.5, 0.5}, false},
      {"one short", {0.0, 0.5}, false},
      {"with a periodic loft", {0.0, 0.5, 1.0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceRef loft;
    EXPECT_EQ(LoftCurves(sections, c.at, 3, c.periodic, false, loft), Status::kBadArgument);
    EXPECT_FALSE(loft);
  }
}

TEST(GeometryQuery, PCurveOfACurveOnTheSurfaceAndOfOneOff) {
  const SurfaceGeom cylinder(new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 3.0));
  const CurveGeom on(new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 2), gp::DZ()), 3.0));
  PCurveRef pcurve;
  double achieved = 0.0;
  ASSERT_EQ(PCurveFromCurve(on, 0.0, M_PI, cylinder, 1e-7, pcurve, achieved), Status::kOk);
  EXPECT_LE(achieved, 1e-7);
  EXPECT_NEAR(pcurve->Curve()->Value(1.0).Y(), 2.0, 1e-7);
  const CurveGeom off(new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 2), gp::DZ()), 4.0));
  EXPECT_EQ(PCurveFromCurve(off, 0.0, M_PI, cylinder, 1e-7, pcurve, achieved),
            Status::kToleranceNotMet);
}

TEST(GeometryQuery, IntersectionsOfCurvesSurfacesAndFaces) {
  const CurveGeom circle(new Geom_Circle(gp::XOY(), 2.0));
  const CurveGeom line(new Geom_Line(gp::OX()));
  std::vector<CurvePointHit> hits;
  ASSERT_EQ(IntersectCurves(circle, 0, 2 * M_PI, line, -10, 10, 0, hits), Status::kOk);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(std::abs(hits[0].position.x), 2.0, 1e-9);
  const SurfaceGeom plane(new Geom_Plane(gp_Pnt(0, 0, 1), gp::DZ()));
  const SurfaceGeom cylinder(new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 3.0));
  SurfaceHits surface_hits;
  ASSERT_EQ(IntersectSurfaces(plane, cylinder, 0, surface_hits), Status::kOk);
  ASSERT_EQ(surface_hits.curves.size(), 1u);
  EXPECT_NEAR(surface_hits.curves[0]->Curve()->Value(surface_hits.low[0]).Z(), 1.0, 1e-9);
  int next = 1;
  const BodyData box = testing_fixtures::Box(0, 0, 0, 10, 10, 10, next);
  const CurveGeom vertical(new Geom_Line(gp_Ax1(gp_Pnt(3, 4, -5), gp::DZ())));
  int crossings = 0;
  for (int f = 0; f < static_cast<int>(box.faces.size()); ++f) {
    ASSERT_EQ(IntersectFaceWithCurve(box, f, vertical, 0.0, 30.0, hits), Status::kOk);
    crossings += static_cast<int>(hits.size());
  }
  EXPECT_EQ(crossings, 2);  // in through the bottom, out through the top
}

struct CurveCheckCase {
  const char* name;
  Handle(Geom_Curve) (*make)();
  bool self_intersection;
  FaultKind expected;  // kCheckFailed: no fault expected
};

class GeometryCheckCurves : public ::testing::TestWithParam<CurveCheckCase> {};

TEST_P(GeometryCheckCurves, ReportTheFaultAtItsPlace) {
  const CurveCheckCase& c = GetParam();
  GeometryCheckOptions options;
  options.self_intersection = c.self_intersection;
  std::vector<Fault> faults;
  ASSERT_EQ(CheckCurve(CurveGeom(c.make()), options, faults), Status::kOk);
  if (c.expected == FaultKind::kCheckFailed) {
    EXPECT_TRUE(faults.empty());
  } else {
    bool found = false;
    for (const Fault& f : faults) found |= f.kind == c.expected;
    EXPECT_TRUE(found);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryCheckCurves,
    ::testing::Values(
        CurveCheckCase{"CleanCircle",
                       [] { return Handle(Geom_Curve)(new Geom_Circle(gp::XOY(), 1)); }, true,
                       FaultKind::kCheckFailed},
        CurveCheckCase{"Kink", [] { return Handle(Geom_Curve)(Kinked()); }, false,
                       FaultKind::kDiscontinuity},
        CurveCheckCase{"Collapsed",
                       [] {
                         TColgp_Array1OfPnt poles(1, 2);
                         poles.Init(gp_Pnt(1, 1, 1));
                         TColStd_Array1OfReal knots(1, 2);
                         knots(1) = 0;
                         knots(2) = 1;
                         TColStd_Array1OfInteger mults(1, 2);
                         mults.Init(2);
                         return Handle(Geom_Curve)(new Geom_BSplineCurve(poles, knots, mults, 1));
                       },
                       false, FaultKind::kGeomDegenerate},
        CurveCheckCase{"Figure8",
                       [] {
                         TColgp_Array1OfPnt poles(1, 5);
                         poles(1) = gp_Pnt(0, 0, 0);
                         poles(2) = gp_Pnt(2, 2, 0);
                         poles(3) = gp_Pnt(2, 0, 0);
                         poles(4) = gp_Pnt(0, 2, 0);
                         poles(5) = gp_Pnt(-1, 3, 0);
                         TColStd_Array1OfReal knots(1, 5);
                         TColStd_Array1OfInteger mults(1, 5);
                         for (int i = 1; i <= 5; ++i) {
                           knots(i) = i;
                           mults(i) = 1;
                         }
                         mults(1) = mults(5) = 2;
                         return Handle(Geom_Curve)(new Geom_BSplineCurve(poles, knots, mults, 1));
                       },
                       true, FaultKind::kGeomSelfIntersects}),
    [](const auto& info) { return std::string(info.param.name); });

// A degree-1 curve whose first piece runs along x and whose last passes over it across y, `gap`
// above, the whole moved by `offset` on each axis: its sampled polyline is the curve itself.
Handle(Geom_Curve) GcNearMiss(double gap, double offset) {
  const gp_Pnt at[] = {{0, 0, 0}, {2, 0, 0}, {2, -1, gap}, {1, -1, gap}, {1, 1, gap}};
  TColgp_Array1OfPnt poles(1, 5);
  TColStd_Array1OfReal knots(1, 5);
  TColStd_Array1OfInteger mults(1, 5);
  for (int i = 1; i <= 5; ++i) {
    poles(i) = at[i - 1].Translated(gp_Vec(offset, offset, offset));
    knots(i) = i - 1;
    mults(i) = i == 1 || i == 5 ? 2 : 1;
  }
  return new Geom_BSplineCurve(poles, knots, mults, 1);
}

// The self-intersection check reports two parts of a curve exactly when they come within the
// tolerance, at the middle of their closest points, near the origin and far from it.
TEST(GeometryCheck, SelfIntersectionFollowsTheToleranceExactly) {
  struct Case {
    double gap;  // in tolerances
    double offset;
    bool fault;
  };
  for (const Case& c : {Case{0.0, 0.0, true}, Case{0.5, 0.0, true}, Case{0.99, 0.0, true},
                        Case{1.01, 0.0, false}, Case{3.0, 0.0, false}, Case{0.5, 1e4, true},
                        Case{3.0, 1e4, false}, Case{0.5, -250.0, true}, Case{1.5, -250.0, false}}) {
    SCOPED_TRACE(::testing::Message() << "gap " << c.gap << " offset " << c.offset);
    GeometryCheckOptions options;
    options.degeneracy = false;
    options.continuity = false;
    options.self_intersection = true;
    const double gap = c.gap * options.tolerance;
    std::vector<Fault> faults;
    ASSERT_EQ(CheckCurve(CurveGeom(GcNearMiss(gap, c.offset)), options, faults), Status::kOk);
    ASSERT_EQ(faults.size(), c.fault ? 1u : 0u);
    if (!c.fault) continue;
    EXPECT_EQ(faults[0].kind, FaultKind::kGeomSelfIntersects);
    EXPECT_NEAR(faults[0].position.x, 1.0 + c.offset, 1e-9);
    EXPECT_NEAR(faults[0].position.y, c.offset, 1e-9);
    EXPECT_NEAR(faults[0].position.z, 0.5 * gap + c.offset, 1e-9);
  }
}

TEST(GeometryCheck, OffsetFoldingInsideASphereSelfIntersects) {
  const Handle(Geom_SphericalSurface) sphere = new Geom_SphericalSurface(gp_Ax3(gp::XOY()), 2.0);
  GeometryCheckOptions options;
  options.self_intersection = true;
  std::vector<Fault> faults;
  ASSERT_EQ(CheckSurface(SurfaceGeom(new Geom_OffsetSurface(sphere, 1.0)), options, faults),
            Status::kOk);
  EXPECT_TRUE(faults.empty());
  ASSERT_EQ(CheckSurface(SurfaceGeom(new Geom_OffsetSurface(sphere, -2.5)), options, faults),
            Status::kOk);
  ASSERT_FALSE(faults.empty());
  EXPECT_EQ(faults[0].kind, FaultKind::kGeomSelfIntersects);
  ASSERT_EQ(CheckSurface(SurfaceGeom(Dome()), options, faults), Status::kOk);
  EXPECT_TRUE(faults.empty());
}

// A cubic profile (its four poles) extruded 10 along z, as a Bezier or as a B-spline surface.
Handle(Geom_Surface) GcExtrudedProfile(const std::vector<gp_Pnt>& profile, bool bezier) {
  TColgp_Array2OfPnt poles(1, 4, 1, 2);
  for (int i = 0; i < 4; ++i) {
    poles(i + 1, 1) = profile[static_cast<size_t>(i)];
    poles(i + 1, 2) = profile[static_cast<size_t>(i)].Translated(gp_Vec(0, 0, 10));
  }
  if (bezier) return new Geom_BezierSurface(poles);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0;
  knots(2) = 1.0;
  TColStd_Array1OfInteger u_mults(1, 2), v_mults(1, 2);
  u_mults.Init(4);
  v_mults.Init(2);
  return new Geom_BSplineSurface(poles, knots, knots, u_mults, v_mults, 3, 1);
}

// Free-form surfaces fold where an iso line comes back onto itself: a profile that loops is a
// crossing at the loop's knot, in either form, and only when the costly check is asked for; an
// arch is none.
TEST(GeometryCheck, FreeFormSurfaceFoldsWhereAnIsoLineCrossesItself) {
  const std::vector<gp_Pnt> loop = {gp_Pnt(0, 0, 0), gp_Pnt(15, 10, 0), gp_Pnt(-5, 10, 0),
                                    gp_Pnt(10, 0, 0)};
  const std::vector<gp_Pnt> arch = {gp_Pnt(0, 0, 0), gp_Pnt(3, 5, 0), gp_Pnt(7, 5, 0),
                                    gp_Pnt(10, 0, 0)};
  const struct {
    const char* what;
    const std::vector<gp_Pnt>& profile;
    bool bezier;
    bool self_intersection;
    bool folds;
  } cases[] = {
      {"looped B-spline", loop, false, true, true},
      {"looped Bezier", loop, true, true, true},
      {"looped B-spline, basic check", loop, false, false, false},
      {"arch B-spline", arch, false, true, false},
      {"arch Bezier", arch, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Handle(Geom_Surface) surface = GcExtrudedProfile(c.profile, c.bezier);
    GeometryCheckOptions options;
    options.self_intersection = c.self_intersection;
    std::vector<Fault> faults;
    ASSERT_EQ(CheckSurface(SurfaceGeom(surface), options, faults), Status::kOk);
    if (!c.folds) {
      EXPECT_TRUE(faults.empty());
      continue;
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, FaultKind::kGeomSelfIntersects);
    // The crossing lies on the surface where the profile meets itself (x = 5 by symmetry).
    const gp_Pnt at(faults[0].position.x, faults[0].position.y, faults[0].position.z);
    GeomAPI_ProjectPointOnSurf onto(at, surface);
    ASSERT_GT(onto.NbPoints(), 0);
    EXPECT_LT(onto.LowerDistance(), 1e-2);
    EXPECT_NEAR(at.X(), 5.0, 0.05);
  }
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
