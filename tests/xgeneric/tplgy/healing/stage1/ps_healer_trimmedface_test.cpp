// Faces made again as sheets from trimming pcurves: the builder makes a sheet of the face's area
// that checks clean, its tolerance walk follows the kernel's check of each attempt (loops that do
// not close, a loop crossing itself, crossing loops, a refusal for continuity), and whatever it
// answers it leaves the caller's surface and pcurves as they were, the session's continuity
// switch as it found it and, on false, nothing of its own in the session.
#include "trimmedface_fixture.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilkmil::testing::V;

// The planar square of the bow-tie fixture's twin, from its own edges: the sheet has the face's
// area, checks clean and carries a copy of the surface; the surface and pcurves handed in are
// unchanged and, once the sheet is deleted, the session holds exactly what it held before.
TEST_F(HealerTrimmedFace, PlanarSquareFaceIsMadeAgainFromItsEdges) {
  const int body = zilkmil::testing::BowTieSheet(true);
  const int face = TfOnlyFace(body);
  const int surface = TfCopy(TfSurfaceOf(face));
  TfTrim trim;
  ASSERT_TRUE(Ps_Healer::CollectEdgePCurves(TfLoopEdges(face), surface, trim.pcurves,
                                            trim.intervals, trim.loops, trim.sets));
  ASSERT_EQ(trim.pcurves.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(trim.loops[i], 1);
    EXPECT_EQ(trim.sets[i], 1);
  }
  trim.SettleBases();
  const std::vector<ZILKMILPCurveDef> defs = trim.Defs();
  const zilktest::PartitionState before(partition_);
  const bool continuity = TfContinuityOn();

  int sheet = 0;
  const ZILKMILSurfaceTrimDataDef def = trim.Def();
  ASSERT_TRUE(Ps_Healer::MakeSheetFromTrimmedPCurves(def, surface, sheet));
  ASSERT_NE(sheet, 0);
  EXPECT_EQ(FaultCount(sheet), 0);
  EXPECT_NEAR(Amount(sheet), Amount(face), 1e-9 * Amount(face));
  const int sheetSurface = TfSurfaceOf(TfOnlyFace(sheet));
  EXPECT_NE(sheetSurface, surface);
  EXPECT_NE(sheetSurface, TfSurfaceOf(face));
  EXPECT_EQ(TfContinuityOn(), continuity);
  const std::vector<ZILKMILPCurveDef> after = trim.Defs();
  for (size_t i = 0; i < defs.size(); ++i) {
    EXPECT_EQ(after[i].curve_2d, defs[i].curve_2d);
    EXPECT_EQ(after[i].surface, surface);
  }
  // The sheet call ran once: the first tolerance gave a valid sheet.
  TfDeleteSheet(sheet);
  EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// Makes each face again from the kernel's trimming data of it (a surface for the face and its
// loops as pcurves on that surface): the builder must hand back a sheet of the face's area that
// checks clean and, once that sheet is deleted, have left nothing else behind.
void TfRemakeFaces(int partition, const std::vector<int>& faces) {
  for (const int face : faces) {
    SCOPED_TRACE("face " + std::to_string(face));
    ZILKMILOutputTrimmedSurfaceOpt options;
    int surface = 0;
    ZILKMILLogical sense = 0;
    ZILKMILSurfaceTrimDataDef def;
    int* curves = nullptr;
    int* coedges = nullptr;
    ZILKMILDomain* intervals = nullptr;
    ASSERT_EQ(ZILKMILFaceSubsetSurface(face, &options, &surface, &sense, &def, &curves, &intervals,
                                       &coedges),
              zilkmil::kResultOk);
    for (void* a :
         {static_cast<void*>(curves), static_cast<void*>(intervals), static_cast<void*>(coedges)})
      EXPECT_EQ(ZILKMILMemoryRelease(a), zilkmil::kResultOk);
    for (int i = 0; i < def.n_curves; ++i) {
      ZILKMILPCurveDef pdef;
      EXPECT_EQ(ZILKMILPCurveGetData(def.curves[i], &pdef), zilkmil::kResultOk);
    }
    const zilktest::PartitionState before(partition);
    int sheet = 0;
    EXPECT_TRUE(Ps_Healer::MakeSheetFromTrimmedPCurves(def, surface, sheet));
    if (sheet != 0) {
      EXPECT_EQ(FaultCount(sheet), 0);
      const double area = Amount(face);
      EXPECT_NEAR(Amount(sheet), area, 1e-6 * area);
      TfDeleteSheet(sheet);
    }
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
    for (void* a : {static_cast<void*>(def.curves), static_cast<void*>(def.intervals),
                    static_cast<void*>(def.loop_numbers), static_cast<void*>(def.set_numbers)})
      EXPECT_EQ(ZILKMILMemoryRelease(a), zilkmil::kResultOk);
  }
}

// The faces of a model at the given places of its face list.
std::vector<int> TfFacesOf(const std::string& file, const std::vector<size_t>& places) {
  int body = 0;
  EXPECT_EQ(zilkmil::ImportBrepFile(file.c_str(), &body), zilkmil::kResultOk) << file;
  const std::vector<int> faces = TfList(ZILKMILBodyGetFaces, body);
  std::vector<int> chosen;
  for (const size_t place : places) {
    EXPECT_LT(place, faces.size());
    if (place < faces.size()) chosen.push_back(faces[place]);
  }
  return chosen;
}

// Faces of real bodies, seams and all: the cube's six, the cylinder's three, the torus and a run
// of the Bottom sample's faces, planes, cylinders and cones with holes.
TEST_F(HealerTrimmedFace, RealFacesAreMadeAgainWithTheirArea) {
  struct Case {
    std::string file;
    std::vector<size_t> places;
  };
  const Case cases[] = {{zilktest::KernelModel("box10.brep"), {0, 1, 2, 3, 4, 5}},
                        {zilktest::KernelModel("cylinder_r3_h20.brep"), {0, 1, 2}},
                        {zilktest::KernelModel("torus_r10_r3.brep"), {0}},
                        {zilktest::OcctModel("Bottom.brep"), {1, 2, 3, 4, 5, 6, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TfRemakeFaces(partition_, TfFacesOf(c.file, c.places));
  }
}

// The walk as the kernel's check of each attempt steers it, on loops drawn on the plane z = 0:
// real loops that never close within a tolerance (36) or that cross themselves (22), and the
// square with scripted checks and refusals for continuity (84). Checks 36 and 22 walk down to
// 1e-8; 37 heals the sheet (a repair that renames it hands back the new tag) and walks up; once
// 36 was seen only a final 35 saves the sheet; a refusal repeats the attempt at the same
// tolerance once. Whatever the answer, the caller's surface and pcurves stay, the continuity
// switch is as it was, and a false leaves the session exactly as it was.
TEST_F(HealerTrimmedFace, ToleranceWalkFollowsTheKernelsAnswers) {
  enum class Loop { kSquare, kOpen, kBowTie };
  struct Case {
    const char* name;
    Loop loop;
    std::vector<int> checks;  // scripted checks, in turn, of the attempts that make a sheet
    int refusals;             // first sheet calls answering 84
    bool retag;               // whole-body repairs rename the sheet
    std::vector<double> tolerances;
    int calls;
    bool made;
  };
  const std::vector<double> down = {1e-6, 1e-7, 1e-8};
  const std::vector<double> up = {1e-6, 1e-5, 1e-4, 1e-3};
  const Case cases[] = {
      {"valid square", Loop::kSquare, {}, 0, false, {1e-6}, 1, true},
      {"loop open by 0.5 walks up and fails", Loop::kOpen, {}, 0, false, up, 4, false},
      {"bow tie", Loop::kBowTie, {}, 0, false, down, 3, true},
      {"36 at every attempt", Loop::kSquare, {36, 36, 36}, 0, false, down, 3, false},
      {"22 at every attempt", Loop::kSquare, {22, 22, 22}, 0, false, down, 3, true},
      {"36 once, then valid", Loop::kSquare, {36}, 0, false, {1e-6, 1e-7}, 2, true},
      {"36, then 37", Loop::kSquare, {36, 37}, 0, false, {1e-6, 1e-7}, 2, false},
      {"37 once, then valid", Loop::kSquare, {37}, 0, false, {1e-6, 1e-5}, 2, true},
      {"37 at every attempt", Loop::kSquare, {37, 37, 37, 37}, 0, false, up, 4, true},
      {"37 renamed by the repair", Loop::kSquare, {37, 37, 37, 37}, 0, true, up, 4, true},
      {"22 after 37 walks up", Loop::kSquare, {37, 22, 22, 22}, 0, false, up, 4, true},
      {"never valid", Loop::kSquare, {38, 38, 38, 38}, 0, false, up, 4, true},
      {"one refusal for continuity", Loop::kSquare, {}, 1, false, {1e-6}, 2, true},
      {"two refusals", Loop::kSquare, {}, 2, false, {1e-5}, 3, true},
      {"refused at every attempt", Loop::kSquare, {}, 100, false, {}, 8, false},
  };
  const std::vector<ZILKMILVector> open = {V(0, 0, 0), V(10, 0, 0), V(10, 10, 0), V(0, 10, 0),
                                           V(0, 0.5, 0)};
  const std::vector<ZILKMILVector> bowTie = {V(0, 0, 0), V(10, 10, 0), V(10, 0, 0), V(0, 10, 0)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int surface = TfPlane(0.0);
    TfTrim trim;
    TfAddPolygon(surface,
                 c.loop == Loop::kSquare ? kTfSquare
                 : c.loop == Loop::kOpen ? open
                                         : bowTie,
                 1, trim);
    if (c.loop == Loop::kOpen) {
      // The last side is left out: the loop stops 0.5 short of where it began.
      TfDelete(trim.pcurves[trim.pcurves.Count() - 1]);
      for (auto* list : {&trim.pcurves, &trim.loops, &trim.sets}) list->RemoveLast(1);
      trim.intervals.RemoveLast(1);
    }
    trim.SettleBases();
    const std::vector<ZILKMILPCurveDef> defs = trim.Defs();
    // The switch matters where the kernel refuses for continuity: both ways there.
    const std::vector<bool> switches =
        c.refusals > 0 ? std::vector<bool>{true, false} : std::vector<bool>{true};
    for (const bool continuity : switches) {
      SCOPED_TRACE(continuity ? "continuity on" : "continuity off");
      ZILKMILSessionSetContinuityCheckFlag(continuity ? 1 : 0);
      const zilktest::PartitionState before(partition_);
      zilktest::KernelScript script;
      if (c.refusals > 0) script.Answer(kTfSheetCall, zilkmil::kResultNotG1Continuous, c.refusals);
      if (!c.checks.empty()) zilkmil::test::AnswerSheetChecks(c.checks);
      if (c.retag) script.Retag(100);
      int sheet = 0;
      const ZILKMILSurfaceTrimDataDef def = trim.Def();
      EXPECT_EQ(Ps_Healer::MakeSheetFromTrimmedPCurves(def, surface, sheet), c.made);
      EXPECT_EQ(script.Calls(kTfSheetCall), c.calls);
      const std::vector<double> tolerances = zilkmil::test::SheetTolerances();
      ASSERT_EQ(tolerances.size(), c.tolerances.size());
      for (size_t i = 0; i < tolerances.size(); ++i)
        EXPECT_NEAR(tolerances[i], c.tolerances[i], 1e-9 * c.tolerances[i]) << "attempt " << i;
      EXPECT_EQ(TfContinuityOn(), continuity);
      const std::vector<ZILKMILPCurveDef> after = trim.Defs();
      for (size_t i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(after[i].curve_2d, defs[i].curve_2d);
        EXPECT_EQ(after[i].surface, surface);
      }
      if (!c.made) {
        EXPECT_EQ(sheet, 0);
        EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
        EXPECT_TRUE(before.ExactlyAsItWas());
        continue;
      }
      ASSERT_TRUE(Alive(sheet));
      EXPECT_GE(TfList(ZILKMILBodyGetFaces, sheet).size(), 1u);
      if (c.loop == Loop::kSquare) {
        EXPECT_EQ(FaultCount(sheet), 0);
        EXPECT_NEAR(Amount(sheet), 100.0, 1e-7);
      }
      TfDeleteSheet(sheet);
      EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
    }
    trim.DeleteAll();
    TfDelete(surface);
  }
}

// The sphere model's face, poles and seam, from its parameter box: the loop runs along both
// poles and both sides of the seam on a copy of the face's surface. The sheet has the face's
// area and checks clean. (The kernel's own trimming data of a face does not take pole edges.)
TEST_F(HealerTrimmedFace, SphereWithPolesIsMadeFromItsParameterBox) {
  int body = 0;
  ASSERT_EQ(zilkmil::ImportBrepFile(zilktest::KernelModel("sphere_r5.brep").c_str(), &body),
            zilkmil::kResultOk);
  const int face = TfOnlyFace(body);
  ZILKMILSpan span;
  ASSERT_EQ(ZILKMILFaceGetSpan(face, &span), zilkmil::kResultOk);
  const int surface = TfCopy(TfSurfaceOf(face));
  TfTrim trim;
  TfAddParameterPolygon(surface,
                        {{span.u_low, span.v_low},
                         {span.u_high, span.v_low},
                         {span.u_high, span.v_high},
                         {span.u_low, span.v_high}},
                        trim);
  int sheet = 0;
  const ZILKMILSurfaceTrimDataDef data = trim.Def();
  ASSERT_TRUE(Ps_Healer::MakeSheetFromTrimmedPCurves(data, surface, sheet));
  EXPECT_EQ(FaultCount(sheet), 0);
  const double area = Amount(face);
  EXPECT_NEAR(area, 4.0 * 3.14159265358979323846 * 25.0, 1e-3);
  EXPECT_NEAR(Amount(sheet), area, 1e-6 * area);
}

// A pcurve the continuity check refuses on the surface copy is made once more from a fresh copy
// of its 2D curve; refused again, the attempt answers 84 without asking the maker, and the walk
// repeats the tolerance with the check off. Every copy made on the way goes again.
TEST_F(HealerTrimmedFace, PCurveRefusedForContinuityIsMadeOnceMore) {
  struct Case {
    const char* name;
    int refusals;
    int creations;
    std::vector<double> tolerances;
  };
  const Case cases[] = {{"refused once", 1, 5, {1e-6}}, {"refused twice", 2, 9, {1e-6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int surface = TfPlane(0.0);
    TfTrim trim;
    TfAddPolygon(surface, kTfSquare, 1, trim);
    trim.SettleBases();
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Answer("ZILKMILPCurveCreate", zilkmil::kResultNotG1Continuous, c.refusals);
    int sheet = 0;
    const ZILKMILSurfaceTrimDataDef def = trim.Def();
    ASSERT_TRUE(Ps_Healer::MakeSheetFromTrimmedPCurves(def, surface, sheet));
    EXPECT_EQ(script.Calls("ZILKMILPCurveCreate"), c.creations);
    const std::vector<double> tolerances = zilkmil::test::SheetTolerances();
    ASSERT_EQ(tolerances.size(), c.tolerances.size());
    for (size_t i = 0; i < tolerances.size(); ++i)
      EXPECT_NEAR(tolerances[i], c.tolerances[i], 1e-9 * c.tolerances[i]);
    EXPECT_EQ(FaultCount(sheet), 0);
    EXPECT_NEAR(Amount(sheet), 100.0, 1e-7);
    TfDeleteSheet(sheet);
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
    trim.DeleteAll();
    TfDelete(surface);
  }
}

// Trim data without pcurves, or missing one of its lists, asks the kernel nothing: false, and
// no sheet.
TEST_F(HealerTrimmedFace, IncompleteTrimDataMakesNoSheet) {
  const int surface = TfPlane(0.0);
  TfTrim trim;
  TfAddPolygon(surface, kTfSquare, 1, trim);
  struct Case {
    const char* name;
    void (*spoil)(ZILKMILSurfaceTrimDataDef&);
  };
  const Case cases[] = {
      {"no pcurves", [](ZILKMILSurfaceTrimDataDef& d) { d.n_curves = 0; }},
      {"negative count", [](ZILKMILSurfaceTrimDataDef& d) { d.n_curves = -4; }},
      {"no pcurve list", [](ZILKMILSurfaceTrimDataDef& d) { d.curves = nullptr; }},
      {"no intervals", [](ZILKMILSurfaceTrimDataDef& d) { d.intervals = nullptr; }},
      {"no loop numbers", [](ZILKMILSurfaceTrimDataDef& d) { d.loop_numbers = nullptr; }},
      {"no set numbers", [](ZILKMILSurfaceTrimDataDef& d) { d.set_numbers = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKMILSurfaceTrimDataDef def = trim.Def();
    c.spoil(def);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    int sheet = 12345;
    EXPECT_FALSE(Ps_Healer::MakeSheetFromTrimmedPCurves(def, surface, sheet));
    EXPECT_EQ(sheet, 0);
    EXPECT_EQ(script.Calls(kTfSheetCall), 0);
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
}

}  // namespace
