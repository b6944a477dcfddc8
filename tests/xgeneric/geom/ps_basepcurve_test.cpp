// The pcurve adapter: it owns its kernel curve (one owner per curve, copies included) and hands
// the curve to the toolkit as a 2D B-spline.
#include "geom/ps_basepcurve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "geom/ps_pcurvetag.h"
#include "geom_test_support.h"
#include "gk/zilkbscurvedef.h"
#include "zilktest/kernel_queries.h"

namespace {

using zilkmil::testing::Alive;

// Checks a pcurve adapter against the toolkit B-spline from which its kernel curve was built. The
// fixture turns that definition into a kernel curve, wraps the tag in an adapter behind a handle
// and gives the tag back, so a test can ask the kernel whether the curve still exists after the
// handles are gone. Queries and traversals are compared with a freshly built copy of the same
// definition, and refusals are seen as steps of the assertion counter. The last test wraps a
// kernel line instead, which has no B-spline to hand over.
ZILKBSplineDef2D Quadratic() {
  return geom_test::Spline2D(2, {{0, 0}, {1, 1}, {2, 0}, {3, 2}}, 0.0, 1.0);
}

class BasePCurve : public ConnectorSession {
 protected:
  // The tag goes out through the pointer because the handle owns the adapter and the adapter owns
  // the curve: once the last handle goes, the number can no longer be read from the adapter.
  ZILKBaseCurve2DHandle Adapter(int* tag) {
    *tag = geom_test::KernelPCurve(Quadratic());
    return ZILKBaseCurve2DHandle(new Ps_BasePCurve(Ps_TagPointer<Ps_PCurveTag>(*tag)));
  }
};

class PCurveRecorder : public ZILKCurveCallback2D {
 public:
  // Keeps its own copy of the definition, so the test can evaluate it after traverse() has
  // returned.
  void doCallback(const ZILKBSCurveDef2D& def) override {
    ++bsplines;
    received = def.getData();
  }
  int bsplines = 0;
  ZILKBSplineDef2D received;
};

TEST_F(BasePCurve, TheLastHandleDeletesTheKernelCurve) {
  int tag = 0;
  {
    ZILKBaseCurve2DHandle curve = Adapter(&tag);
    ZILKBaseCurve2DHandle second = curve;
    // Only the first of two handles lets go here, so the curve must survive until the block ends
    // and takes the second one with it.
    curve = ZILKBaseCurve2DHandle();
    EXPECT_TRUE(Alive(tag)) << "a handle still holds the adapter";
  }
  EXPECT_FALSE(Alive(tag));
}

TEST_F(BasePCurve, CopiesOwnCopiesOfTheKernelCurve) {
  int tag = 0;
  int copiedTag = 0;
  int constructedTag = 0;
  {
    ZILKBaseCurve2DHandle original = Adapter(&tag);
    const Ps_BasePCurve& adapter = static_cast<const Ps_BasePCurve&>(*original);
    ZILKBaseCurve2DHandle copied(adapter.Copy());
    ASSERT_TRUE(copied);
    copiedTag = static_cast<Ps_BasePCurve&>(*copied).GetPCurveTag()->GetTag();
    // The copy constructor copies the kernel curve too: a shared tag would be deleted twice.
    ZILKBaseCurve2DHandle constructed(new Ps_BasePCurve(adapter));
    // Both tags are noted while the copies live, since the checks after their release need them.
    constructedTag = static_cast<Ps_BasePCurve&>(*constructed).GetPCurveTag()->GetTag();
    EXPECT_NE(copiedTag, tag);
    EXPECT_NE(constructedTag, tag);
    EXPECT_NE(constructedTag, copiedTag);
    EXPECT_LT(copied->eval(0.4).Distance(original->eval(0.4)), 1e-15);
    EXPECT_LT(constructed->eval(0.4).Distance(original->eval(0.4)), 1e-15);
    // The copies go before the original: had one of them shared the original's tag, the original's
    // curve would be gone at the checks below.
    copied = ZILKBaseCurve2DHandle();
    constructed = ZILKBaseCurve2DHandle();
    EXPECT_FALSE(Alive(copiedTag));
    EXPECT_FALSE(Alive(constructedTag));
    EXPECT_TRUE(Alive(tag)) << "the original's curve outlives its copies";
    EXPECT_LT(original->eval(0.4).Distance(Quadratic().eval(0.4)), 1e-12);
  }
  EXPECT_FALSE(Alive(tag));
}

TEST_F(BasePCurve, ForwardsQueriesToTheKernelCurve) {
  int tag = 0;
  ZILKBaseCurve2DHandle curve = Adapter(&tag);
  const ZILKBSplineDef2D def = Quadratic();
  EXPECT_TRUE(curve->getDomain().isSame(def.domain(), 1e-12));
  EXPECT_TRUE(curve->principalRange().isSame(def.domain(), 1e-12));
  for (double t : {0.0, 0.3, 0.77, 1.0}) {
    EXPECT_LT(curve->eval(t).Distance(def.eval(t)), 1e-12);
    // The poles' x values 0, 1, 2, 3 rise steadily, so the curve never meets itself and each point
    // has just one parameter to find.
    EXPECT_NEAR(curve->invert(def.eval(t)), t, 1e-9);
  }
  // The arc length lies between the chord and the control polygon's length.
  const double length = curve->length(Gk_Domain(0.0, 1.0));
  EXPECT_GT(length, def.eval(0.0).Distance(def.eval(1.0)));
  // The control polygon's legs (0,0)-(1,1), (1,1)-(2,0) and (2,0)-(3,2) add up to about 5.06.
  EXPECT_LT(length, std::sqrt(2.0) + std::sqrt(2.0) + std::sqrt(5.0));
  ZILKBox2D box;
  ASSERT_TRUE(curve->GetBoundingBox(Gk_Domain(0.0, 1.0), box).IsSuccess());
  for (int i = 0; i <= 20; ++i) EXPECT_TRUE(box.contains(def.eval(i / 20.0), 1e-9));
  const ZILKBSplineDef2D form = curve->bspline();
  EXPECT_LT(form.eval(0.6).Distance(def.eval(0.6)), 1e-12);
}

TEST_F(BasePCurve, ApplyIsRefusedAndLeavesTheCurve) {
  int tag = 0;
  ZILKBaseCurve2DHandle curve = Adapter(&tag);
  const long before = Gk_ErrMgr::assertionCount();
  curve->apply(ZILKMorph2D(2.0));
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 1);
  EXPECT_LT(curve->eval(0.5).Distance(Quadratic().eval(0.5)), 1e-12);
}

TEST_F(BasePCurve, TraverseHandsTheBSplineToTheCallback) {
  int tag = 0;
  ZILKBaseCurve2DHandle curve = Adapter(&tag);
  const long before = Gk_ErrMgr::assertionCount();
  curve->traverse(nullptr);
  // A null callback is ignored quietly, unlike apply(), which raises an assertion.
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before);
  PCurveRecorder callback;
  curve->traverse(&callback);
  EXPECT_EQ(callback.bsplines, 1);
  EXPECT_EQ(callback.defaultCallbackCount(), 0);
  EXPECT_LT(callback.received.eval(0.25).Distance(Quadratic().eval(0.25)), 1e-12);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before);
}

TEST_F(BasePCurve, ACurveThatIsNotABSplineIsReportedAndSentEmpty) {
  ZILKMILLineDef lineDef;
  int line = 0;
  ASSERT_EQ(ZILKMILCreateLine(&lineDef, &line), zilkmil::kResultOk);
  ZILKBaseCurve2DHandle curve(new Ps_BasePCurve(Ps_TagPointer<Ps_PCurveTag>(line)));
  const long before = Gk_ErrMgr::assertionCount();
  PCurveRecorder callback;
  curve->traverse(&callback);
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 1);
  // The count proves that a definition was sent; a recorder that was never called would only show
  // its default one.
  EXPECT_EQ(callback.bsplines, 1);
  EXPECT_TRUE(callback.received.isEmpty());
}

}  // namespace
