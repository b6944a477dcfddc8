// Sound or nothing on every surface kind: iso curves at poles and tool curves of no length are
// refused, sheets made from surfaces check clean over the span asked for, iso imprints on them
// keep every face, and a result spoilt where its input was sound is never written back.
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::Amount;
using zilkmil::testing::CheckFaults;
using zilkmil::testing::FaultCount;

namespace {

using zilkmil::testing::Cone;
using zilkmil::testing::Sphere;
using zilkmil::testing::Subtract;
using zilktest::KernelModel;
using zilktest::kPi;

int Cylinder(double radius) {
  ZILKMILCylinderDef def;
  def.radius = radius;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateCylinder(&def, &tag), kResultOk);
  return tag;
}

ZILKMILSpan SurfaceSpan(int surface) {
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILSurfaceGetSpan(surface, &span), kResultOk);
  return span;
}

ZILKMILSpan FaceSpan(int face) {
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILFaceGetSpan(face, &span), kResultOk);
  return span;
}

std::string Dump(int partition) {
  return zilkmil::test::DumpPartition(partition);
}

// How the next write back over input bodies is spoilt: not at all, the engine result before the
// write-back rule sees it, or what the store holds once the result is written.
enum class Spoilt { kNothing, kResult, kStored };

// The current partition's records, taken just before an operation; the next write back is
// spoilt as asked.
std::string DumpBefore(Spoilt spoil) {
  int partition = 0;
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), kResultOk);
  zilkmil::test::SpoilNextResults(spoil == Spoilt::kResult ? 1 : 0);
  zilkmil::test::SpoilNextStores(spoil == Spoilt::kStored ? 1 : 0);
  return Dump(partition);
}

// Imprints the curve over the interval; the new faces and edges are released.
ZILKMILResult ImprintOn(int face, int curve, ZILKMILDomain interval) {
  int n_faces = 0, n_edges = 0;
  int *faces = nullptr, *edges = nullptr;
  const ZILKMILResult r =
      ZILKMILFaceImprintCurve(face, curve, interval, &n_faces, &faces, &n_edges, &edges);
  for (int* a : {faces, edges}) {
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
  }
  return r;
}

class SoundResults : public ZilkmilSession {
 protected:
  int Sheet(int surface, const ZILKMILSpan& span) {
    int body = 0;
    EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &body), kResultOk);
    return body;
  }
  // Imprints the curve over the interval; the new faces are released.
  ZILKMILResult Imprint(int face, int curve, ZILKMILDomain interval) {
    return ImprintOn(face, curve, interval);
  }
};

// The iso line through a pole is a point: no curve is made for it, while the iso lines beside
// the pole are circles as before.
TEST_F(SoundResults, IsoCurvesAtAPoleAreRefused) {
  struct Case {
    const char* name;
    int surface;
    double pole_v;
    double ordinary_v;
  };
  const int cone = Cone(2.0, kPi / 6);  // apex at v = -radius / sin(half angle) = -4
  const Case cases[] = {
      {"sphere south pole", Sphere(5.0), -kPi / 2, 0.3},
      {"sphere north pole", Sphere(5.0), kPi / 2, -0.3},
      {"cone apex", cone, -4.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int curve = 0;
    EXPECT_EQ(ZILKMILSurfaceVIsoparamCurve(c.surface, c.pole_v, &curve), kResultDegenerateGeometry);
    EXPECT_EQ(curve, 0);
    EXPECT_EQ(ZILKMILSurfaceVIsoparamCurve(c.surface, c.ordinary_v, &curve), kResultOk);
    EXPECT_NE(curve, 0);
  }
}

// A tool curve without length (an empty interval, a piece of curve shorter than the precision)
// would leave an edge of no extent in the face: refused, and the partition is as it was.
TEST_F(SoundResults, ToolCurvesOfNoLengthAreRefusedAndNothingIsWritten) {
  const int sheet = Sheet(Sphere(5.0), {0.0, -1.0, kPi, 1.0});
  const int face = TagList(ZILKMILBodyGetFaces, sheet).at(0);
  int equator = 0;
  ASSERT_EQ(ZILKMILSurfaceVIsoparamCurve(OneTag(ZILKMILFaceGetSurface, face), 0.0, &equator),
            kResultOk);
  ZILKMILLineDef line;
  line.location = {5.0, 0.0, 0.0};
  int line_curve = 0;
  ASSERT_EQ(ZILKMILCreateLine(&line, &line_curve), kResultOk);

  const std::string before = Dump(partition_);
  EXPECT_EQ(Imprint(face, equator, {1.0, 1.0}), kResultDegenerateGeometry);
  // A piece of line far shorter than the session's precision.
  EXPECT_EQ(Imprint(face, line_curve, {0.0, 1e-9}), kResultDegenerateGeometry);
  EXPECT_EQ(Dump(partition_), before);
}

// Sheets of a sphere: the whole surface, a band and a cap check clean, report the span they were
// made over and have the area of that span.
TEST_F(SoundResults, SphereSheetsCheckCleanOverTheSpanAsked) {
  const double r = 5.0;
  const int sphere = Sphere(r);
  const ZILKMILSpan whole = SurfaceSpan(sphere);
  const ZILKMILSpan spans[] = {whole, {0.0, 0.0, 2 * kPi, 1.0}, {1.0, -0.5, 2.5, kPi / 2}};
  for (const ZILKMILSpan& span : spans) {
    SCOPED_TRACE(::testing::Message()
                 << span.u_low << " " << span.v_low << " " << span.u_high << " " << span.v_high);
    const int sheet = Sheet(sphere, span);
    ASSERT_NE(sheet, 0);
    EXPECT_EQ(FaultCount(sheet), 0);
    const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, sheet);
    ASSERT_EQ(faces.size(), 1u);
    const ZILKMILSpan got = FaceSpan(faces[0]);
    EXPECT_NEAR(got.u_low, span.u_low, 1e-9);
    EXPECT_NEAR(got.u_high, span.u_high, 1e-9);
    EXPECT_NEAR(got.v_low, span.v_low, 1e-9);
    EXPECT_NEAR(got.v_high, span.v_high, 1e-9);
    const double area =
        r * r * (span.u_high - span.u_low) * (std::sin(span.v_high) - std::sin(span.v_low));
    EXPECT_NEAR(Amount(sheet), area, 1e-6 * area);
  }
}

// An iso imprint on a whole-sphere sheet: the face stays (split or not), the sheet checks clean
// and keeps its area; or the imprint is refused and nothing changed.
TEST_F(SoundResults, IsoImprintOnASphereSheetKeepsItsFace) {
  const int sphere = Sphere(5.0);
  const int sheet = Sheet(sphere, SurfaceSpan(sphere));
  const double area = Amount(sheet);
  const int face = TagList(ZILKMILBodyGetFaces, sheet).at(0);
  int iso = 0;
  ASSERT_EQ(ZILKMILSurfaceVIsoparamCurve(sphere, 0.3, &iso), kResultOk);
  const std::string before = Dump(partition_);
  const ZILKMILResult r = Imprint(face, iso, {0.0, 2 * kPi});
  if (r != kResultOk) {
    EXPECT_EQ(Dump(partition_), before) << r;
    return;
  }
  ZILKMILLogical live = 0;
  ASSERT_EQ(ZILKMILIsEntity(face, &live), kResultOk);
  EXPECT_TRUE(live);
  EXPECT_GE(TagList(ZILKMILBodyGetFaces, sheet).size(), 1u);
  EXPECT_EQ(FaultCount(sheet), 0);
  EXPECT_NEAR(Amount(sheet), area, 1e-6 * area);
}

// The periphery of a sheet is its boundary: a full cylinder's two rims, not its seam.
TEST_F(SoundResults, SheetPeripheryIsItsBoundaryOnly) {
  const int sheet = Sheet(Cylinder(2.0), {0.0, 0.0, 2 * kPi, 5.0});
  ZILKMILTplgyMassPropsOpt options;
  double amount = 0.0, mass = 0.0, periphery = 0.0, inertia[9];
  ZILKMILVector centre;
  ASSERT_EQ(ZILKMILGetMassProps(1, &sheet, 1.0, &options, &amount, &mass, &centre, inertia,
                                &periphery, 0),
            kResultOk);
  EXPECT_NEAR(amount, 2 * kPi * 2.0 * 5.0, 1e-6);
  EXPECT_NEAR(periphery, 2 * 2 * kPi * 2.0, 1e-6);
  // A face's periphery is the same boundary.
  const int face = TagList(ZILKMILBodyGetFaces, sheet).at(0);
  ASSERT_EQ(
      ZILKMILGetMassProps(1, &face, 1.0, &options, &amount, &mass, &centre, inertia, &periphery, 0),
      kResultOk);
  EXPECT_NEAR(periphery, 2 * 2 * kPi * 2.0, 1e-6);
}

// A face whose surface was taken off is reported by the checks as missing its geometry.
TEST_F(SoundResults, FaceWithoutSurfaceIsACheckFault) {
  ZILKMILPlaneDef plane;
  int surface = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&plane, &surface), kResultOk);
  const int sheet = Sheet(surface, {-1.0, -1.0, 1.0, 1.0});
  const int face = TagList(ZILKMILBodyGetFaces, sheet).at(0);
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(face), kResultOk);
  for (bool whole_body : {true, false}) {
    SCOPED_TRACE(whole_body ? "body check" : "face check");
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    if (whole_body) {
      ZILKMILBodyCheckOpt options;
      ASSERT_EQ(ZILKMILCheckBody(sheet, &options, &n, &faults), kResultOk);
    } else {
      ZILKMILFaceCheckOpt options;
      ASSERT_EQ(ZILKMILFaceCheck(face, &options, &n, &faults), kResultOk);
    }
    ASSERT_GE(n, 1);
    EXPECT_EQ(faults[0].entity, face);
    EXPECT_EQ(faults[0].code, kFaultNotExamined);
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
}

}  // namespace

namespace {

int Import(const std::string& path) {
  int body = 0;
  EXPECT_EQ(ImportBrepFile(path.c_str(), &body), kResultOk) << path;
  return body;
}

// The iso line v = middle of the face's span, over the face's u range.
int MidIso(int face, ZILKMILDomain* interval) {
  const ZILKMILSpan span = FaceSpan(face);
  int iso = 0;
  EXPECT_EQ(ZILKMILSurfaceVIsoparamCurve(OneTag(ZILKMILFaceGetSurface, face),
                                         0.5 * (span.v_low + span.v_high), &iso),
            kResultOk);
  *interval = {span.u_low, span.u_high};
  return iso;
}

ZILKMILResult SplitAtMidV(int face) {
  const ZILKMILSpan span = FaceSpan(face);
  int n_faces = 0, n_edges = 0;
  int *faces = nullptr, *edges = nullptr;
  const ZILKMILResult r = ZILKMILFaceSplitAtParam(face, 0.5 * (span.v_low + span.v_high), 1,
                                                  nullptr, &n_edges, &edges, &n_faces, &faces);
  for (int* a : {faces, edges}) {
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
  }
  return r;
}

int Translation() {
  ZILKMILMorphDef def;
  def.matrix[0][3] = 3.0;
  int transform = 0;
  EXPECT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
  return transform;
}

std::vector<ZILKMILCheckError> RefusedFaults() {
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILGetRefusedResultFaults(&n, &faults), kResultOk);
  std::vector<ZILKMILCheckError> out;
  if (faults) {
    out.assign(faults, faults + n);
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  return out;
}

}  // namespace

// Every operation that writes an engine result back over its inputs: a result spoilt where the
// sound input was is refused with 148 and its faults, and the partition stays exactly as it was;
// so is a clean result that the store holds spoilt (the rule judges the body as stored); the
// same operation unspoilt is written and checks clean.
TEST_F(SoundResults, SpoiltResultsAreNeverWrittenBack) {
  // Each operation's tool geometry is made before the partition is dumped.
  struct Case {
    const char* name;
    ZILKMILResult (*run)(int body, int tool, int transform, Spoilt spoil, std::string* before);
  };
  const Case cases[] = {
      {"imprint",
       [](int body, int, int, Spoilt spoil, std::string* before) {
         const int face = TagList(ZILKMILBodyGetFaces, body)[0];
         ZILKMILDomain interval;
         const int iso = MidIso(face, &interval);
         *before = DumpBefore(spoil);
         return ImprintOn(face, iso, interval);
       }},
      {"split at parameter",
       [](int body, int, int, Spoilt spoil, std::string* before) {
         const int face = TagList(ZILKMILBodyGetFaces, body)[0];
         *before = DumpBefore(spoil);
         return SplitAtMidV(face);
       }},
      {"boolean",
       [](int body, int tool, int, Spoilt spoil, std::string* before) {
         *before = DumpBefore(spoil);
         return Subtract(body, tool);
       }},
      {"transform",
       [](int body, int, int transform, Spoilt spoil, std::string* before) {
         *before = DumpBefore(spoil);
         return ZILKMILBodyTransform(body, transform, 0.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Spoilt spoil : {Spoilt::kResult, Spoilt::kStored, Spoilt::kNothing}) {
      SCOPED_TRACE(static_cast<int>(spoil));
      const int body = Import(KernelModel("cylinder_r3_h20.brep"));
      const int tool = Import(KernelModel("box10.brep"));
      const int transform = Translation();
      ASSERT_EQ(FaultCount(body), 0);
      std::string before;
      const ZILKMILResult r = c.run(body, tool, transform, spoil, &before);
      if (spoil != Spoilt::kNothing) {
        EXPECT_EQ(r, kResultInvalidResult);
        EXPECT_EQ(Dump(partition_), before);
        EXPECT_FALSE(RefusedFaults().empty());
      } else {
        EXPECT_EQ(r, kResultOk);
        EXPECT_EQ(FaultCount(body), 0);
      }
      zilkmil::test::SpoilNextResults(0);
      zilkmil::test::SpoilNextStores(0);
    }
  }
}

// ---- Every surface kind: sheets from the surface and iso imprints on them --------------------

namespace {

int Torus(double major, double minor) {
  ZILKMILTorusDef def;
  def.major_radius = major;
  def.minor_radius = minor;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateTorus(&def, &tag), kResultOk);
  return tag;
}

// A B-spline dome whose u = 0 edge collapses into one point, with an inner knot in u.
int CollapsedBSpline() {
  std::vector<double> vertices;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      const double s = i / 3.0;
      vertices.insert(vertices.end(), {(j - 1) * s * 2.0, s * 3.0, 0.3 * j * (2 - j) + s});
    }
  double u_knots[3] = {0.0, 0.5, 1.0};
  int u_mults[3] = {3, 1, 3};
  double v_knots[2] = {0.0, 1.0};
  int v_mults[2] = {3, 3};
  ZILKMILBSplSrfDef def;
  def.u_degree = 2;
  def.v_degree = 2;
  def.n_u_vertices = 4;
  def.n_v_vertices = 3;
  def.vertex = vertices.data();
  def.n_u_knots = 3;
  def.n_v_knots = 2;
  def.u_knot = u_knots;
  def.v_knot = v_knots;
  def.u_knot_mult = u_mults;
  def.v_knot_mult = v_mults;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateBSplSurface(&def, &tag), kResultOk);
  return tag;
}

int OffsetCylinder() {
  ZILKMILOffsetSurfaceDef def;
  def.base_surface = Cylinder(3.0);
  def.distance = 1.0;
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateOffsetSurface(&def, &tag), kResultOk);
  return tag;
}

// A circle in the xz plane spun about the z axis.
int SpunCircle() {
  ZILKMILCircleDef circle;
  circle.basis.location = {3.0, 0.0, 0.0};
  circle.basis.axis = {0.0, 1.0, 0.0};
  circle.basis.ref_direction = {1.0, 0.0, 0.0};
  circle.radius = 1.0;
  ZILKMILSpunSurfaceDef def;
  EXPECT_EQ(ZILKMILCreateCircle(&circle, &def.profile), kResultOk);
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateSpunSurface(&def, &tag), kResultOk);
  return tag;
}

struct SurfaceCase {
  const char* name;
  int (*make)();
  bool whole_span;  // the surface's own span; otherwise `span`
  ZILKMILSpan span;
  std::vector<double> u_isos;  // beside the span's ends and middle: knots, poles
  std::vector<double> v_isos;
};

// Faults of the body check without faces against one another: that analyzer flags the edges of a
// B-spline face meeting at its collapsed edge as touching, which the topology analyzer accepts.
int LocalFaultCount(int body) {
  return static_cast<int>(CheckFaults(body));
}

std::vector<SurfaceCase> SurfaceCases() {
  return {
      {"plane",
       [] {
         ZILKMILPlaneDef def;
         int tag = 0;
         EXPECT_EQ(ZILKMILCreatePlane(&def, &tag), kResultOk);
         return tag;
       },
       false,
       {-1.0, -1.0, 1.0, 1.0},
       {},
       {}},
      {"cylinder", [] { return Cylinder(2.0); }, false, {0.0, 0.0, 2 * kPi, 5.0}, {}, {}},
      // The apex at v = -4.
      {"cone with its apex",
       [] { return Cone(2.0, kPi / 6); },
       false,
       {0.0, -4.0, 2 * kPi, 2.0},
       {},
       {-4.0}},
      {"sphere", [] { return Sphere(5.0); }, true, {}, {}, {-kPi / 2, kPi / 2}},
      {"ring torus", [] { return Torus(10.0, 3.0); }, true, {}, {}, {}},
      {"spindle torus", [] { return Torus(2.0, 3.0); }, true, {}, {}, {}},
      {"B-spline with a collapsed edge", CollapsedBSpline, true, {}, {0.0, 0.5}, {}},
      {"offset", OffsetCylinder, false, {0.0, 0.0, 2 * kPi, 5.0}, {}, {}},
      {"spun", SpunCircle, true, {}, {}, {}},
  };
}

}  // namespace

// For every surface kind: the sheet from the surface checks clean over the span asked for (or
// is refused, leaving nothing); an iso imprint at the span's ends and middle, at every knot, on
// the seam and at each pole answers success with the sheet valid and its area kept, or a
// failure with the partition exactly as it was.
TEST_F(SoundResults, EverySurfaceKindSheetAndIsoImprintsAreSoundOrNothing) {
  for (const SurfaceCase& c : SurfaceCases()) {
    SCOPED_TRACE(c.name);
    const int surface = c.make();
    const ZILKMILSpan span = c.whole_span ? SurfaceSpan(surface) : c.span;
    std::string before = Dump(partition_);
    int sheet = 0;
    const ZILKMILResult made = ZILKMILSurfaceMakeSheetBody(surface, span, &sheet);
    if (made != kResultOk) {
      EXPECT_EQ(Dump(partition_), before) << made;
      continue;
    }
    EXPECT_EQ(LocalFaultCount(sheet), 0);
    const int face = TagList(ZILKMILBodyGetFaces, sheet).at(0);
    const ZILKMILSpan got = FaceSpan(face);
    EXPECT_NEAR(got.u_low, span.u_low, 1e-7);
    EXPECT_NEAR(got.u_high, span.u_high, 1e-7);
    EXPECT_NEAR(got.v_low, span.v_low, 1e-7);
    EXPECT_NEAR(got.v_high, span.v_high, 1e-7);
    const double area = Amount(sheet);
    EXPECT_GT(area, 0.0);

    std::vector<std::pair<bool, double>> isos = {
        {true, span.u_low},  {true, 0.5 * (span.u_low + span.u_high)},  {true, span.u_high},
        {false, span.v_low}, {false, 0.5 * (span.v_low + span.v_high)}, {false, span.v_high}};
    for (double u : c.u_isos) isos.push_back({true, u});
    for (double v : c.v_isos) isos.push_back({false, v});
    for (const auto& [along_u, at] : isos) {
      SCOPED_TRACE(::testing::Message() << (along_u ? "u = " : "v = ") << at);
      before = Dump(partition_);
      int iso = 0;
      const ZILKMILResult r = along_u ? ZILKMILSurfaceUIsoparamCurve(surface, at, &iso)
                                      : ZILKMILSurfaceVIsoparamCurve(surface, at, &iso);
      if (r != kResultOk) {
        EXPECT_EQ(Dump(partition_), before) << r;
        continue;
      }
      before = Dump(partition_);
      const ZILKMILDomain interval =
          along_u ? ZILKMILDomain{span.v_low, span.v_high} : ZILKMILDomain{span.u_low, span.u_high};
      const ZILKMILResult imprinted = Imprint(face, iso, interval);
      if (imprinted != kResultOk) {
        EXPECT_EQ(Dump(partition_), before) << imprinted;
        continue;
      }
      EXPECT_EQ(LocalFaultCount(sheet), 0);
      EXPECT_NEAR(Amount(sheet), area, 1e-6 * area);
    }
  }
}
