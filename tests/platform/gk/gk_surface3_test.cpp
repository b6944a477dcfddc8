// Toolkit surfaces through their map and sense: traverse reaches the overload of each kind with
// the map and sense set, kinds a callback does not handle reach the default callback, and
// evaluation, normals, spans and B-spline forms follow the map.
#include "gk/gk_surface3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gk/gk_surfacecallback3.h"
#include "gk/gk_surfaces3.h"
#include "gk/zilkcurves3d.h"
#include "zilktest/numbers.h"
#include "zilktest/surface_fixtures.h"

namespace {

using zilktest::kPi;
using zilktest::kX;
using zilktest::kY;
using zilktest::kZ;

// Records which overload was reached and the map and sense the callback held at that moment.
class Recorder : public Gk_SurfaceCallback3 {
 public:
  // Each override passes on the constant of its own kind, so a surface sent to the wrong overload
  // shows up as a wrong type in the recorder.
  void doCallback(const ZILKConstRadiusRBBlendDef&, bool f) override {
    Hit(Gk_SurfaceType3::Blend, f);
  }
  void doCallback(const Gk_OffsetSurface3Def&, bool f) override { Hit(Gk_SurfaceType3::Offset, f); }
  void doCallback(const Gk_SweptSurface3Def&, bool f) override { Hit(Gk_SurfaceType3::Swept, f); }
  void doCallback(const Gk_SpunSurface3Def&, bool f) override { Hit(Gk_SurfaceType3::Spun, f); }
  void doCallback(const Gk_Torus3Def&, bool f) override { Hit(Gk_SurfaceType3::Torus, f); }
  void doCallback(const Gk_Cone3Def&, bool f) override { Hit(Gk_SurfaceType3::Cone, f); }
  void doCallback(const Gk_Ellipsoid3Def&, bool f) override { Hit(Gk_SurfaceType3::Ellipsoid, f); }
  void doCallback(const Gk_BSSurface3Def&, bool f) override { Hit(Gk_SurfaceType3::BSpline, f); }
  void doCallback(const Gk_Plane3Def&, bool f) override { Hit(Gk_SurfaceType3::Plane, f); }

  Gk_SurfaceType3::Enum reached = Gk_SurfaceType3::None;
  int calls = 0;
  bool forward = false;
  Gk_BiLinMap mapSeen;
  bool senseSeen = true;

 private:
  // Reads map and sense while the callback is running, which is when a callback needs them. The
  // count exposes a second dispatch that would otherwise just overwrite the first.
  void Hit(Gk_SurfaceType3::Enum t, bool f) {
    reached = t;
    ++calls;
    forward = f;
    mapSeen = getMap();
    senseSeen = getSense();
  }
};

// Runs from (2, 0, 0) to (3, 0, 1). It stays at least 2 away from the z axis, so spinning it round
// that axis creates no pole.
ZILKCurve3DHandle ProfileLine() {
  return ZILKCurve3D::Create(ZILKBaseCurve3DHandle(
      new ZILKLine3D(ZILKLineDef3D(ZILKPoint3D(2, 0, 0), ZILKPoint3D(1, 0, 1)), Gk_Domain(0, 1))));
}

// The order matters: tests below compare by position, take the sphere as element 2 and expect the
// first four to be analytic. A new kind therefore needs an entry in their tables too. The cone's
// arguments 1 and 0 make it a cylinder. The sphere is also the base of the offset, and sphere and
// plane are the supports of the blend, so these share objects.
std::vector<Gk_BaseSurface3Handle> OneOfEachKind() {
  Gk_BaseSurface3Handle sphere(
      new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(ZILKPoint3D(), kX, kY, kZ)));
  Gk_BaseSurface3Handle plane(new Gk_PlaneSurface3(Gk_Plane3Def(ZILKPoint3D(0, 0, -3), kX, kY)));
  const double radii[2] = {0.5, 0.5};
  return {
      plane,
      Gk_BaseSurface3Handle(
          new Gk_ConeSurface3(Gk_Cone3Def(ZILKEllipseDef3D(ZILKPoint3D(), kX, kY), 1, 0))),
      sphere,
      Gk_BaseSurface3Handle(
          new Gk_TorusSurface3(Gk_Torus3Def(ZILKPoint3D(), kZ, kX * 3.0, 1.0, false))),
      Gk_BaseSurface3Handle(new Gk_SpunSurface3(
          Gk_SpunSurface3Def(ProfileLine(), ZILKPoint3D(), kZ, Gk_Domain(0, 1)))),
      Gk_BaseSurface3Handle(new Gk_SweptSurface3(Gk_SweptSurface3Def(ProfileLine(), kY))),
      Gk_BaseSurface3Handle(new Gk_OffsetSurface3(Gk_OffsetSurface3Def(sphere, 0.2))),
      Gk_BaseSurface3Handle(new Gk_BSSurface3(zilktest::MakeNet(2, 2, 4, 4, false, true))),
      Gk_BaseSurface3Handle(new Gk_BlendSurface3(
          ZILKConstRadiusRBBlendDef(sphere, plane, ProfileLine(), radii, 0.0, 1.0, 2))),
  };
}

TEST(SurfaceTraverseTest, EachKindReachesItsOverloadWithTheSurfacesMapAndSense) {
  // A map that scales u, shifts v and reverses v.
  const Gk_BiLinMap map(Gk_LinMapExt(2.0, 0.0, 1.0), Gk_LinMapExt(0.0, -1.0, 3.0));
  for (const Gk_BaseSurface3Handle& base : OneOfEachKind()) {
    // Sense and map are independent settings, so both senses are tried with the same reversing
    // map.
    for (bool sense : {true, false}) {
      const Gk_Surface3Handle s = Gk_Surface3::Create(base, sense, map);
      ASSERT_TRUE(s.IsValid());
      Recorder r;
      s->traverse(&r);
      EXPECT_EQ(r.calls, 1) << base->GetName();
      EXPECT_EQ(r.reached, base->GetGkSurfaceType3()) << base->GetName();
      // The flag stays true even for a false sense and a reversing map; a callback has to take
      // those two from getSense and getMap.
      EXPECT_TRUE(r.forward);
      EXPECT_EQ(r.senseSeen, sense);
      EXPECT_DOUBLE_EQ(r.mapSeen.uMap()[0], 2.0);
      EXPECT_DOUBLE_EQ(r.mapSeen.vMap()[1], -1.0);
      EXPECT_DOUBLE_EQ(r.mapSeen.vMap()[2], 3.0);
      // The determinant is 2 * (-1) = -2, so the map reverses orientation.
      EXPECT_FALSE(r.mapSeen.isForward());
      EXPECT_EQ(r.defaultCallbackCount(), 0);
    }
  }
}

TEST(SurfaceTraverseTest, KindsWithoutAnOverloadReachTheDefaultCallback) {
  // Handles planes only.
  class PlanesOnly : public Gk_SurfaceCallback3 {
   public:
    // Declaring one overload hides the inherited ones of the same name; the using declaration
    // below brings them back into view.
    void doCallback(const Gk_Plane3Def&, bool) override { ++planes; }
    using Gk_SurfaceCallback3::doCallback;
    int planes = 0;
  };
  PlanesOnly cb;
  const std::vector<Gk_BaseSurface3Handle> all = OneOfEachKind();
  for (const Gk_BaseSurface3Handle& base : all) base->traverse(&cb);
  // One plane is listed, but the blend also rests on it. The count of one shows that the blend
  // does not pass its supports on to the callback.
  EXPECT_EQ(cb.planes, 1);
  EXPECT_EQ(cb.defaultCallbackCount(), static_cast<int>(all.size()) - 1);
  // A base surface traversed on its own leaves the callback's map and sense as they were.
  EXPECT_TRUE(cb.getMap().isIdentity());
  EXPECT_TRUE(cb.getSense());
  // A null callback is no call.
  all[0]->traverse(nullptr);
  Gk_Surface3::Create(all[0])->traverse(nullptr);
}

TEST(SurfaceTraverseTest, TypesAndAnalyticFlags) {
  const std::vector<Gk_BaseSurface3Handle> all = OneOfEachKind();
  // The type values are written as numbers, so a renumbered enumeration fails here. Swept is 9 and
  // stands before offset, 8, because the table follows the list and not the enumeration.
  const int want[] = {1, 3, 4, 6, 7, 9, 8, 10, 11};
  for (std::size_t k = 0; k < all.size(); ++k) {
    EXPECT_EQ(all[k]->GetGkSurfaceType3(), want[k]) << all[k]->GetName();
    EXPECT_EQ(all[k]->isAnalytic(), k < 4) << all[k]->GetName();
  }
}

TEST(Surface3Test, CreateRefusesAnEmptyBaseOrASingularMap) {
  EXPECT_FALSE(Gk_Surface3::Create(Gk_BaseSurface3Handle()).IsValid());
  const Gk_BaseSurface3Handle b = OneOfEachKind()[2];
  // The rows are parallel, 1 * 2 - 1 * 2 = 0. Such a map cannot be inverted, and a surface needs
  // the inverse to get from its own parameters to those of its base.
  const Gk_BiLinMap singular(Gk_LinMapExt(1.0, 1.0, 0.0), Gk_LinMapExt(2.0, 2.0, 0.0));
  EXPECT_FALSE(Gk_Surface3::Create(b, true, singular).IsValid());
}

TEST(Surface3Test, EvaluationAndDerivativesFollowTheMap) {
  const Gk_BaseSurface3Handle base(new Gk_BSSurface3(zilktest::MakeNet(3, 3, 6, 6, true, true)));
  // (u, v) = (0.5 t + 2, 3 s - 1): a swap with scales, and a general mixing map.
  const Gk_BiLinMap swap(Gk_LinMapExt(0.0, 0.5, 2.0), Gk_LinMapExt(3.0, 0.0, -1.0));
  const Gk_BiLinMap mixed(Gk_LinMapExt(1.0, 0.5, 0.0), Gk_LinMapExt(-0.3, 2.0, 1.0));
  for (const Gk_BiLinMap& map : {swap, mixed}) {
    const Gk_Surface3Handle s = Gk_Surface3::Create(base, true, map);
    for (double a : {0.2, 0.5, 0.7}) {
      const ZILKPoint2D st(a, 1 - a);
      // The map leads from the base's parameters to the surface's. With the swap, st = (0.2, 0.8)
      // becomes (0.5 * 0.8 + 2, 3 * 0.2 - 1) = (2.4, -0.4), and the surface there must meet the
      // base at st.
      const ZILKPoint2D uv = map.apply(st);
      // Entry (i, j) holds the derivative taken i times in u and j times in v, with respect to the
      // mapped surface's parameters.
      ZILKMatrixOfZILKPoint3D m(3, 3);
      EXPECT_LT(s->eval(uv, &m).Distance(base->eval(st)), 1e-14);
      const double h = 1e-5;
      auto at = [&](double du, double dv) {
        return s->eval(ZILKPoint2D(uv.x() + du, uv.y() + dv));
      };
      // Central differences of the surface itself serve as reference, so a derivative left in the
      // base's parameters fails.
      EXPECT_LT(m(1, 0).Distance((at(h, 0) - at(-h, 0)) * (0.5 / h)), 1e-6);
      EXPECT_LT(m(0, 1).Distance((at(0, h) - at(0, -h)) * (0.5 / h)), 1e-6);
      // The mixed difference divides by 4 h * h = 4e-10 rather than 2 h = 2e-5, which enlarges
      // rounding errors far more; hence the tolerance of 1e-3.
      const ZILKPoint3D fuv = (at(h, h) - at(h, -h) - at(-h, h) + at(-h, -h)) * (0.25 / (h * h));
      EXPECT_LT(m(1, 1).Distance(fuv), 1e-3);
      // Compares points and not parameters, so any parameters that lead to the same point are
      // accepted.
      EXPECT_LT(s->eval(s->invert(base->eval(st))).Distance(base->eval(st)), 1e-9);
    }
  }
}

TEST(Surface3Test, SenseTurnsTheNormalAndSpanFollowsTheMap) {
  const Gk_BaseSurface3Handle sphere(
      new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(ZILKPoint3D(), kX, kY, kZ)));
  const ZILKPoint2D uv(0.3, 0.2);
  const Gk_Surface3Handle fwd = Gk_Surface3::Create(sphere, true);
  const Gk_Surface3Handle rev = Gk_Surface3::Create(sphere, false);
  EXPECT_LT(fwd->normal(uv).Distance(fwd->eval(uv)), 1e-14);  // outward on a unit sphere
  EXPECT_LT(rev->normal(uv).Distance(-fwd->eval(uv)), 1e-14);
  // Negates u and doubles v. The sphere's u range of 0 to 2 pi becomes -2 pi to 0, with the ends
  // exchanged so that low stays below high, and the upper v bound of pi / 2 becomes pi.
  const Gk_Surface3Handle mapped = Gk_Surface3::Create(
      sphere, true, Gk_BiLinMap(Gk_LinMapExt(-1.0, 0.0, 0.0), Gk_LinMapExt(0.0, 2.0, 0.0)));
  const Gk_Span span = mapped->GetSpan();
  EXPECT_DOUBLE_EQ(span.uDomain().low(), -2 * kPi);
  EXPECT_DOUBLE_EQ(span.uDomain().high(), 0.0);
  EXPECT_DOUBLE_EQ(span.vDomain().high(), kPi);
  EXPECT_EQ(span.vDomain().endCondition(), Gk_Domain::kBothEnds);
}

TEST(Surface3Test, CopyIsDeep) {
  const Gk_BaseSurface3Handle base(new Gk_BSSurface3(zilktest::MakeNet(2, 2, 4, 4, false, true)));
  const Gk_Surface3Handle s = Gk_Surface3::Create(base, false);
  const Gk_Surface3Handle c = s->Copy();
  ASSERT_TRUE(c.IsValid());
  // A different base object is what makes the copy deep; the sense and the evaluated points must
  // still agree.
  EXPECT_NE(c->getBase().get(), s->getBase().get());
  EXPECT_FALSE(c->getSense());
  EXPECT_EQ(c->eval(ZILKPoint2D(0.3, 0.4)), s->eval(ZILKPoint2D(0.3, 0.4)));
}

// B-spline forms: exact for B-spline surfaces, within the tolerance for the others, and in the
// parameters of the mapped surface.
TEST(SurfaceBSplineFormTest, FitsEveryKindWithinTolerance) {
  const std::vector<Gk_BaseSurface3Handle> all = OneOfEachKind();
  for (const Gk_BaseSurface3Handle& s : all) {
    if (s->GetGkSurfaceType3() == Gk_SurfaceType3::Blend) continue;  // below
    Gk_Span span = s->GetSpan();
    // Cuts each range to lie within -1 to 1.5, because a plane is unbounded and has no B-spline
    // form over its full span. Bounded kinds are shortened as well: the sphere's u range becomes 0
    // to 1.5 and its v range -1 to 1.5.
    auto finite = [](const Gk_Domain& d) {
      return Gk_Domain(std::max(d.low(), -1.0), std::min(d.high(), 1.5));
    };
    span = Gk_Span(finite(span.uDomain()), finite(span.vDomain()));
    // Starts as a failure, so a call that never sets the result cannot pass.
    ZILPResult err = zilk_result::kFailure;
    const ZILKBSplineNetDef3D net = s->bspline(span, 1e-5, &err);
    ASSERT_TRUE(err.IsSuccess()) << s->GetName();
    ASSERT_TRUE(net.isValid());
    // The net keeps the requested parameter range, so it can be evaluated at the surface's own
    // parameters.
    EXPECT_NEAR(net.uDomain().low(), span.uDomain().low(), 1e-12);
    EXPECT_NEAR(net.vDomain().high(), span.vDomain().high(), 1e-12);
    // A B-spline surface is already in the wanted form, so only rounding is allowed; the other
    // kinds get the tolerance passed to the fit.
    const double tol = s->GetGkSurfaceType3() == Gk_SurfaceType3::BSpline ? 1e-13 : 1e-5;
    EXPECT_LE(zilktest::MaxDeviation(net, *s, span, 30), tol) << s->GetName();
  }
}

TEST(SurfaceBSplineFormTest, UnboundedSpansAreRefused) {
  const Gk_PlaneSurface3 plane(Gk_Plane3Def(ZILKPoint3D(), kX, kY));
  ZILPResult err;
  // Refusal shows twice, as an empty net and as a code; a caller has to cut the span to finite
  // bounds first.
  EXPECT_TRUE(plane.bspline(plane.GetSpan(), 1e-6, &err).isEmpty());
  EXPECT_EQ(err.Code(), zilk_result::kInvalidValue);
}

TEST(SurfaceBSplineFormTest, MappedSurfaceFormIsInItsOwnParameters) {
  const Gk_BaseSurface3Handle base(new Gk_BSSurface3(zilktest::MakeNet(3, 2, 6, 5, true, true)));
  // The new u is 1 - 2 v and the new v is u, so the two directions change places and one of them
  // runs backwards.
  const Gk_BiLinMap swapReverse(Gk_LinMapExt(0.0, -2.0, 1.0), Gk_LinMapExt(1.0, 0.0, 0.0));
  const Gk_Surface3Handle s = Gk_Surface3::Create(base, true, swapReverse);
  const Gk_Span span = s->GetSpan();
  ZILPResult err;
  const ZILKBSplineNetDef3D net = s->bspline(span, 1e-6, &err);
  ASSERT_TRUE(err.IsSuccess());
  EXPECT_EQ(net.uDegree(), 2);  // the base's v
  EXPECT_LE(zilktest::MaxDeviation(net, *s, span), 1e-13);
  // Here u becomes u + v, so the surface's parameter lines run diagonally across the base's.
  // Exchanging, reversing or rescaling directions cannot express that, and the request is refused
  // even though the map is invertible.
  const Gk_Surface3Handle mixed = Gk_Surface3::Create(
      base, true, Gk_BiLinMap(Gk_LinMapExt(1.0, 1.0, 0.0), Gk_LinMapExt(0.0, 1.0, 0.0)));
  EXPECT_TRUE(mixed->bspline(span, 1e-6, &err).isEmpty());
  EXPECT_EQ(err.Code(), zilk_result::kNotImplemented);
}

TEST(BlendSurfaceTest, CrossSectionIsAnArcOfTheBallTouchingBothSupports) {
  // A ball of radius 1 rolling in the corner between the planes z = 0 and x = 0, its centre on
  // the line (1, t, 1).
  const Gk_BaseSurface3Handle floor(new Gk_PlaneSurface3(Gk_Plane3Def(ZILKPoint3D(), kX, kY)));
  // The axes are ordered so that their cross products point along +x here and +z for the floor,
  // towards the side where the ball rolls.
  const Gk_BaseSurface3Handle wall(new Gk_PlaneSurface3(Gk_Plane3Def(ZILKPoint3D(), kY, kZ)));
  // Each spine point is 1 away from both planes, which equals the radius, so the ball touches both
  // along its whole way.
  const ZILKCurve3DHandle spine = ZILKCurve3D::Create(ZILKBaseCurve3DHandle(
      new ZILKLine3D(ZILKLineDef3D(ZILKPoint3D(1, 0, 1), kY), Gk_Domain(0, 4))));
  const double radii[2] = {1.0, 1.0};
  const Gk_BlendSurface3 blend(ZILKConstRadiusRBBlendDef(floor, wall, spine, radii, 0.0, 1.0, 2));
  for (double t : {0.0, 1.5, 4.0}) {
    // The first parameter runs along the spine and the second across the blend: 0 is the contact
    // with the floor, 1 the contact with the wall.
    EXPECT_LT(blend.eval(ZILKPoint2D(t, 0.0)).Distance(ZILKPoint3D(1, t, 0)), 1e-9);
    EXPECT_LT(blend.eval(ZILKPoint2D(t, 1.0)).Distance(ZILKPoint3D(0, t, 1)), 1e-9);
    for (double v : {0.25, 0.5, 0.75})
      EXPECT_NEAR(blend.eval(ZILKPoint2D(t, v)).Distance(ZILKPoint3D(1, t, 1)), 1.0, 1e-9);
  }
  // Halfway across, the arc has turned 45 degrees, so the point lies sqrt(0.5) from the centre in
  // both x and z: 1 - 0.7071 = 0.2929.
  const double s = 1 - std::sqrt(0.5);
  EXPECT_LT(blend.eval(ZILKPoint2D(2.0, 0.5)).Distance(ZILKPoint3D(s, 2, s)), 1e-9);
}

}  // namespace

#include "gk/gk_surfacetplgyclass.h"

namespace {

TEST(SurfaceTplgyClassTest, ClassifiesEachKindByWhereItClosesAndCollapses) {
  const std::vector<Gk_BaseSurface3Handle> all = OneOfEachKind();
  // plane, cylinder, sphere, torus, spun clear of the axis, swept, offset sphere, open net,
  // blend.
  const int want[] = {1, 2, 5, 4, 3, 1, 5, 1, 1};
  for (std::size_t k = 0; k < all.size(); ++k) {
    // A fresh classifier for each surface keeps one result from carrying over to the next. It is
    // itself a callback, so the class can be read only after traverse has run.
    Gk_SurfaceTplgyClass c;
    Gk_Surface3::Create(all[k])->traverse(&c);
    EXPECT_EQ(c.getClass(), want[k]) << all[k]->GetName();
    EXPECT_EQ(c.getType(), all[k]->GetGkSurfaceType3());
  }
  Gk_SurfaceTplgyClass cone;
  // Unlike the cylinder in the list, this cone narrows to an apex, so it closes round the axis and
  // collapses at one end. It is traversed as a base surface, without a map or sense of its own.
  Gk_ConeSurface3(Gk_Cone3Def(ZILKEllipseDef3D(ZILKPoint3D(), kX, kY), 0.8, 0.6)).traverse(&cone);
  EXPECT_EQ(cone.getClass(), Gk_SurfaceTplgyClass::kClosedPoleOne);
  // A segment from the axis spun round it: a pole at one end.
  Gk_SurfaceTplgyClass disc;
  // The radius grows from 0 at the origin to 1 at (1, 0, 1), so only the first end collapses; the
  // listed profile starts at radius 2 and has no pole.
  const ZILKCurve3DHandle spoke = ZILKCurve3D::Create(ZILKBaseCurve3DHandle(
      new ZILKLine3D(ZILKLineDef3D(ZILKPoint3D(0, 0, 0), ZILKPoint3D(1, 0, 1)), Gk_Domain(0, 1))));
  Gk_SpunSurface3(Gk_SpunSurface3Def(spoke, ZILKPoint3D(), kZ, Gk_Domain(0, 1))).traverse(&disc);
  EXPECT_EQ(disc.getClass(), Gk_SurfaceTplgyClass::kClosedPoleOne);
}

}  // namespace
