// Face surfaces cut down to their faces: sheets of every rebuilt kind keep their shape (kernel
// check, area) while their surfaces come to span exactly the face in each rebuilt direction; an
// analytic face is left alone; a refused attach leaves the body as it was; the periodic split
// runs the step after splitting.
#include <cmath>
#include <string>

#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/document/ps_trimutilcallback.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_periodicfacesplit.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/trimsheets.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil_testing/test_hooks.h"

namespace {

using TrimFaceSurfaces = ConnectorSession;
constexpr double kAreaRelTol = 1e-6;
constexpr double kRangeTol = 1e-7;

int RecOnlyFace(int body) {
  const std::vector<int> faces = testbody::List(ZILKMILBodyGetFaces, body);
  return faces.size() == 1 ? faces[0] : 0;
}

int RecFaceSurface(int face) {
  int surface = 0;
  ZILKMILLogical sense = 1;
  EXPECT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &sense), zilkmil::kResultOk);
  return surface;
}

TEST_F(TrimFaceSurfaces, RebuiltSurfacesSpanTheirFacesAndKeepTheShape) {
  const struct {
    const char* name;
    trimsheet::Kind kind;
    int surfaceClass;  // of the rebuilt surface
    bool inU, inV;     // the directions cut down
  } cases[] = {
      {"B-spline", trimsheet::Kind::kBSpline, zilkmil::kClassBSplineSurface, true, true},
      {"swept", trimsheet::Kind::kSwept, zilkmil::kClassSweptSurface, true, false},
      {"spun", trimsheet::Kind::kSpun, zilkmil::kClassSpunSurface, false, true},
      {"offset", trimsheet::Kind::kOffset, zilkmil::kClassOffsetSurface, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = trimsheet::Make(c.kind);
    ASSERT_NE(body, 0);
    const int face = RecOnlyFace(body);
    ASSERT_NE(face, 0);
    const int old = RecFaceSurface(face);
    const double area = testbody::Amount(body);
    {
      const Ps_TrimUtilCallback callback(Ps_TagPointer<Ps_FaceTag>(face));
      EXPECT_EQ(callback.NeedsRebuildInU(), c.inU);
      EXPECT_EQ(callback.NeedsRebuildInV(), c.inV);
    }

    Ps_TrimmingUtil::TrimFaceSurfaces(Ps_TagPointer<Ps_BodyTag>(body));

    const int now = RecFaceSurface(face);
    ASSERT_NE(now, old) << "no surface was rebuilt";
    int surfaceClass = 0;
    ASSERT_EQ(ZILKMILEntityGetClass(now, &surfaceClass), zilkmil::kResultOk);
    EXPECT_EQ(surfaceClass, c.surfaceClass);
    EXPECT_EQ(testbody::CheckFaults(body), 0);
    EXPECT_NEAR(testbody::Amount(body), area, area * kAreaRelTol);
    ZILKMILSpan surfaceSpan{}, faceSpan{};
    ASSERT_EQ(ZILKMILSurfaceGetSpan(now, &surfaceSpan), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILFaceGetSpan(face, &faceSpan), zilkmil::kResultOk);
    if (c.inU) {
      EXPECT_NEAR(surfaceSpan.u_low, faceSpan.u_low, kRangeTol);
      EXPECT_NEAR(surfaceSpan.u_high, faceSpan.u_high, kRangeTol);
    }
    if (c.inV) {
      EXPECT_NEAR(surfaceSpan.v_low, faceSpan.v_low, kRangeTol);
      EXPECT_NEAR(surfaceSpan.v_high, faceSpan.v_high, kRangeTol);
    }
  }
}

TEST_F(TrimFaceSurfaces, AnalyticFaceKeepsItsSurface) {
  const int body = trimsheet::Make(trimsheet::Kind::kCylinder);
  ASSERT_NE(body, 0);
  const int face = RecOnlyFace(body);
  const int old = RecFaceSurface(face);
  EXPECT_FALSE(Ps_TrimUtilCallback(Ps_TagPointer<Ps_FaceTag>(face)).NeedsRebuild());
  const std::string before = zilkmil::test::DumpPartition(partition_);
  Ps_TrimmingUtil::TrimFaceSurfaces(Ps_TagPointer<Ps_BodyTag>(body));
  EXPECT_EQ(RecFaceSurface(face), old);
  EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
}

// An offset always asks for its base to be cut down; an analytic base is left as it is, and
// then the face keeps its own offset surface: no new surface, nothing attached.
TEST_F(TrimFaceSurfaces, OffsetOfAnAnalyticBaseKeepsItsSurface) {
  ZILKMILOffsetSurfaceDef def;
  def.distance = 0.5;
  def.base_surface = testbody::Cylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0);
  int offset = 0;
  ASSERT_EQ(ZILKMILCreateOffsetSurface(&def, &offset), zilkmil::kResultOk);
  const int body = trimsheet::KernelSheet(offset, ZILKMILSpan{0.0, 0.0, 1.5, 3.0});
  ASSERT_NE(body, 0);
  const int face = RecOnlyFace(body);
  const int old = RecFaceSurface(face);
  const double area = testbody::Amount(body);
  EXPECT_TRUE(Ps_TrimUtilCallback(Ps_TagPointer<Ps_FaceTag>(face)).NeedsRebuild());
  const size_t surfaces = testbody::List(ZILKMILPartitionAskGeoms, partition_).size();
  Ps_TrimmingUtil::TrimFaceSurfaces(Ps_TagPointer<Ps_BodyTag>(body));
  EXPECT_EQ(RecFaceSurface(face), old);
  EXPECT_EQ(testbody::CheckFaults(body), 0);
  EXPECT_NEAR(testbody::Amount(body), area, area * kAreaRelTol);
  // Nothing made is left behind (the base's record may have been made on the way).
  EXPECT_LE(testbody::List(ZILKMILPartitionAskGeoms, partition_).size(), surfaces + 1);
}

// The kernel refuses the rebuilt surface (both attaches): the face keeps its surface and the
// partition holds exactly what it held, the rebuilt surface deleted.
TEST_F(TrimFaceSurfaces, RefusedAttachLeavesTheBodyAsItWas) {
  const int body = trimsheet::Make(trimsheet::Kind::kBSpline);
  ASSERT_NE(body, 0);
  const int face = RecOnlyFace(body);
  const int old = RecFaceSurface(face);
  const double area = testbody::Amount(body);
  const std::string before = zilkmil::test::DumpPartition(partition_);
  zilkmil::test::InjectResult("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, 2);
  Ps_TrimmingUtil::TrimFaceSurfaces(Ps_TagPointer<Ps_BodyTag>(body));
  Gk_ErrMgr::resetCounters();
  EXPECT_FALSE(Ps_Rollback::GetErrorStatus()) << "the face's failure leaked to the caller";
  EXPECT_EQ(RecFaceSurface(face), old);
  EXPECT_EQ(testbody::CheckFaults(body), 0);
  EXPECT_NEAR(testbody::Amount(body), area, area * kAreaRelTol);
  EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
}

// The order that ran the test above into a failure: a bracket whose work failed earlier, closed
// before the trim starts. Its failure is no status of the trim's caller, and the refused attach
// leaves neither a status nor a change.
TEST_F(TrimFaceSurfaces, RefusedAttachAfterAnEarlierFailedBracket) {
  {
    Ps_RollbackBracket earlier;
    earlier.Run([] { Ps_Rollback::GetErrorStatus() = true; });
    earlier.Close();
    ASSERT_TRUE(earlier.Failed());
  }
  const int body = trimsheet::Make(trimsheet::Kind::kBSpline);
  ASSERT_NE(body, 0);
  const int face = RecOnlyFace(body);
  const int old = RecFaceSurface(face);
  const std::string before = zilkmil::test::DumpPartition(partition_);
  zilkmil::test::InjectResult("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, 2);
  Ps_TrimmingUtil::TrimFaceSurfaces(Ps_TagPointer<Ps_BodyTag>(body));
  Gk_ErrMgr::resetCounters();
  EXPECT_FALSE(Ps_Rollback::GetErrorStatus()) << "a failure nobody here caused";
  EXPECT_EQ(RecFaceSurface(face), old);
  EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
}

// The periodic split cuts a B-spline cylinder into pieces and then cuts each piece's surface down
// to it: success, the same volume, a valid body, no piece on a surface wider than itself.
TEST_F(TrimFaceSurfaces, PeriodicSplitTrimsThePiecesItMade) {
  const int body = trimsheet::Make(trimsheet::Kind::kBSplineCylinderSolid);
  ASSERT_NE(body, 0);
  const double volume = testbody::Amount(body);
  ASSERT_EQ(Ps_PeriodicFaceSplit::SplitPeriodicFaces(body, false, 2), zilkmil::kResultOk);
  EXPECT_EQ(testbody::CheckFaults(body), 0);
  EXPECT_NEAR(testbody::Amount(body), volume, volume * kAreaRelTol);
  const std::vector<int> faces = testbody::List(ZILKMILBodyGetFaces, body);
  EXPECT_GT(faces.size(), 1u);
  for (int face : faces)
    EXPECT_FALSE(Ps_TrimUtilCallback(Ps_TagPointer<Ps_FaceTag>(face)).NeedsRebuild()) << face;
}

// A real model: every face of Bottom.brep whose surface reaches beyond it (36 B-spline faces)
// gets a surface spanning exactly the face in the directions cut; every face keeps its area and
// the body its check. A suite of its own: reading and checking this body takes seconds, and the
// sanitized build leaves the whole-model sweeps to the plain build.
using TrimRealModels = ConnectorSession;
TEST_F(TrimRealModels, BottomFacesGetSurfacesOfTheirOwnSize) {
  int body = 0;
  ASSERT_EQ(zilkmil::ImportBrepFile(ZILK_OCCT_DATA_DIR "/Bottom.brep", &body), zilkmil::kResultOk);
  struct Before {
    int face, surface;
    double area;
    bool inU, inV;
  };
  std::vector<Before> faces;
  for (int face : testbody::List(ZILKMILBodyGetFaces, body)) {
    const Ps_TrimUtilCallback callback(Ps_TagPointer<Ps_FaceTag>(face));
    faces.push_back(Before{face, RecFaceSurface(face), testbody::Amount(face),
                           callback.NeedsRebuildInU(), callback.NeedsRebuildInV()});
  }
  Ps_TrimmingUtil::TrimFaceSurfaces(Ps_TagPointer<Ps_BodyTag>(body));
  EXPECT_EQ(testbody::CheckFaults(body), 0);
  int rebuilt = 0;
  for (const Before& b : faces) {
    SCOPED_TRACE(b.face);
    EXPECT_NEAR(testbody::Amount(b.face), b.area, b.area * kAreaRelTol);
    EXPECT_FALSE(Ps_TrimUtilCallback(Ps_TagPointer<Ps_FaceTag>(b.face)).NeedsRebuild());
    const int now = RecFaceSurface(b.face);
    if (!b.inU && !b.inV) {
      EXPECT_EQ(now, b.surface);
      continue;
    }
    ++rebuilt;
    ZILKMILSpan surfaceSpan{}, faceSpan{};
    ASSERT_EQ(ZILKMILSurfaceGetSpan(now, &surfaceSpan), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILFaceGetSpan(b.face, &faceSpan), zilkmil::kResultOk);
    if (b.inU) {
      EXPECT_NEAR(surfaceSpan.u_low, faceSpan.u_low, kRangeTol);
      EXPECT_NEAR(surfaceSpan.u_high, faceSpan.u_high, kRangeTol);
    }
    if (b.inV) {
      EXPECT_NEAR(surfaceSpan.v_low, faceSpan.v_low, kRangeTol);
      EXPECT_NEAR(surfaceSpan.v_high, faceSpan.v_high, kRangeTol);
    }
  }
  EXPECT_GT(rebuilt, 0);
}

}  // namespace
