// The healing test catalogue under the body check with every switch on: each fixture gives the
// code the healers repair it by, naming the entities they read, at the fault's position; each
// fault-free twin checks clean; the sample models give what the healers may act on.
#include "zilktest/heal_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

namespace {

using zilkmil::testing::HealCatalogue;
using zilkmil::testing::HealCatalogueEntry;
using zilkmil::testing::HealFixture;

constexpr double kAnyCoordinate = std::numeric_limits<double>::quiet_NaN();

// The body check with every switch on.
std::vector<ZILKMILCheckError> HcCheck(int body) {
  return zilkmil::testing::CheckRecords(body, zilkmil::testing::EverySwitch());
}

int HcClassOf(int entity) {
  int cls = 0;
  if (entity) {
    EXPECT_EQ(ZILKMILEntityGetClass(entity, &cls), zilkmil::kResultOk);
  }
  return cls;
}

// A record the check must give: its code, the classes of its first and second entity (0: none)
// and its position (coordinates given as kAnyCoordinate are not compared).
struct HcRecord {
  int code;
  int first_class;
  int second_class;
  ZILKMILVector at;
  double within;
};

bool HcMatches(const ZILKMILCheckError& f, const HcRecord& r) {
  if (f.code != r.code || HcClassOf(f.entity) != r.first_class ||
      HcClassOf(f.entity_2) != r.second_class)
    return false;
  const double got[] = {f.position.x, f.position.y, f.position.z};
  const double want[] = {r.at.x, r.at.y, r.at.z};
  for (int k = 0; k < 3; ++k)
    if (!std::isnan(want[k]) && std::fabs(got[k] - want[k]) > r.within) return false;
  return true;
}

std::string HcDescribe(const std::vector<ZILKMILCheckError>& faults) {
  std::string out;
  for (const ZILKMILCheckError& f : faults)
    out += "\n  code " + std::to_string(f.code) + " on " + std::to_string(HcClassOf(f.entity)) +
           "/" + std::to_string(HcClassOf(f.entity_2)) + " at " + std::to_string(f.position.x) +
           " " + std::to_string(f.position.y) + " " + std::to_string(f.position.z);
  return out;
}

using namespace zilkmil;

class HealCatalogueCheck : public ZilkmilSession {};

TEST_F(HealCatalogueCheck, EachFixtureGivesTheRecordItsHealerReads) {
  const double a = kAnyCoordinate;
  struct Case {
    HealFixture fixture;
    HcRecord record;
  };
  const Case cases[] = {
      {HealFixture::kVertexOffEdges,
       {kFaultVertexNotOnCurve, kClassEdge, kClassVertex, {10, 10, 10}, 1e-3}},
      {HealFixture::kEdgeCurveOffFaces,
       {kFaultEdgeNotOnSurface, kClassFace, kClassEdge, {5, 0, 0}, 1e-4}},
      {HealFixture::kEdgeToleranceBelowGap,
       {kFaultEdgeOffPCurves, kClassEdge, kClassFace, {5, 0, 0}, 1e-4}},
      {HealFixture::kDuplicatedVertex, {kFaultShortEdge, kClassEdge, 0, {0, 0, 0}, 1e-5}},
      {HealFixture::kEdgeWithoutCurve, {kFaultEdgeNeedsCurve, kClassEdge, 0, {a, 0, 0}, 1e-9}},
      {HealFixture::kSolidInsideOut, {kFaultBodyInsideOut, kClassBody, 0, {5, 5, 5}, 1e-6}},
      {HealFixture::kCubeFaceReversed, {kFaultBadLoops, kClassFace, 0, {5, 5, 10}, 1e-6}},
      {HealFixture::kBowTieSheet, {kFaultFaceSelfIntersects, kClassFace, 0, {5, 5, 0}, 1e-6}},
      {HealFixture::kHourglassSheet, {kFaultFaceSelfIntersects, kClassFace, 0, {5, 5, 0}, 1e-6}},
      {HealFixture::kSpikeSheet, {kFaultFaceSelfIntersects, kClassFace, 0, {5, a, 0}, 1e-6}},
      {HealFixture::kFigureEightSheet, {kFaultLoopVertexTwice, kClassFace, 0, {5, 5, 0}, 1e-6}},
      {HealFixture::kSliverFaceCube, {kFaultFaceSelfIntersects, kClassFace, 0, {a, 0, 10}, 1e-6}},
      {HealFixture::kCrossingSheetFaces,
       {kFaultFacesInconsistent, kClassFace, kClassFace, {8, a, 0}, 1e-5}},
      {HealFixture::kOverlappingLumps,
       {kFaultFacesInconsistent, kClassFace, kClassFace, {a, a, a}, 0.0}},
      {HealFixture::kCubeMissingFace, {kFaultBadRegion, kClassShell, 0, {a, a, a}, 0.0}},
      {HealFixture::kFoldedBSplinePatch,
       {kFaultGeomSelfIntersects, kClassBSplineSurface, 0, {a, a, a}, 0.0}},
      {HealFixture::kCollapsedRowBSplinePatch,
       {kFaultGeomDegenerate, kClassBSplineSurface, 0, {5, 5, 0}, 1e-6}},
      {HealFixture::kHugePlaneFace, {kFaultSPCurveInvalid, kClassPlane, 0, {a, a, 0}, 1e-6}},
      {HealFixture::kKinkedBSplineWire, {kFaultNotG1, kClassEdge, 0, {10, 0, 0}, 1e-6}},
      {HealFixture::kNotchedTouchSheet,
       {kFaultFaceSelfIntersects, kClassFace, 0, {5 + 5e-5, 10, 0}, 1e-9}},
  };
  for (const Case& c : cases) {
    const HealCatalogueEntry& entry = zilkmil::testing::HealEntry(c.fixture);
    SCOPED_TRACE(entry.name);
    const int body = entry.build(false);
    ASSERT_NE(body, 0);
    const std::vector<ZILKMILCheckError> faults = HcCheck(body);
    bool found = false;
    for (const ZILKMILCheckError& f : faults) found = found || HcMatches(f, c.record);
    EXPECT_TRUE(found) << "code " << c.record.code << " missing from:" << HcDescribe(faults);
    // The records name live entities; a clash names both faces, each first once.
    for (const ZILKMILCheckError& f : faults) {
      EXPECT_TRUE(f.entity == 0 || HcClassOf(f.entity) != 0);
      if (f.code != kFaultFacesInconsistent) continue;
      bool mirrored = false;
      for (const ZILKMILCheckError& g : faults)
        mirrored =
            mirrored || (g.code == f.code && g.entity == f.entity_2 && g.entity_2 == f.entity);
      EXPECT_TRUE(mirrored) << f.entity << " " << f.entity_2;
    }
  }
}

// The kernel makes a missing pcurve from the edge's curve and the face's surface: nothing to
// report. A body an assembly places twice is sound in itself.
TEST_F(HealCatalogueCheck, WhatTheKernelCompletesOrAssembliesShareChecksClean) {
  for (HealFixture fixture : {HealFixture::kCoedgeWithoutPCurve, HealFixture::kInstancedTwice}) {
    const HealCatalogueEntry& entry = zilkmil::testing::HealEntry(fixture);
    SCOPED_TRACE(entry.name);
    const int body = entry.build(false);
    ASSERT_NE(body, 0);
    EXPECT_TRUE(HcCheck(body).empty()) << HcDescribe(HcCheck(body));
  }
  int assembly = 0;
  const int cube = zilkmil::testing::InstancedTwice(false, &assembly);
  EXPECT_EQ(TagList(ZILKMILPartGetReferringInstances, cube).size(), 2u);
}

TEST_F(HealCatalogueCheck, TwinsCheckCleanAndCarryNamesAndColours) {
  for (const HealCatalogueEntry& entry : HealCatalogue()) {
    if (!entry.has_twin) continue;
    SCOPED_TRACE(entry.name);
    const int twin = entry.build(true);
    ASSERT_NE(twin, 0);
    EXPECT_TRUE(HcCheck(twin).empty()) << HcDescribe(HcCheck(twin));
    EXPECT_EQ(zilkmil::testing::NameOf(twin), entry.name);
    for (int face : TagList(ZILKMILBodyGetFaces, twin)) {
      EXPECT_FALSE(zilkmil::testing::NameOf(face).empty());
      EXPECT_EQ(zilkmil::testing::ColourOf(face).size(), 3u);
    }
  }
}

// Reversing a solid turns its faces over and leaves its regions as they are: a sound cube comes
// out inside out (its volume refused as negative), twice reversed it is as it was, and the
// inside-out cube reversed once is sound. The check and the volume agree on every step.
TEST_F(HealCatalogueCheck, ReversingACubeTurnsItInsideOutAndBack) {
  struct Case {
    const char* name;
    bool twin;
    int reversals;
    bool inside_out;
  };
  const Case cases[] = {
      {"inside-out cube as built", false, 0, true},
      {"inside-out cube reversed once", false, 1, false},
      {"inside-out cube reversed twice", false, 2, true},
      {"sound cube reversed once", true, 1, true},
      {"sound cube reversed twice", true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::SolidInsideOut(c.twin);
    ASSERT_NE(body, 0);
    for (int i = 0; i < c.reversals; ++i) {
      ASSERT_EQ(ZILKMILReverseBodyOrientation(body), kResultOk);
    }
    EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body).size(), 6u);
    const std::vector<ZILKMILCheckError> faults = HcCheck(body);
    bool inside_out = false;
    for (const ZILKMILCheckError& f : faults)
      inside_out = inside_out || (f.code == kFaultBodyInsideOut && f.entity == body);
    EXPECT_EQ(inside_out, c.inside_out) << HcDescribe(faults);
    double volume = 0.0, periphery = 0.0;
    const ZILKMILResult r = ZILKMILGetMassProps(1, &body, 1.0, nullptr, &volume, nullptr, nullptr,
                                                nullptr, &periphery, 0);
    if (c.inside_out) {
      EXPECT_EQ(r, kResultMassPropsDegenerate) << "volume " << volume;
    } else {
      EXPECT_TRUE(faults.empty()) << HcDescribe(faults);
      EXPECT_EQ(r, kResultOk);
      EXPECT_NEAR(volume, 1000.0, 1e-6);
      EXPECT_NEAR(periphery, 600.0, 1e-6);
    }
  }
}

// A check of a body its last check saw unchanged answers what that check found, under any fault
// limit; any change, a rollback included, is seen by the next check.
TEST_F(HealCatalogueCheck, AgainOnAnUnchangedBodyAndAfterChanges) {
  auto same = [](const std::vector<ZILKMILCheckError>& a, const std::vector<ZILKMILCheckError>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].code != b[i].code || a[i].entity != b[i].entity || a[i].entity_2 != b[i].entity_2 ||
          a[i].position.x != b[i].position.x || a[i].position.y != b[i].position.y ||
          a[i].position.z != b[i].position.z)
        return false;
    return true;
  };
  auto first_only = [](int body) {
    ZILKMILBodyCheckOpt options = zilkmil::testing::EverySwitch();
    options.max_faults = 1;
    return zilkmil::testing::CheckRecords(body, options);
  };
  auto has = [](const std::vector<ZILKMILCheckError>& faults, int code) {
    for (const ZILKMILCheckError& f : faults)
      if (f.code == code) return true;
    return false;
  };

  // Faces crossing: the same records again, in the same order, and the first of them alone.
  const int crossing = zilkmil::testing::CrossingSheetFaces(false);
  ASSERT_NE(crossing, 0);
  const std::vector<ZILKMILCheckError> found = HcCheck(crossing);
  ASSERT_TRUE(has(found, kFaultFacesInconsistent)) << HcDescribe(found);
  EXPECT_TRUE(same(HcCheck(crossing), found)) << HcDescribe(found);
  const std::vector<ZILKMILCheckError> first = first_only(crossing);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(same(first, {found.front()}));

  // Another body checked in between changes nothing; reversing the solid cures it, going back
  // to the milestone before the reversal brings the fault back.
  const int solid = zilkmil::testing::SolidInsideOut(false);
  ASSERT_NE(solid, 0);
  ASSERT_TRUE(has(HcCheck(solid), kFaultBodyInsideOut));
  EXPECT_TRUE(same(HcCheck(crossing), found));
  ASSERT_TRUE(has(HcCheck(solid), kFaultBodyInsideOut));
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  ASSERT_EQ(ZILKMILReverseBodyOrientation(solid), kResultOk);
  EXPECT_TRUE(HcCheck(solid).empty());
  int n1 = 0, n2 = 0, n3 = 0;
  int *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, &n1, &a1, &n2, &a2, &n3, &a3), kResultOk);
  for (int* a : {a1, a2, a3}) {
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
  }
  EXPECT_TRUE(has(HcCheck(solid), kFaultBodyInsideOut));
  EXPECT_TRUE(has(first_only(solid), kFaultBodyInsideOut));
}

}  // namespace

namespace {

// The distance from a position to the nearest edge of a face.
double HcDistanceToBoundary(int face, const ZILKMILVector& at) {
  ZILKMILPointDef def;
  def.position = at;
  int point = 0, acorn = 0;
  EXPECT_EQ(ZILKMILCreatePoint(&def, &point), kResultOk);
  EXPECT_EQ(ZILKMILCreatePointMinimumBody(point, &acorn), kResultOk);
  double nearest = std::numeric_limits<double>::infinity();
  for (int edge : TagList(ZILKMILFaceGetEdges, face)) {
    ZILKMILTplgyRangeOpt options;
    int status = 0;
    ZILKMILRangeDualReport report;
    if (ZILKMILGetMinDistance(edge, acorn, &options, &status, &report) == kResultOk)
      nearest = std::min(nearest, report.distance);
  }
  EXPECT_EQ(ZILKMILDeleteEntity(1, &acorn), kResultOk);
  return nearest;
}

// The sample models, each checked once with every switch on (the face-against-face search on
// real models is the costly part of the check; these three are what the healers meet). A suite of
// its own: the sanitized build leaves the whole-model sweeps to the plain build.
class HealCatalogueSamples : public ZilkmilSession {};

TEST_F(HealCatalogueSamples, SampleModelsGiveWhatTheHealersMayActOn) {
  {
    SCOPED_TRACE("Bottom: valid");
    const int bottom = zilkmil::testing::BottomModel();
    ASSERT_NE(bottom, 0);
    EXPECT_TRUE(HcCheck(bottom).empty()) << HcDescribe(HcCheck(bottom));
  }
  {
    SCOPED_TRACE("Top: invalid, its records name live entities");
    const int top = zilkmil::testing::TopModel();
    ASSERT_NE(top, 0);
    const std::vector<ZILKMILCheckError> faults = HcCheck(top);
    EXPECT_FALSE(faults.empty());
    for (const ZILKMILCheckError& f : faults) {
      EXPECT_NE(HcClassOf(f.entity), 0) << f.code;
      if (f.entity_2) {
        EXPECT_NE(HcClassOf(f.entity_2), 0) << f.code;
      }
      if (f.code == kFaultFaceSelfIntersects) {
        EXPECT_EQ(HcClassOf(f.entity), kClassFace);
        EXPECT_LT(HcDistanceToBoundary(f.entity, f.position), 1e-3) << "on the face's boundary";
      }
    }
  }
  {
    SCOPED_TRACE("Motor-c: 17 solids in one body; a clash names faces of two lumps");
    const int motor = zilkmil::testing::MotorModel();
    ASSERT_NE(motor, 0);
    int solids = 0;
    for (int region : TagList(ZILKMILBodyGetLumps, motor)) {
      ZILKMILLogical solid = 0;
      ASSERT_EQ(ZILKMILRegionIsSolid(region, &solid), kResultOk);
      solids += solid ? 1 : 0;
    }
    EXPECT_EQ(solids, 17);
    for (const ZILKMILCheckError& f : HcCheck(motor)) {
      if (f.code != kFaultFacesInconsistent) continue;
      ASSERT_EQ(HcClassOf(f.entity), kClassFace);
      ASSERT_EQ(HcClassOf(f.entity_2), kClassFace);
      int shells[2][2] = {{0, 0}, {0, 0}};
      ASSERT_EQ(ZILKMILFaceGetShells(f.entity, shells[0]), kResultOk);
      ASSERT_EQ(ZILKMILFaceGetShells(f.entity_2, shells[1]), kResultOk);
      int regions[2] = {0, 0};
      for (int k = 0; k < 2; ++k) {
        // The shell on the face's solid side (the other is the exterior's).
        for (int s : shells[k]) {
          int region = 0;
          ZILKMILLogical solid = 0;
          if (s && ZILKMILShellGetRegion(s, &region) == kResultOk &&
              ZILKMILRegionIsSolid(region, &solid) == kResultOk && solid)
            regions[k] = region;
        }
      }
      EXPECT_NE(regions[0], 0);
      EXPECT_NE(regions[0], regions[1]) << "faces of one lump";
    }
  }
}

}  // namespace
