// Solids closed round a seam, made from a topology description with their surfaces, curves and
// points attached as a body creator attaches them: the engine projects the pcurves the coedges
// lack, and each use of a seam must get the side of the face its loop runs it on, whichever way
// the seam and the surface run, on analytic surfaces and on B-splines closed round either
// parameter. Pcurves given to the seam's coedges are kept through a save and a
// read, with nothing of what they replaced left behind.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "zilktest/file_test_support.h"
#include "zilktest/model_checks.h"
#include "zilktest/numbers.h"
#include "zilktest/session_fixture.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;
using zilkmil::testing::TopologyDescription;
using zilktest::kPi;

namespace {

// A B-spline cylinder is the cylinder made a B-spline over one turn, closed round u as the
// cylinder is; a B-spline tube is that net transposed, closed round v, its seam running along u
// (as Open CASCADE's STEP reader gives some rims), its normal into the solid.
enum class SeamShape { kCylinder, kCone, kTorus, kBSplineCylinder, kBSplineTube };

struct SeamCase {
  const char* name;
  SeamShape shape;
  bool seam_reversed;   // the seam edge (of a torus: the meridian) runs the other way
  bool other_reversed;  // of a cylinder: its axis points down; of a torus: the parallel runs back
};

constexpr double kRadius = 3.0, kTopRadius = 4.5, kHeight = 7.0;  // cylinder and cone
constexpr double kMajor = 5.0, kMinor = 1.5;                      // torus

ZILKMILDualAxisDef Basis(ZILKMILVector location, ZILKMILVector axis,
                         ZILKMILVector ref = {1, 0, 0}) {
  ZILKMILDualAxisDef b;
  b.location = location;
  b.axis = axis;
  b.ref_direction = ref;
  return b;
}

int Circle(ZILKMILVector centre, ZILKMILVector axis, double radius, ZILKMILVector ref = {1, 0, 0}) {
  ZILKMILCircleDef def;
  def.basis = Basis(centre, axis, ref);
  def.radius = radius;
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateCircle(&def, &curve), kResultOk);
  return curve;
}

int Point(ZILKMILVector at) {
  ZILKMILPointDef def;
  def.position = at;
  int point = 0;
  EXPECT_EQ(ZILKMILCreatePoint(&def, &point), kResultOk);
  return point;
}

int Plane(double z) {
  ZILKMILPlaneDef def;
  def.basis = Basis({0, 0, z}, {0, 0, 1});
  int plane = 0;
  EXPECT_EQ(ZILKMILCreatePlane(&def, &plane), kResultOk);
  return plane;
}

// The B-spline surface with u and v exchanged: the same points, the net transposed.
int TransposedBSpline(int surface) {
  ZILKMILBSplSrfDef def;
  EXPECT_EQ(ZILKMILGetBSplineSurface(surface, &def), kResultOk);
  const int nu = def.n_u_vertices, nv = def.n_v_vertices, dim = def.vertex_dim;
  std::vector<double> vertices(static_cast<size_t>(nu * nv * dim));
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j)
      for (int k = 0; k < dim; ++k)
        vertices[static_cast<size_t>((j * nu + i) * dim + k)] = def.vertex[(i * nv + j) * dim + k];
  ZILKMILBSplSrfDef swapped = def;
  swapped.vertex = vertices.data();
  std::swap(swapped.u_degree, swapped.v_degree);
  std::swap(swapped.n_u_vertices, swapped.n_v_vertices);
  std::swap(swapped.n_u_knots, swapped.n_v_knots);
  std::swap(swapped.u_knot, swapped.v_knot);
  std::swap(swapped.u_knot_mult, swapped.v_knot_mult);
  std::swap(swapped.u_knot_type, swapped.v_knot_type);
  std::swap(swapped.is_u_periodic, swapped.is_v_periodic);
  std::swap(swapped.is_u_closed, swapped.is_v_closed);
  int transposed = 0;
  EXPECT_EQ(ZILKMILCreateBSplSurface(&swapped, &transposed), kResultOk);
  EXPECT_EQ(ZILKMILBSplSrfMemoryFree(def), kResultOk);
  return transposed;
}

// A body made by topology, with the description's kernel tags.
struct SeamSolid {
  int body = 0;
  TopologyDescription d;
  int lateral = -1, seam = -1;  // entries of the face round the seam and of the seam edge
  double volume = 0.0;
};

void Attach(const SeamSolid& s, int entry, int geometry, bool sense = true) {
  const int tag = s.d.tags[static_cast<size_t>(entry)];
  const int entity_class = s.d.classes[static_cast<size_t>(entry)];
  if (entity_class == kClassFace) {
    const ZILKMILLogical forward = sense ? 1 : 0;
    ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &tag, &geometry, &forward), kResultOk);
  } else if (entity_class == kClassEdge) {
    ASSERT_EQ(ZILKMILEdgeAttachCurves(1, &tag, &geometry), kResultOk);
  } else {
    ASSERT_EQ(ZILKMILVertexAttachPoint(1, &tag, &geometry), kResultOk);
  }
}

// A cylinder or a cone frustum standing on the xy plane: the face round the seam, a bottom and a
// top disc. Its seam runs from a on the bottom circle to b on the top one (back when reversed).
void MakeRevolved(const SeamCase& c, SeamSolid& s) {
  const bool cone = c.shape == SeamShape::kCone;
  const double top = cone ? kTopRadius : kRadius;
  TopologyDescription& d = s.d;
  const int shell = d.Add(kClassShell);
  s.lateral = d.Add(kClassFace);
  const int loop = d.Add(kClassLoop);
  const int bottom_edge = d.Add(kClassEdge);
  const int a = d.Add(kClassVertex);
  d.Relate(bottom_edge, a, kSenseNone);
  s.seam = d.Add(kClassEdge);
  const int b = d.Add(kClassVertex);
  d.Relate(s.seam, c.seam_reversed ? b : a, kSenseNone);
  d.Relate(s.seam, c.seam_reversed ? a : b, kSenseNone);
  const int top_edge = d.Add(kClassEdge);
  d.Relate(top_edge, b, kSenseNone);
  // Anticlockwise seen from outside: round the bottom, up the seam, back round the top, down.
  const int up = c.seam_reversed ? kSenseReversed : kSenseForward;
  const int down = c.seam_reversed ? kSenseForward : kSenseReversed;
  for (auto [edge, sense] : {std::pair{bottom_edge, kSenseForward}, std::pair{s.seam, up},
                             std::pair{top_edge, kSenseReversed}, std::pair{s.seam, down}})
    d.Relate(loop, edge, sense);
  d.Relate(s.lateral, loop, kSenseNone);
  d.Relate(shell, s.lateral, kSenseNone);
  const int bottom = d.Add(kClassFace);
  const int bottom_loop = d.Add(kClassLoop);
  d.Relate(bottom_loop, bottom_edge, kSenseReversed);
  d.Relate(bottom, bottom_loop, kSenseNone);
  d.Relate(shell, bottom, kSenseNone);
  const int top_face = d.Add(kClassFace);
  const int top_loop = d.Add(kClassLoop);
  d.Relate(top_loop, top_edge, kSenseForward);
  d.Relate(top_face, top_loop, kSenseNone);
  d.Relate(shell, top_face, kSenseNone);
  ASSERT_EQ(d.Make(ZILKMILCreateSolidTplgy, &s.body, nullptr, nullptr), kResultOk);

  int surface = 0;
  if (cone) {
    ZILKMILConeDef def;
    def.basis = Basis({0, 0, 0}, {0, 0, 1});
    def.radius = kRadius;
    def.half_angle = std::atan((kTopRadius - kRadius) / kHeight);
    ASSERT_EQ(ZILKMILCreateCone(&def, &surface), kResultOk);
  } else {
    ZILKMILCylinderDef def;
    def.basis =
        Basis({0, 0, c.other_reversed ? kHeight : 0.0}, {0, 0, c.other_reversed ? -1.0 : 1.0});
    def.radius = kRadius;
    ASSERT_EQ(ZILKMILCreateCylinder(&def, &surface), kResultOk);
  }
  bool outward = true;
  if (c.shape == SeamShape::kBSplineCylinder || c.shape == SeamShape::kBSplineTube) {
    int bspline = 0;
    ZILKMILLogical exact = 0;
    ASSERT_EQ(ZILKMILSurfaceConvertToBSpline(surface, ZILKMILSpan{0, 0, 2 * kPi, kHeight}, 0, 0,
                                             1e-8, &bspline, &exact),
              kResultOk);
    surface = bspline;
    if (c.shape == SeamShape::kBSplineTube) {
      surface = TransposedBSpline(bspline);
      outward = false;
    }
  }
  Attach(s, s.lateral, surface, outward);
  Attach(s, bottom, Plane(0.0), false);
  Attach(s, top_face, Plane(kHeight));
  Attach(s, bottom_edge, Circle({0, 0, 0}, {0, 0, 1}, kRadius));
  Attach(s, top_edge, Circle({0, 0, kHeight}, {0, 0, 1}, top));
  const ZILKMILVector pa{kRadius, 0, 0}, pb{top, 0, kHeight};
  const double length = std::hypot(top - kRadius, kHeight);
  ZILKMILLineDef line;
  line.location = c.seam_reversed ? pb : pa;
  const double sign = c.seam_reversed ? -1.0 : 1.0;
  line.direction = {sign * (top - kRadius) / length, 0, sign * kHeight / length};
  int seam_curve = 0;
  ASSERT_EQ(ZILKMILCreateLine(&line, &seam_curve), kResultOk);
  Attach(s, s.seam, seam_curve);
  Attach(s, a, Point(pa));
  Attach(s, b, Point(pb));
  s.volume = kPi * kHeight / 3 * (kRadius * kRadius + kRadius * top + top * top);
}

// A whole torus: one face, its loop round the parallel and the meridian through one vertex.
void MakeTorus(const SeamCase& c, SeamSolid& s) {
  TopologyDescription& d = s.d;
  const int shell = d.Add(kClassShell);
  s.lateral = d.Add(kClassFace);
  const int loop = d.Add(kClassLoop);
  const int parallel = d.Add(kClassEdge);
  const int a = d.Add(kClassVertex);
  d.Relate(parallel, a, kSenseNone);
  s.seam = d.Add(kClassEdge);
  d.Relate(s.seam, a, kSenseNone);
  // Anticlockwise in the torus's parameters: along the parallel, up the meridian, back, down.
  const int p = c.other_reversed ? kSenseReversed : kSenseForward;
  const int m = c.seam_reversed ? kSenseReversed : kSenseForward;
  for (auto [edge, sense] : {std::pair{parallel, p}, std::pair{s.seam, m},
                             std::pair{parallel, 1 - p}, std::pair{s.seam, 1 - m}})
    d.Relate(loop, edge, sense);
  d.Relate(s.lateral, loop, kSenseNone);
  d.Relate(shell, s.lateral, kSenseNone);
  ASSERT_EQ(d.Make(ZILKMILCreateSolidTplgy, &s.body, nullptr, nullptr), kResultOk);

  ZILKMILTorusDef def;
  def.basis = Basis({0, 0, 0}, {0, 0, 1});
  def.major_radius = kMajor;
  def.minor_radius = kMinor;
  int torus = 0;
  ASSERT_EQ(ZILKMILCreateTorus(&def, &torus), kResultOk);
  Attach(s, s.lateral, torus);
  Attach(s, parallel, Circle({0, 0, 0}, {0, 0, c.other_reversed ? -1.0 : 1.0}, kMajor + kMinor));
  Attach(s, s.seam, Circle({kMajor, 0, 0}, {0, c.seam_reversed ? 1.0 : -1.0, 0}, kMinor));
  Attach(s, a, Point({kMajor + kMinor, 0, 0}));
  s.volume = 2 * kPi * kPi * kMajor * kMinor * kMinor;
}

SeamSolid MakeSeamSolid(const SeamCase& c) {
  SeamSolid s;
  if (c.shape == SeamShape::kTorus) {
    MakeTorus(c, s);
  } else {
    MakeRevolved(c, s);
  }
  return s;
}

const SeamCase kSeamCases[] = {
    {"cylinder, seam up", SeamShape::kCylinder, false, false},
    {"cylinder, seam down", SeamShape::kCylinder, true, false},
    {"cylinder upside down, seam up", SeamShape::kCylinder, false, true},
    {"cylinder upside down, seam down", SeamShape::kCylinder, true, true},
    {"B-spline cylinder, seam up", SeamShape::kBSplineCylinder, false, false},
    {"B-spline cylinder, seam down", SeamShape::kBSplineCylinder, true, false},
    {"B-spline tube, seam up", SeamShape::kBSplineTube, false, false},
    {"B-spline tube, seam down", SeamShape::kBSplineTube, true, false},
    {"B-spline tube upside down, seam up", SeamShape::kBSplineTube, false, true},
    {"B-spline tube upside down, seam down", SeamShape::kBSplineTube, true, true},
    {"cone, seam up", SeamShape::kCone, false, false},
    {"cone, seam down", SeamShape::kCone, true, false},
    {"torus", SeamShape::kTorus, false, false},
    {"torus, meridian back", SeamShape::kTorus, true, false},
    {"torus, parallel back", SeamShape::kTorus, false, true},
    {"torus, both back", SeamShape::kTorus, true, true},
};

}  // namespace

class ZilkmilSeamTopology : public ZilkmilSession {};

TEST_F(ZilkmilSeamTopology, ProjectedSeamsTakeTheSidesTheirLoopsRunThem) {
  for (const SeamCase& c : kSeamCases) {
    SCOPED_TRACE(c.name);
    const SeamSolid s = MakeSeamSolid(c);
    ASSERT_GT(s.body, 0);
    EXPECT_EQ(zilkmil::testing::FaultCount(s.body), 0)
        << zilkmil::testing::DescribeRecords(zilkmil::testing::CheckRecords(s.body));
    EXPECT_NEAR(zilkmil::testing::Amount(s.body), s.volume, 1e-6 * s.volume);
  }
}

namespace {
// Gives the seam's two coedges pcurves: 2D lines on the cylinder at u 0 and 2 pi, each on the side
// of the face its use runs (the use going up the cylinder's v has the face on its left, at the
// far side).
void GiveSeamPCurves(const SeamSolid& s, const SeamCase& c) {
  int surface = 0;
  ASSERT_EQ(ZILKMILFaceGetSurface(s.d.tags[static_cast<size_t>(s.lateral)], &surface), kResultOk);
  const int seam = s.d.tags[static_cast<size_t>(s.seam)];
  // v of the seam's start and its direction along the edge.
  const bool v_down = c.other_reversed;
  const double v_start = (c.seam_reversed != v_down) ? kHeight : 0.0;
  const double v_step = (c.seam_reversed != v_down) ? -1.0 : 1.0;
  for (int coedge : TagList(ZILKMILEdgeGetCoedges, seam)) {
    ZILKMILLogical forward = 0;
    ASSERT_EQ(ZILKMILCoedgeIsForward(coedge, &forward), kResultOk);
    const bool far_side = (forward != 0) == (v_step > 0);
    // A straight B-spline in z = 0, parametrised as the seam's line is: by length from its start.
    const double u = far_side ? 2 * kPi : 0.0;
    const double vertices[] = {u, v_start, 0, u, v_start + v_step * kHeight, 0};
    const double knots[] = {0, 0, kHeight, kHeight};
    ZILKMILPCurveDef def;
    ASSERT_EQ(ZILKMILCreateBSplineCurve_2(3, 2, 2, vertices, knots, 0, &def.curve_2d), kResultOk);
    def.surface = surface;
    int pcurve = 0;
    ASSERT_EQ(ZILKMILPCurveCreate(&def, &pcurve), kResultOk);
    ASSERT_EQ(ZILKMILCoedgesAttachCurves(1, &coedge, &pcurve), kResultOk);
  }
}

// What a save and a read must keep of a body: a clean check and its amount.
void ExpectKeptThroughAFile(int body, double amount, const std::string& path) {
  ASSERT_EQ(zilkmil::testing::SaveBody(body, path, kFormatText), kResultOk);
  const std::vector<int> back = zilkmil::testing::ReadParts(path, kFormatText);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(zilkmil::testing::FaultCount(back[0]), 0);
  EXPECT_NEAR(zilkmil::testing::Amount(back[0]), amount, 1e-6 * amount);
}

}  // namespace

// A copy of a body (or of its faces as a sheet) makes copies of its pcurves on the copies of its
// surfaces: the copy outlives the original, and its file refers to no entity that went with it.
TEST_F(ZilkmilSeamTopology, SeamPCurvesGivenAreKeptThroughCopiesSavesAndReads) {
  const zilkmil::testing::TempFolder folder;
  for (const SeamCase& c : kSeamCases) {
    if (c.shape != SeamShape::kCylinder) continue;
    SCOPED_TRACE(c.name);
    const SeamSolid s = MakeSeamSolid(c);
    ASSERT_GT(s.body, 0);
    GiveSeamPCurves(s, c);
    EXPECT_EQ(zilkmil::testing::FaultCount(s.body), 0)
        << zilkmil::testing::DescribeRecords(zilkmil::testing::CheckRecords(s.body));
    EXPECT_NEAR(zilkmil::testing::Amount(s.body), s.volume, 1e-6 * s.volume);
    ExpectKeptThroughAFile(s.body, s.volume, folder.File("seam.x_t"));

    const int face = s.d.tags[static_cast<size_t>(s.lateral)];
    const double area = zilkmil::testing::Amount(face);
    int copy = 0, sheet = 0;
    ASSERT_EQ(ZILKMILCopyEntity(s.body, &copy), kResultOk);
    ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &face, &sheet), kResultOk);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &s.body), kResultOk);
    EXPECT_EQ(zilkmil::testing::FaultCount(copy), 0);
    ExpectKeptThroughAFile(copy, s.volume, folder.File("copy.x_t"));
    ExpectKeptThroughAFile(sheet, area, folder.File("sheet.x_t"));
  }
}
