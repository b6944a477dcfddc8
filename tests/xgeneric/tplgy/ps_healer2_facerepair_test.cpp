// The stage-2 healer's face repair and surface re-lofting on real faces: the kernel repair's two
// runs inside one lofting event pair, a crossing surface re-lofted onto its face or replaced by
// new sheets that check clean and keep the names and colours, every attempt that fails undone to
// the last record, and the rebuild of collapsed surfaces that touches only unused geometry.
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "topology_fixture.h"
#include "tplgy/ps_healer2.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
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

int FrtSurfaceOf(int face) {
  int surface = 0;
  EXPECT_EQ(ZILKMILFaceGetSurface(face, &surface), zilkmil::kResultOk);
  return surface;
}

bool FrtAlive(int entity) {
  ZILKMILLogical alive = 0;
  return ZILKMILIsEntity(entity, &alive) == zilkmil::kResultOk && alive != 0;
}

bool FrtRelativelyEqual(double a, double b, double relative) {
  return std::fabs(a - b) <= relative * std::fabs(b);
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
  EXPECT_TRUE(zilkmil::testing::Label(body, zilkmil::testing::NameOf(body), kFrtBodyColour));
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
      const int surface = FrtSurfaceOf(face);
      zilktest::TaskEventRecorder events;
      zilktest::KernelScript script;
      if (c.scripted > 0) script.Answer("ZILKMILFaceRepair", c.answer, c.scripted);
      EXPECT_EQ(Ps_Healer2FaceRepairProbe::FaceRepair(healer, face), c.result);
      EXPECT_EQ(script.Calls("ZILKMILFaceRepair"), 2);
      EXPECT_EQ(script.Calls("ZILKMILGeometryCheck"), c.looks);
      EXPECT_EQ(FrtSurfaceOf(face), surface);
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
    EXPECT_TRUE(FrtRelativelyEqual(zilkmil::testing::Amount(body), volume, 1e-9));
    EXPECT_TRUE(healer.ResultBodies.IsEmpty());
  }
}

}  // namespace
