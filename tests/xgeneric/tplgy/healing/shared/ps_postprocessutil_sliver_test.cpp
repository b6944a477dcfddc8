// The sliver tests of one-face sheets on real geometry: every face of two sample models against
// Open CASCADE's own measure of the same face, thin strips, whole spheres and tori, the face-span
// fallback, the closed-sheet rule and the size box; the session's check switches come back as
// they were from every call.
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/testshapes.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_session.h"

namespace {

constexpr double kPpPi = 3.14159265358979323846;

// The session's two check switches.
struct PpSwitches {
  ZILKMILLogical selfIntersection;
  ZILKMILLogical continuity;
  bool operator==(const PpSwitches& o) const {
    return selfIntersection == o.selfIntersection && continuity == o.continuity;
  }
};

PpSwitches PpReadSwitches() {
  return {ZILKMILSessionIsSelf_X_CheckEnabled(), ZILKMILSessionIsContinuityCheckEnabled()};
}

// Sets the switches to a mixed state, so that a call that forgets to restore one shows it.
PpSwitches PpMixSwitches() {
  ZILKMILSessionSetSelf_X_CheckFlag(1);
  ZILKMILSessionSetContinuityCheckFlag(0);
  return PpReadSwitches();
}

int PpSheetOf(int surface, ZILKMILSpan span) {
  int sheet = 0;
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &sheet), zilkmil::kResultOk);
  return sheet;
}

// A plane strip of length 1 and the given width.
int PpPlaneStrip(double width) {
  ZILKMILSpan span;
  span.u_high = 1.0;
  span.v_high = width;
  return PpSheetOf(testbody::Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}), span);
}

// The sheet of a whole closed surface: one face, no edges.
int PpWholeSurfaceSheet(int surface) {
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILSurfaceGetSpan(surface, &span), zilkmil::kResultOk);
  return PpSheetOf(surface, span);
}

// A sheet of one face with no loops and no edges on the surface: the whole surface.
int PpEdgelessSheet(int surface) {
  zilkmil::testing::TopologyDescription d;
  const int shell = d.Add(zilkmil::kClassShell);
  const int face = d.Add(zilkmil::kClassFace);
  d.Relate(shell, face, zilkmil::kSenseNone);
  int body = 0;
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = -1;
  EXPECT_EQ(d.Make(ZILKMILCreateSheetTplgy, &body, &fault, &faultIndex), zilkmil::kResultOk);
  EXPECT_EQ(testbody::AttachSurface(d.tags[face], surface), zilkmil::kResultOk);
  return body;
}

int PpSphere(double radius) {
  ZILKMILSphereDef def;
  def.radius = radius;
  int surface = 0;
  EXPECT_EQ(ZILKMILCreateSphere(&def, &surface), zilkmil::kResultOk);
  return surface;
}

int PpTorus(double major, double minor) {
  ZILKMILTorusDef def;
  def.major_radius = major;
  def.minor_radius = minor;
  int surface = 0;
  EXPECT_EQ(ZILKMILCreateTorus(&def, &surface), zilkmil::kResultOk);
  return surface;
}

int PpBodyCount(int partition) {
  Ps_KernelArray<int> bodies;
  EXPECT_EQ(ZILKMILPartitionAskBodies(partition, bodies.count(), bodies.out()), zilkmil::kResultOk);
  return bodies.Count();
}

// Area over boundary length of a face as Open CASCADE measures it: the boundary is every edge
// that bounds the face once (no seam, no collapsed edge).
struct PpFaceMeasure {
  double area = 0.0;
  double boundary = 0.0;
};

PpFaceMeasure PpMeasure(const TopoDS_Face& face) {
  PpFaceMeasure m;
  GProp_GProps surface;
  // The engine's Gauss rule: within some 1e-6 of the area, and no face here is near the limit.
  BRepGProp::SurfaceProperties(face, surface, Standard_True);
  m.area = surface.Mass();
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(face, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(edge) || BRep_Tool::IsClosed(edge, face)) continue;
    GProp_GProps length;
    BRepGProp::LinearProperties(edge, length, Standard_True);
    m.boundary += length.Mass();
  }
  return m;
}

class PostProcessSliverTest : public TopologySession {};

// Every face of the two models, made into a one-face sheet, is a sliver exactly when Open
// CASCADE's area over boundary length of the same face is at most 5.5e-6. The kernel lists a
// body's faces in the order the engine's explorer first meets them. (The thinnest of these faces
// is far from the limit, some 0.025; the strips below sit at it.) The loop measures 546 faces
// through the kernel and the engine, a few seconds: it is the whole-model check of the sliver
// rule, on the quick path (mass properties only, no body check per face).
TEST_F(PostProcessSliverTest, EveryFaceOfTheSampleModelsJudgedByItsAreaOverPerimeter) {
  for (const char* model : {"Bottom.brep", "Motor-c.brep"}) {
    SCOPED_TRACE(model);
    const std::string path = std::string(ZILK_OCCT_DATA_DIR) + "/" + model;
    TopoDS_Shape shape;
    BRep_Builder builder;
    ASSERT_TRUE(BRepTools::Read(shape, path.c_str(), builder));
    TopTools_IndexedMapOfShape engineFaces;
    TopExp::MapShapes(shape, TopAbs_FACE, engineFaces);

    const int body = Import(path);
    ASSERT_NE(body, 0);
    const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
    ASSERT_EQ(static_cast<int>(faces.size()), engineFaces.Extent());
    int slivers = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
      const PpFaceMeasure m = PpMeasure(TopoDS::Face(engineFaces(static_cast<int>(i) + 1)));
      const bool expected = m.boundary > 1e-10 && std::fabs(m.area / m.boundary) <= 5.5e-6;
      int sheet = 0;
      ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &faces[i], &sheet), zilkmil::kResultOk) << i;
      const PpSwitches before = PpMixSwitches();
      int result = -1;
      EXPECT_EQ(Ps_PostProcessUtil(sheet).IsSliverSheet(&result), expected)
          << "face " << i << ": area " << m.area << ", boundary " << m.boundary;
      EXPECT_EQ(result, zilkmil::kResultOk) << i;
      EXPECT_TRUE(PpReadSwitches() == before) << i;
      ASSERT_EQ(ZILKMILDeleteEntity(1, &sheet), zilkmil::kResultOk);
      slivers += expected ? 1 : 0;
    }
    RecordProperty(std::string(model) + " slivers", slivers);
  }
}

struct PpSheetCase {
  const char* name;
  int (*make)();
  bool sliver;
};

// Strips either side of the limit (1 x 1e-5 has ratio about 5e-6; 1 x 1.2e-5 about 6e-6), and
// sheets of whole closed surfaces, with a seam and poles or with no edges at all: they have no
// periphery and are judged by the solid they enclose (volume over area r / 3 for a sphere), not
// taken for slivers for want of edges.
const PpSheetCase kPpSheetCases[] = {
    {"strip 1 x 1e-5", [] { return PpPlaneStrip(1e-5); }, true},
    {"strip 1 x 1.2e-5", [] { return PpPlaneStrip(1.2e-5); }, false},
    {"strip 1 x 1", [] { return PpPlaneStrip(1.0); }, false},
    {"sphere r 10", [] { return PpWholeSurfaceSheet(PpSphere(10.0)); }, false},
    {"sphere r 1e-5", [] { return PpWholeSurfaceSheet(PpSphere(1e-5)); }, true},
    {"torus 10 x 2", [] { return PpWholeSurfaceSheet(PpTorus(10.0, 2.0)); }, false},
    {"sphere r 10 without edges", [] { return PpEdgelessSheet(PpSphere(10.0)); }, false},
    {"sphere r 1e-5 without edges", [] { return PpEdgelessSheet(PpSphere(1e-5)); }, true},
    {"torus 10 x 2 without edges", [] { return PpEdgelessSheet(PpTorus(10.0, 2.0)); }, false},
    {"torus 10 x 1e-5 without edges", [] { return PpEdgelessSheet(PpTorus(10.0, 1e-5)); }, true},
    // Volume over area 1e-5 (above 5.5e-6, within 3e-5) encloses a tiny volume: a sliver.
    {"sphere r 3e-5 without edges", [] { return PpEdgelessSheet(PpSphere(3e-5)); }, true},
    // Volume over area 2e-5, but a volume of some 3e-7: no sliver.
    {"torus 10 x 4e-5 without edges", [] { return PpEdgelessSheet(PpTorus(10.0, 4e-5)); }, false},
    // Volume over area above 3e-5.
    {"sphere r 1e-4 without edges", [] { return PpEdgelessSheet(PpSphere(1e-4)); }, false},
};

TEST_F(PostProcessSliverTest, StripsAndWholeSurfaceSheets) {
  for (const PpSheetCase& c : kPpSheetCases) {
    SCOPED_TRACE(c.name);
    const int sheet = c.make();
    ASSERT_NE(sheet, 0);
    const int bodies = PpBodyCount(partition_);
    const PpSwitches before = PpMixSwitches();
    int result = -1;
    EXPECT_EQ(Ps_PostProcessUtil(sheet).IsSliverSheet(&result), c.sliver);
    EXPECT_EQ(result, zilkmil::kResultOk);
    EXPECT_TRUE(PpReadSwitches() == before);
    EXPECT_EQ(PpBodyCount(partition_), bodies) << "a body made for the test was left behind";
  }
}

// A sheet of a whole sphere has area and no periphery: thin when closed exactly when the ball it
// encloses is; a body with a solid region never is.
TEST_F(PostProcessSliverTest, ClosedSheetJudgedByTheSolidItEncloses) {
  EXPECT_FALSE(Ps_PostProcessUtil(PpWholeSurfaceSheet(PpSphere(10.0))).IsSliverWhenSolid());
  EXPECT_TRUE(Ps_PostProcessUtil(PpWholeSurfaceSheet(PpSphere(1e-5))).IsSliverWhenSolid());
  EXPECT_TRUE(Ps_PostProcessUtil(PpEdgelessSheet(PpSphere(1e-5))).IsSliverWhenSolid());
  // The test works on a copy: the sheet itself stays a sheet.
  const int sheet = PpEdgelessSheet(PpSphere(1.0));
  EXPECT_FALSE(Ps_PostProcessUtil(sheet).IsSliverWhenSolid());
  EXPECT_EQ(testbody::BodyType(sheet), zilkmil::kBodyTypeSheet);
  // A solid ball of radius 1e-5 would be thin; a solid body is never judged so.
  EXPECT_FALSE(Ps_PostProcessUtil(testbody::MakeBox(1e-5, {0, 0, 0})).IsSliverWhenSolid());
}

// Bodies that are not one-face sheets are never sliver sheets, and the out result is untouched
// for a body that is not a sheet.
TEST_F(PostProcessSliverTest, OnlyOneFaceSheetsAreSliverSheets) {
  int result = 12345;
  EXPECT_FALSE(Ps_PostProcessUtil(testbody::MakeBox(1e-6, {0, 0, 0})).IsSliverSheet(&result));
  EXPECT_EQ(result, 12345);
  EXPECT_FALSE(Ps_PostProcessUtil(0).IsSliverSheet(&result));
  // Two strips of a grid: a sheet of two faces.
  zilkmil::testing::TopologyDescription d = zilkmil::testing::GridDescription(2, 1);
  int grid = 0;
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = -1;
  ASSERT_EQ(d.Make(ZILKMILCreateSheetTplgy, &grid, &fault, &faultIndex), zilkmil::kResultOk);
  EXPECT_FALSE(Ps_PostProcessUtil(grid).IsSliverSheet(&result));
  EXPECT_FALSE(Ps_PostProcessUtil(grid).IsSliverByFaceSpan());
}

// When the kernel cannot measure the sheet (41, 161), the face's parameter span decides; when it
// calls the sheet degenerate (146), the face's own measure decides.
TEST_F(PostProcessSliverTest, RefusedMeasureFallsBackOnSpanOrFace) {
  struct Case {
    const char* name;
    ZILKMILResult refusal;
    double width;
    bool sliver;
  };
  const Case cases[] = {
      {"41, span 1e-6 wide", zilkmil::kResultWrongEntityType, 1e-6, true},
      {"161, span 1e-6 wide", zilkmil::kResultMassPropsFailed, 1e-6, true},
      {"41, span 1 wide", zilkmil::kResultWrongEntityType, 1.0, false},
      {"146, face 1e-5 wide", zilkmil::kResultMassPropsDegenerate, 1e-5, true},
      {"146, face 1.2e-5 wide", zilkmil::kResultMassPropsDegenerate, 1.2e-5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int strip = PpPlaneStrip(c.width);
    zilkmil::test::InjectResult("ZILKMILGetMassProps", c.refusal, 1);
    int result = -1;
    EXPECT_EQ(Ps_PostProcessUtil(strip).IsSliverSheet(&result), c.sliver);
    EXPECT_EQ(result, c.refusal);
    zilkmil::test::ClearInjections();
  }
}

// A span the kernel cannot give is no evidence of a thin face: a square sheet whose measure and
// span are both refused is not called a sliver (its callers would delete it).
TEST_F(PostProcessSliverTest, UnreadSpanIsNoSliver) {
  const int square = PpPlaneStrip(1.0);
  zilkmil::test::InjectResult("ZILKMILGetMassProps", zilkmil::kResultMassPropsFailed, 1);
  zilkmil::test::InjectResult("ZILKMILFaceGetSpan", zilkmil::kResultFailure, 1);
  int result = -1;
  EXPECT_FALSE(Ps_PostProcessUtil(square).IsSliverSheet(&result));
  EXPECT_EQ(result, zilkmil::kResultMassPropsFailed);
}

// A face without loops is judged by the sheet of its whole surface; that sheet is gone again
// afterwards. When the kernel can measure neither, the test ends (the surface's sheet is not
// judged by its span again and again) and the switches are as they were.
TEST_F(PostProcessSliverTest, UntrimmedFaceJudgedByTheSheetOfItsSurface) {
  const int tiny = PpEdgelessSheet(PpSphere(1e-5));
  const int bodies = PpBodyCount(partition_);
  PpSwitches before = PpMixSwitches();
  EXPECT_TRUE(Ps_PostProcessUtil(tiny).IsSliverByFaceSpan());
  EXPECT_TRUE(PpReadSwitches() == before);
  EXPECT_EQ(PpBodyCount(partition_), bodies);

  const int large = PpEdgelessSheet(PpSphere(10.0));
  zilkmil::test::ClearInjections();
  zilkmil::test::InjectResult("ZILKMILGetMassProps", zilkmil::kResultMassPropsFailed, 1000);
  before = PpMixSwitches();
  int result = -1;
  EXPECT_FALSE(Ps_PostProcessUtil(large).IsSliverSheet(&result));
  EXPECT_EQ(result, zilkmil::kResultMassPropsFailed);
  EXPECT_TRUE(PpReadSwitches() == before);
  EXPECT_EQ(PpBodyCount(partition_), bodies + 1);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILSurfaceMakeSheetBody"), 1);
}

// The measure the tests rest on: volume and surface area of a solid, area and boundary length of
// a face; -1 and -1 with false for what the kernel cannot measure.
TEST_F(PostProcessSliverTest, MassPropsOfSolidFaceAndRefusal) {
  const int box = testbody::MakeBox(2.0, {0, 0, 0});
  double amount = 0.0, periphery = 0.0;
  ASSERT_TRUE(Ps_TrimmingUtil::GetMassProps(&box, &amount, &periphery));
  EXPECT_NEAR(amount, 8.0, 1e-9);
  EXPECT_NEAR(periphery, 24.0, 1e-9);
  const int face = List(ZILKMILBodyGetFaces, box)[0];
  ASSERT_TRUE(Ps_TrimmingUtil::GetMassProps(&face, &amount, &periphery));
  EXPECT_NEAR(amount, 4.0, 1e-9);
  EXPECT_NEAR(periphery, 8.0, 1e-9);
  const int dead = box + 100000;
  EXPECT_FALSE(Ps_TrimmingUtil::GetMassProps(&dead, &amount, &periphery));
  EXPECT_EQ(amount, -1.0);
  EXPECT_EQ(periphery, -1.0);
  EXPECT_FALSE(Ps_TrimmingUtil::GetMassProps(nullptr, &amount, &periphery));
}

// The size box is [-500, 500] on every axis, its faces inside.
TEST_F(PostProcessSliverTest, SizeBoxFacesAreInside) {
  struct Case {
    ZILKMILVector centre;
    bool outside;
  };
  const Case cases[] = {
      {{499.0, 0, 0}, false},      {{-499.0, 0, 0}, false}, {{0, 0, 499.000001}, true},
      {{0, -499.000001, 0}, true}, {{0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    const int box = testbody::MakeBox(2.0, c.centre);
    ASSERT_NE(box, 0);
    EXPECT_EQ(Ps_PostProcessUtil(box).IsOutsideSizeBox(), c.outside)
        << c.centre.x << " " << c.centre.y << " " << c.centre.z;
  }
  EXPECT_FALSE(Ps_PostProcessUtil(0).IsOutsideSizeBox());
}

}  // namespace
