// The stage-2 healer's face repair and surface re-lofting on real faces: the kernel repair's two
// runs inside one lofting event pair, a crossing surface re-lofted onto its face or replaced by
// new sheets that check clean and keep the names and colours, every attempt that fails undone to
// the last record, and the rebuild of collapsed surfaces that touches only unused geometry.
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

// The private face repair members, as the tests drive them.
struct Ps_Healer2FaceRepairProbe {
  static ZILKMILResult FaceRepair(Ps_Healer2& healer, int& face) { return healer.FaceRepair(face); }
  static ZILKMILResult FixSurfSelfInterxn(Ps_Healer2& healer, int& face) {
    return healer.FixSurfSelfInterxn(face);
  }
  static ZILKMILResult Fixdegeneracy(Ps_Healer2& healer, int surface) {
    return healer.Fixdegeneracy(surface);
  }
};

namespace {

using zilkmil::testing::HealFixture;

const std::vector<double> kFrtBodyColour = {0.25, 0.5, 0.75};

std::vector<int> FrtList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

// A flat bilinear B-spline sheet over [x0, x1] x [0, 10], named, its face named and coloured.
int FrtFlatPatch(double x0, double x1, const std::string& name) {
  const double poles[] = {x0, 0, 0, x0, 10, 0, x1, 0, 0, x1, 10, 0};
  const double knots[] = {0, 0, 1, 1};
  int surface = 0;
  EXPECT_EQ(ZILKMILCreateBSplSurface_2(3, 2, 2, 2, 2, poles, knots, knots, 0, 0, &surface),
            zilkmil::kResultOk);
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, ZILKMILSpan{0, 0, 1, 1}, &sheet),
            zilkmil::kResultOk);
  EXPECT_TRUE(zilkmil::testing::Label(sheet, name, kFrtBodyColour));
  EXPECT_TRUE(zilkmil::testing::Label(FrtList(ZILKMILBodyGetFaces, sheet).at(0), name + " face",
                                      {1.0, 0.0, 0.0}));
  // Surfaces of this test have no other user.
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &surface);
  return sheet;
}

// A one-face sheet of a whole sphere (radius 5) or torus (5, 2), named and coloured.
int FrtAnalyticSheet(bool torus) {
  int surface = 0;
  if (torus) {
    ZILKMILTorusDef def;
    def.major_radius = 5.0;
    def.minor_radius = 2.0;
    EXPECT_EQ(ZILKMILCreateTorus(&def, &surface), zilkmil::kResultOk);
  } else {
    ZILKMILSphereDef def;
    def.radius = 5.0;
    EXPECT_EQ(ZILKMILCreateSphere(&def, &surface), zilkmil::kResultOk);
  }
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILSurfaceGetSpan(surface, &span), zilkmil::kResultOk);
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &sheet), zilkmil::kResultOk);
  EXPECT_TRUE(zilkmil::testing::Label(sheet, torus ? "torus" : "sphere", kFrtBodyColour));
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &surface);
  return sheet;
}

// The catalogue fixture with a colour on the body too, so that a replacement can be seen to
// carry the body's name and colour.
int FrtCatalogueSheet(HealFixture fixture, bool twin) {
  const int body = zilkmil::testing::BuildHealFixture(fixture, twin);
  EXPECT_NE(body, 0);
  int definition = 0, colour = 0;
  EXPECT_EQ(ZILKMILGetAttribDefByName("ATTRIB_XGENERIC_COLOUR", &definition), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILCreateEmptyAttrib(body, definition, &colour), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILAttribSetDoubles(colour, 0, 3, kFrtBodyColour.data()), zilkmil::kResultOk);
  return body;
}

// The geometry check of the healer reports the surface crossing itself at the point (the
// kernel's check does not look for folds of B-spline surfaces; the body check does).
void FrtScriptCrossing(zilktest::KernelScript& script, int surface, const ZILKMILVector& at) {
  script.Report("ZILKMILGeometryCheck",
                {zilktest::Fault(zilkmil::kFaultGeomSelfIntersects, surface, 0, at)});
}

// Where the body check finds the face's surface crossing itself.
ZILKMILVector FrtCrossingOf(int body) {
  for (const ZILKMILCheckError& fault : zilkmil::testing::CheckRecords(body))
    if (fault.code == zilkmil::kFaultGeomSelfIntersects) return fault.position;
  ADD_FAILURE() << "the body check finds no crossing";
  return ZILKMILVector();
}

// Two flat patches side by side sewn into one sheet of two faces, each covering its whole
// surface; the sheet is named and coloured, its faces keep their names and colours.
int FrtTwoFaceSheet() {
  int sheets[2] = {FrtFlatPatch(0, 10, "left"), FrtFlatPatch(10, 20, "right")};
  int nSewn = 0, nUnsewn = 0, nProblems = 0;
  int *sewn = nullptr, *unsewn = nullptr;
  ZILKMILBodyProblemGroup* problems = nullptr;
  EXPECT_EQ(ZILKMILStitchBodies(2, sheets, 1e-5, nullptr, &nSewn, &sewn, &nUnsewn, &unsewn,
                                &nProblems, &problems),
            zilkmil::kResultOk);
  const int sheet = nSewn == 1 && nUnsewn == 0 ? sewn[0] : 0;
  for (int* a : {sewn, unsewn}) {
    if (a != nullptr) {
      EXPECT_EQ(ZILKMILArrayDelete(a), zilkmil::kResultOk);
    }
  }
  for (int i = 0; i < nProblems; ++i)
    EXPECT_EQ(ZILKMILArrayDelete(problems[i].entities), zilkmil::kResultOk);
  if (problems != nullptr) {
    EXPECT_EQ(ZILKMILArrayDelete(problems), zilkmil::kResultOk);
  }
  EXPECT_NE(sheet, 0);
  return sheet;
}

// A one-face sheet whose cubic profile loops over itself along its whole length (extruded 10
// along z): every iso-curve across the loop keeps it, so no loft through them is free of it.
int FrtLoopedSheet() {
  const Ps_SelfIntersectionCheckGuard noSelfIntersectionCheck(false);
  const Ps_ContinuityCheckGuard noContinuityCheck(false);
  const double profile[4][2] = {{0, 0}, {15, 10}, {-5, 10}, {10, 0}};
  std::vector<double> poles;
  for (const auto& p : profile)
    for (double z : {0.0, 10.0}) poles.insert(poles.end(), {p[0], p[1], z});
  const double uKnots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const double vKnots[] = {0, 0, 1, 1};
  int surface = 0;
  EXPECT_EQ(ZILKMILCreateBSplSurface_2(3, 4, 2, 4, 2, poles.data(), uKnots, vKnots, 0, 0, &surface),
            zilkmil::kResultOk);
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, ZILKMILSpan{0, 0, 1, 1}, &sheet),
            zilkmil::kResultOk);
  EXPECT_TRUE(zilkmil::testing::Label(sheet, "looped patch", kFrtBodyColour));
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &surface);
  return sheet;
}

// The point of the surface at the middle of its span.
ZILKMILVector FrtMiddleOf(int surface) {
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILSurfaceGetSpan(surface, &span), zilkmil::kResultOk);
  const ZILKMILUVPoint uv{0.5 * (span.u_low + span.u_high), 0.5 * (span.v_low + span.v_high)};
  ZILKMILVector point;
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, uv, 0, 0, 0, &point), zilkmil::kResultOk);
  return point;
}

class Healer2FaceRepairTest : public TopologySession {};

// Both kernel runs of the face repair on every face of a cube, with one lofting event pair per
// face between them; a first run that answers 86 makes the healer look at the surface, which a
// plane passes, so nothing is re-lofted. The answer is the second run's.
TEST_F(Healer2FaceRepairTest, FaceRepairRunsBothSettingsAroundOneLoftingPairPerFace) {
  const struct {
    const char* what;
    ZILKMILResult answer;  // scripted answer of the kernel repair; 0: the kernel's own
    int scripted;          // runs that get the scripted answer
    int looks;             // geometry checks made by the healer
    ZILKMILResult result;
  } cases[] = {
      {"kernel answers", 0, 0, 0, zilkmil::kResultOk},
      {"first run finds a crossing", zilkmil::kResultSelfIntersecting, 1, 1, zilkmil::kResultOk},
      {"both runs refused", zilkmil::kResultFailure, 2, 0, zilkmil::kResultFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const double volume = zilkmil::testing::Amount(body);
    Ps_Healer2 healer(body);
    for (int face : FrtList(ZILKMILBodyGetFaces, body)) {
      const int surface = zilkmil::testing::SurfaceOf(face);
      zilktest::TaskEventRecorder events;
      zilktest::KernelScript script;
      if (c.scripted > 0) script.Answer("ZILKMILFaceRepair", c.answer, c.scripted);
      EXPECT_EQ(Ps_Healer2FaceRepairProbe::FaceRepair(healer, face), c.result);
      EXPECT_EQ(script.Calls("ZILKMILFaceRepair"), 2);
      EXPECT_EQ(script.Calls("ZILKMILGeometryCheck"), c.looks);
      EXPECT_EQ(zilkmil::testing::SurfaceOf(face), surface);
      ASSERT_EQ(events.Events().size(), 2u);
      EXPECT_TRUE(events.Balanced());
      EXPECT_EQ(events.Names(),
                (std::vector<std::string>{"FaceRepair_LoftingStart", "FaceRepair_LoftingEnd"}));
      for (const zilktest::TaskEventRecord& e : events.Events()) {
        EXPECT_EQ(e.task, "FaceRepairLofting");
        EXPECT_EQ(e.level, 50);
        EXPECT_EQ(e.result, 0u);
        EXPECT_FALSE(e.flag);
      }
    }
    EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(body), volume, 1e-9));
    EXPECT_TRUE(healer.ResultBodies.IsEmpty());
  }
}

// A crossing found on a B-spline sheet: the loft away from it goes on the face when the face then
// checks clean; when the face refuses it, a one-face sheet of the loft replaces the body, with
// the body's name and colour and the face's; a loft the kernel refuses as a sheet (77) is tried
// once more through the sparse iso-curves.
TEST_F(Healer2FaceRepairTest, CrossingSheetGetsALoftedSurfaceOrAReplacementSheet) {
  const struct {
    const char* what;
    HealFixture fixture;
    int attachRefusals;  // refused surface attachments
    bool sheetRefused;   // the first sheet refused with 77
    bool onFace;         // the loft ends on the face
    int sheets;          // sheet makings
    int lofts;
  } cases[] = {
      {"arch: loft on the face", HealFixture::kFoldedBSplinePatch, 0, false, true, 0, 1},
      {"arch: replacement sheet", HealFixture::kFoldedBSplinePatch, 20, false, false, 1, 1},
      {"arch: sheet after the sparse retry", HealFixture::kFoldedBSplinePatch, 20, true, false, 2,
       2},
      {"patch: loft on the face", HealFixture::kCollapsedRowBSplinePatch, 0, false, true, 0, 1},
      {"patch: sheet after the sparse retry", HealFixture::kCollapsedRowBSplinePatch, 20, true,
       false, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = FrtCatalogueSheet(c.fixture, true);
    int face = FrtList(ZILKMILBodyGetFaces, body).at(0);
    const int surface = zilkmil::testing::SurfaceOf(face);
    const double area = zilkmil::testing::Amount(body);
    const std::string faceName = zilkmil::testing::NameOf(face);
    const std::vector<double> faceColour = zilkmil::testing::ColourOf(face);
    const zilktest::PartitionState state(partition_);

    Ps_Healer2 healer(body);
    {
      zilktest::KernelScript script;
      FrtScriptCrossing(script, surface, FrtMiddleOf(surface));
      if (c.attachRefusals > 0)
        script.Answer("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, c.attachRefusals);
      if (c.sheetRefused)
        script.Answer("ZILKMILSurfaceMakeSheetBody", zilkmil::kResultBadSheetSurface);
      EXPECT_EQ(Ps_Healer2FaceRepairProbe::FixSurfSelfInterxn(healer, face), zilkmil::kResultOk);
      EXPECT_EQ(script.Calls("ZILKMILSurfaceMakeSheetBody"), c.sheets);
      EXPECT_EQ(script.Calls("ZILKMILCreateLoftedBSplSrfFromBSplCrv"), c.lofts);
    }
    EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
    EXPECT_EQ(state.NewAllocations(), 0);
    if (c.onFace) {
      EXPECT_NE(zilkmil::testing::SurfaceOf(face), surface);
      EXPECT_FALSE(zilkmil::testing::Alive(surface));
      EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(body), area, 1e-4));
      EXPECT_EQ(healer.ReplacementBody, 0);
      EXPECT_TRUE(healer.ResultBodies.IsEmpty());
      // The old surface went for the new one; the iso-curves and spare lofts went too.
      EXPECT_LE(state.NewEntities(), 0);
      continue;
    }
    EXPECT_EQ(zilkmil::testing::SurfaceOf(face), surface);
    ASSERT_NE(healer.ReplacementBody, 0);
    ASSERT_EQ(healer.ResultBodies.Count(), 1);
    const int sheet = healer.ResultBodies[0];
    EXPECT_EQ(sheet, healer.ReplacementBody);
    EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(sheet), area, 1e-4));
    EXPECT_EQ(zilkmil::testing::NameOf(sheet), zilkmil::testing::NameOf(body));
    EXPECT_EQ(zilkmil::testing::ColourOf(sheet), kFrtBodyColour);
    const std::vector<int> sheetFaces = FrtList(ZILKMILBodyGetFaces, sheet);
    ASSERT_EQ(sheetFaces.size(), 1u);
    EXPECT_EQ(zilkmil::testing::NameOf(sheetFaces[0]), faceName);
    EXPECT_EQ(zilkmil::testing::ColourOf(sheetFaces[0]), faceColour);
  }
}

// When no loft gives the face a sound surface or sheet, both ways are tried in full, the answer
// is 86 and the partition is exactly as it was, with nothing left behind: analytic sheets (no
// B-spline iso-curves to loft), a patch looped along its whole length (every loft through its
// iso-curves still folds) and a patch whose lofts the kernel refuses.
TEST_F(Healer2FaceRepairTest, CrossingThatNoLoftRepairsLeavesThePartitionAsItWas) {
  const struct {
    const char* what;
    int (*build)();
    bool refuseLofts;
  } cases[] = {
      {"sphere", [] { return FrtAnalyticSheet(false); }, false},
      {"torus", [] { return FrtAnalyticSheet(true); }, false},
      {"looped patch", FrtLoopedSheet, false},
      {"lofts refused", [] { return FrtCatalogueSheet(HealFixture::kFoldedBSplinePatch, true); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = c.build();
    ASSERT_NE(body, 0);
    int face = FrtList(ZILKMILBodyGetFaces, body).at(0);
    const int surface = zilkmil::testing::SurfaceOf(face);
    const std::vector<ZILKMILCheckError> before = zilkmil::testing::CheckRecords(body);
    bool folded = false;
    for (const ZILKMILCheckError& f : before)
      folded = folded || f.code == zilkmil::kFaultGeomSelfIntersects;
    const ZILKMILVector at = folded ? FrtCrossingOf(body) : FrtMiddleOf(surface);
    const zilktest::PartitionState state(partition_);

    Ps_Healer2 healer(body);
    zilktest::KernelScript script;
    FrtScriptCrossing(script, surface, at);
    if (c.refuseLofts)
      script.Answer("ZILKMILCreateLoftedBSplSrfFromBSplCrv", zilkmil::kResultFailure, 10);
    EXPECT_EQ(Ps_Healer2FaceRepairProbe::FixSurfSelfInterxn(healer, face),
              zilkmil::kResultSelfIntersecting);
    // Two lofts of each way: in u and in v.
    EXPECT_EQ(script.Calls("ZILKMILCreateLoftedBSplSrfFromBSplCrv"), 4);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
    EXPECT_EQ(healer.ReplacementBody, 0);
    EXPECT_TRUE(healer.ResultBodies.IsEmpty());
  }
}

// The folded patch as deep healing repairs its face: the kernel repair finds the tuck with the
// first setting (86) and the loft through the iso-curves clear of it is flat. The face refuses it
// (its own edges keep the tuck and would leave the surface), so a sheet of the loft replaces the
// body, with the body's name and colour and the face's; the face keeps its folded surface and the
// second run reports it (86), which is the answer. The sheet checks clean over the patch's plane.
TEST_F(Healer2FaceRepairTest, FoldedPatchIsReplacedByASheetOfTheLoftUnderDeepHealing) {
  const int body = FrtCatalogueSheet(HealFixture::kFoldedBSplinePatch, false);
  ASSERT_NE(body, 0);
  int face = FrtList(ZILKMILBodyGetFaces, body).at(0);
  const int surface = zilkmil::testing::SurfaceOf(face);
  const std::string faceName = zilkmil::testing::NameOf(face);
  const std::vector<double> faceColour = zilkmil::testing::ColourOf(face);
  // Away from the tuck the patch is the square 0 <= x <= 10, y = 0, 0 <= z <= 10.
  const double flatArea = 100.0;

  // The loops-only setting, which the healer runs first, reports the tuck and changes nothing.
  {
    const zilktest::PartitionState state(partition_);
    ZILKMILFaceRepairOpt loopsOnly;
    loopsOnly.repair_loops = 1;
    ZILKMILTplgyTrack track;
    EXPECT_EQ(ZILKMILFaceRepair(face, &loopsOnly, &track), zilkmil::kResultSelfIntersecting);
    EXPECT_TRUE(state.ExactlyAsItWas());
  }

  Ps_Healer2 healer(body);
  zilktest::TaskEventRecorder events;
  EXPECT_EQ(Ps_Healer2FaceRepairProbe::FaceRepair(healer, face), zilkmil::kResultSelfIntersecting);
  EXPECT_TRUE(events.Balanced());
  EXPECT_EQ(events.Names(),
            (std::vector<std::string>{"FaceRepair_LoftingStart", "FaceRepair_LoftingEnd"}));
  EXPECT_EQ(zilkmil::testing::SurfaceOf(face), surface);

  ASSERT_NE(healer.ReplacementBody, 0);
  ASSERT_EQ(healer.ResultBodies.Count(), 1);
  const int sheet = healer.ResultBodies[0];
  EXPECT_EQ(sheet, healer.ReplacementBody);
  EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
  EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(sheet), flatArea, 1e-6));
  EXPECT_EQ(zilkmil::testing::NameOf(sheet), zilkmil::testing::NameOf(body));
  EXPECT_EQ(zilkmil::testing::ColourOf(sheet), kFrtBodyColour);
  const std::vector<int> sheetFaces = FrtList(ZILKMILBodyGetFaces, sheet);
  ASSERT_EQ(sheetFaces.size(), 1u);
  EXPECT_EQ(zilkmil::testing::NameOf(sheetFaces[0]), faceName);
  EXPECT_EQ(zilkmil::testing::ColourOf(sheetFaces[0]), faceColour);
}

// A face covering its whole surface in a sheet of two faces: a loft its face refuses becomes a
// sheet of its own, followed by a sheet of the other face; both carry the body's name and colour
// and the faces theirs, and together they cover the body's area. When the second sheet cannot be
// made, the first goes again and the face is reported as not repaired.
TEST_F(Healer2FaceRepairTest, SplitSheetGivesBothSheetsOrNeither) {
  for (const bool restRefused : {false, true}) {
    SCOPED_TRACE(restRefused ? "second sheet refused" : "both sheets made");
    const int body = FrtTwoFaceSheet();
    ASSERT_NE(body, 0);
    const std::vector<int> faces = FrtList(ZILKMILBodyGetFaces, body);
    ASSERT_EQ(faces.size(), 2u);
    int face = faces[0];
    const int other = faces[1];
    const int surface = zilkmil::testing::SurfaceOf(face);
    const double area = zilkmil::testing::Amount(body);
    const zilktest::PartitionState state(partition_);

    Ps_Healer2 healer(body);
    {
      zilktest::KernelScript script;
      FrtScriptCrossing(script, surface, FrtMiddleOf(surface));
      script.Answer("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, 20);
      if (restRefused) script.Answer("ZILKMILFaceMakeSheetBody", zilkmil::kResultFailure, 10);
      EXPECT_EQ(Ps_Healer2FaceRepairProbe::FixSurfSelfInterxn(healer, face),
                restRefused ? zilkmil::kResultSelfIntersecting : zilkmil::kResultOk);
      // The sheet of the other face was asked for (once in each way when refused).
      EXPECT_EQ(script.Calls("ZILKMILFaceMakeSheetBody"), restRefused ? 2 : 1);
    }
    EXPECT_EQ(healer.ReplacementBody, 0);
    if (restRefused) {
      EXPECT_TRUE(healer.ResultBodies.IsEmpty());
      EXPECT_TRUE(state.ExactlyAsItWas());
      EXPECT_TRUE(state.NothingLeftBehind());
      continue;
    }
    ASSERT_EQ(healer.ResultBodies.Count(), 2);
    const int lofted = healer.ResultBodies[0], rest = healer.ResultBodies[1];
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(
        zilkmil::testing::Amount(lofted) + zilkmil::testing::Amount(rest), area, 1e-4));
    for (const int sheet : {lofted, rest}) {
      EXPECT_EQ(zilkmil::testing::FaultCount(sheet), 0);
      EXPECT_EQ(zilkmil::testing::NameOf(sheet), zilkmil::testing::NameOf(body));
      EXPECT_EQ(zilkmil::testing::ColourOf(sheet), kFrtBodyColour);
    }
    const std::vector<int> loftedFaces = FrtList(ZILKMILBodyGetFaces, lofted);
    const std::vector<int> restFaces = FrtList(ZILKMILBodyGetFaces, rest);
    ASSERT_EQ(loftedFaces.size(), 1u);
    ASSERT_EQ(restFaces.size(), 1u);
    EXPECT_EQ(zilkmil::testing::NameOf(loftedFaces[0]), zilkmil::testing::NameOf(face));
    EXPECT_EQ(zilkmil::testing::ColourOf(loftedFaces[0]), zilkmil::testing::ColourOf(face));
    EXPECT_EQ(zilkmil::testing::NameOf(restFaces[0]), zilkmil::testing::NameOf(other));
  }
}

// The replacement sheet joins the result bodies whatever they held before, once.
TEST_F(Healer2FaceRepairTest, ReplacementSheetJoinsTheResultsOnce) {
  for (const bool othersListed : {false, true}) {
    SCOPED_TRACE(othersListed ? "other results" : "no results");
    const int body = FrtCatalogueSheet(HealFixture::kCollapsedRowBSplinePatch, true);
    int face = FrtList(ZILKMILBodyGetFaces, body).at(0);
    const int surface = zilkmil::testing::SurfaceOf(face);
    const int earlier = othersListed ? FrtFlatPatch(20, 30, "earlier") : 0;
    Ps_Healer2 healer(body);
    if (othersListed) healer.ResultBodies.Add(earlier);
    // The first run makes the sheet; the second puts a loft on the face, the sheet made before
    // staying listed once.
    for (int run = 0; run < 2; ++run) {
      zilktest::KernelScript script;
      FrtScriptCrossing(script, surface, FrtMiddleOf(surface));
      if (run == 0) script.Answer("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, 20);
      EXPECT_EQ(Ps_Healer2FaceRepairProbe::FixSurfSelfInterxn(healer, face), zilkmil::kResultOk);
      EXPECT_EQ(script.Calls("ZILKMILSurfaceMakeSheetBody"), run == 0 ? 1 : 0);
    }
    EXPECT_NE(zilkmil::testing::SurfaceOf(face), surface);
    ASSERT_NE(healer.ReplacementBody, 0);
    const std::vector<int> expected = othersListed
                                          ? std::vector<int>{earlier, healer.ReplacementBody}
                                          : std::vector<int>{healer.ReplacementBody};
    EXPECT_EQ(std::vector<int>(healer.ResultBodies.begin(), healer.ResultBodies.end()), expected);
  }
}

// A bilinear B-spline sheet whose side at u = 0 has collapsed to a point (a triangle of area 50).
int FrtTrianglePatch() {
  const Ps_SelfIntersectionCheckGuard noSelfIntersectionCheck(false);
  const Ps_ContinuityCheckGuard noContinuityCheck(false);
  const double poles[] = {0, 0, 0, 0, 0, 0, 10, 0, 0, 10, 10, 0};
  const double knots[] = {0, 0, 1, 1};
  int surface = 0;
  EXPECT_EQ(ZILKMILCreateBSplSurface_2(3, 2, 2, 2, 2, poles, knots, knots, 0, 0, &surface),
            zilkmil::kResultOk);
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, ZILKMILSpan{0, 0, 1, 1}, &sheet),
            zilkmil::kResultOk);
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &surface);
  return sheet;
}

// A free whole sphere: a surface no face holds, whose poles collapse its v sides.
int FrtFreeSphere() {
  ZILKMILSphereDef def;
  def.radius = 5.0;
  int sphere = 0;
  EXPECT_EQ(ZILKMILCreateSphere(&def, &sphere), zilkmil::kResultOk);
  return sphere;
}

// An SP-curve built on the surface along its u iso-curve at the middle of the span.
int FrtCurveOn(int surface) {
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILSurfaceGetSpan(surface, &span), zilkmil::kResultOk);
  int iso = 0;
  EXPECT_EQ(ZILKMILSurfaceUIsoparamCurve(surface, 0.5 * (span.u_low + span.u_high), &iso),
            zilkmil::kResultOk);
  Ps_KernelArray<int> spcurves;
  EXPECT_EQ(ZILKMILCurveEmbedOnSurface(iso, surface, spcurves.count(), spcurves.out()),
            zilkmil::kResultOk);
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &iso);
  return spcurves.Count() == 1 ? spcurves[0] : 0;
}

// The rebuild of a collapsed surface: entities that are no surface, and surfaces without a
// collapsed side, are left alone; a collapsed surface no face holds is deleted, and when geometry
// is built on it, only that geometry which nothing uses goes.
TEST_F(Healer2FaceRepairTest, FixdegeneracyTouchesOnlyUnusedGeometry) {
  // Not a surface: a face.
  {
    const int body = FrtFlatPatch(0, 10, "flat");
    const zilktest::PartitionState state(partition_);
    Ps_Healer2 healer(body);
    EXPECT_EQ(
        Ps_Healer2FaceRepairProbe::Fixdegeneracy(healer, FrtList(ZILKMILBodyGetFaces, body)[0]),
        zilkmil::kResultFailure);
    // No side collapsed: the patch's surface.
    const int surface = zilkmil::testing::SurfaceOf(FrtList(ZILKMILBodyGetFaces, body)[0]);
    EXPECT_EQ(Ps_Healer2FaceRepairProbe::Fixdegeneracy(healer, surface), zilkmil::kResultFailure);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
  }
  // The one face of a collapsed surface refuses its rebuilt surface (its edge along the
  // collapsed side has no curve to move): the face and the partition stay as they were.
  {
    const int body = FrtTrianglePatch();
    ASSERT_NE(body, 0);
    const int face = FrtList(ZILKMILBodyGetFaces, body).at(0);
    const int surface = zilkmil::testing::SurfaceOf(face);
    const zilktest::PartitionState state(partition_);
    Ps_Healer2 healer(body);
    EXPECT_EQ(Ps_Healer2FaceRepairProbe::Fixdegeneracy(healer, surface), zilkmil::kResultFailure);
    EXPECT_EQ(zilkmil::testing::SurfaceOf(face), surface);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
  }
  // A free sphere goes.
  {
    const int sphere = FrtFreeSphere();
    Ps_Healer2 healer(0);
    EXPECT_EQ(Ps_Healer2FaceRepairProbe::Fixdegeneracy(healer, sphere), zilkmil::kResultFailure);
    EXPECT_FALSE(zilkmil::testing::Alive(sphere));
  }
  // Geometry built on it goes when nothing uses it, and stays (with its user) when something
  // does.
  for (const bool used : {false, true}) {
    SCOPED_TRACE(used ? "curve used by a wire" : "curve unused");
    const int sphere = FrtFreeSphere();
    const int curve = FrtCurveOn(sphere);
    ASSERT_NE(curve, 0);
    int wire = 0;
    if (used) {
      ZILKMILDomain domain;
      ASSERT_EQ(ZILKMILGetCurveDomain(curve, &domain), zilkmil::kResultOk);
      ASSERT_EQ(ZILKMILCreateWireBodyFromCurve(curve, domain, &wire), zilkmil::kResultOk);
    }
    const double length = used ? zilkmil::testing::Amount(wire) : 0.0;
    const zilktest::PartitionState state(partition_);
    Ps_Healer2 healer(0);
    EXPECT_EQ(Ps_Healer2FaceRepairProbe::Fixdegeneracy(healer, sphere), zilkmil::kResultFailure);
    EXPECT_TRUE(zilkmil::testing::Alive(sphere));
    EXPECT_EQ(zilkmil::testing::Alive(curve), used);
    if (used) {
      EXPECT_TRUE(state.ExactlyAsItWas());
      EXPECT_EQ(zilkmil::testing::FaultCount(wire), 0);
      EXPECT_NEAR(zilkmil::testing::Amount(wire), length, 1e-9 * length);
    }
  }
}

}  // namespace
