// Solids with poles made from topology descriptions, as the import's topology route makes them: a
// pole is an edge closed on its one vertex, used once by its face, that gets no curve. The
// description builder takes it in a solid; the engine shape gets a degenerated edge whose pcurve
// runs along the surface's singular parameter line (or, where a reader's healing put the pole to
// fill a gap of the parameter plane, straight across the gap); the body checks clean, the
// engine's analyzer passes it, and a native-file round trip keeps it.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kernel_round_trip.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"
#include "zilktest/sound_sweep.h"
#include "zilktest/topology_description.h"

namespace zilkmil {
namespace {

using testing::TopologyDescription;

constexpr double kPolePi = 3.14159265358979323846;

ZILKMILDualAxisDef PoleBasis(ZILKMILVector normal, ZILKMILVector ref) {
  ZILKMILDualAxisDef b;
  b.axis = normal;
  b.ref_direction = ref;
  return b;
}

void PoleAttachPoint(int vertex, double x, double y, double z) {
  ZILKMILPointDef def;
  def.position = {x, y, z};
  int point = 0;
  ASSERT_EQ(ZILKMILCreatePoint(&def, &point), kResultOk);
  EXPECT_EQ(ZILKMILVertexAttachPoint(1, &vertex, &point), kResultOk);
}

void PoleAttachCurve(int edge, int curve) {
  EXPECT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &curve), kResultOk);
}

void PoleAttachSurface(int face, int surface) {
  const ZILKMILLogical forward = 1;
  EXPECT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &surface, &forward), kResultOk);
}

int PoleCircle(ZILKMILVector normal, ZILKMILVector ref, double radius) {
  ZILKMILCircleDef def;
  def.basis = PoleBasis(normal, ref);
  def.radius = radius;
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateCircle(&def, &curve), kResultOk);
  return curve;
}

// The entries of the models' descriptions, by name.
struct PoleEntries {
  int shell = -1, face = -1, loop = -1, disc = -1, disc_loop = -1;
  int pole = -1, pole2 = -1, seam = -1, circle = -1, meridian = -1;
  int v0 = -1, v1 = -1, v2 = -1;
  int sides[3] = {-1, -1, -1};  // of the gap triangle, in its loop's order
};

// An edge entry with its vertices (one for a closed edge).
int PoleEdge(TopologyDescription& d, int from, int to) {
  const int e = d.Add(kClassEdge);
  d.Relate(e, from, kSenseNone);
  if (to != from) d.Relate(e, to, kSenseNone);
  return e;
}

// A cone from its base circle (radius 2 round the origin, z = 0) to its apex at (0, 0, -3). The
// cone face's loop runs round its parameter rectangle: the pole at the apex, the seam up (against
// the seam edge, which runs down from the rim), the circle backwards, the seam down. With `disc`
// the base disc closes it; without, the circle is used once and the solid is open there.
PoleEntries PoleCone(TopologyDescription& d, bool disc) {
  PoleEntries e;
  e.shell = d.Add(kClassShell);
  e.face = d.Add(kClassFace);
  e.loop = d.Add(kClassLoop);
  e.v0 = d.Add(kClassVertex);  // the apex
  e.v1 = d.Add(kClassVertex);  // on the rim
  e.pole = PoleEdge(d, e.v0, e.v0);
  e.seam = PoleEdge(d, e.v1, e.v0);
  e.circle = PoleEdge(d, e.v1, e.v1);
  d.Relate(e.loop, e.pole, kSenseForward);
  d.Relate(e.loop, e.seam, kSenseReversed);
  d.Relate(e.loop, e.circle, kSenseReversed);
  d.Relate(e.loop, e.seam, kSenseForward);
  d.Relate(e.face, e.loop, kSenseNone);
  d.Relate(e.shell, e.face, kSenseNone);
  if (disc) {
    e.disc = d.Add(kClassFace);
    e.disc_loop = d.Add(kClassLoop);
    d.Relate(e.disc_loop, e.circle, kSenseForward);
    d.Relate(e.disc, e.disc_loop, kSenseNone);
    d.Relate(e.shell, e.disc, kSenseNone);
  }
  return e;
}

void PoleConeGeometry(const TopologyDescription& d, const PoleEntries& e) {
  const auto tag = [&](int entry) { return d.tags[static_cast<size_t>(entry)]; };
  ZILKMILConeDef cone;
  cone.basis = PoleBasis({0, 0, 1}, {1, 0, 0});
  cone.radius = 2.0;
  cone.half_angle = std::atan2(2.0, 3.0);
  int surface = 0;
  ASSERT_EQ(ZILKMILCreateCone(&cone, &surface), kResultOk);
  PoleAttachSurface(tag(e.face), surface);
  if (e.disc >= 0) {
    ZILKMILPlaneDef plane;
    plane.basis = PoleBasis({0, 0, 1}, {1, 0, 0});
    int flat = 0;
    ASSERT_EQ(ZILKMILCreatePlane(&plane, &flat), kResultOk);
    PoleAttachSurface(tag(e.disc), flat);
  }
  ZILKMILLineDef line;
  line.location = {2, 0, 0};
  const double length = std::sqrt(13.0);
  line.direction = {-2.0 / length, 0.0, -3.0 / length};
  int seam = 0;
  ASSERT_EQ(ZILKMILCreateLine(&line, &seam), kResultOk);
  PoleAttachCurve(tag(e.seam), seam);
  PoleAttachCurve(tag(e.circle), PoleCircle({0, 0, 1}, {1, 0, 0}, 2.0));
  PoleAttachPoint(tag(e.v0), 0, 0, -3);
  PoleAttachPoint(tag(e.v1), 2, 0, 0);
}

// A sphere of radius 3 round the origin, one face: the pole at the south, the seam (the meridian
// through x > 0, its edge running down) up, the pole at the north, the seam down.
PoleEntries PoleSphere(TopologyDescription& d) {
  PoleEntries e;
  e.shell = d.Add(kClassShell);
  e.face = d.Add(kClassFace);
  e.loop = d.Add(kClassLoop);
  e.v0 = d.Add(kClassVertex);  // south
  e.v1 = d.Add(kClassVertex);  // north
  e.pole = PoleEdge(d, e.v0, e.v0);
  e.seam = PoleEdge(d, e.v1, e.v0);
  e.pole2 = PoleEdge(d, e.v1, e.v1);
  d.Relate(e.loop, e.pole, kSenseForward);
  d.Relate(e.loop, e.seam, kSenseReversed);
  d.Relate(e.loop, e.pole2, kSenseForward);
  d.Relate(e.loop, e.seam, kSenseForward);
  d.Relate(e.face, e.loop, kSenseNone);
  d.Relate(e.shell, e.face, kSenseNone);
  return e;
}

// A sphere of radius 3 round the origin, its poles on z, attached to the face.
void PoleAttachSphere(int face) {
  ZILKMILSphereDef sphere;
  sphere.basis = PoleBasis({0, 0, 1}, {1, 0, 0});
  sphere.radius = 3.0;
  int surface = 0;
  ASSERT_EQ(ZILKMILCreateSphere(&sphere, &surface), kResultOk);
  PoleAttachSurface(face, surface);
}

void PoleSphereGeometry(const TopologyDescription& d, const PoleEntries& e) {
  const auto tag = [&](int entry) { return d.tags[static_cast<size_t>(entry)]; };
  PoleAttachSphere(tag(e.face));
  // The meridian's circle turns from x towards -z: normal y.
  PoleAttachCurve(tag(e.seam), PoleCircle({0, 1, 0}, {1, 0, 0}, 3.0));
  PoleAttachPoint(tag(e.v0), 0, 0, -3);
  PoleAttachPoint(tag(e.v1), 0, 0, 3);
}

// A sheet of one face: the corner of a sphere of radius 3 round the origin between longitudes 0
// and 1 and from the equator to the north pole. Its loop runs along the equator, up the east
// meridian, along the pole, down the west one.
PoleEntries PoleSphereCorner(TopologyDescription& d) {
  PoleEntries e;
  e.shell = d.Add(kClassShell);
  e.face = d.Add(kClassFace);
  e.loop = d.Add(kClassLoop);
  e.v0 = d.Add(kClassVertex);  // west, on the equator
  e.v1 = d.Add(kClassVertex);  // east, on the equator
  e.v2 = d.Add(kClassVertex);  // north
  e.circle = PoleEdge(d, e.v0, e.v1);
  e.seam = PoleEdge(d, e.v1, e.v2);
  e.pole = PoleEdge(d, e.v2, e.v2);
  e.meridian = PoleEdge(d, e.v0, e.v2);
  d.Relate(e.loop, e.circle, kSenseForward);
  d.Relate(e.loop, e.seam, kSenseForward);
  d.Relate(e.loop, e.pole, kSenseForward);
  d.Relate(e.loop, e.meridian, kSenseReversed);
  d.Relate(e.face, e.loop, kSenseNone);
  d.Relate(e.shell, e.face, kSenseNone);
  return e;
}

void PoleSphereCornerGeometry(const TopologyDescription& d, const PoleEntries& e) {
  const auto tag = [&](int entry) { return d.tags[static_cast<size_t>(entry)]; };
  PoleAttachSphere(tag(e.face));
  PoleAttachCurve(tag(e.circle), PoleCircle({0, 0, 1}, {1, 0, 0}, 3.0));
  // A meridian's circle turns from the equator up to the north: its normal is the longitude's
  // direction crossed with z.
  for (const auto& [edge, u] : {std::pair<int, double>{e.seam, 1.0}, {e.meridian, 0.0}}) {
    const ZILKMILVector out{std::cos(u), std::sin(u), 0.0};
    PoleAttachCurve(tag(edge), PoleCircle({out.y, -out.x, 0.0}, out, 3.0));
  }
  PoleAttachPoint(tag(e.v0), 3.0, 0, 0);
  PoleAttachPoint(tag(e.v1), 3.0 * std::cos(1.0), 3.0 * std::sin(1.0), 0);
  PoleAttachPoint(tag(e.v2), 0, 0, 3);
}

// A sheet of one face on the xy plane: the triangle (0, 0), (4, 0), (0, 4) whose last side does
// not come back to its corner at the origin. That side's line runs from (0, 4) through
// (kPoleGap, 0), so it ends at the foot of the origin on it, about kPoleGap off the corner and a
// little above the x axis; the vertex's tolerance covers the gap, and a pole there (an edge
// without a curve, as a reader's healing leaves one) joins the two ends in the parameter plane
// across a line that is no iso line and where the plane is not singular.
constexpr double kPoleGap = 0.01, kPoleGapTolerance = 2 * kPoleGap;

// The foot of the origin on the line through (0, 4) and (kPoleGap, 0): the gap side's end.
constexpr double kPoleGapFootX = 16 * kPoleGap / (16 + kPoleGap * kPoleGap);

PoleEntries PoleGapTriangle(TopologyDescription& d) {
  PoleEntries e;
  e.shell = d.Add(kClassShell);
  e.face = d.Add(kClassFace);
  e.loop = d.Add(kClassLoop);
  e.v0 = d.Add(kClassVertex);  // the corner at the origin
  e.v1 = d.Add(kClassVertex);  // (4, 0)
  e.v2 = d.Add(kClassVertex);  // (0, 4)
  e.sides[0] = PoleEdge(d, e.v0, e.v1);  // along the x axis
  e.sides[1] = PoleEdge(d, e.v1, e.v2);  // the hypotenuse
  e.sides[2] = PoleEdge(d, e.v2, e.v0);  // the side that ends off the corner
  e.pole = PoleEdge(d, e.v0, e.v0);
  for (int edge : {e.sides[0], e.sides[1], e.sides[2], e.pole})
    d.Relate(e.loop, edge, kSenseForward);
  d.Relate(e.face, e.loop, kSenseNone);
  d.Relate(e.shell, e.face, kSenseNone);
  return e;
}

void PoleGapLine(int edge, ZILKMILVector from, ZILKMILVector through) {
  ZILKMILLineDef line;
  line.location = from;
  const double dx = through.x - from.x, dy = through.y - from.y;
  const double length = std::hypot(dx, dy);
  line.direction = {dx / length, dy / length, 0.0};
  int curve = 0;
  ASSERT_EQ(ZILKMILCreateLine(&line, &curve), kResultOk);
  PoleAttachCurve(edge, curve);
}

void PoleGapTriangleGeometry(const TopologyDescription& d, const PoleEntries& e) {
  const auto tag = [&](int entry) { return d.tags[static_cast<size_t>(entry)]; };
  ZILKMILPlaneDef plane;
  plane.basis = PoleBasis({0, 0, 1}, {1, 0, 0});
  int flat = 0;
  ASSERT_EQ(ZILKMILCreatePlane(&plane, &flat), kResultOk);
  PoleAttachSurface(tag(e.face), flat);
  PoleGapLine(tag(e.sides[0]), {0, 0, 0}, {4, 0, 0});
  PoleGapLine(tag(e.sides[1]), {4, 0, 0}, {0, 4, 0});
  PoleGapLine(tag(e.sides[2]), {0, 4, 0}, {kPoleGap, 0, 0});
  PoleAttachPoint(tag(e.v0), 0, 0, 0);
  PoleAttachPoint(tag(e.v1), 4, 0, 0);
  PoleAttachPoint(tag(e.v2), 0, 4, 0);
  EXPECT_EQ(ZILKMILVertexSetTolerance(tag(e.v0), kPoleGapTolerance), kResultOk);
}

struct PoleModel {
  const char* name;
  PoleEntries (*describe)(TopologyDescription&);
  void (*attach)(const TopologyDescription&, const PoleEntries&);
  int faces, edges, vertices;
  double amount;  // volume of a solid, area of a sheet
  bool sheet = false;
};

const PoleModel kPoleModels[] = {
    {"ConeToItsApex", [](TopologyDescription& d) { return PoleCone(d, true); }, PoleConeGeometry, 2,
     3, 2, 4.0 * kPolePi},
    {"SphereOfOneFace", PoleSphere, PoleSphereGeometry, 1, 3, 2, 36.0 * kPolePi},
    {"SphereCornerSheet", PoleSphereCorner, PoleSphereCornerGeometry, 1, 4, 3, 9.0, true},
    // The triangle less the sliver between its last side and the y axis.
    {"GapBridgedOnAPlaneSheet", PoleGapTriangle, PoleGapTriangleGeometry, 1, 4, 3,
     8.0 - 2.0 * kPoleGapFootX, true},
};

class PoleTopology : public testing::KernelSession,
                     public ::testing::WithParamInterface<PoleModel> {};

TEST_P(PoleTopology, MakesASoundSolidThatAFileKeeps) {
  const PoleModel& m = GetParam();
  TopologyDescription d;
  const PoleEntries e = m.describe(d);
  int body = 0;
  ZILKMILBodyFaultsEnm fault = -1;
  int index = 0;
  ASSERT_EQ(
      d.Make(m.sheet ? ZILKMILCreateSheetTplgy : ZILKMILCreateSolidTplgy, &body, &fault, &index),
      kResultOk)
      << "fault " << fault << " at entry " << index;
  m.attach(d, e);

  const testing::BodyFacts made = testing::FactsOf(body);
  EXPECT_EQ(made.type, m.sheet ? kBodyTypeSheet : kBodyTypeSolid);
  EXPECT_EQ(made.faces, m.faces);
  EXPECT_EQ(made.edges, m.edges);
  EXPECT_EQ(made.vertices, m.vertices);
  EXPECT_EQ(made.check, kResultOk);
  EXPECT_TRUE(made.faults.empty()) << testing::KernelFaultCodes(body);
  EXPECT_EQ(testing::KernelFaultCodes(body, true), "");
  EXPECT_EQ(made.mass, kResultOk);
  EXPECT_NEAR(made.amount, m.amount, 1e-6 * m.amount);
  const TopoDS_Shape shape = testing::ConvertedShape(body, File("made.brep"));
  ASSERT_FALSE(shape.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());

  ZILKMILResult result = -1;
  const int back = RoundTrip(body, ZILKMILFileSaveOpt{}.mode, &result);
  ASSERT_EQ(result, kResultOk);
  ASSERT_NE(back, 0);
  testing::ExpectSameFacts(made, testing::FactsOf(back), "read back");
  const TopoDS_Shape read = testing::ConvertedShape(back, File("read.brep"));
  ASSERT_FALSE(read.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(read).IsValid());
}

INSTANTIATE_TEST_SUITE_P(Models, PoleTopology, ::testing::ValuesIn(kPoleModels),
                         [](const ::testing::TestParamInfo<PoleModel>& info) {
                           return std::string(info.param.name);
                         });

// What makes a pole a pole is its geometry: a closed edge used once that does get a curve (a
// cone's rim with no disc to close it) leaves the solid open, and the check says so.
class PoleTopologyOpen : public testing::KernelSession {};

TEST_F(PoleTopologyOpen, AClosedEdgeWithACurveUsedOnceIsFoundOpen) {
  TopologyDescription d;
  const PoleEntries e = PoleCone(d, false);
  int body = 0;
  ASSERT_EQ(d.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr), kResultOk);
  PoleConeGeometry(d, e);
  EXPECT_NE(testing::KernelFaultCodes(body), "");
  const TopoDS_Shape shape = testing::ConvertedShape(body, File("open.brep"));
  EXPECT_TRUE(shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid());
}

// The faces with poles of sample models, their pcurves taken off as the topology route leaves
// them: each is built again from its edges' curves alone, checks clean and keeps its area. The
// bottle's sphere corners have a meridian whose projection lands a period away from the rest of
// its loop.
bool FaceHasPole(int face) {
  for (int edge : TagList(ZILKMILFaceGetEdges, face)) {
    int curve = -1;
    EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
    if (curve == 0) return true;
  }
  return false;
}

class PoleFacesOfSamples : public testing::KernelSession,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(PoleFacesOfSamples, BuildCleanFromTheirEdgeCurvesAlone) {
  const int body = ImportSample(GetParam());
  ASSERT_NE(body, 0);
  int poles = 0;
  for (int face : TagList(ZILKMILBodyGetFaces, body)) {
    if (!FaceHasPole(face)) continue;
    ++poles;
    const double area = testing::Amount(face);
    for (int loop : TagList(ZILKMILFaceGetLoops, face))
      for (int coedge : TagList(ZILKMILLoopGetCoedges, loop)) {
        int pcurve = 0;
        ASSERT_EQ(ZILKMILCoedgeGetCurve(coedge, &pcurve), kResultOk);
        if (pcurve != 0) {
          ASSERT_EQ(ZILKMILTplgyDeleteGeom(coedge), kResultOk);
        }
      }
    ZILKMILFaceCheckOpt options;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILFaceCheck(face, &options, &n, &faults), kResultOk);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    EXPECT_EQ(n, 0) << "face " << face;
    EXPECT_NEAR(testing::Amount(face), area, 1e-6 * area) << "face " << face;
  }
  EXPECT_GT(poles, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, PoleFacesOfSamples,
                         ::testing::Values("occ/bottle.brep", "occ/Bottom.brep", "occ/Motor-c.brep",
                                           "occ/CrankArm.brep"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zilkmil
