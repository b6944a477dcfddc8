// Faces made again as sheets from trimming pcurves: the collectors turn a face's edges into
// pcurves on a copy of its surface, the builder makes a sheet of the face's area that checks
// clean, its tolerance walk follows the kernel's check of each attempt (loops that do not close,
// a loop crossing itself, crossing loops, a refusal for continuity), and whatever it answers it
// leaves the caller's surface and pcurves as they were, the session's continuity switch as it
// found it and, on false, nothing of its own in the session. The chain walk splits the
// figure-eight's loop at its four-edge vertex.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "connector_fixture.h"
#include "tplgy/ps_healer.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/test_models.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilkmil::testing::V;

constexpr const char* kTfSheetCall = "ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves";
constexpr const char* kTfProjectCall = "ZILKMILCreatePCurveFromCurveAndSurface";

std::vector<int> TfList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

int TfOnlyFace(int body) {
  const std::vector<int> faces = TfList(ZILKMILBodyGetFaces, body);
  EXPECT_EQ(faces.size(), 1u);
  return faces.empty() ? 0 : faces[0];
}

int TfSurfaceOf(int face) {
  int surface = 0;
  EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
  return surface;
}

int TfCopy(int entity) {
  int copy = 0;
  EXPECT_EQ(ZILKMILCopyEntity(entity, &copy), zilkmil::kResultOk);
  return copy;
}

void TfDelete(int entity) {
  EXPECT_EQ(ZILKMILDeleteEntity(1, &entity), zilkmil::kResultOk);
}

// The edges of the face's first loop, in the loop's order.
ZILKDynamicArray<int> TfLoopEdges(int face) {
  ZILKDynamicArray<int> edges;
  const std::vector<int> loops = TfList(ZILKMILFaceGetLoops, face);
  if (loops.empty()) return edges;
  for (const int coedge : TfList(ZILKMILLoopGetCoedges, loops[0])) {
    int edge = 0;
    EXPECT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), zilkmil::kResultOk);
    edges.Add(edge);
  }
  return edges;
}

// Deletes a sheet the builder handed back. The pcurves of the sheet's coedges are built on the
// surface copy the sheet was made on, and the kernel leaves that surface behind when the sheet
// goes (it deletes the geometry the body carries, not what that geometry is built on): it goes
// here too, with the 2D curves that reading the pcurves made, so that tests can show the builder
// itself left nothing.
void TfDeleteSheet(int sheet) {
  std::vector<int> bases;
  for (const int face : TfList(ZILKMILBodyGetFaces, sheet))
    for (const int loop : TfList(ZILKMILFaceGetLoops, face))
      for (const int coedge : TfList(ZILKMILLoopGetCoedges, loop)) {
        int curve = 0;
        EXPECT_EQ(ZILKMILCoedgeGetCurve(coedge, &curve), zilkmil::kResultOk);
        ZILKMILPCurveDef def;
        if (curve != 0 && ZILKMILPCurveGetData(curve, &def) == zilkmil::kResultOk) {
          bases.push_back(def.curve_2d);
          if (std::find(bases.begin(), bases.end(), def.surface) == bases.end())
            bases.push_back(def.surface);
        }
      }
  TfDelete(sheet);
  for (const int base : bases) {
    ZILKMILLogical alive = 0;
    EXPECT_EQ(ZILKMILIsEntity(base, &alive), zilkmil::kResultOk);
    if (alive != 0) TfDelete(base);
  }
}

bool TfContinuityOn() {
  return ZILKMILSessionIsContinuityCheckEnabled() != 0;
}

// The four lists a collector fills, and the trim-data record over them.
struct TfTrim {
  ZILKDynamicArray<int> pcurves;
  ZILKDynamicArray<ZILKMILDomain> intervals;
  ZILKDynamicArray<int> loops;
  ZILKDynamicArray<int> sets;

  ZILKMILSurfaceTrimDataDef Def() {
    ZILKMILSurfaceTrimDataDef def;
    def.n_curves = pcurves.Count();
    def.curves = pcurves.begin();
    def.intervals = intervals.begin();
    def.loop_numbers = loops.begin();
    def.set_numbers = sets.begin();
    return def;
  }
  // The kernel makes a pcurve's 2D curve the first time it is asked for it: asked here, so that
  // the builder's reading it later adds nothing to the session.
  void SettleBases() const {
    for (const int pcurve : pcurves) {
      ZILKMILPCurveDef def;
      EXPECT_EQ(ZILKMILPCurveGetData(pcurve, &def), zilkmil::kResultOk);
    }
  }
  std::vector<ZILKMILPCurveDef> Defs() const {
    std::vector<ZILKMILPCurveDef> defs;
    for (const int pcurve : pcurves) {
      ZILKMILPCurveDef def;
      EXPECT_EQ(ZILKMILPCurveGetData(pcurve, &def), zilkmil::kResultOk);
      defs.push_back(def);
    }
    return defs;
  }
  void DeleteAll() {
    for (const int pcurve : pcurves) TfDelete(pcurve);
  }
};

// Appends a loop of straight sides through the points (closing back to the first) as pcurves on
// the surface, with the loop number given; the lines made go again at once.
void TfAddPolygon(int surface, const std::vector<ZILKMILVector>& points, int loop, TfTrim& trim) {
  for (size_t i = 0; i < points.size(); ++i) {
    const ZILKMILVector& a = points[i];
    const ZILKMILVector& b = points[(i + 1) % points.size()];
    const double length = zilkmil::testing::Dist(a, b);
    ZILKMILLineDef def;
    def.location = a;
    def.direction = V((b.x - a.x) / length, (b.y - a.y) / length, (b.z - a.z) / length);
    int line = 0;
    ASSERT_EQ(ZILKMILCreateLine(&def, &line), zilkmil::kResultOk);
    Ps_KernelArray<int> made;
    ASSERT_EQ(ZILKMILCreatePCurveFromCurveAndSurface(line, ZILKMILDomain{0.0, length}, surface, 0,
                                                     1, 1e-6, made.count(), made.out()),
              zilkmil::kResultOk);
    ASSERT_EQ(made.Count(), 1);
    trim.pcurves.Add(made[0]);
    ZILKMILPCurveDef pdef;
    ASSERT_EQ(ZILKMILPCurveGetData(made[0], &pdef), zilkmil::kResultOk);
    ZILKMILDomain domain;
    ASSERT_EQ(ZILKMILGetCurveDomain(pdef.curve_2d, &domain), zilkmil::kResultOk);
    trim.intervals.Add(domain);
    trim.loops.Add(loop);
    trim.sets.Add(1);
    TfDelete(line);
  }
}

// The plane z = height.
int TfPlane(double height) {
  ZILKMILPlaneDef def;
  def.basis.location = V(0, 0, height);
  int plane = 0;
  EXPECT_EQ(ZILKMILCreatePlane(&def, &plane), zilkmil::kResultOk);
  return plane;
}

// Appends a loop of straight sides in the surface's parameters through the (u, v) points
// (closing back to the first), each a pcurve over [0, 1] on the surface.
void TfAddParameterPolygon(int surface, const std::vector<std::pair<double, double>>& points,
                           TfTrim& trim) {
  for (size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    const double vertices[6] = {a.first, a.second, 0.0, b.first, b.second, 0.0};
    const double knots[4] = {0.0, 0.0, 1.0, 1.0};
    int line = 0;
    ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 2, 2, vertices, knots, 0, &line), zilkmil::kResultOk);
    ZILKMILPCurveDef def;
    def.curve_2d = line;
    def.surface = surface;
    int pcurve = 0;
    ASSERT_EQ(ZILKMILPCurveCreate(&def, &pcurve), zilkmil::kResultOk);
    trim.pcurves.Add(pcurve);
    trim.intervals.Add(ZILKMILDomain{0.0, 1.0});
    trim.loops.Add(1);
    trim.sets.Add(1);
  }
}

const std::vector<ZILKMILVector> kTfSquare = {V(0, 0, 0), V(10, 0, 0), V(10, 10, 0), V(0, 10, 0)};

class HealerTrimmedFace : public ConnectorSession {};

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

std::vector<int> TfFacesOf(const std::string& file, size_t first, size_t last) {
  int body = 0;
  EXPECT_EQ(zilkmil::ImportBrepFile(file.c_str(), &body), zilkmil::kResultOk) << file;
  const std::vector<int> faces = TfList(ZILKMILBodyGetFaces, body);
  EXPECT_GE(faces.size(), last);
  return std::vector<int>(faces.begin() + static_cast<long>(std::min(first, faces.size())),
                          faces.begin() + static_cast<long>(std::min(last, faces.size())));
}

// Faces of real bodies, seams and all: the cube's six, the cylinder's three, the torus and a run
// of the Bottom sample's faces, planes, cylinders and cones with holes.
TEST_F(HealerTrimmedFace, RealFacesAreMadeAgainWithTheirArea) {
  struct Case {
    std::string file;
    size_t first;
    size_t last;
  };
  const Case cases[] = {{zilktest::KernelModel("box10.brep"), 0, 6},
                        {zilktest::KernelModel("cylinder_r3_h20.brep"), 0, 3},
                        {zilktest::KernelModel("torus_r10_r3.brep"), 0, 1},
                        {zilktest::OcctModel("Bottom.brep"), 1, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TfRemakeFaces(partition_, TfFacesOf(c.file, c.first, c.last));
  }
}

// Two faces of the Bottom sample whose hole pcurves the kernel cannot copy: the 2D curve it hands
// back for such a pcurve (ZILKMILPCurveGetData) is refused by ZILKMILPCurveCreate (157) even on
// the pcurve's own surface, so no attempt of the builder gets its loops and no sheet is made.
// Known open fault of the kernel's pcurve round trip; this test fails until it is mended.
TEST_F(HealerTrimmedFace, BottomFacesWhosePCurvesTheKernelCannotCopy) {
  const std::string file = zilktest::OcctModel("Bottom.brep");
  std::vector<int> faces = TfFacesOf(file, 0, 1);
  const std::vector<int> twentieth = TfFacesOf(file, 20, 21);
  faces.insert(faces.end(), twentieth.begin(), twentieth.end());
  TfRemakeFaces(partition_, faces);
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
      {"loop open by 0.5", Loop::kOpen, {}, 0, false, down, 3, false},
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
    for (const bool continuity : {true, false}) {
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

// Edges lying 0.005 off the surface project onto it only at the last tolerance, 1e-2, and are
// used: the sheet on that surface has the square's area. The same square's edges over ranges of
// their own give the same sheet.
TEST_F(HealerTrimmedFace, CollectorsProjectAtTheFirstToleranceThatReaches) {
  const int body = zilkmil::testing::BowTieSheet(true);
  const int face = TfOnlyFace(body);
  struct Case {
    const char* name;
    double height;
    bool ranges;
    int projections;
  };
  const Case cases[] = {{"on the surface", 0.0, false, 4},
                        {"0.005 off the surface", 0.005, false, 20},
                        {"over ranges, on the surface", 0.0, true, 4},
                        {"over ranges, 0.005 off", 0.005, true, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int surface = TfPlane(c.height);
    TfTrim trim;
    zilktest::KernelScript script;
    const ZILKDynamicArray<int> edges = TfLoopEdges(face);
    if (c.ranges) {
      ZILKDynamicArray<ZILKMILDomain> ranges;
      for (const int edge : edges) {
        ZILKMILDomain range;
        ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &range), zilkmil::kResultOk);
        ranges.Add(range);
      }
      ASSERT_TRUE(Ps_Healer::CollectEdgePCurvesInRanges(edges, surface, ranges, trim.pcurves,
                                                        trim.intervals, trim.loops, trim.sets));
    } else {
      ASSERT_TRUE(Ps_Healer::CollectEdgePCurves(edges, surface, trim.pcurves, trim.intervals,
                                                trim.loops, trim.sets));
    }
    EXPECT_EQ(script.Calls(kTfProjectCall), c.projections);
    ASSERT_EQ(trim.pcurves.Count(), 4);
    int sheet = 0;
    const ZILKMILSurfaceTrimDataDef def = trim.Def();
    ASSERT_TRUE(Ps_Healer::MakeSheetFromTrimmedPCurves(def, surface, sheet));
    EXPECT_EQ(FaultCount(sheet), 0);
    EXPECT_NEAR(Amount(sheet), 100.0, 1e-6);
    TfDeleteSheet(sheet);
    trim.DeleteAll();
    TfDelete(surface);
  }
}

// A coedge that carries an SP-curve gives it as it stands, over the edge's interval, without a
// projection; one shorter than 1e-5 is left out and its neighbours stay. The pentagon of the
// duplicated-vertex fixture, whose last side is 5e-6 long (its twin's: 5), with an SP-curve on
// that side.
TEST_F(HealerTrimmedFace, CollectorTakesSPCurvesAndLeavesOutShortOnes) {
  for (const bool twin : {true, false}) {
    SCOPED_TRACE(twin ? "side of 5" : "side of 5e-6");
    const int body = zilkmil::testing::DuplicatedVertex(twin);
    const int face = TfOnlyFace(body);
    const int surface = TfSurfaceOf(face);
    const std::vector<int> loops = TfList(ZILKMILFaceGetLoops, face);
    ASSERT_EQ(loops.size(), 1u);
    const std::vector<int> coedges = TfList(ZILKMILLoopGetCoedges, loops[0]);
    ASSERT_EQ(coedges.size(), 5u);
    // The short side: the one whose edge is shortest.
    int side = 0;
    double shortest = 1e300;
    ZILKMILDomain sideDomain;
    for (const int coedge : coedges) {
      int edge = 0;
      ASSERT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), zilkmil::kResultOk);
      ZILKMILDomain domain;
      ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &domain), zilkmil::kResultOk);
      if (domain.high - domain.low < shortest) {
        shortest = domain.high - domain.low;
        side = coedge;
        sideDomain = domain;
      }
    }
    EXPECT_NEAR(shortest, twin ? 5.0 : 5e-6, 1e-9);
    int edge = 0;
    ASSERT_EQ(ZILKMILCoedgeGetEdge(side, &edge), zilkmil::kResultOk);
    int line = 0;
    ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &line), zilkmil::kResultOk);
    // The SP-curve runs on past a short side (the kernel refuses a curve of 5e-6): the collector
    // measures it over the side's interval.
    int trimmed = 0;
    ASSERT_EQ(ZILKMILCreateTrimCurve(line, sideDomain.low,
                                     std::max(sideDomain.high, sideDomain.low + 1.0), &trimmed),
              zilkmil::kResultOk);
    Ps_KernelArray<int> sp;
    ASSERT_EQ(ZILKMILCurveEmbedOnSurface(trimmed, surface, sp.count(), sp.out()),
              zilkmil::kResultOk);
    ASSERT_EQ(sp.Count(), 1);
    ASSERT_EQ(zilkmil::testing::ClassOf(sp[0]), zilkmil::kClassSPCurve);
    const int spcurve = sp[0];
    ASSERT_EQ(ZILKMILCoedgesAttachCurves(1, &side, &spcurve), zilkmil::kResultOk);

    const int copy = TfCopy(surface);
    TfTrim trim;
    zilktest::KernelScript script;
    ASSERT_TRUE(Ps_Healer::CollectEdgePCurves(TfLoopEdges(face), copy, trim.pcurves, trim.intervals,
                                              trim.loops, trim.sets));
    EXPECT_EQ(script.Calls(kTfProjectCall), 4);
    const std::vector<int> pcurves(trim.pcurves.begin(), trim.pcurves.end());
    ASSERT_EQ(pcurves.size(), twin ? 5u : 4u);
    EXPECT_EQ(trim.intervals.Count(), trim.pcurves.Count());
    EXPECT_EQ(trim.loops.Count(), trim.pcurves.Count());
    EXPECT_EQ(trim.sets.Count(), trim.pcurves.Count());
    const bool taken = std::find(pcurves.begin(), pcurves.end(), spcurve) != pcurves.end();
    EXPECT_EQ(taken, twin);
    for (int i = 0; i < trim.pcurves.Count(); ++i) {
      if (trim.pcurves[i] != spcurve) continue;
      EXPECT_DOUBLE_EQ(trim.intervals[i].low, sideDomain.low);
      EXPECT_DOUBLE_EQ(trim.intervals[i].high, sideDomain.high);
    }
  }
}

// A part of each edge: the pcurves over half ranges are half as long, and the sheet of the half
// ranges (an open loop) is refused.
TEST_F(HealerTrimmedFace, RangesBoundThePCurves) {
  const int body = zilkmil::testing::BowTieSheet(true);
  const int face = TfOnlyFace(body);
  const int surface = TfCopy(TfSurfaceOf(face));
  const ZILKDynamicArray<int> edges = TfLoopEdges(face);
  ZILKDynamicArray<ZILKMILDomain> ranges;
  for (const int edge : edges) {
    ZILKMILDomain range;
    ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &range), zilkmil::kResultOk);
    ranges.Add(ZILKMILDomain{range.low, 0.5 * (range.low + range.high)});
  }
  TfTrim trim;
  ASSERT_TRUE(Ps_Healer::CollectEdgePCurvesInRanges(edges, surface, ranges, trim.pcurves,
                                                    trim.intervals, trim.loops, trim.sets));
  ASSERT_EQ(trim.pcurves.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    ZILKMILPCurveDef def;
    ASSERT_EQ(ZILKMILPCurveGetData(trim.pcurves[i], &def), zilkmil::kResultOk);
    double length = 0.0;
    ZILKMILDomain domain;
    ASSERT_EQ(ZILKMILGetCurveDomain(def.curve_2d, &domain), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILGetCurveLength(def.curve_2d, domain, &length), zilkmil::kResultOk);
    EXPECT_NEAR(length, 5.0, 1e-6);
  }
  trim.SettleBases();
  const zilktest::PartitionState before(partition_);
  int sheet = 0;
  const ZILKMILSurfaceTrimDataDef def = trim.Def();
  EXPECT_FALSE(Ps_Healer::MakeSheetFromTrimmedPCurves(def, surface, sheet));
  EXPECT_EQ(sheet, 0);
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// What the collectors refuse: an edge whose coedges cannot be listed (a dead tag, a scripted
// refusal) or which has none (a wire's edge) ends the collection with false, the edges before
// it collected; ranges fewer than the edges, or an edge whose geometry cannot be read, end the
// ranged collection the same way.
TEST_F(HealerTrimmedFace, CollectorsStopAtAnEdgeTheyCannotRead) {
  const int body = zilkmil::testing::BowTieSheet(true);
  const int face = TfOnlyFace(body);
  const int surface = TfCopy(TfSurfaceOf(face));
  const ZILKDynamicArray<int> square = TfLoopEdges(face);
  ZILKMILLineDef line;
  int curve = 0;
  ASSERT_EQ(ZILKMILCreateLine(&line, &curve), zilkmil::kResultOk);
  int wire = 0;
  ASSERT_EQ(ZILKMILCreateWireBodyFromCurve(curve, ZILKMILDomain{0.0, 1.0}, &wire),
            zilkmil::kResultOk);
  const int wireEdge = TfList(ZILKMILBodyGetEdges, wire).at(0);
  struct Case {
    const char* name;
    std::vector<int> edges;
    int ranges;  // -1: the whole-edge collector
    const char* refused;
    int collected;
  };
  const int dead = 999999;
  const Case cases[] = {
      {"dead edge second", {square[0], dead, square[1]}, -1, nullptr, 1},
      {"wire edge second", {square[0], wireEdge, square[1]}, -1, nullptr, 1},
      {"coedges refused", {square[0], square[1]}, -1, "ZILKMILEdgeGetCoedges", 0},
      {"fewer ranges than edges", {square[0], square[1]}, 1, nullptr, 0},
      {"dead edge in ranges", {square[0], dead, square[1]}, 3, nullptr, 1},
      {"geometry refused", {square[0], square[1]}, 2, "ZILKMILEdgeGetGeometry", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKDynamicArray<int> edges;
    for (const int e : c.edges) edges.Add(e);
    TfTrim trim;
    zilktest::KernelScript script;
    if (c.refused != nullptr) script.Answer(c.refused, zilkmil::kResultFailure);
    bool collected = true;
    if (c.ranges < 0) {
      collected = Ps_Healer::CollectEdgePCurves(edges, surface, trim.pcurves, trim.intervals,
                                                trim.loops, trim.sets);
    } else {
      ZILKDynamicArray<ZILKMILDomain> ranges;
      for (int i = 0; i < c.ranges; ++i) {
        ZILKMILDomain range;
        ASSERT_EQ(ZILKMILEdgeGetDomain(square[0], &range), zilkmil::kResultOk);
        ranges.Add(range);
      }
      collected = Ps_Healer::CollectEdgePCurvesInRanges(edges, surface, ranges, trim.pcurves,
                                                        trim.intervals, trim.loops, trim.sets);
    }
    EXPECT_FALSE(collected);
    EXPECT_EQ(trim.pcurves.Count(), c.collected);
    EXPECT_EQ(trim.intervals.Count(), c.collected);
    EXPECT_EQ(trim.loops.Count(), c.collected);
    EXPECT_EQ(trim.sets.Count(), c.collected);
    // The caller's list is the caller's still.
    EXPECT_EQ(edges.Count(), static_cast<int>(c.edges.size()));
    trim.DeleteAll();
  }
}

// The figure-eight's loop passes its middle vertex twice: the walk from there gives its two
// triangles, each a closed chain through the vertex, together every edge once. A vertex where
// fewer than two edges leave, or a chain that stops at a vertex with one edge, answers false.
TEST_F(HealerTrimmedFace, ChainWalkSplitsTheFigureEightAtItsFourEdgeVertex) {
  const int body = zilkmil::testing::FigureEightSheet();
  int middle = 0;
  for (const int vertex : TfList(ZILKMILBodyGetVertices, body)) {
    Ps_KernelArray<int> edges;
    ASSERT_EQ(ZILKMILVertexGetOrientedEdges(vertex, edges.count(), edges.out(), nullptr),
              zilkmil::kResultOk);
    if (edges.Count() == 4) middle = vertex;
  }
  ASSERT_NE(middle, 0);
  ZILKDynamicArray<int> chainA;
  ZILKDynamicArray<int> chainB;
  ASSERT_TRUE(Ps_Healer::CollectEdgeLoopsAtVertex(middle, chainA, chainB));
  EXPECT_EQ(chainA.Count(), 3);
  EXPECT_EQ(chainB.Count(), 3);
  for (const ZILKDynamicArray<int>* chain : {&chainA, &chainB}) {
    std::multiset<int> ends;
    for (const int edge : *chain) {
      int v[2] = {0, 0};
      ASSERT_EQ(ZILKMILEdgeGetVertices(edge, v), zilkmil::kResultOk);
      ends.insert(v[0]);
      ends.insert(v[1]);
    }
    for (const int v : std::set<int>(ends.begin(), ends.end())) EXPECT_EQ(ends.count(v), 2u);
    EXPECT_EQ(ends.count(middle), 2u);
  }
  std::set<int> all(chainA.begin(), chainA.end());
  all.insert(chainB.begin(), chainB.end());
  const std::vector<int> edges = TfList(ZILKMILBodyGetEdges, body);
  EXPECT_EQ(all, std::set<int>(edges.begin(), edges.end()));

  // A vertex of the square: one edge leaves it.
  const int square = zilkmil::testing::BowTieSheet(true);
  const int corner = TfList(ZILKMILBodyGetVertices, square).at(0);
  ZILKDynamicArray<int> a;
  ZILKDynamicArray<int> b;
  EXPECT_FALSE(Ps_Healer::CollectEdgeLoopsAtVertex(corner, a, b));
  // Two edges leave the corner of a V-shaped wire, and each ends at a vertex of its own.
  int lines[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    ZILKMILLineDef def;
    def.direction = i == 0 ? V(1, 0, 0) : V(0, 1, 0);
    ASSERT_EQ(ZILKMILCreateLine(&def, &lines[i]), zilkmil::kResultOk);
  }
  const ZILKMILDomain spans[2] = {{0.0, 1.0}, {0.0, 1.0}};
  ZILKMILCreateWireBodyFromCurveOpt options;
  int vee = 0;
  int nEdges = 0;
  ASSERT_EQ(
      ZILKMILCreateWireBodyFromCurve_2(2, lines, spans, &options, &vee, &nEdges, nullptr, nullptr),
      zilkmil::kResultOk);
  int apex = 0;
  for (const int vertex : TfList(ZILKMILBodyGetVertices, vee)) {
    Ps_KernelArray<int> at;
    ASSERT_EQ(ZILKMILVertexGetOrientedEdges(vertex, at.count(), at.out(), nullptr),
              zilkmil::kResultOk);
    if (at.Count() == 2) apex = vertex;
  }
  ASSERT_NE(apex, 0);
  ZILKDynamicArray<int> c;
  ZILKDynamicArray<int> d;
  EXPECT_FALSE(Ps_Healer::CollectEdgeLoopsAtVertex(apex, c, d));
  // The vertex's edges cannot be read.
  ZILKDynamicArray<int> e;
  ZILKDynamicArray<int> f;
  zilktest::KernelScript script;
  script.Answer("ZILKMILVertexGetOrientedEdges", zilkmil::kResultFailure);
  EXPECT_FALSE(Ps_Healer::CollectEdgeLoopsAtVertex(middle, e, f));
}

}  // namespace
