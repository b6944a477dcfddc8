// Trimming regions: jordons over curves and pcurves, contours, regions and the envelope's box.
#include "gk/gk_region.h"

#include <gtest/gtest.h>

#include "gk/zilkcurves2d.h"
#include "gk/zilkcurves3d.h"

namespace {

// The unit square at height 2, as four line jordons with pcurves in the (x, y) plane.
Gk_JordonList Square(double z, bool closed = true) {
  // Corner i starts line i and corner (i + 1) % 4 ends it, so the fourth line returns to the first
  // corner.
  const ZILKPoint3D c[4] = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
  Gk_JordonList list;
  for (int i = 0; i < 4; ++i) {
    const ZILKPoint3D a = c[i];
    // In the open variant the last line stops at (0, 0.5, z), leaving a gap of 0.5 to the first
    // corner.
    const ZILKPoint3D b = (i == 3 && !closed) ? c[0] + ZILKPoint3D(0, 0.5, 0) : c[(i + 1) % 4];
    ZILKCurve3DHandle curve =
        ZILKCurve3D::Create(new ZILKLine3D(ZILKLineDef3D(a, b - a), Gk_Domain(0, 1)));
    // The pcurve drops z and keeps the parameter, so curve and pcurve describe the same point at
    // each t from 0 to 1.
    ZILKCurve2DHandle pcurve = ZILKCurve2D::Create(new ZILKLine2D(
        ZILKLineDef2D({a.x(), a.y()}, {b.x() - a.x(), b.y() - a.y()}), Gk_Domain(0, 1)));
    // The user data is a number stored in a pointer, 100 to 103 by position; it is never
    // dereferenced here.
    list.push_back(new Gk_Jordon(curve, Gk_Domain(0, 1), a, b, Gk_Surface3Handle(), pcurve,
                                 reinterpret_cast<void*>(static_cast<intptr_t>(100 + i))));
  }
  return list;
}

// A minimal region that hands back its contours and has no surface, so a bounding box has to come
// from the jordons.
class TestRegion : public Gk_Region {
 public:
  explicit TestRegion(Gk_ContourList contours) : contours_(std::move(contours)) {}
  Gk_ContourList getContours() const override { return contours_; }
  Gk_Span getDomain() const override { return Gk_Span(Gk_Domain(0, 1), Gk_Domain(0, 1)); }
  Gk_Surface3Handle getSurface() const override { return Gk_Surface3Handle(); }

 private:
  Gk_ContourList contours_;
};

// Supplies only the regions; GetBoundingBox is the base class's and works from them.
class TestEnvelope : public Gk_Envelope {
 public:
  explicit TestEnvelope(Gk_RegionList regions) : regions_(std::move(regions)) {}
  Gk_RegionList GetRegions() const override { return regions_; }

 private:
  Gk_RegionList regions_;
};

TEST(Jordon, CarriesCurvePcurveAndUserData) {
  const Gk_JordonList sq = Square(2);
  ASSERT_EQ(sq.size(), 4u);
  // The second edge runs from (1, 0) to (1, 1), so its user data is 101 and its pcurve passes (1,
  // 0.5) halfway.
  const Gk_JordonHandle& j = sq[1];
  ASSERT_TRUE(j->getCurve().IsValid());
  ASSERT_TRUE(j->getPCurve().IsValid());
  EXPECT_FALSE(j->getSurface().IsValid());
  EXPECT_EQ(reinterpret_cast<intptr_t>(j->getUserData()), 101);
  EXPECT_LT(j->getCurve()->eval(j->domain().high()).Distance(j->endPoint()), 1e-15);
  const ZILKPoint2D uv = j->getPCurve()->eval(0.5);
  EXPECT_LT(uv.Distance(ZILKPoint2D(1, 0.5)), 1e-15);
  EXPECT_FALSE(j->isDegenerate(1e-9));
  // Degenerate in each respect: no curves, a domain of zero length and coinciding end points.
  Gk_Jordon point(ZILKCurve3DHandle(), Gk_Domain(0.5, 0.5), {0, 0, 0}, {0, 0, 0},
                  Gk_Surface3Handle(), ZILKCurve2DHandle(), nullptr);
  EXPECT_TRUE(point.isDegenerate(1e-9));
}

TEST(Contour, ClosedWhenEveryArcMeetsTheNext) {
  Gk_ContourHandle closed = new Gk_JordonContour(Square(0), true);
  Gk_ContourHandle open = new Gk_JordonContour(Square(0, false), false);
  EXPECT_TRUE(closed->isClosed(1e-9));
  EXPECT_TRUE(closed->isOuter());
  EXPECT_FALSE(open->isClosed(1e-9));
  // A contour without jordons has no gap, yet it does not count as closed.
  EXPECT_FALSE(Gk_ContourHandle(new Gk_JordonContour({}, false))->isClosed(1e-9));
  const std::string d = closed->dump();
  // The dump writes one line for each of the four jordons.
  EXPECT_EQ(std::count(d.begin(), d.end(), '\n'), 4);
}

TEST(Envelope, BoxOfEveryJordonCurve) {
  Gk_ContourHandle outer = new Gk_JordonContour(Square(2), true);
  Gk_RegionHandle r1 = new TestRegion({outer});
  Gk_JordonList moved = Square(-1);
  Gk_RegionHandle r2 = new TestRegion({Gk_ContourHandle(new Gk_JordonContour(moved, true))});
  Gk_EnvelopeHandle env = new TestEnvelope({r1, r2});
  ZILKBox3D box;
  // Neither region gives the box alone: the low z of -1 comes from the second and the high z of 2
  // from the first.
  ASSERT_TRUE(env->GetBoundingBox(box).IsSuccess());
  EXPECT_LT(box.low().Distance(ZILKPoint3D(0, 0, -1)), 1e-15);
  EXPECT_LT(box.high().Distance(ZILKPoint3D(1, 1, 2)), 1e-15);
  // Regions keep the owner's preferences.
  r1->setTrimCrvPref(2);
  r1->setProgenitorId(77);
  EXPECT_EQ(r1->getTrimCrvPref(), 2);
  EXPECT_EQ(r1->getProgenitorId(), 77);
  // TestRegion does not override getSurface2, so this is the base class's answer.
  EXPECT_FALSE(r1->getSurface2().IsValid());
}

TEST(Envelope, NothingToBoxIsReported) {
  Gk_EnvelopeHandle env = new TestEnvelope({});
  ZILKBox3D box;
  // Failure shows in the result code, and the box stays empty rather than becoming a point at the
  // origin.
  EXPECT_EQ(env->GetBoundingBox(box).Code(), zilk_result::kInvalidValue);
  EXPECT_TRUE(box.isEmpty());
}

}  // namespace
