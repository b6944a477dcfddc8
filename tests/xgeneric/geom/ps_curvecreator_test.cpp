// The curve creator attaches each curve it makes to its edge.
#include "geom/ps_curvecreator.h"

#include <gtest/gtest.h>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "curve_test_support.h"
#include "gk/zilklinedef.h"
#include "zilktest/topology_description.h"

namespace {

using namespace curve_test;

// Runs the curve creator on one edge of a solid box and reads back from the kernel which curve the
// edge carries. A toolkit line sent through the callback must end up on the edge, while a curve
// that the geometry check calls degenerate is attached only from major version 15 on. The fixture
// saves the session's version before a test can change it and puts it back before the session
// closes.
class CurveCreator : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
    ASSERT_EQ(box.Make(ZILKMILCreateSolidTplgy, &body_, nullptr, nullptr), zilkmil::kResultOk);
    int n = 0;
    int* edges = nullptr;
    ASSERT_EQ(ZILKMILBodyGetEdges(body_, &n, &edges), zilkmil::kResultOk);
    ASSERT_GT(n, 0);
    // The tag is copied out before the array is released; the edge itself belongs to the body.
    edge_ = edges[0];
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, edges);
    ASSERT_EQ(ZILKMILSessionGetNativeVersion(&version_), zilkmil::kResultOk);
  }
  void TearDown() override {
    PS_KERNEL_CALL_QUIET(ZILKMILSessionSetNativeVersion, &version_);
    ConnectorSession::TearDown();
  }
  int EdgeCurve() const {
    int curve = 0;
    PS_KERNEL_CALL_QUIET(ZILKMILEdgeGetCurve, edge_, &curve);
    return curve;
  }
  void SetMajorVersion(int major) {
    ZILKMILNativeSystemVersion v = version_;
    // Only the major number changes; the other parts stay as the session reported them.
    v.value[0] = major;
    ASSERT_EQ(ZILKMILSessionSetNativeVersion(&v), zilkmil::kResultOk);
  }

  int body_ = 0;
  int edge_ = 0;
  ZILKMILNativeSystemVersion version_;
};

TEST_F(CurveCreator, TranslatedLineIsAttachedToTheEdge) {
  Ps_CurveCreator creator(edge_, ZILKMorph3D(), Gk_Domain(0, 1));
  creator.doCallback(ZILKLineDef3D(ZILKPoint3D(0, 0, 0), ZILKPoint3D(1, 0, 0)));
  ASSERT_NE(creator.GetCurveTag(), 0);
  EXPECT_EQ(EdgeCurve(), creator.GetCurveTag());
}

TEST_F(CurveCreator, DegenerateCurveWaitsForVersion15) {
  const ZILKMILCheckError degenerate{0, 0, ZILKMILVector{}, zilkmil::kFaultGeomDegenerate, 0};
  struct Case {
    int major;
    bool attached;
  };
  for (const Case c : {Case{14, false}, Case{15, true}}) {
    SetMajorVersion(c.major);
    // Read anew on each pass, because both passes use the same edge. Version 14 must leave this
    // curve in place, version 15 must replace it with the new line.
    const int before = EdgeCurve();
    const int line = MakeLine(V(0, 0, 0), V(0, 1, 0));
    // The line itself is sound; the injected fault makes the geometry check report it as
    // degenerate, so the version alone decides the outcome.
    zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {degenerate});
    Ps_CurveCreator creator(edge_, ZILKMorph3D(), Gk_Domain(0, 1));
    creator.AttachCurve(line);
    EXPECT_EQ(EdgeCurve(), c.attached ? line : before) << "version " << c.major;
  }
}

}  // namespace
