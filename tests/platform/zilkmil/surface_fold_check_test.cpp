// A B-spline surface that folds over onto itself, as the geometry check and the face repair see
// it: the full geometry check reports the fold where the body check does, the basic one does not
// look for it, and every setting of the face repair answers 86 and leaves the face as it was; the
// unfolded twin passes both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zilktest/heal_catalogue.h"
#include "zilktest/session_fixture.h"

namespace {

using zilkmil::testing::HealFixture;

int SfOnlyFace(int body) {
  int n = 0;
  int* faces = nullptr;
  EXPECT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), zilkmil::kResultOk);
  const int face = n == 1 ? faces[0] : 0;
  if (faces) {
    EXPECT_EQ(ZILKMILMemoryRelease(faces), zilkmil::kResultOk);
  }
  EXPECT_NE(face, 0);
  return face;
}

std::vector<ZILKMILCheckError> SfGeometryFaults(int geometry, int level) {
  ZILKMILGeomCheckOpt options;
  options.level = level;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILGeometryCheck(geometry, &options, &n, &faults), zilkmil::kResultOk);
  std::vector<ZILKMILCheckError> out(faults, faults + std::max(n, 0));
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), zilkmil::kResultOk);
  }
  return out;
}

class SurfaceFoldCheck : public ZilkmilSession {};

TEST_F(SurfaceFoldCheck, FoldedPatchIsReportedByTheFullCheckAndEveryFaceRepair) {
  for (const bool twin : {false, true}) {
    SCOPED_TRACE(twin ? "twin" : "folded");
    const int body = zilkmil::testing::BuildHealFixture(HealFixture::kFoldedBSplinePatch, twin);
    ASSERT_NE(body, 0);
    const int face = SfOnlyFace(body);
    int surface = 0;
    ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);

    EXPECT_TRUE(SfGeometryFaults(surface, 1).empty());
    const std::vector<ZILKMILCheckError> full = SfGeometryFaults(surface, 2);
    if (twin) {
      EXPECT_TRUE(full.empty());
    } else {
      ASSERT_EQ(full.size(), 1u);
      EXPECT_EQ(full[0].code, zilkmil::kFaultGeomSelfIntersects);
      EXPECT_EQ(full[0].entity, surface);
      // The tuck lies within 4.5 <= x <= 5.5, 0 <= y <= 1.
      EXPECT_NEAR(full[0].position.x, 5.0, 0.5);
      EXPECT_GE(full[0].position.y, 0.0);
      EXPECT_LE(full[0].position.y, 1.0);
    }

    const std::string before = zilkmil::test::DumpPartition(partition_);
    for (const ZILKMILFaceRepairOpt& options :
         {ZILKMILFaceRepairOpt{0, 0, 0}, ZILKMILFaceRepairOpt{0, 1, 0},
          ZILKMILFaceRepairOpt{1, 0, 0}, ZILKMILFaceRepairOpt{1, 1, 1}}) {
      SCOPED_TRACE(std::to_string(options.repair_surface) + std::to_string(options.repair_loops));
      ZILKMILTplgyTrack track;
      const ZILKMILResult repaired = ZILKMILFaceRepair(face, &options, &track);
      if (!twin) {
        EXPECT_EQ(repaired, zilkmil::kResultSelfIntersecting);
        EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
        continue;
      }
      EXPECT_EQ(repaired, zilkmil::kResultOk);
      EXPECT_EQ(ZILKMILTrackMemoryFree(&track), zilkmil::kResultOk);
    }
  }
}

}  // namespace
