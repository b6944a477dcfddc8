// Attaching a new surface to a face: refusals leave the face alone, a good surface replaces the
// old one with the face's sense.
#include "util/ps_trimmingutil.h"

#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

class TrimmingUtilTest : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    body_ = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
    ASSERT_NE(body_, 0);
    // A face whose edges all carry curves.
    for (int f : List(ZILKMILBodyGetFaces, body_)) {
      bool allCurves = true;
      for (int e : List(ZILKMILFaceGetEdges, f)) {
        int curve = 0;
        ASSERT_EQ(ZILKMILEdgeGetCurve(e, &curve), zilkmil::kResultOk);
        allCurves = allCurves && curve != 0;
      }
      if (!allCurves) continue;
      face_ = f;
      break;
    }
    ASSERT_NE(face_, 0);
    ASSERT_EQ(ZILKMILFaceGetOrientedSurface(face_, &surface_, &sense_), zilkmil::kResultOk);
  }
  // A copy of the face's own surface: the same shape under a new tag. (An attach takes the
  // pcurves off the old surface, so that the old surface itself may go.)
  int CopyOfSurface() {
    int copy = 0;
    EXPECT_EQ(ZILKMILCopyEntity(FaceSurface(), &copy), zilkmil::kResultOk);
    return copy;
  }
  int FaceSurface(ZILKMILLogical* sense = nullptr) {
    int surface = 0;
    ZILKMILLogical s = 1;
    EXPECT_EQ(ZILKMILFaceGetOrientedSurface(face_, &surface, &s), zilkmil::kResultOk);
    if (sense != nullptr) *sense = s;
    return surface;
  }
  int body_ = 0, face_ = 0, surface_ = 0;
  ZILKMILLogical sense_ = 1;
};

TEST_F(TrimmingUtilTest, NoSurfaceAttachesNothing) {
  EXPECT_EQ(Ps_TrimmingUtil::AttachFaceSurface(face_, 0, true, false), zilkmil::kResultFailure);
  EXPECT_EQ(FaceSurface(), surface_);
}

TEST_F(TrimmingUtilTest, CheckFaultsDecideWhetherTheSurfaceIsTaken) {
  const struct {
    int fault;
    bool rejectSelfIntersecting;
    bool taken;
  } cases[] = {
      {zilkmil::kFaultGeomDegenerate, false, false},
      {zilkmil::kFaultGeomDegenerate, true, false},
      {zilkmil::kFaultGeomSelfIntersects, true, false},
      {zilkmil::kFaultGeomSelfIntersects, false, true},
  };
  for (const auto& c : cases) {
    const int before = FaceSurface();
    const int copy = CopyOfSurface();
    ZILKMILCheckError fault;
    fault.entity = copy;
    fault.code = c.fault;
    zilkmil::test::InjectFaults("ZILKMILGeometryCheck", {fault});
    const ZILKMILResult result =
        Ps_TrimmingUtil::AttachFaceSurface(face_, copy, true, c.rejectSelfIntersecting);
    if (c.taken) {
      EXPECT_EQ(result, zilkmil::kResultOk) << c.fault;
      EXPECT_EQ(FaceSurface(), copy);
      // The old surface goes unless something else still uses it (another face, or the
      // pcurves read with the model), in which case the kernel keeps it.
      int cls = 0;
      if (ZILKMILEntityGetClass(before, &cls) == zilkmil::kResultOk) {
        const size_t users = List(ZILKMILSurfaceGetOwningFaces, before).size() +
                             List(ZILKMILGetGeometryOwners, before).size();
        EXPECT_GT(users, 0u) << "an unused old surface is deleted";
      }
      Gk_ErrMgr::resetCounters();
    } else {
      EXPECT_EQ(result, zilkmil::kResultFailure) << c.fault;
      EXPECT_EQ(FaceSurface(), before);
      ASSERT_EQ(ZILKMILDeleteEntity(1, &copy), zilkmil::kResultOk);
    }
  }
}

TEST_F(TrimmingUtilTest, SenseIsKeptOrFlipped) {
  ZILKMILLogical sense = 0;
  ASSERT_EQ(Ps_TrimmingUtil::AttachFaceSurface(face_, CopyOfSurface(), true, false),
            zilkmil::kResultOk);
  (void)FaceSurface(&sense);
  EXPECT_EQ(sense, sense_);
  ASSERT_EQ(Ps_TrimmingUtil::AttachFaceSurface(face_, CopyOfSurface(), false, false),
            zilkmil::kResultOk);
  (void)FaceSurface(&sense);
  EXPECT_NE(sense, sense_);
}

}  // namespace
