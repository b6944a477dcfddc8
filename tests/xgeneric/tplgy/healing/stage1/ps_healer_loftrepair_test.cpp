// The healer's lofted surface repair on real sheets: the catalogue's folded patch gets a lofted
// surface on its face, or a replacement sheet, of the face's area; a sheet of several faces gets
// the lofted sheet and a sheet of its other faces, both or neither; a surface on two faces, or on
// none, is left alone.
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

std::vector<int> LftList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

bool LftFolds(int body) {
  for (const ZILKMILCheckError& f : zilkmil::testing::CheckRecords(body))
    if (f.code == zilkmil::kFaultGeomSelfIntersects) return true;
  return false;
}

// Where the body check finds the surface crossing itself.
ZILKMILVector LftCrossingOf(int body) {
  for (const ZILKMILCheckError& f : zilkmil::testing::CheckRecords(body))
    if (f.code == zilkmil::kFaultGeomSelfIntersects) return f.position;
  ADD_FAILURE() << "the body check finds no crossing";
  return ZILKMILVector();
}

// A flat bilinear B-spline sheet over [x0, x1] x [0, 10] in z = 0, its face named.
int LftFlatPatch(double x0, double x1, const std::string& name) {
  const double poles[] = {x0, 0, 0, x0, 10, 0, x1, 0, 0, x1, 10, 0};
  const double knots[] = {0, 0, 1, 1};
  int surface = 0;
  EXPECT_EQ(ZILKMILCreateBSplSurface_2(3, 2, 2, 2, 2, poles, knots, knots, 0, 0, &surface),
            zilkmil::kResultOk);
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, ZILKMILSpan{0, 0, 1, 1}, &sheet),
            zilkmil::kResultOk);
  EXPECT_TRUE(zilkmil::testing::Label(sheet, name));
  EXPECT_TRUE(zilkmil::testing::Label(LftList(ZILKMILBodyGetFaces, sheet).at(0), name + " face",
                                      {1.0, 0.0, 0.0}));
  return sheet;
}

// Two flat patches side by side sewn into one sheet of two faces, each covering its whole
// surface.
int LftTwoFaceSheet() {
  int sheets[2] = {LftFlatPatch(0, 10, "left"), LftFlatPatch(10, 20, "right")};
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

// The face of the two-face sheet named "<name> face".
int LftFaceNamed(int body, const std::string& name) {
  for (const int face : LftList(ZILKMILBodyGetFaces, body))
    if (zilkmil::testing::NameOf(face) == name + " face") return face;
  ADD_FAILURE() << "no face " << name;
  return 0;
}

int LftBodyType(int body) {
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  return type;
}

class HealerLoftRepairTest : public TopologySession {};

// The point of the surface at the middle of its span.
ZILKMILVector LftMiddleOf(int surface) {
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILSurfaceGetSpan(surface, &span), zilkmil::kResultOk);
  const ZILKMILUVPoint uv{0.5 * (span.u_low + span.u_high), 0.5 * (span.v_low + span.v_high)};
  ZILKMILVector point;
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, uv, 0, 0, 0, &point), zilkmil::kResultOk);
  return point;
}

// The surface point nearest the position.
ZILKMILVector LftOnSurface(int surface, const ZILKMILVector& position) {
  ZILKMILUVPoint uv{};
  EXPECT_EQ(ZILKMILInvertOnSurface(surface, position, &uv), zilkmil::kResultOk);
  ZILKMILVector point;
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, uv, 0, 0, 0, &point), zilkmil::kResultOk);
  return point;
}

// A surface lofted again through its iso-curves, across U first: it goes on the face; when the
// face refuses every surface, a one-face sheet of the loft is made instead (again from a loft
// through fewer curves when the kernel finds the first unfit for a sheet, 77; across V when the
// U sheet is refused), and the body is left as it was. On the folded patch, with the crossing
// the body check reports placed on the surface, the iso-curves around the fold are left out: the
// fold is gone and the rest of the patch, 10 by 10 in the plane y = 0, is what is lofted. On the
// patch's fault-free twin, with a point at its middle, the loft keeps the face's area within 1e-3.
// When neither the face nor a sheet takes a loft, the answer is false and the partition is
// exactly as it was: a loft across V keeps the fold, so no sheet of it is made.
TEST_F(HealerLoftRepairTest, FoldedPatchGetsALoftOrAReplacementSheet) {
  enum class Ends { kOnFace, kSheet, kNothing };
  const struct {
    const char* what;
    bool folded;         // the folded patch; else its twin
    int attachRefusals;  // the kernel refuses this many surface attachments
    int sheetAnswer;     // the next sheet makings answer this (0: the kernel's own)
    int sheetAnswers;    // how many
    Ends ends;
    int sheetsMade;  // sheet makings asked for
    int lofts;       // lofts asked for
  } cases[] = {
      {"folded: loft on the face", true, 0, 0, 0, Ends::kOnFace, 0, 1},
      {"folded: replacement sheet", true, 100, 0, 0, Ends::kSheet, 1, 1},
      {"folded: sheet from the loft through fewer curves", true, 100,
       zilkmil::kResultBadSheetSurface, 1, Ends::kSheet, 2, 2},
      {"folded: no sheet made", true, 100, zilkmil::kResultFailure, 100, Ends::kNothing, 2, 2},
      {"twin: loft on the face", false, 0, 0, 0, Ends::kOnFace, 0, 1},
      {"twin: replacement sheet across V", false, 100, zilkmil::kResultFailure, 1, Ends::kSheet, 2,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::FoldedBSplinePatch(!c.folded);
    ASSERT_NE(body, 0);
    ASSERT_EQ(LftFolds(body), c.folded);
    const int face = LftList(ZILKMILBodyGetFaces, body).at(0);
    const int surface = zilkmil::testing::SurfaceOf(face);
    const double area = c.folded ? 100.0 : zilkmil::testing::Amount(body);
    const ZILKMILVector at =
        c.folded ? LftOnSurface(surface, LftCrossingOf(body)) : LftMiddleOf(surface);
    const zilktest::PartitionState state(partition_);

    Ps_Healer healer(body);
    ASSERT_EQ(healer.BodyType, zilkmil::kBodyTypeSheet);
    {
      zilktest::KernelScript script;
      if (c.attachRefusals > 0)
        script.Answer("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, c.attachRefusals);
      if (c.sheetAnswers > 0)
        script.Answer("ZILKMILSurfaceMakeSheetBody", c.sheetAnswer, c.sheetAnswers);
      EXPECT_EQ(healer.ReplaceSurfaceByLoft(surface, at, true, false), c.ends != Ends::kNothing);
      EXPECT_EQ(script.Calls("ZILKMILSurfaceMakeSheetBody"), c.sheetsMade);
      EXPECT_EQ(script.Calls("ZILKMILCreateLoftedBSplSrfFromBSplCrv"), c.lofts);
    }
    EXPECT_EQ(state.NewAllocations(), 0);
    EXPECT_TRUE(healer.ResultBodies.IsEmpty());
    if (c.ends == Ends::kNothing) {
      EXPECT_TRUE(state.ExactlyAsItWas());
      EXPECT_EQ(healer.ReplacementBody, 0);
      continue;
    }
    if (c.ends == Ends::kOnFace) {
      EXPECT_NE(zilkmil::testing::SurfaceOf(face), surface);
      EXPECT_FALSE(zilkmil::testing::Alive(surface));
      EXPECT_FALSE(LftFolds(body));
      // The twin checks clean; the folded patch's edges still follow the fold, off the new
      // surface, for the edge repairs that come after.
      if (!c.folded) {
        EXPECT_TRUE(zilkmil::testing::CheckRecords(body).empty());
      }
      EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(body), area, 1e-3))
          << zilkmil::testing::Amount(body) << " against " << area;
      EXPECT_EQ(healer.ReplacementBody, 0);
      // The old surface went for the new one; iso-curves and spare lofts went too.
      EXPECT_LE(state.NewEntities(), 0);
      continue;
    }
    // The body is as it was; the new sheet stands beside it.
    EXPECT_EQ(zilkmil::testing::SurfaceOf(face), surface);
    EXPECT_EQ(LftFolds(body), c.folded);
    const int sheet = healer.ReplacementBody;
    ASSERT_NE(sheet, 0);
    EXPECT_NE(sheet, body);
    EXPECT_EQ(LftBodyType(sheet), zilkmil::kBodyTypeSheet);
    EXPECT_EQ(LftList(ZILKMILBodyGetFaces, sheet).size(), 1u);
    EXPECT_TRUE(zilkmil::testing::CheckRecords(sheet).empty());
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(sheet), area, 1e-3))
        << zilkmil::testing::Amount(sheet) << " against " << area;
  }
}

// A sheet of two faces whose first face refuses every surface: the lofted sheet and a sheet of
// the other face take its place, in that order, and the body is left as it was. When the sheet
// of the other face cannot be made, the lofted sheet goes again: the answer is false, nothing is
// listed and the partition is exactly as it was.
TEST_F(HealerLoftRepairTest, SeveralFaceSheetGetsBothSheetsOrNeither) {
  const struct {
    const char* what;
    bool restRefused;
  } cases[] = {{"both sheets", false}, {"second sheet refused", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = LftTwoFaceSheet();
    ASSERT_NE(body, 0);
    const int face = LftFaceNamed(body, "left");
    const int other = LftFaceNamed(body, "right");
    const int surface = zilkmil::testing::SurfaceOf(face);
    const double faceArea = zilkmil::testing::Amount(face);
    const double otherArea = zilkmil::testing::Amount(other);
    const zilktest::PartitionState state(partition_);

    Ps_Healer healer(body);
    ASSERT_EQ(healer.BodyType, zilkmil::kBodyTypeSheet);
    bool answer = false;
    {
      zilktest::KernelScript script;
      script.Answer("ZILKMILFacesAttachSurfaces", zilkmil::kResultFailure, 100);
      if (c.restRefused) script.Answer("ZILKMILFaceMakeSheetBody", zilkmil::kResultFailure);
      answer = healer.ReplaceSurfaceByLoft(surface, ZILKMILVector{5, 5, 0}, true, false);
      EXPECT_EQ(script.Calls("ZILKMILFaceMakeSheetBody"), 1);
    }
    EXPECT_EQ(healer.ReplacementBody, 0);
    EXPECT_EQ(state.NewAllocations(), 0);
    if (c.restRefused) {
      EXPECT_FALSE(answer);
      EXPECT_TRUE(healer.ResultBodies.IsEmpty());
      EXPECT_TRUE(state.ExactlyAsItWas());
      continue;
    }
    EXPECT_TRUE(answer);
    ASSERT_EQ(healer.ResultBodies.Count(), 2);
    const int lofted = healer.ResultBodies[0];
    const int rest = healer.ResultBodies[1];
    // The body keeps its two faces and its surface.
    EXPECT_EQ(LftList(ZILKMILBodyGetFaces, body).size(), 2u);
    EXPECT_EQ(zilkmil::testing::SurfaceOf(face), surface);
    for (const int sheet : {lofted, rest}) {
      EXPECT_EQ(LftBodyType(sheet), zilkmil::kBodyTypeSheet);
      ASSERT_EQ(LftList(ZILKMILBodyGetFaces, sheet).size(), 1u);
      EXPECT_TRUE(zilkmil::testing::CheckRecords(sheet).empty());
    }
    EXPECT_TRUE(
        zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(lofted), faceArea, 1e-3));
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(rest), otherArea, 1e-9));
    // The sheet of the other face keeps that face's name and colour.
    const int restFace = LftList(ZILKMILBodyGetFaces, rest).at(0);
    EXPECT_EQ(zilkmil::testing::NameOf(restFace), "right face");
    EXPECT_EQ(zilkmil::testing::ColourOf(restFace), (std::vector<double>{1.0, 0.0, 0.0}));
  }
}

// Surfaces the repair does not touch: one that two faces share, one that no face carries, and a
// folded surface whose lofts the kernel refuses. The answer is false and the partition is exactly
// as it was.
TEST_F(HealerLoftRepairTest, SurfaceOnTwoFacesOrNoneIsLeftAlone) {
  const struct {
    const char* what;
    int faces;  // faces that carry the surface
    bool refuseLofts;
  } cases[] = {{"two faces", 2, false}, {"no face", 0, false}, {"lofts refused", 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = c.faces == 2 ? LftTwoFaceSheet() : zilkmil::testing::FoldedBSplinePatch();
    ASSERT_NE(body, 0);
    const std::vector<int> faces = LftList(ZILKMILBodyGetFaces, body);
    int surface = zilkmil::testing::SurfaceOf(faces.at(0));
    if (c.faces == 2) {
      // The second face takes the first one's surface (both lie in z = 0 with it).
      const int own = zilkmil::testing::SurfaceOf(faces.at(1));
      ZILKMILLogical sense = 1;
      ASSERT_EQ(ZILKMILTplgyDeleteGeom(faces.at(1)), zilkmil::kResultOk);
      ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &faces.at(1), &surface, &sense), zilkmil::kResultOk);
      ASSERT_EQ(ZILKMILDeleteEntity(1, &own), zilkmil::kResultOk);
      ASSERT_EQ(LftList(ZILKMILSurfaceGetOwningFaces, surface).size(), 2u);
    } else if (c.faces == 0) {
      int copy = 0;
      ASSERT_EQ(ZILKMILCopyEntity(surface, &copy), zilkmil::kResultOk);
      surface = copy;
    }
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    {
      zilktest::KernelScript script;
      if (c.refuseLofts)
        script.Answer("ZILKMILCreateLoftedBSplSrfFromBSplCrv", zilkmil::kResultFailure, 10);
      EXPECT_FALSE(healer.ReplaceSurfaceByLoft(surface, ZILKMILVector{5, 5, 0}, true, false));
      if (c.faces != 1) {
        EXPECT_EQ(script.Calls("ZILKMILCreateLoftedBSplSrfFromBSplCrv"), 0);
      }
    }
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
    EXPECT_EQ(healer.ReplacementBody, 0);
    EXPECT_TRUE(healer.ResultBodies.IsEmpty());
  }
}

}  // namespace
