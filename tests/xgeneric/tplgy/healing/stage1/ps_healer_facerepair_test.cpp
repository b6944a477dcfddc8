// The healer's face repairs: a face's own surface taken off and put on again with the session's
// checks off, on every face of the cube and on seamed and poled faces, keeping volume, sign and a
// clean check; a refusal scripted in the kernel leaves the partition exactly as it was; the
// pcurves of curveless edges are made again, and a coedge keeps its old one until a new one took.
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;

struct FrOrientedSurface {
  int surface = 0;
  ZILKMILLogical sense = -1;
};

FrOrientedSurface FrSurfaceOf(int face) {
  FrOrientedSurface s;
  EXPECT_EQ(ZILKMILFaceGetOrientedSurface(face, &s.surface, &s.sense), zilkmil::kResultOk);
  return s;
}

std::vector<int> FrList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

int FrCoedgeCurve(int coedge) {
  int curve = 0;
  EXPECT_EQ(ZILKMILCoedgeGetCurve(coedge, &curve), zilkmil::kResultOk);
  return curve;
}

int FrFaceOfCoedge(int coedge) {
  int loop = 0, face = 0;
  EXPECT_EQ(ZILKMILCoedgeGetLoop(coedge, &loop), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILLoopGetFace(loop, &face), zilkmil::kResultOk);
  return face;
}

// Both check switches of the session, as a pair.
std::pair<int, int> FrCheckSwitches() {
  return {ZILKMILSessionIsSelf_X_CheckEnabled(), ZILKMILSessionIsContinuityCheckEnabled()};
}

// A sheet of a whole closed surface: a cylinder (one seam) or a sphere (a seam and two poles).
int FrClosedSheet(bool sphere) {
  int surface = 0;
  ZILKMILSpan span{};
  if (sphere) {
    ZILKMILSphereDef def;
    def.radius = 3.0;
    EXPECT_EQ(ZILKMILCreateSphere(&def, &surface), zilkmil::kResultOk);
    span = ZILKMILSpan{0.0, -M_PI / 2, 2 * M_PI, M_PI / 2};
  } else {
    ZILKMILCylinderDef def;
    def.radius = 2.0;
    EXPECT_EQ(ZILKMILCreateCylinder(&def, &surface), zilkmil::kResultOk);
    span = ZILKMILSpan{0.0, 0.0, 2 * M_PI, 5.0};
  }
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &sheet), zilkmil::kResultOk);
  return sheet;
}

// The catalogue's fault-free cube with one edge made curveless: each of its two coedges carries
// the edge's line embedded in its face's surface, and the line is taken off the edge.
// `coedges` gets the edge's coedges.
int FrCubeWithCurvelessEdge(std::vector<int>& coedges) {
  const int body = zilkmil::testing::EdgeWithoutCurve(true);
  const int edge = FrList(ZILKMILBodyGetEdges, body).at(0);
  int line = 0, curve = 0;
  ZILKMILDomain interval{};
  EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &line), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILEdgeGetDomain(edge, &interval), zilkmil::kResultOk);
  // Only a bounded curve is embedded: the line trimmed to the edge.
  EXPECT_EQ(ZILKMILCreateTrimCurve(line, interval.low, interval.high, &curve), zilkmil::kResultOk);
  coedges = FrList(ZILKMILEdgeGetCoedges, edge);
  for (const int coedge : coedges) {
    int surface = 0;
    EXPECT_EQ(ZILKMILFaceGetSurface(FrFaceOfCoedge(coedge), &surface), zilkmil::kResultOk);
    Ps_KernelArray<int> embedded;
    EXPECT_EQ(ZILKMILCurveEmbedOnSurface(curve, surface, embedded.count(), embedded.out()),
              zilkmil::kResultOk);
    EXPECT_EQ(embedded.Count(), 1);
    if (embedded.Count() != 1) return 0;
    const int spcurve = embedded[0];
    EXPECT_EQ(ZILKMILCoedgesAttachCurves(1, &coedge, &spcurve), zilkmil::kResultOk);
  }
  EXPECT_EQ(ZILKMILTplgyDeleteGeom(edge), zilkmil::kResultOk);
  return body;
}

class HealerFaceRepairTest : public TopologySession {};

// The surface goes back on with the sense it had: every face of the cube in turn, and the one
// face of the cube built with a face turned inwards, whose fault stays as it was. Each face
// keeps its surface tag, its sense and its name, and the cube its volume and its check.
TEST_F(HealerFaceRepairTest, ReattachKeepsSurfaceSenseAndVolumeOnEveryCubeFace) {
  const struct {
    const char* what;
    bool faceReversed;
  } cases[] = {{"cube", false}, {"cube with a face turned inwards", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::CubeFaceReversed(!c.faceReversed);
    ASSERT_NE(body, 0);
    const int faultsBefore = FaultCount(body);
    const double volumeBefore = Amount(body);
    if (!c.faceReversed) {
      EXPECT_EQ(faultsBefore, 0);
      EXPECT_NEAR(volumeBefore, 1000.0, 1e-9);
    }
    Ps_Healer healer(body);
    for (const int face : FrList(ZILKMILBodyGetFaces, body)) {
      const FrOrientedSurface before = FrSurfaceOf(face);
      const std::string name = zilkmil::testing::NameOf(face);
      EXPECT_EQ(healer.ReattachFaceSurface(face), zilkmil::kResultOk);
      const FrOrientedSurface after = FrSurfaceOf(face);
      EXPECT_EQ(after.surface, before.surface);
      EXPECT_EQ(after.sense, before.sense);
      EXPECT_EQ(zilkmil::testing::NameOf(face), name);
    }
    EXPECT_EQ(FaultCount(body), faultsBefore);
    EXPECT_NEAR(Amount(body), volumeBefore, 1e-9);
  }
}

// Seams and poles: a whole cylinder and a whole sphere keep their area and a clean check.
TEST_F(HealerFaceRepairTest, ReattachKeepsSeamedAndPoledFaces) {
  for (const bool sphere : {false, true}) {
    SCOPED_TRACE(sphere ? "sphere" : "cylinder");
    const int sheet = FrClosedSheet(sphere);
    ASSERT_NE(sheet, 0);
    const int faultsBefore = FaultCount(sheet);
    const double area = Amount(sheet);
    const double expected = sphere ? 4 * M_PI * 9.0 : 2 * M_PI * 2.0 * 5.0;
    EXPECT_NEAR(area, expected, 1e-6 * expected);
    const int face = FrList(ZILKMILBodyGetFaces, sheet).at(0);
    const FrOrientedSurface before = FrSurfaceOf(face);
    Ps_Healer healer(sheet);
    EXPECT_EQ(healer.ReattachFaceSurface(face), zilkmil::kResultOk);
    EXPECT_EQ(FrSurfaceOf(face).sense, before.sense);
    EXPECT_EQ(FaultCount(sheet), faultsBefore);
    EXPECT_NEAR(Amount(sheet), area, 1e-9 * area);
  }
}

// A refused detach or attach: the refusal is answered, the partition is exactly as it was (the
// face still has its surface) and both check switches are back, whichever way they stood.
TEST_F(HealerFaceRepairTest, RefusedReattachLeavesThePartitionAsItWas) {
  const struct {
    const char* function;
    ZILKMILResult refusal;
  } cases[] = {
      {"ZILKMILTplgyDeleteGeom", zilkmil::kResultEntityInUse},
      {"ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure},
      {"ZILKMILFacesAttachSurfaces", zilkmil::kResultSelfIntersecting},
  };
  const int body = zilkmil::testing::CubeFaceReversed(true);
  ASSERT_NE(body, 0);
  const int face = FrList(ZILKMILBodyGetFaces, body).at(2);
  for (const auto& c : cases) {
    for (const int switches : {0, 1}) {
      SCOPED_TRACE(std::string(c.function) + " refuses, checks " + std::to_string(switches));
      ZILKMILSessionSetSelf_X_CheckFlag(switches);
      ZILKMILSessionSetContinuityCheckFlag(switches);
      const zilktest::PartitionState state(partition_);
      Ps_Healer healer(body);
      {
        zilktest::KernelScript script;
        script.Answer(c.function, c.refusal);
        EXPECT_EQ(healer.ReattachFaceSurface(face), c.refusal);
      }
      EXPECT_TRUE(state.ExactlyAsItWas());
      EXPECT_EQ(FrCheckSwitches(), std::make_pair(switches, switches));
      EXPECT_NE(FrSurfaceOf(face).surface, 0);
    }
  }
  EXPECT_EQ(FaultCount(body), 0);
  EXPECT_NEAR(Amount(body), 1000.0, 1e-9);
}

// The curveless edge's coedge on the face gets a new pcurve in place of its old one, which is
// deleted; the coedge on the other face is not touched; the face keeps its surface and sense.
// (The kernel's body check and mass properties do not read coedge curves of curveless edges, so
// the partition's records, not the volume, show what changed.)
TEST_F(HealerFaceRepairTest, ReattachRemakesThePCurvesOfCurvelessEdges) {
  std::vector<int> coedges;
  const int body = FrCubeWithCurvelessEdge(coedges);
  ASSERT_NE(body, 0);
  ASSERT_EQ(coedges.size(), 2u);
  const int face = FrFaceOfCoedge(coedges[0]);
  const FrOrientedSurface before = FrSurfaceOf(face);
  const int oldOnFace = FrCoedgeCurve(coedges[0]);
  const int other = FrCoedgeCurve(coedges[1]);
  ASSERT_NE(oldOnFace, 0);
  const zilktest::PartitionState state(partition_);
  Ps_Healer healer(body);
  zilktest::KernelScript script;
  EXPECT_EQ(healer.ReattachFaceSurface(face), zilkmil::kResultOk);
  EXPECT_EQ(script.Calls("ZILKMILCreatePCurveFromCurveAndSurface"), 1);
  const int newOnFace = FrCoedgeCurve(coedges[0]);
  EXPECT_NE(newOnFace, 0);
  EXPECT_NE(newOnFace, oldOnFace);
  EXPECT_FALSE(Alive(oldOnFace));
  EXPECT_EQ(FrCoedgeCurve(coedges[1]), other);
  EXPECT_EQ(FrSurfaceOf(face).surface, before.surface);
  EXPECT_EQ(FrSurfaceOf(face).sense, before.sense);
  // One pcurve in place of another: nothing left behind.
  EXPECT_EQ(state.NewEntities(), 0);
}

// Pcurve requests that fail: tried at each of the four tolerances; a coedge whose requests all
// fail keeps its old pcurve, one whose last request succeeds takes the new one; a refused pcurve
// attach gives the coedge its old pcurve back and deletes the new one. The face keeps its
// surface and sense in every case, and no entity is left behind.
TEST_F(HealerFaceRepairTest, PCurveTriesAndRefusalsKeepTheOldPCurve) {
  const struct {
    const char* what;
    int failedRequests;  // the first requests answer 157
    bool attachRefused;
    int requests;
    bool replaced;
  } cases[] = {
      {"every request fails", 4, false, 4, false},
      {"the request at 1e-3 succeeds", 3, false, 4, true},
      {"the request at 1e-5 succeeds", 1, false, 2, true},
      {"the pcurve attach is refused", 0, true, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> coedges;
    const int body = FrCubeWithCurvelessEdge(coedges);
    ASSERT_NE(body, 0);
    const int face = FrFaceOfCoedge(coedges[0]);
    const int old = FrCoedgeCurve(coedges[0]);
    const FrOrientedSurface before = FrSurfaceOf(face);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    {
      zilktest::KernelScript script;
      if (c.failedRequests > 0)
        script.Answer("ZILKMILCreatePCurveFromCurveAndSurface", zilkmil::kResultFailure,
                      c.failedRequests);
      if (c.attachRefused) script.Answer("ZILKMILCoedgesAttachCurves", zilkmil::kResultFailure);
      // The answer is that of the last kernel call of the walk over the face's coedges.
      [[maybe_unused]] const ZILKMILResult result = healer.ReattachFaceSurface(face);
      EXPECT_EQ(script.Calls("ZILKMILCreatePCurveFromCurveAndSurface"), c.requests);
    }
    EXPECT_EQ(FrSurfaceOf(face).surface, before.surface);
    EXPECT_EQ(FrSurfaceOf(face).sense, before.sense);
    const int now = FrCoedgeCurve(coedges[0]);
    EXPECT_NE(now, 0);
    EXPECT_EQ(now == old, !c.replaced);
    EXPECT_EQ(state.NewEntities(), 0);
    if (!c.replaced) {
      EXPECT_TRUE(state.ExactlyAsItWas());
    }
    EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
}

}  // namespace

namespace {

// ---- The G1 re-make and the kernel's face repair -----------------------------------------------

int FrOnlyFace(int body) {
  const std::vector<int> faces = FrList(ZILKMILBodyGetFaces, body);
  EXPECT_EQ(faces.size(), 1u);
  return faces.empty() ? 0 : faces[0];
}

// A sheet on a cone.
int FrConeSheet() {
  ZILKMILConeDef def;
  def.radius = 2.0;
  def.half_angle = 0.3;
  int cone = 0, sheet = 0;
  EXPECT_EQ(ZILKMILCreateCone(&def, &cone), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(cone, ZILKMILSpan{0.0, 0.0, 3.0, 2.0}, &sheet),
            zilkmil::kResultOk);
  return sheet;
}

// Faces whose surface is no B-spline, and tags that are no face: false at once, nothing changed.
TEST_F(HealerFaceRepairTest, G1RemakeTakesOnlyBSplineFaces) {
  const int cone = FrConeSheet();
  const int plane = zilkmil::testing::HugePlaneFace(true);
  ASSERT_TRUE(cone != 0 && plane != 0);
  const struct {
    const char* what;
    int tag;
  } cases[] = {{"cone face", FrOnlyFace(cone)},
               {"plane face", FrOnlyFace(plane)},
               {"body", plane},
               {"dead tag", 987654}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool lenient : {false, true}) {
      const zilktest::PartitionState state(partition_);
      Ps_Healer healer(plane);
      EXPECT_FALSE(healer.RemakeFaceSurfaceG1(c.tag, lenient));
      EXPECT_TRUE(state.ExactlyAsItWas());
    }
  }
}

// The G1 re-make of a smooth B-spline patch under each attach outcome, in both modes. An attach
// that stood (at once, or with the checks off: 70) leaves a new surface on the face of the same
// area; a refusal (77, 157) is undone, the partition exactly as it was. Not lenient, the answer
// is true only when the attach stood; lenient, it is always true.
TEST_F(HealerFaceRepairTest, G1RemakeAnswersWhetherTheAttachStood) {
  const struct {
    const char* what;
    ZILKMILResult refusal;  // what the session's attach answers; 0: nothing scripted
    int refusals;
    bool stands;
  } cases[] = {
      {"attached", 0, 0, true},
      {"attached with the checks off", zilkmil::kResultBadSheetSurface, 1, true},
      {"refused as unfit (77)", zilkmil::kResultBadSheetSurface, 2, false},
      {"refused (157)", zilkmil::kResultFailure, 2, false},
  };
  for (const auto& c : cases) {
    for (const bool lenient : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (lenient ? ", lenient" : ""));
      const int sheet = zilkmil::testing::FoldedBSplinePatch(true);
      ASSERT_NE(sheet, 0);
      const int face = FrOnlyFace(sheet);
      const int surface = FrSurfaceOf(face).surface;
      const double area = Amount(face);
      const zilktest::PartitionState state(partition_);
      Ps_Healer healer(sheet);
      bool answer = false;
      {
        zilktest::KernelScript script;
        if (c.refusals > 0) script.Answer("ZILKMILFacesAttachSurfaces", c.refusal, c.refusals);
        answer = healer.RemakeFaceSurfaceG1(face, lenient);
      }
      EXPECT_EQ(answer, lenient || c.stands);
      EXPECT_EQ(FrOnlyFace(sheet), face);
      if (c.stands) {
        EXPECT_NE(FrSurfaceOf(face).surface, surface);
        EXPECT_FALSE(Alive(surface));
        EXPECT_NEAR(Amount(face), area, 1e-6 * area);
      } else {
        EXPECT_EQ(FrSurfaceOf(face).surface, surface);
        EXPECT_TRUE(state.ExactlyAsItWas());
      }
      EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), zilkmil::kResultOk);
    }
  }
}

// The folded patch: the kernel's face repair finds its surface crossing itself (86); the healer's
// face repair then answers the attach of the surface re-made with poles: a surface that stood is
// new on the face, otherwise the partition is as the edge repairs left it.
TEST_F(HealerFaceRepairTest, FaceRepairOfTheFoldedPatchRemakesTheSurfaceOrRollsBack) {
  {
    const int probe = zilkmil::testing::FoldedBSplinePatch();
    ASSERT_NE(probe, 0);
    const ZILKMILFaceRepairOpt options;
    ZILKMILTplgyTrack track;
    EXPECT_EQ(ZILKMILFaceRepair(FrOnlyFace(probe), &options, &track),
              zilkmil::kResultSelfIntersecting);
    if (track.records != nullptr) {
      EXPECT_EQ(ZILKMILTrackMemoryFree(&track), zilkmil::kResultOk);
    }
  }
  const int sheet = zilkmil::testing::FoldedBSplinePatch();
  ASSERT_NE(sheet, 0);
  int face = FrOnlyFace(sheet);
  const int surface = FrSurfaceOf(face).surface;
  const zilktest::PartitionState state(partition_);
  Ps_Healer healer(sheet);
  zilktest::KernelScript script;
  const ZILKMILResult result = healer.FaceRepair(face);
  EXPECT_EQ(script.Calls("ZILKMILFaceRepair"), 1);
  EXPECT_EQ(FrOnlyFace(sheet), face);
  const int now = FrSurfaceOf(face).surface;
  if (result == zilkmil::kResultOk || result == zilkmil::kResultAcceptedWithChecksOff) {
    EXPECT_NE(now, surface);
    EXPECT_FALSE(Alive(surface));
  } else {
    EXPECT_EQ(now, surface);
  }
  // A surface re-made but not taken is not left behind.
  EXPECT_LE(state.NewEntities(), 0);
}

// The face repair's three ways on a smooth B-spline patch, with the kernel's answers scripted: a
// refusal is answered as it is; 86 re-makes the face's surface from its net with poles, the
// patch keeping its area and a clean check; 86 with a refused attach answers the refusal and
// leaves the face its surface, nothing left behind. (The edge repairs before may note the edges'
// parameter ranges, so the partition's records are compared by count.)
TEST_F(HealerFaceRepairTest, FaceRepairAnswersTheKernelOrTheAttach) {
  const struct {
    const char* what;
    ZILKMILResult repair;
    bool attachRefused;
    ZILKMILResult result;
    bool remade;
  } cases[] = {
      {"repair refused", zilkmil::kResultFailure, false, zilkmil::kResultFailure, false},
      {"surface crosses itself", zilkmil::kResultSelfIntersecting, false, zilkmil::kResultOk, true},
      {"surface crosses itself, attach refused", zilkmil::kResultSelfIntersecting, true,
       zilkmil::kResultFailure, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int sheet = zilkmil::testing::FoldedBSplinePatch(true);
    ASSERT_NE(sheet, 0);
    int face = FrOnlyFace(sheet);
    const FrOrientedSurface before = FrSurfaceOf(face);
    const double area = Amount(sheet);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(sheet);
    ZILKMILResult result = zilkmil::kResultOk;
    {
      zilktest::KernelScript script;
      script.Answer("ZILKMILFaceRepair", c.repair);
      if (c.attachRefused) script.Answer("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, 2);
      result = healer.FaceRepair(face);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(FrOnlyFace(sheet), face);
    EXPECT_EQ(FrSurfaceOf(face).surface != before.surface, c.remade);
    EXPECT_EQ(FrSurfaceOf(face).sense, before.sense);
    EXPECT_LE(state.NewEntities(), 0);
    EXPECT_EQ(FaultCount(sheet), 0);
    EXPECT_NEAR(Amount(sheet), area, 1e-6 * area);
    EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), zilkmil::kResultOk);
  }
}

}  // namespace
