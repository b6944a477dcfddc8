// The curve adapter: dispatch of traverse by kind and the forwarded questions.
#include "geom/ps_basecurve.h"

#include <gtest/gtest.h>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "curve_test_support.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkcurvecallback.h"
#include "gk/zilkicurvedef.h"
#include "util/ps_optiondoc.h"

namespace {

using namespace curve_test;

// Records which overload a traverse reached.
class Recorder : public ZILKCurveCallback3D {
 public:
  void doCallback(const ZILKICurveDef3D&) override { ++icurves; }
  void doCallback(const ZILKBSCurveDef3D& def) override {
    ++bsplines;
    // Held by value so that a test can examine the definition after traverse has returned.
    last = def.getData();
  }
  void doCallback(const ZILKEllipseDef3D&) override { ++ellipses; }
  void doCallback(const ZILKLineDef3D&) override { ++lines; }
  int icurves = 0, bsplines = 0, ellipses = 0, lines = 0;
  ZILKBSplineDef3D last;
};

// The tests make kernel curves, which need the session that the base fixture starts. Its SetUp
// also puts the options back to their defaults, and its TearDown fails a test that leaves kernel
// arrays allocated.
class BaseCurve : public ConnectorSession {};

TEST_F(BaseCurve, TraverseReachesTheOverloadOfTheKind) {
  const int bareIntersection = zilkmil::test::CreateBareGeometry(zilkmil::kClassIntersectionCurve);
  struct Case {
    const char* name;
    int curve;
    bool intersectionOption;
    // Expected calls per overload, in this order. The circle row ends 0, 1, 0, 0: a circle arrives
    // through the ellipse overload, as there is none for circles.
    int lines, ellipses, bsplines, icurves;
  };
  const Case cases[] = {
      {"line", MakeLine(V(0, 0, 0), V(1, 0, 0)), false, 1, 0, 0, 0},
      {"circle", MakeCircle(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 1), false, 0, 1, 0, 0},
      {"ellipse", MakeEllipse(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 2, 1), false, 0, 1, 0, 0},
      {"B-spline", MakeBSpline(Cubic()), false, 0, 0, 1, 0},
      // Handed over as a B-spline when the option is off: this one has no shape, so nothing
      // is handed over at all, and never to the intersection overload.
      {"intersection, option off", bareIntersection, false, 0, 0, 0, 0},
      {"intersection, option on", bareIntersection, true, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so the option is back at its old value before the next row
    // and the null checks after the loop.
    OptionScope option(Ps_OptionDoc::CreateIntersectionCurve, c.intersectionOption);
    Recorder r;
    const ZILKBaseCurve3DHandle adapter(new Ps_BaseCurve(Tag(c.curve), Gk_Domain(0, 1)));
    adapter->traverse(&r);
    EXPECT_EQ(r.lines, c.lines) << c.name;
    EXPECT_EQ(r.ellipses, c.ellipses) << c.name;
    EXPECT_EQ(r.bsplines, c.bsplines) << c.name;
    EXPECT_EQ(r.icurves, c.icurves) << c.name;
  }
  // A null tag or a null callback calls nothing.
  Recorder r;
  Ps_BaseCurve(nullptr, Gk_Domain(0, 1)).traverse(&r);
  Ps_BaseCurve(Tag(MakeLine(V(0, 0, 0), V(1, 0, 0))), Gk_Domain(0, 1)).traverse(nullptr);
  EXPECT_EQ(r.lines + r.ellipses + r.bsplines + r.icurves, 0);
}

TEST_F(BaseCurve, BSplineOverTheAdaptersDomain) {
  const int cubic = MakeBSpline(Cubic());
  Recorder r;
  // The adapter's domain sets the range of the definition handed over: with Gk_Domain(1, 2) it
  // runs from 1 to 2.
  Ps_BaseCurve(Tag(cubic), Gk_Domain(1, 2)).traverse(&r);
  ASSERT_EQ(r.bsplines, 1);
  EXPECT_NEAR(r.last.domain().low(), 1, 1e-12);
  EXPECT_NEAR(r.last.domain().high(), 2, 1e-12);
}

TEST_F(BaseCurve, ForwardedQuestions) {
  const int circle = MakeCircle(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 2);
  Ps_BaseCurve adapter(Tag(circle), Gk_Domain(0, M_PI));
  EXPECT_EQ(adapter.GetZILKCurveType(), ZILKCurveType::kEllipse);
  EXPECT_EQ(Ps_BaseCurve(nullptr, Gk_Domain()).GetZILKCurveType(), ZILKCurveType::kUnknown);
  // 7.0 is a marker: the call returns false and must leave the caller's variable as it was.
  double scale = 7.0;
  EXPECT_FALSE(adapter.GetParamScale(scale));
  EXPECT_EQ(scale, 7.0);
  // The circle has radius 2 and its angle starts on the x axis, so a quarter turn lands on (0, 2,
  // 0).
  EXPECT_LT(adapter.eval(M_PI / 2).Distance(ZILKPoint3D(0, 2, 0)), 1e-12);
  // The point lies 1 outside the circle. Its nearest point is (-2, 0, 0), half a turn from the
  // start, hence pi. The length of that half turn is radius times angle, 2 * pi.
  EXPECT_NEAR(adapter.invert(ZILKPoint3D(-3, 0, 0)), M_PI, 1e-9);
  EXPECT_NEAR(adapter.length(Gk_Domain(0, M_PI)), 2 * M_PI, 1e-9);
  // The B-spline forms ignore the caller's tolerance.
  const ZILKBSplineDef3D a = adapter.bspline();
  // A tolerance as coarse as 0.5 would allow a cruder fit if it were used. The equal pole counts,
  // and the 1e-9 distance check on the first form, show the accuracy the adapter keeps to.
  const ZILKBSplineDef3D b = adapter.bspline(Gk_Domain(0, M_PI), 0.5);
  ASSERT_TRUE(a.isValid());
  EXPECT_EQ(a.numPoles(), b.numPoles());
  EXPECT_LT(DistanceToCurve(a, circle), 1e-9);
  // Moving a kernel curve through the adapter is refused with an assertion.
  const long asserts = Gk_ErrMgr::assertionCount();
  // The refusal shows only in the assertion counter, so the test compares it with the count taken
  // just before. The point at parameter 0 is then still (2, 0, 0), so the curve was not changed.
  adapter.apply(ZILKMorph3D(2.0));
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), asserts + 1);
  EXPECT_LT(adapter.eval(0).Distance(ZILKPoint3D(2, 0, 0)), 1e-12);
}

TEST_F(BaseCurve, CloneCopiesTheKernelCurveAndNeitherDeletesIt) {
  const int line = MakeLine(V(0, 0, 0), V(1, 0, 0));
  int copy = 0;
  {
    const ZILKBaseCurve3DHandle adapter(new Ps_BaseCurve(Tag(line), Gk_Domain(0, 1)));
    const ZILKBaseCurve3DHandle clone = adapter->clone();
    ASSERT_TRUE(clone.get() != nullptr);
    // The tag is read while the clone is alive. The block then destroys both adapters, and the
    // class queries below succeed only if neither destructor deleted its kernel curve. Whoever
    // clones an adapter therefore has a second kernel curve that outlives it.
    copy = Ps_TagValue(static_cast<const Ps_BaseCurve*>(clone.get())->GetCurveTag());
    EXPECT_NE(copy, line);
  }
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(line, &cls), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILEntityGetClass(copy, &cls), zilkmil::kResultOk);
  EXPECT_EQ(cls, zilkmil::kClassLine);
}

}  // namespace
