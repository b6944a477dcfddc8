// traverse reaches the callback overload of each definition kind, with the callback's parameter
// map set by the mapped curve first; handles share and release curves.
#include "gk/zilkcurvecallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gk/zilkcurve2d.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkcurves2d.h"
#include "gk/zilkcurves3d.h"
#include "zilktest/curve_fixtures.h"

namespace {

// Records which overload ran and the map it saw when it ran.
class Recorder3D : public ZILKCurveCallback3D {
 public:
  // The comma expression runs Note first, so the call and its map are recorded before the sample
  // count is read from the definition.
  void doCallback(const ZILKICurveDef3D& d) override { Note("icurve"), samples = d.numSamples(); }
  void doCallback(const ZILKBSCurveDef3D& d) override {
    Note("bspline"), poles = d.getData().numPoles();
  }
  void doCallback(const ZILKEllipseDef3D&) override { Note("ellipse"); }
  void doCallback(const ZILKLineDef3D&) override { Note("line"); }
  std::vector<std::string> calls;
  std::vector<Gk_LinMap> maps;
  int samples = 0;
  int poles = 0;

 private:
  // Appends to both vectors together, so calls[i] and maps[i] describe the same callback. The map
  // is copied while the callback runs, so a later setMap cannot change what was recorded.
  void Note(const char* what) {
    calls.push_back(what);
    maps.push_back(getMap());
  }
};

class Recorder2D : public ZILKCurveCallback2D {
 public:
  void doCallback(const ZILKBSCurveDef2D&) override { Note("bspline"); }
  void doCallback(const ZILKEllipseDef2D&) override { Note("ellipse"); }
  void doCallback(const ZILKLineDef2D&) override { Note("line"); }
  std::vector<std::string> calls;
  std::vector<Gk_LinMap> maps;

 private:
  void Note(const char* what) {
    calls.push_back(what);
    maps.push_back(getMap());
  }
};

// The unit tangents equal the chord from (0,0,0) to (1,0,0), so the cubic Hermite through these
// samples is the straight segment x = t, and at t = 0.5 it gives (0.5, 0, 0).
ZILKICurveDef3D TwoSamples() {
  ZILKICurveDef3D d;
  d.append(ZILKHeptaVector(0, {0, 0, 0}, {1, 0, 0}));
  d.append(ZILKHeptaVector(1, {1, 0, 0}, {1, 0, 0}));
  return d;
}

// The factory is a plain function pointer, which the captureless lambdas below convert to. Each
// call makes a fresh curve, so tests that loop over the cases share no curve.
struct Traverse3DCase {
  const char* expected;
  ZILKBaseCurve3DHandle (*make)();
};

// One curve of each definition kind.
const std::vector<Traverse3DCase>& Traverse3DCases() {
  // A local static is built on the first call, so the table does not depend on the order in which
  // namespace-scope objects are initialised.
  static const std::vector<Traverse3DCase> cases = {
      {"line",
       [] {
         return ZILKBaseCurve3DHandle(
             new ZILKLine3D(ZILKLineDef3D({0, 0, 0}, {1, 0, 0}), Gk_Domain(0, 1)));
       }},
      {"ellipse",
       [] {
         return ZILKBaseCurve3DHandle(
             new ZILKEllipse3D(ZILKEllipseDef3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0})));
       }},
      {"bspline", [] { return ZILKBaseCurve3DHandle(new ZILKBSCurve3D(zilktest::Cubic())); }},
      {"icurve", [] { return ZILKBaseCurve3DHandle(new ZILKICurve3D(TwoSamples())); }},
  };
  return cases;
}

TEST(Traverse3D, EachKindReachesItsOverloadWithTheMapSet) {
  for (const Traverse3DCase& c : Traverse3DCases()) {
    // The map takes base parameter s to -2 s + 5, so the line's domain [0, 1] becomes [3, 5] on
    // the mapped curve.
    ZILKCurve3DHandle curve = ZILKCurve3D::Create(c.make(), Gk_LinMap(-2.0, 5.0));
    ASSERT_TRUE(curve.IsValid());
    Recorder3D rec;
    rec.setMap(Gk_LinMap(7.0, 7.0));  // whatever was there before is replaced
    curve->traverse(&rec);
    // ASSERT rather than EXPECT, since the next lines index element 0 of both vectors.
    ASSERT_EQ(rec.calls.size(), 1u) << c.expected;
    EXPECT_EQ(rec.calls[0], c.expected);
    EXPECT_DOUBLE_EQ(rec.maps[0].scale(), -2.0) << c.expected;
    EXPECT_DOUBLE_EQ(rec.maps[0].shift(), 5.0) << c.expected;
    EXPECT_EQ(rec.defaultCallbackCount(), 0);
  }
}

TEST(Traverse3D, BaseCallbackHandsIntersectionCurvesOnAsBSplines) {
  // A callback that handles B-splines only receives an intersection curve's exact B-spline.
  class BSplineOnly : public ZILKCurveCallback3D {
   public:
    // Declaring one overload hides the base's others from name lookup in this class; the using
    // declaration below makes them visible again.
    void doCallback(const ZILKBSCurveDef3D& d) override { def = d.getData(); }
    using ZILKCurveCallback3D::doCallback;
    ZILKBSplineDef3D def;
  } cb;
  // Traversed directly as a base curve, with no mapped curve around it.
  ZILKICurve3D curve(TwoSamples());
  curve.traverse(&cb);
  ASSERT_TRUE(cb.def.isValid());
  EXPECT_LT(cb.def.eval(0.5).Distance(curve.eval(0.5)), 1e-15);
  // Kinds it does not handle reach the default, and an empty intersection curve too.
  ZILKLine3D line(ZILKLineDef3D({0, 0, 0}, {1, 0, 0}), Gk_Domain(0, 1));
  line.traverse(&cb);
  ZILKICurve3D empty{ZILKICurveDef3D()};
  empty.traverse(&cb);
  // One default call comes from the line and one from the empty curve. The first traversal added
  // none, since its B-spline was handled.
  EXPECT_EQ(cb.defaultCallbackCount(), 2);
}

// A null callback is no traversal: the curve is as it was (domain, points, map) and a callback
// given next still reaches its overload once, with the curve's map.
TEST(Traverse3D, NullCallbackDoesNothing) {
  for (const Traverse3DCase& c : Traverse3DCases()) {
    SCOPED_TRACE(c.expected);
    ZILKCurve3DHandle curve = ZILKCurve3D::Create(c.make(), Gk_LinMap(-2.0, 5.0));
    ASSERT_TRUE(curve.IsValid());
    const Gk_Domain domain = curve->getDomain();
    const std::vector<double> params = {domain.low(), domain.mid(), domain.high()};
    std::vector<ZILKPoint3D> points;
    for (const double t : params) points.push_back(curve->eval(t));

    // Null is passed at both levels: to the mapped curve, then straight to the base curve beneath
    // it.
    curve->traverse(nullptr);
    curve->getBase()->traverse(nullptr);

    EXPECT_DOUBLE_EQ(curve->getDomain().low(), domain.low());
    EXPECT_DOUBLE_EQ(curve->getDomain().high(), domain.high());
    // The distance must be exactly zero: the same evaluation on an unchanged curve repeats its
    // result bit for bit, so no tolerance is needed.
    for (size_t i = 0; i < params.size(); ++i)
      EXPECT_EQ(curve->eval(params[i]).Distance(points[i]), 0.0) << "t = " << params[i];
    EXPECT_DOUBLE_EQ(curve->getMap().scale(), -2.0);
    EXPECT_DOUBLE_EQ(curve->getMap().shift(), 5.0);
    Recorder3D rec;
    curve->traverse(&rec);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], c.expected);
    EXPECT_DOUBLE_EQ(rec.maps[0].scale(), -2.0);
    EXPECT_EQ(rec.defaultCallbackCount(), 0);
  }
}

TEST(Traverse2D, EachKindReachesItsOverloadWithTheMapSet) {
  // Degree 1 with both end knots doubled needs 2 + 2 - 1 - 1 = 2 poles, which is the size of the
  // polygon built by the lambda called in place.
  ZILKBSplineDef2D bs(zilktest::Knots(1, {0, 1}, {2, 2}), [] {
    ZILKPolygonWeight2D p(2);
    p[1] = ZILKWeightPoint2D(ZILKPoint2D(1, 1), 1.0);
    return p;
  }());
  const std::pair<const char*, ZILKBaseCurve2DHandle> cases[] = {
      {"line", new ZILKLine2D(ZILKLineDef2D({0, 0}, {1, 0}), Gk_Domain(0, 1))},
      {"ellipse", new ZILKEllipse2D(ZILKEllipseDef2D({0, 0}, {1, 0}, {0, 1}))},
      {"bspline", new ZILKBSCurve2D(bs)},
  };
  for (const auto& c : cases) {
    // Scale -1 turns the line's base domain [0, 1] into [-1, 0], and the map must still report
    // itself as reversed when the callback sees it.
    ZILKCurve2DHandle curve = ZILKCurve2D::Create(c.second, Gk_LinMap(-1.0, 0.0, true, true));
    Recorder2D rec;
    curve->traverse(&rec);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], c.first);
    EXPECT_DOUBLE_EQ(rec.maps[0].scale(), -1.0);
    EXPECT_TRUE(rec.maps[0].isReversed());
  }
}

TEST(CurveHandles, LastHandleDeletesTheCurve) {
  // Static because member functions of a local class cannot use the enclosing function's automatic
  // variables.
  static int destroyed = 0;
  class Counted : public ZILKLine3D {
   public:
    Counted() : ZILKLine3D(ZILKLineDef3D({0, 0, 0}, {1, 0, 0}), Gk_Domain(0, 1)) {}
    ~Counted() override { ++destroyed; }
  };
  // The static outlives one run of the test, so it is cleared for repeated runs in the same
  // process.
  destroyed = 0;
  {
    ZILKBaseCurve3DHandle a = new Counted;
    EXPECT_EQ(a->GetReferenceCount(), 1);
    ZILKCurve3DHandle c1 = ZILKCurve3D::Create(a);
    // Copying the handle shares the mapped curve, not its base. The base's count therefore stays
    // at 2: one for a and one for the mapped curve.
    ZILKCurve3DHandle c2 = c1;
    EXPECT_EQ(a->GetReferenceCount(), 2);
    a.reset();
    EXPECT_EQ(destroyed, 0);
    // c2 still holds the mapped curve, which in turn holds the base, so nothing is deleted until
    // c2 leaves the scope.
    c1 = ZILKCurve3DHandle();
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
