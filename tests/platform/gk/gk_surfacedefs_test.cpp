// Surface definitions of every kind evaluated against their closed forms, with derivatives
// checked against differences of the positions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "gk/gk_surface3.h"
#include "gk/gk_surfaces3.h"
#include "gk/zilkcurves3d.h"
#include "zilktest/numbers.h"
#include "zilktest/surface_fixtures.h"

namespace {

using zilktest::kPi;
using zilktest::kX;
using zilktest::kY;
using zilktest::kZ;

// Distance of p from the z axis and its height.
double Rho(const ZILKPoint3D& p) {
  return std::hypot(p.x(), p.y());
}

// The direction is left unnormalised and the domain is [0, 1], so parameter 0 gives from and
// parameter 1 gives to. The closed form of the spun case needs this: at u = 0.5 the segment from
// (2, 0, 0) to (3, 0, 1) is at (2.5, 0, 0.5).
ZILKCurve3DHandle LineCurve(const ZILKPoint3D& from, const ZILKPoint3D& to) {
  return ZILKCurve3D::Create(
      ZILKBaseCurve3DHandle(new ZILKLine3D(ZILKLineDef3D(from, to - from), Gk_Domain(0, 1))));
}

// The vectors a and b are semi-axes, so their length is the radius. The curve is a circle only
// while they are perpendicular and equally long; nothing here enforces that.
ZILKCurve3DHandle CircleCurve(const ZILKPoint3D& c, const ZILKPoint3D& a, const ZILKPoint3D& b) {
  return ZILKCurve3D::Create(ZILKBaseCurve3DHandle(new ZILKEllipse3D(ZILKEllipseDef3D(c, a, b))));
}

// One case: a surface, a finite span to sample, and the closed form it must match, given as
// a check on each sampled point (u, v, S(u, v)) that returns the error.
struct SurfaceCase {
  // Shown in failure messages and turned into the test name at the end of the suite, so two names
  // must still differ after their punctuation and spaces become underscores.
  std::string name;
  // Builds a new surface on each call. No test can therefore see a surface that another test has
  // moved, and the table itself holds no geometry.
  std::function<Gk_BaseSurface3Handle()> make;
  // Must be finite even where the surface is not, as with the plane and the swept surface, because
  // the tests interpolate between its ends.
  Gk_Span span;
  // May add several distances together. Each term has to be non-negative, otherwise two errors
  // could cancel and a wrong point would pass.
  std::function<double(double, double, const ZILKPoint3D&)> error;
  double tol;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case. Without it the failure would show the raw bytes of the struct.
void PrintTo(const SurfaceCase& c, std::ostream* os) {
  *os << c.name;
}

// Each entry pairs a factory with a formula written out independently of the surface class, and
// the four parameterised tests below run on each entry. A new surface kind gets all four checks by
// adding one entry here.
std::vector<SurfaceCase> Cases() {
  std::vector<SurfaceCase> cases;
  const Gk_Span turn(Gk_Domain(0, 2 * kPi), Gk_Domain(0, 2 * kPi));

  cases.push_back({"plane",
                   [] {
                     // The axis vectors are deliberately not unit length and not along the
                     // coordinate axes, which shows that they are used as given: S = P + u X + v
                     // Y. For u = 1, v = 2 that is (1 + 2, 2 + 6, 3 + 2) = (3, 8, 5).
                     return Gk_BaseSurface3Handle(new Gk_PlaneSurface3(Gk_Plane3Def(
                         ZILKPoint3D(1, 2, 3), ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, 3, 1))));
                   },
                   Gk_Span(Gk_Domain(-2, 2), Gk_Domain(-1, 3)),
                   [](double u, double v, const ZILKPoint3D& p) {
                     return p.Distance(ZILKPoint3D(1 + 2 * u, 2 + 3 * v, 3 + v));
                   },
                   1e-14});

  cases.push_back({"sphere",
                   [] {
                     // The centre is off the origin, so a dropped translation shows up. The
                     // parameter u is the longitude and v the latitude: u = v = 0 gives (4, -1,
                     // 2), and v = pi / 2 gives the top (1, -1, 5) for every u.
                     return Gk_BaseSurface3Handle(new Gk_EllipsoidSurface3(
                         Gk_Ellipsoid3Def(ZILKPoint3D(1, -1, 2), kX * 3.0, kY * 3.0, kZ * 3.0)));
                   },
                   Gk_Span(Gk_Domain(0, 2 * kPi), Gk_Domain(-kPi / 2, kPi / 2)),
                   [](double u, double v, const ZILKPoint3D& p) {
                     const ZILKPoint3D q(1 + 3 * std::cos(v) * std::cos(u),
                                         -1 + 3 * std::cos(v) * std::sin(u), 2 + 3 * std::sin(v));
                     // The first term ties the point to its parameters. The second checks the
                     // radius by itself, without using u or v.
                     return p.Distance(q) + std::fabs(p.Distance(ZILKPoint3D(1, -1, 2)) - 3.0);
                   },
                   1e-14});

  // An ellipsoid with semi-axes 1, 2, 4 stays an ellipsoid: its implicit equation holds.
  cases.push_back({"ellipsoid",
                   [] {
                     return Gk_BaseSurface3Handle(new Gk_EllipsoidSurface3(
                         Gk_Ellipsoid3Def(ZILKPoint3D(), kX * 1.0, kY * 2.0, kZ * 4.0)));
                   },
                   Gk_Span(Gk_Domain(0, 2 * kPi), Gk_Domain(-kPi / 2, kPi / 2)),
                   [](double, double, const ZILKPoint3D& p) {
                     // Only the shape is tested here, not the parametrisation. The tip (0, 0, 4)
                     // gives 16 / 16 - 1 = 0, and so does (0, 2, 0) with 4 / 4 - 1.
                     return std::fabs(p.x() * p.x() + p.y() * p.y() / 4 + p.z() * p.z() / 16 - 1.0);
                   },
                   1e-14});

  // A cone of half angle 30 degrees and radius 2 at the origin, axis +z (the base ellipse's
  // normal points against the axis): radius 2 + h tan 30 at height h, apex at h = -2 / tan 30.
  cases.push_back({"cone",
                   [] {
                     const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
                     // The second semi-axis is negated so that X x Y points along -z, which makes
                     // the cone's axis +z. With kY * 2.0 the cone would open downwards and the
                     // check below would fail.
                     return Gk_BaseSurface3Handle(new Gk_ConeSurface3(
                         Gk_Cone3Def(ZILKEllipseDef3D(ZILKPoint3D(), kX * 2.0, kY * -2.0), c, s)));
                   },
                   Gk_Span(Gk_Domain(0, 2 * kPi), Gk_Domain(-3.9, 5)),
                   [](double, double v, const ZILKPoint3D& p) {
                     // The parameter v measures along the slanted side, so the height is v cos 30
                     // and the radius 2 + v sin 30. The radius reaches zero at v = -4; the span
                     // starts at -3.9, where it is still 0.05, to keep the samples off the apex.
                     const double h = p.z();
                     return std::fabs(Rho(p) - (2 + h * std::tan(kPi / 6))) +
                            std::fabs(h - v * std::cos(kPi / 6));
                   },
                   1e-13});

  cases.push_back({"cylinder",
                   [] {
                     // A cylinder is the cone definition with cosine 1 and sine 0: the radius no
                     // longer changes with v, and v becomes the plain distance along the axis. At
                     // v = 2 the height is 1 - 2 = -1.
                     return Gk_BaseSurface3Handle(new Gk_ConeSurface3(Gk_Cone3Def(
                         ZILKEllipseDef3D(ZILKPoint3D(0, 0, 1), kX * 1.5, kY * 1.5), 1.0, 0.0)));
                   },
                   Gk_Span(Gk_Domain(0, 2 * kPi), Gk_Domain(-2, 2)),
                   [](double u, double v, const ZILKPoint3D& p) {
                     // v runs against the ellipse normal (+z here).
                     return p.Distance(ZILKPoint3D(1.5 * std::cos(u), 1.5 * std::sin(u), 1 - v));
                   },
                   1e-14});

  // Tori of R = 5, r = 1 about z: the tube is at distance r from the spine circle; type 0 lies
  // outside the spine at v = 0, type 1 inside.
  for (bool outer : {true, false}) {
    cases.push_back({outer ? "torus type 0" : "torus type 1",
                     [outer] {
                       // The flag is captured by value because the lambda is stored and called
                       // long after the loop variable is gone.
                       return Gk_BaseSurface3Handle(new Gk_TorusSurface3(
                           Gk_Torus3Def(ZILKPoint3D(), kZ, kX * 5.0, 1.0, outer)));
                     },
                     turn,
                     [outer](double u, double v, const ZILKPoint3D& p) {
                       // This is the distance from the spine circle less the tube radius, a test
                       // of shape that both types must pass. Only the comparison with q tells them
                       // apart: at u = v = 0 type 0 is at x = 6 and type 1 at x = 4.
                       const double tube = std::hypot(Rho(p) - 5.0, p.z()) - 1.0;
                       const double rho = outer ? 5 + std::cos(v) : 5 - std::cos(v);
                       const ZILKPoint3D q(rho * std::cos(u), rho * std::sin(u), std::sin(v));
                       return std::fabs(tube) + p.Distance(q);
                     },
                     1e-14});
  }

  // The segment (2, 0, 0)-(3, 0, 1) spun about z: a cone frustum; u the segment, v the angle.
  cases.push_back({"spun",
                   [] {
                     // The axis direction has length 2 on purpose, since only its direction may
                     // matter. If the length leaked into the rotation, the point for u = 1, v = pi
                     // / 2 would not be (0, 3, 1).
                     return Gk_BaseSurface3Handle(new Gk_SpunSurface3(
                         Gk_SpunSurface3Def(LineCurve(ZILKPoint3D(2, 0, 0), ZILKPoint3D(3, 0, 1)),
                                            ZILKPoint3D(), kZ * 2.0, Gk_Domain(0, 1))));
                   },
                   Gk_Span(Gk_Domain(0, 1), Gk_Domain(0, 2 * kPi)),
                   [](double u, double v, const ZILKPoint3D& p) {
                     return p.Distance(
                         ZILKPoint3D((2 + u) * std::cos(v), (2 + u) * std::sin(v), u));
                   },
                   1e-14});

  // A circle of radius 2 in the xy plane swept along (0, 1, 2).
  cases.push_back({"swept",
                   [] {
                     // Here the length of the vector does matter: v counts multiples of it, not
                     // distance. At u = 0, v = 1 the point is (2, 1, 2), a move of sqrt(5) from
                     // the circle.
                     return Gk_BaseSurface3Handle(new Gk_SweptSurface3(Gk_SweptSurface3Def(
                         CircleCurve(ZILKPoint3D(), kX * 2.0, kY * 2.0), ZILKPoint3D(0, 1, 2))));
                   },
                   Gk_Span(Gk_Domain(0, 2 * kPi), Gk_Domain(-1, 1)),
                   [](double u, double v, const ZILKPoint3D& p) {
                     return p.Distance(ZILKPoint3D(2 * std::cos(u), 2 * std::sin(u) + v, 2 * v));
                   },
                   1e-14});

  // A sphere of radius 2 offset by 0.5 is the sphere of radius 2.5.
  cases.push_back(
      {"offset sphere",
       [] {
         // The normal of this base points outwards, so a positive distance makes the sphere grow.
         // The span below stops at v = 1.5, short of pi / 2, because at the poles the u derivative
         // vanishes and the cross product of the derivatives gives no normal.
         Gk_BaseSurface3Handle base(new Gk_EllipsoidSurface3(
             Gk_Ellipsoid3Def(ZILKPoint3D(), kX * 2.0, kY * 2.0, kZ * 2.0)));
         return Gk_BaseSurface3Handle(new Gk_OffsetSurface3(Gk_OffsetSurface3Def(base, 0.5)));
       },
       Gk_Span(Gk_Domain(0, 2 * kPi), Gk_Domain(-1.5, 1.5)),
       [](double u, double v, const ZILKPoint3D& p) {
         return p.Distance(ZILKPoint3D(2.5 * std::cos(v) * std::cos(u),
                                       2.5 * std::cos(v) * std::sin(u), 2.5 * std::sin(v)));
       },
       1e-14});

  // The same offset through a reversed base: the normal points inwards, radius 1.5.
  cases.push_back(
      {"offset reversed",
       [] {
         Gk_BaseSurface3Handle base(new Gk_EllipsoidSurface3(
             Gk_Ellipsoid3Def(ZILKPoint3D(), kX * 2.0, kY * 2.0, kZ * 2.0)));
         // Passing false reverses the orientation and with it the sign of the offset: 2 - 0.5 =
         // 1.5. The check reads only the distance from the centre, so it does not depend on how
         // the reversed base runs its parameters.
         return Gk_BaseSurface3Handle(
             new Gk_OffsetSurface3(Gk_OffsetSurface3Def(Gk_Surface3::Create(base, false), 0.5)));
       },
       Gk_Span(Gk_Domain(0, 2 * kPi), Gk_Domain(-1.5, 1.5)),
       [](double, double, const ZILKPoint3D& p) { return std::fabs(p.Length() - 1.5); }, 1e-14});

  // Offset of a wavy B-spline net: base point + d * unit normal of the base.
  cases.push_back(
      {"offset B-spline",
       [] {
         Gk_BaseSurface3Handle base(new Gk_BSSurface3(zilktest::MakeNet(3, 3, 6, 6, true, true)));
         return Gk_BaseSurface3Handle(new Gk_OffsetSurface3(Gk_OffsetSurface3Def(base, -0.3)));
       },
       Gk_Span(Gk_Domain(0, 1), Gk_Domain(0, 1)),
       [](double u, double v, const ZILKPoint3D& p) {
         // The reference net is rebuilt from the same arguments as in the factory, so it shares no
         // data with the surface under test. The two MakeNet calls and the two -0.3 distances must
         // be changed together.
         const Gk_BSSurface3 base(zilktest::MakeNet(3, 3, 6, 6, true, true));
         const ZILKPoint2D uv(u, v);
         return p.Distance(base.eval(uv) + base.normal(uv) * -0.3);
       },
       1e-12});

  // A B-spline surface through its own net (its own evaluation is checked elsewhere): the
  // corners are the corner control points.
  cases.push_back(
      {"B-spline",
       [] {
         return Gk_BaseSurface3Handle(new Gk_BSSurface3(zilktest::MakeNet(2, 3, 5, 6, true, true)));
       },
       Gk_Span(Gk_Domain(0, 1), Gk_Domain(0, 1)),
       [](double u, double v, const ZILKPoint3D& p) {
         const ZILKBSplineNetDef3D n = zilktest::MakeNet(2, 3, 5, 6, true, true);
         // The exact comparisons work because the fractions 0 / 12.0 and 12 / 12.0 are exactly 0
         // and 1. The net has 5 by 6 control points, hence the last indices 4 and 5. A sample that
         // missed a corner by rounding would simply go to the general comparison below.
         if ((u == 0 || u == 1) && (v == 0 || v == 1))
           return p.Distance(n.controlPoint(u == 0 ? 0 : 4, v == 0 ? 0 : 5).GetCoords());
         return p.Distance(n.eval(ZILKPoint2D(u, v)));
       },
       1e-14});
  return cases;
}

// Has no state of its own; the tests share only the read-only parameter, and each builds its
// surface through make.
class SurfaceKindTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceKindTest, PointsMatchTheClosedForm) {
  const SurfaceCase& c = GetParam();
  const Gk_BaseSurface3Handle s = c.make();
  ASSERT_TRUE(s.IsValid());
  EXPECT_TRUE(s->isDefined());
  // Thirteen samples in each direction include both ends of the span, so the seams, the poles of
  // the spheres and the corners of the nets are evaluated too, not just ordinary interior points.
  for (int i = 0; i <= 12; ++i)
    for (int j = 0; j <= 12; ++j) {
      const double u = c.span.uDomain().locate(i / 12.0), v = c.span.vDomain().locate(j / 12.0);
      const ZILKPoint3D p = s->eval(ZILKPoint2D(u, v));
      EXPECT_LE(c.error(u, v, p), c.tol) << c.name << " at " << u << ", " << v;
    }
}

TEST_P(SurfaceKindTest, DerivativesMatchDifferencesOfPositions) {
  const SurfaceCase& c = GetParam();
  const Gk_BaseSurface3Handle s = c.make();
  // A compromise between two errors. Truncation falls with h squared, about 1e-10, while rounding
  // grows as 1e-16 / h for first and 1e-16 / h^2 for second differences, about 1e-11 and 1e-6.
  // That is why the second derivatives below get the much wider tolerance.
  const double h = 1e-5;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      // Only the quarter points are used, so stepping by h in either direction stays inside the
      // span and away from its ends.
      const double u = c.span.uDomain().locate(i / 4.0), v = c.span.vDomain().locate(j / 4.0);
      // The size of the matrix asks for the derivatives: 3 by 3 means orders 0 to 2 in each
      // direction, with entry (i, j) differentiated i times in u and j times in v.
      ZILKMatrixOfZILKPoint3D m(3, 3);
      const ZILKPoint3D p = s->eval(ZILKPoint2D(u, v), &m);
      auto at = [&](double du, double dv) { return s->eval(ZILKPoint2D(u + du, v + dv)); };
      const ZILKPoint3D fu = (at(h, 0) - at(-h, 0)) * (0.5 / h);
      const ZILKPoint3D fv = (at(0, h) - at(0, -h)) * (0.5 / h);
      const ZILKPoint3D fuu = (at(h, 0) - p * 2.0 + at(-h, 0)) * (1 / (h * h));
      const ZILKPoint3D fuv = (at(h, h) - at(h, -h) - at(-h, h) + at(-h, -h)) * (0.25 / (h * h));
      // The rounding error of a difference grows with the size of the coordinates, so the
      // tolerances do too. The added 1 keeps them from vanishing near the origin.
      const double scale = 1.0 + p.Length();
      // Exact equality is intended: the returned point and entry (0, 0) have to be the same value,
      // not two separately rounded ones.
      EXPECT_EQ(m(0, 0), p);
      EXPECT_LT(m(1, 0).Distance(fu), 1e-6 * scale) << c.name;
      EXPECT_LT(m(0, 1).Distance(fv), 1e-6 * scale) << c.name;
      EXPECT_LT(m(2, 0).Distance(fuu), 2e-3 * scale) << c.name;
      EXPECT_LT(m(1, 1).Distance(fuv), 2e-3 * scale) << c.name;
    }
}

TEST_P(SurfaceKindTest, InversionFindsTheParametersOfSurfacePoints) {
  const SurfaceCase& c = GetParam();
  const Gk_BaseSurface3Handle s = c.make();
  for (double a : {0.3, 0.55, 0.8}) {
    // The fractions run in opposite directions, for example 0.3 in u with 0.7 in v, so an
    // inversion that swapped the two parameters would not pass by symmetry.
    const ZILKPoint2D uv(c.span.uDomain().locate(a), c.span.vDomain().locate(1 - a));
    const ZILKPoint3D p = s->eval(uv);
    // The comparison is made between points, not parameters, because one point can have several
    // parameter pairs, such as both sides of a closed surface's seam.
    const ZILKPoint3D back = s->eval(s->invert(p));
    EXPECT_LT(back.Distance(p), 1e-9) << c.name;
  }
}

TEST_P(SurfaceKindTest, CloneIsDeepAndEqualAndAMorphMovesIt) {
  const SurfaceCase& c = GetParam();
  const Gk_BaseSurface3Handle s = c.make();
  const Gk_BaseSurface3Handle copy = s->clone();
  ASSERT_TRUE(copy.IsValid());
  // The clone is an object of its own, with a new identifier but the same surface type.
  EXPECT_NE(copy->GetPersistentIdentifier(), s->GetPersistentIdentifier());
  EXPECT_EQ(copy->GetGkSurfaceType3(), s->GetGkSurfaceType3());
  // Move the copy: the original must not move (sub-geometry is not shared).
  ZILKAffine3D rot;  // identity linear part
  const ZILKMorph3D shift(rot, ZILKPoint3D(10, 0, 0));
  copy->apply(shift);
  const ZILKPoint2D uv(c.span.uDomain().locate(0.4), c.span.vDomain().locate(0.6));
  EXPECT_LT(copy->eval(uv).Distance(s->eval(uv) + ZILKPoint3D(10, 0, 0)), 1e-12) << c.name;
  // The original is checked against its closed form after the copy was moved. For spun, swept and
  // offset surfaces this catches a clone that still shares the profile curve or base surface,
  // since that would have moved along with the copy.
  EXPECT_LE(c.error(uv.x(), uv.y(), s->eval(uv)), c.tol) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SurfaceKindTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SurfaceCase>& i) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameterised test name, so "torus type 0" becomes "torus_type_0".
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(ConeDefTest, ApexRadiusAndHalfAngle) {
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  // The same cone as in the table, raised by 1 so that a base off the origin is covered. The
  // negated second semi-axis again turns the axis to +z.
  const Gk_Cone3Def cone(ZILKEllipseDef3D(ZILKPoint3D(0, 0, 1), kX * 2.0, kY * -2.0), c, s);
  EXPECT_FALSE(cone.isCylinder());
  EXPECT_NEAR(cone.halfAngle(), kPi / 6, 1e-15);
  EXPECT_LT(cone.axis().Distance(kZ), 1e-15);
  // Apex on the axis, 2 / tan 30 below the base.
  EXPECT_LT(cone.apex().Distance(ZILKPoint3D(0, 0, 1 - 2 / std::tan(kPi / 6))), 1e-12);
  // The argument is a distance along the slanted side, not a height: 2 + 2 sin 30 = 3, whereas a
  // height of 2 would give about 3.15. By the same rule the radius is zero at -2 / sin 30 = -4,
  // the low end of v.
  EXPECT_NEAR(cone.radiusAt(2.0), 3.0, 1e-15);
  EXPECT_NEAR(cone.span().vDomain().low(), -4.0, 1e-12);
  EXPECT_EQ(cone.span().vDomain().endCondition(), Gk_Domain::kLowEnd);
  // The apex is the one point of the section at its parameter.
  for (double u : {0.0, 1.0, 4.0})
    EXPECT_LT(cone.eval(ZILKPoint2D(u, cone.apexParameter())).Distance(cone.apex()), 1e-12);
}

TEST(EllipsoidDefTest, UnequalAxesAreNotASphere) {
  const Gk_Ellipsoid3Def e(ZILKPoint3D(), kX, kY * 2.0, kZ * 4.0);
  EXPECT_FALSE(e.isSphere(1e-9));
  EXPECT_TRUE(Gk_Ellipsoid3Def(ZILKPoint3D(), kX * 2.0, kY * 2.0, kZ * 2.0).isSphere(1e-12));
  // Distances from the centre run from the shortest to the longest axis.
  double lo = 1e9, hi = 0;
  // The grid hits the extremes themselves: i = 0, j = 10 gives u = v = 0, the end of the shortest
  // axis, and j = 0 or 20 gives the ends of the longest. The tight tolerances below depend on
  // that.
  for (int i = 0; i <= 20; ++i)
    for (int j = 0; j <= 20; ++j) {
      const double d = e.eval(ZILKPoint2D(2 * kPi * i / 20, -kPi / 2 + kPi * j / 20)).Length();
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
  EXPECT_NEAR(lo, 1.0, 1e-12);
  EXPECT_NEAR(hi, 4.0, 1e-12);
}

TEST(TorusDefTest, TypeFollowsTheSignOfTheMajorRadius) {
  const Gk_Torus3Def outer(ZILKPoint3D(), kZ, kX * 5.0, 1.0, true);
  const Gk_Torus3Def inner(ZILKPoint3D(), kZ, kX * 5.0, 1.0, false);
  EXPECT_EQ(outer.type(), 0);
  EXPECT_EQ(inner.type(), 1);
  EXPECT_DOUBLE_EQ(outer.majorRadius(), 5.0);
  // The sign of the major radius carries the type, so code that needs a length has to take it from
  // the base circle, which stays positive. At (0, 0) the two types lie at 5 + 1 = 6 and 5 - 1 = 4.
  EXPECT_DOUBLE_EQ(inner.majorRadius(), -5.0);
  EXPECT_DOUBLE_EQ(inner.base().majorRadius(), 5.0);
  EXPECT_DOUBLE_EQ(inner.minorRadius(), 1.0);
  EXPECT_LT(outer.eval(ZILKPoint2D(0, 0)).Distance(ZILKPoint3D(6, 0, 0)), 1e-15);
  EXPECT_LT(inner.eval(ZILKPoint2D(0, 0)).Distance(ZILKPoint3D(4, 0, 0)), 1e-15);
}

TEST(SurfacePolesTest, SphereHasAPoleAtEachEndOfItsLatitude) {
  const Gk_EllipsoidSurface3 sphere(Gk_Ellipsoid3Def(ZILKPoint3D(), kX, kY, kZ));
  std::vector<Gk_SurfacePole> poles;
  sphere.getPoles(poles);
  ASSERT_EQ(poles.size(), 2u);
  // The order is fixed: the pole at the low end of v comes first. Each one covers a whole turn in
  // u, which is why its end is at 2 pi.
  EXPECT_LT(poles[0].point().Distance(-kZ), 1e-15);
  EXPECT_LT(poles[1].point().Distance(kZ), 1e-15);
  EXPECT_DOUBLE_EQ(poles[0].end().x(), 2 * kPi);
  const Gk_TorusSurface3 torus(Gk_Torus3Def(ZILKPoint3D(), kZ, kX * 5.0, 1.0, true));
  // The vector still holds the two poles of the sphere, so this also checks that getPoles clears
  // its output instead of appending to it.
  torus.getPoles(poles);
  EXPECT_TRUE(poles.empty());
}

TEST(SurfaceBoxTest, BoxesHoldTheSurfaceAndRefuseUnboundedSpans) {
  const Gk_TorusSurface3 torus(Gk_Torus3Def(ZILKPoint3D(1, 2, 3), kZ, kX * 5.0, 1.0, true));
  ZILKBox3D box;
  ASSERT_TRUE(torus.GetBoundingBox(torus.GetSpan(), box).IsSuccess());
  EXPECT_TRUE(box.contains(ZILKPoint3D(7, 2, 3), 0.0));
  // This point hangs over the hole of the torus and is not on the surface, but it has the height
  // of the tube's top, so a tight box still has to contain it. With a tolerance of 0 the box may
  // not be even slightly too small.
  EXPECT_TRUE(box.contains(ZILKPoint3D(1, 2, 4), 0.0));
  // Not much larger than the true box [-5, 7] x [-4, 8] x [2, 4].
  EXPECT_LT(box.low().Distance(ZILKPoint3D(-5, -4, 2)), 0.2);
  EXPECT_LT(box.high().Distance(ZILKPoint3D(7, 8, 4)), 0.2);
  const Gk_PlaneSurface3 plane(Gk_Plane3Def(ZILKPoint3D(), kX, kY));
  ZILKBox3D untouched;
  // A whole plane has no finite box. The call has to report that and leave the output as it was,
  // which is why the box is still empty afterwards.
  EXPECT_EQ(plane.GetBoundingBox(plane.GetSpan(), untouched).Code(), zilk_result::kInvalidValue);
  EXPECT_TRUE(untouched.isEmpty());
}

}  // namespace

namespace {

// A rational cubic profile in the xz plane, off the z axis.
ZILKCurve3DHandle BSplineProfile() {
  // The x coordinates of the poles are at least 2 and the weights are positive, so the curve stays
  // in the poles' convex hull and never meets the z axis. The weights 1, 1.25, 1.5, 1.75 and 2
  // make it truly rational.
  ZILKPolygonWeight3D poles;
  const double pts[5][3] = {{2, 0, 0}, {3, 0.5, 1}, {2.5, -0.2, 2}, {4, 0, 3}, {3, 0.3, 4}};
  for (int k = 0; k < 5; ++k)
    poles.append(ZILKWeightPoint3D(ZILKPoint3D(pts[k][0], pts[k][1], pts[k][2]), 1.0 + 0.25 * k));
  const double knots[] = {0.0, 0.5, 1.0};
  // Multiplicity 4 at the ends clamps the cubic to its first and last pole. The sum 4 + 1 + 4 = 9
  // has to equal the number of poles plus the degree plus one, 5 + 3 + 1.
  const int mults[] = {4, 1, 4};
  const ZILKBSplineDef3D def(Gk_Partition(3, knots, 3, mults, 3, false), poles);
  return ZILKCurve3D::Create(ZILKBaseCurve3DHandle(new ZILKBSCurve3D(def)));
}

TEST(ProfileSurfaceTest, SpunSurfaceTurnsItsProfileAboutTheAxis) {
  const ZILKCurve3DHandle c = BSplineProfile();
  // The axis misses the origin, is tilted and is not of unit length, so none of the three can be
  // ignored by accident. The test needs its own normalised copy to measure heights.
  const ZILKPoint3D axisPoint(0.5, -0.5, 0), axisDir(0.2, 0.1, 1.0);
  const Gk_SpunSurface3 s(Gk_SpunSurface3Def(c, axisPoint, axisDir, c->getDomain()));
  ZILKPoint3D a = axisDir;
  a.Normalize();
  for (int i = 0; i <= 10; ++i) {
    const double u = c->getDomain().locate(i / 10.0);
    const ZILKPoint3D q = c->eval(u) - axisPoint;
    // The product of two points is their dot product. It splits q into a part along the axis and a
    // part across it; a rotation has to keep both lengths, and this is checked at seven angles.
    const double height = q * a, radius = (q - a * height).Length();
    EXPECT_LT(s.eval(ZILKPoint2D(u, 0.0)).Distance(c->eval(u)), 1e-13);
    EXPECT_LT(s.eval(ZILKPoint2D(u, 2 * kPi)).Distance(c->eval(u)), 1e-12);
    for (int j = 1; j < 8; ++j) {
      const ZILKPoint3D p = s.eval(ZILKPoint2D(u, 2 * kPi * j / 8)) - axisPoint;
      const double h = p * a;
      EXPECT_NEAR(h, height, 1e-12);
      EXPECT_NEAR((p - a * h).Length(), radius, 1e-12);
    }
    // A quarter turn is right-handed about the axis.
    const ZILKPoint3D quarter = s.eval(ZILKPoint2D(u, kPi / 2)) - axisPoint;
    // For q = a height + r the rotation by 90 degrees is a height + a x r. With a = z and r = x
    // this gives +y; a left-handed rotation would give -y and still pass the checks of height and
    // radius.
    EXPECT_LT(quarter.Distance(a * height + a.VectorProduct(q - a * height)), 1e-12);
  }
}

TEST(ProfileSurfaceTest, SweptSurfaceTranslatesItsProfile) {
  const ZILKCurve3DHandle c = BSplineProfile();
  const ZILKPoint3D d(1, 2, -0.5);
  const Gk_SweptSurface3 s(Gk_SweptSurface3Def(c, d));
  EXPECT_TRUE(s.GetSpan().uDomain().isSame(c->getDomain()));
  // The direction of the sweep has no end, so v = -3 below is as valid as 0.7.
  EXPECT_FALSE(s.GetSpan().vDomain().isFinite());
  for (int i = 0; i <= 10; ++i) {
    const double u = c->getDomain().locate(i / 10.0);
    ZILKCurveDerivatives3D cd(2);
    c->eval(u, &cd);
    for (double v : {-3.0, 0.0, 0.7}) {
      ZILKMatrixOfZILKPoint3D m(2, 2);
      EXPECT_LT(s.eval(ZILKPoint2D(u, v), &m).Distance(cd[0] + d * v), 1e-13);
      // Shifting the profile by d v does not depend on u, so the u derivative is that of the curve
      // for every v. The v derivative is d itself, without rounding, hence the exact comparison
      // after it.
      EXPECT_LT(m(1, 0).Distance(cd[1]), 1e-12);
      EXPECT_EQ(m(0, 1), d);
    }
  }
}

}  // namespace
