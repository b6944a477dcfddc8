// Modelling operations written back into the store, on real geometry: transforms, unhooking,
// manifold extraction, repairs, splits, imprints and clashes. Each case checks the body with
// the kernel check afterwards and measures what must have stayed (volume, area, tags).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilktest::KernelModel;

class Modelling : public ZilkmilSession {
 protected:
  int Import(const std::string& path) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(path.c_str(), &body), kResultOk) << path;
    return body;
  }
  std::vector<int> List(ZILKMILResult (*ask)(int, int*, int**), int owner) {
    return TagList(ask, owner);
  }
  std::vector<ZILKMILCheckError> Check(int body) {
    ZILKMILBodyCheckOpt options;
    options.max_faults = 100;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
    std::vector<ZILKMILCheckError> out(faults, faults + n);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    return out;
  }
  // Volume of a solid, area of a sheet or face, length of an edge.
  double Amount(int entity) {
    ZILKMILTplgyMassPropsOpt options;
    double amount = -1.0, mass = 0.0, periphery = 0.0, inertia[9];
    ZILKMILVector centre;
    EXPECT_EQ(ZILKMILGetMassProps(1, &entity, 1.0, &options, &amount, &mass, &centre, inertia,
                                  &periphery, 1),
              kResultOk);
    return amount;
  }
  double Area(int body) {
    double sum = 0.0;
    for (int f : List(ZILKMILBodyGetFaces, body)) sum += Amount(f);
    return sum;
  }
  int Type(int body) {
    int type = -1;
    EXPECT_EQ(ZILKMILBodyGetType(body, &type), kResultOk);
    return type;
  }
  bool Live(int tag) {
    int c = 0;
    return ZILKMILEntityGetClass(tag, &c) == kResultOk;
  }
  // Moves a vertex of `body` off its edges by `offset` along x (a tolerance fault to repair).
  int DisplaceVertex(int body, double offset) {
    const int vertex = List(ZILKMILBodyGetVertices, body)[0];
    ZILKMILPointDef def;
    EXPECT_EQ(ZILKMILGetPoint(OneTag(ZILKMILVertexGetPoint, vertex), &def), kResultOk);
    def.position.x += offset;
    int point = 0;
    EXPECT_EQ(ZILKMILCreatePoint(&def, &point), kResultOk);
    EXPECT_EQ(ZILKMILVertexAttachPoint(1, &vertex, &point), kResultOk);
    return vertex;
  }
  double VertexTolerance(int vertex) {
    double t = -1.0;
    EXPECT_EQ(ZILKMILVertexGetTolerance(vertex, &t), kResultOk);
    return t;
  }
  void Free(ZILKMILTplgyTrack& track) { EXPECT_EQ(ZILKMILTrackMemoryFree(&track), kResultOk); }
  void Release(int* array) {
    if (array) {
      EXPECT_EQ(ZILKMILMemoryRelease(array), kResultOk);
    }
  }
};

// ---- Transforms ---------------------------------------------------------------------------------

struct TransformCase {
  const char* name;
  double matrix[4][4];
  double volume;
  ZILKMILBox box;  // of the 10 mm cube [0,10]^3 moved
};

class BodyTransformTable : public Modelling, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(BodyTransformTable, MovesTheCubeKeepingItsTags) {
  const TransformCase& c = GetParam();
  const int box = Import(KernelModel("box10.brep"));
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, box);
  const std::vector<int> edges = List(ZILKMILBodyGetEdges, box);
  ZILKMILMorphDef def;
  std::copy(&c.matrix[0][0], &c.matrix[0][0] + 16, &def.matrix[0][0]);
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(box, transform, 1e-6), kResultOk);
  EXPECT_TRUE(Check(box).empty());
  EXPECT_EQ(Type(box), kBodyTypeSolid);
  EXPECT_NEAR(Amount(box), c.volume, c.volume * 1e-6);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box), faces);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, box), edges);
  ZILKMILBox bounds;
  ASSERT_EQ(ZILKMILBounds(box, &bounds), kResultOk);
  EXPECT_NEAR(bounds.x_low, c.box.x_low, 1e-3);
  EXPECT_NEAR(bounds.y_low, c.box.y_low, 1e-3);
  EXPECT_NEAR(bounds.z_low, c.box.z_low, 1e-3);
  EXPECT_NEAR(bounds.x_high, c.box.x_high, 1e-3);
  EXPECT_NEAR(bounds.y_high, c.box.y_high, 1e-3);
  EXPECT_NEAR(bounds.z_high, c.box.z_high, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, BodyTransformTable,
    ::testing::Values(TransformCase{"Translate",
                                    {{1, 0, 0, 5}, {0, 1, 0, -2}, {0, 0, 1, 7}, {0, 0, 0, 1}},
                                    1000.0,
                                    {5, -2, 7, 15, 8, 17}},
                      // A quarter turn about z, scale 2 through the reciprocal-scale term.
                      TransformCase{"TurnAndScale",
                                    {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0.5}},
                                    8000.0,
                                    {-20, 0, 0, 0, 20, 20}},
                      TransformCase{"Mirror",
                                    {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
                                    1000.0,
                                    {-10, 0, 0, 0, 10, 10}},
                      TransformCase{"StretchAlongX",
                                    {{3, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
                                    3000.0,
                                    {0, 0, 0, 30, 10, 10}},
                      TransformCase{"Shear",
                                    {{1, 0.5, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
                                    1000.0,
                                    {0, 0, 0, 15, 10, 10}},
                      TransformCase{"MirroredStretch",
                                    {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, 0}, {0, 0, 0, 1}},
                                    2000.0,
                                    {0, 0, -20, 10, 10, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cylinder stretched across its axis would need its circles rebuilt as B-splines: refused,
// the cylinder left as it was; a similarity still moves it.
TEST_F(Modelling, StretchedCylinderIsRefusedUnchanged) {
  const int cylinder = Import(KernelModel("cylinder_r3_h20.brep"));
  const double before = Amount(cylinder);
  ZILKMILMorphDef def;
  def.matrix[0][0] = 2.0;
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
  EXPECT_EQ(ZILKMILBodyTransform(cylinder, transform, 1e-6), kResultBadTransform);
  EXPECT_NEAR(Amount(cylinder), before, before * 1e-9);
  def.matrix[1][1] = def.matrix[2][2] = 2.0;
  ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(cylinder, transform, 1e-6), kResultOk);
  EXPECT_TRUE(Check(cylinder).empty());
  EXPECT_NEAR(Amount(cylinder), 8.0 * before, before * 1e-6);
}

// The 10 mm cube made tolerant (0.05 on an edge and its vertices, 0.02 on another vertex), then
// moved by maps that scale it: every recorded tolerance scales with the body (a tolerance kept at
// its old width would hold 0.05 m on a 10 mm part shrunk into metres), an accurate entity stays
// accurate (0), and the body checks clean.
TEST_F(Modelling, TransformScalesTolerancesWithTheBody) {
  const struct {
    const char* name;
    double matrix[3][4];
    double stretch;  // the largest factor the map stretches a length by
  } cases[] = {
      {"millimetres to metres", {{1e-3, 0, 0, 0}, {0, 1e-3, 0, 0}, {0, 0, 1e-3, 0}}, 1e-3},
      {"enlarged, turned and moved", {{0, -10, 0, 5}, {10, 0, 0, 0}, {0, 0, 10, -5}}, 10.0},
      {"stretched along x", {{4, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int box = Import(KernelModel("box10.brep"));
    const std::vector<int> edges = List(ZILKMILBodyGetEdges, box);
    int n = 0;
    int* raised = nullptr;
    ASSERT_EQ(ZILKMILEdgeSetTolerance(edges[0], 0.05, &n, &raised), kResultOk);
    Release(raised);
    const std::vector<int> vertices = List(ZILKMILBodyGetVertices, box);
    const auto untouched = std::find_if(vertices.begin(), vertices.end(),
                                        [&](int v) { return VertexTolerance(v) == 0.0; });
    ASSERT_NE(untouched, vertices.end());
    ASSERT_EQ(ZILKMILVertexSetTolerance(*untouched, 0.02), kResultOk);
    // The vertices' tolerances, then the edges'.
    const auto tolerances = [&]() {
      std::vector<double> out;
      for (int v : vertices) out.push_back(VertexTolerance(v));
      for (int e : edges) {
        double t = -1.0;
        EXPECT_EQ(ZILKMILEdgeGetTolerance(e, &t), kResultOk);
        out.push_back(t);
      }
      return out;
    };
    const std::vector<double> before = tolerances();
    ZILKMILMorphDef def;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) def.matrix[r][k] = c.matrix[r][k];
    int transform = 0;
    ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
    ASSERT_EQ(ZILKMILBodyTransform(box, transform, 1e-6), kResultOk);
    EXPECT_TRUE(Check(box).empty());
    ASSERT_EQ(List(ZILKMILBodyGetVertices, box), vertices);
    ASSERT_EQ(List(ZILKMILBodyGetEdges, box), edges);
    const std::vector<double> after = tolerances();
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i] == 0.0 && c.stretch < 1.0) {
        EXPECT_EQ(after[i], 0.0) << i;  // accurate, shrunk: accurate still
      } else if (before[i] != 0.0) {
        EXPECT_NEAR(after[i], before[i] * c.stretch, 1e-9 * before[i] * c.stretch) << i;
      }
    }
  }
}

// The sample bottle's thread runs on cylinders whose v a scaling scales: its 2D curves (ellipses
// and lines in the cylinders' parameters) must come over parameter for parameter with their
// edges, or the thread's faces cross their own boundaries and the transform is refused.
TEST_F(Modelling, ScalingCarriesTheBottlesThreadOver) {
  const int bottle = Import(zilktest::OcctModel("bottle.brep"));
  const std::vector<ZILKMILCheckError> faults = Check(bottle);
  for (double scale : {1e-3, 2.0}) {
    SCOPED_TRACE(scale);
    const double before = Amount(bottle);
    ZILKMILMorphDef def;
    for (int i = 0; i < 3; ++i) def.matrix[i][i] = scale;
    int transform = 0;
    ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
    ASSERT_EQ(ZILKMILBodyTransform(bottle, transform, 1e-8), kResultOk);
    EXPECT_EQ(Check(bottle).size(), faults.size());
    EXPECT_NEAR(Amount(bottle), before * scale * scale * scale,
                1e-6 * before * scale * scale * scale);
  }
}

TEST_F(Modelling, TransformRefusesWhatItCannotApply) {
  const int box = Import(KernelModel("box10.brep"));
  ZILKMILMorphDef flat;
  flat.matrix[2][2] = 0.0;  // flattens the body
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&flat, &transform), kResultOk);
  EXPECT_EQ(ZILKMILBodyTransform(box, transform, 1e-6), kResultBadTransform);
  ZILKMILMorphDef perspective;
  perspective.matrix[3][0] = 0.1;
  ASSERT_EQ(ZILKMILCreateTransform(&perspective, &transform), kResultOk);
  EXPECT_EQ(ZILKMILBodyTransform(box, transform, 1e-6), kResultBadTransform);
  EXPECT_EQ(ZILKMILBodyTransform(box, box, 1e-6), kResultWrongEntityType);
  const ZILKMILMorphDef identity;
  ASSERT_EQ(ZILKMILCreateTransform(&identity, &transform), kResultOk);
  EXPECT_EQ(ZILKMILBodyTransform(transform, transform, 1e-6), kResultWrongEntityType);
  EXPECT_EQ(ZILKMILBodyTransform(box, transform, -1.0), kResultBadArgument);
  EXPECT_NEAR(Amount(box), 1000.0, 1e-6);
}

// ---- Unhooking faces ----------------------------------------------------------------------------

struct Unhooked {
  std::vector<int> rest, lifted, rest_states, lifted_states;
};

class Unhook : public Modelling {
 protected:
  ZILKMILResult Run(const std::vector<int>& faces, Unhooked& out) {
    int na = -1, nb = -1;
    int *a = nullptr, *sa = nullptr, *b = nullptr, *sb = nullptr;
    const ZILKMILResult r = ZILKMILBodyUnhookFaces(static_cast<int>(faces.size()), faces.data(), 4,
                                                   4, 1, &na, &a, &sa, &nb, &b, &sb);
    if (r != kResultOk) return r;
    out.rest.assign(a, a + na);
    out.rest_states.assign(sa, sa + na);
    out.lifted.assign(b, b + nb);
    out.lifted_states.assign(sb, sb + nb);
    for (int* p : {a, b}) Release(p);
    for (int* p : {sa, sb}) {
      if (p) {
        EXPECT_EQ(ZILKMILArrayDelete(p), kResultOk);
      }
    }
    return r;
  }
};

// One face of the cube lifted: the cube's tag stays with the five faces left (an open sheet),
// the lifted face keeps its tag in a sheet of its own; nothing is lost.
TEST_F(Unhook, OneFaceOfACubeBecomesASheet) {
  const int box = Import(KernelModel("box10.brep"));
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, box);
  Unhooked u;
  ASSERT_EQ(Run({faces[0]}, u), kResultOk);
  ASSERT_EQ(u.rest, std::vector<int>{box});
  ASSERT_EQ(u.lifted.size(), 1u);
  EXPECT_EQ(u.rest_states, std::vector<int>{0});
  EXPECT_EQ(u.lifted_states, std::vector<int>{0});
  EXPECT_EQ(Type(box), kBodyTypeSheet);
  EXPECT_EQ(Type(u.lifted[0]), kBodyTypeSheet);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, u.lifted[0]), std::vector<int>{faces[0]});
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box).size(), 5u);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, box).size(), 12u);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, u.lifted[0]).size(), 4u);
  EXPECT_NEAR(Area(box), 500.0, 1e-6);
  EXPECT_NEAR(Area(u.lifted[0]), 100.0, 1e-6);
  EXPECT_TRUE(Check(box).empty());
  EXPECT_TRUE(Check(u.lifted[0]).empty());
}

// Every face lifted: the closed shell stays a solid under the body's own tag.
TEST_F(Unhook, AllFacesLiftedKeepTheSolid) {
  const int box = Import(KernelModel("box10.brep"));
  Unhooked u;
  ASSERT_EQ(Run(List(ZILKMILBodyGetFaces, box), u), kResultOk);
  EXPECT_TRUE(u.rest.empty());
  ASSERT_EQ(u.lifted, std::vector<int>{box});
  EXPECT_EQ(Type(box), kBodyTypeSolid);
  EXPECT_NEAR(Amount(box), 1000.0, 1e-6);
}

TEST_F(Unhook, RefusesFacesOfTwoBodiesAndChangesNothing) {
  const int box = Import(KernelModel("box10.brep"));
  const int other = Import(KernelModel("box10.brep"));
  const int faces[] = {List(ZILKMILBodyGetFaces, box)[0], List(ZILKMILBodyGetFaces, other)[0]};
  int na = -7, nb = -7;
  int *a = nullptr, *sa = nullptr, *b = nullptr, *sb = nullptr;
  EXPECT_EQ(ZILKMILBodyUnhookFaces(2, faces, 4, 4, 1, &na, &a, &sa, &nb, &b, &sb),
            kResultBadArgument);
  EXPECT_EQ(na, -7);
  EXPECT_EQ(Type(box), kBodyTypeSolid);
  EXPECT_EQ(ZILKMILBodyUnhookFaces(1, &box, 4, 4, 1, &na, &a, &sa, &nb, &b, &sb),
            kResultWrongEntityType);
}

// ---- Manifold pieces ---------------------------------------------------------------------------

// A cube and a sheet gathered in one general body come apart again: the cube
// stays a valid solid with its faces' tags, the sheet becomes a body of its own with its face's
// tag.
TEST_F(Modelling, GeneralBodySplitsIntoManifoldPieces) {
  const int box = Import(KernelModel("box10.brep"));
  const int donor = Import(KernelModel("box10.brep"));
  int sheet = 0;
  const int face = List(ZILKMILBodyGetFaces, donor)[0];
  ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &face, &sheet), kResultOk);
  const int sheet_face = List(ZILKMILBodyGetFaces, sheet)[0];
  const std::vector<int> cube_faces = List(ZILKMILBodyGetFaces, box);
  ASSERT_EQ(ZILKMILRegionCombineBodies(List(ZILKMILBodyGetLumps, box)[0], sheet), kResultOk);
  ASSERT_EQ(Type(box), kBodyTypeGeneral);
  int n = 0;
  int* bodies = nullptr;
  ASSERT_EQ(ZILKMILBodyExtractManifoldBodies(box, &n, &bodies), kResultOk);
  const std::vector<int> pieces(bodies, bodies + n);
  Release(bodies);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], box);
  // The pieces in shell order: the exterior's sheet first, then the solid.
  const int solid = Type(pieces[0]) == kBodyTypeSolid ? pieces[0] : pieces[1];
  const int lone = solid == pieces[0] ? pieces[1] : pieces[0];
  EXPECT_EQ(Type(solid), kBodyTypeSolid);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, solid), cube_faces);
  EXPECT_NEAR(Amount(solid), 1000.0, 1e-6);
  EXPECT_TRUE(Check(solid).empty());
  EXPECT_EQ(Type(lone), kBodyTypeSheet);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, lone), std::vector<int>{sheet_face});
}

TEST_F(Modelling, ManifoldBodyIsItsOwnOnlyPiece) {
  const int box = Import(KernelModel("box10.brep"));
  int n = 0;
  int* bodies = nullptr;
  ASSERT_EQ(ZILKMILBodyExtractManifoldBodies(box, &n, &bodies), kResultOk);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(bodies[0], box);
  Release(bodies);
  EXPECT_EQ(ZILKMILBodyExtractManifoldBodies(box, nullptr, &bodies), kResultBadArgument);
  EXPECT_EQ(ZILKMILBodyExtractManifoldBodies(0, &n, &bodies), kResultNotAnEntity);
}

// ---- Splits at tangent breaks
// ---------------------------------------------------------------------

// A sheet folded along a line (a bilinear B-spline with a knot at the fold): the split cuts it
// into two faces with the same total area, both valid; the larger keeps the face's tag.
TEST_F(Modelling, FoldedSheetSplitsAtItsTangentBreak) {
  // u: 0 -> 10 flat, 10 -> 16 rising at 45 degrees; v: 0 -> 5.
  double poles[] = {0, 0, 0, 0, 5, 0, 10, 0, 0, 10, 5, 0, 16, 0, 6, 16, 5, 6};
  double u_knots[] = {0, 10, 18.485};
  int u_mult[] = {2, 1, 2};
  double v_knots[] = {0, 5};
  int v_mult[] = {2, 2};
  ZILKMILBSplSrfDef def;
  def.u_degree = def.v_degree = 1;
  def.n_u_vertices = 3;
  def.n_v_vertices = 2;
  def.vertex = poles;
  def.n_u_knots = 3;
  def.u_knot = u_knots;
  def.u_knot_mult = u_mult;
  def.n_v_knots = 2;
  def.v_knot = v_knots;
  def.v_knot_mult = v_mult;
  int surface = 0, sheet = 0;
  // The session's continuity check refuses such a surface and a sheet on it: switched off to
  // make them.
  ZILKMILSessionSetContinuityCheckFlag(0);
  ASSERT_EQ(ZILKMILCreateBSplSurface(&def, &surface), kResultOk);
  const ZILKMILResult made =
      ZILKMILSurfaceMakeSheetBody(surface, ZILKMILSpan{0, 0, 18.485, 5}, &sheet);
  ZILKMILSessionSetContinuityCheckFlag(1);
  ASSERT_EQ(made, kResultOk);
  const int face = List(ZILKMILBodyGetFaces, sheet)[0];
  const double area = Area(sheet);
  // Integrated across the fold the area is off by about 1e-4; the split pieces are exact.
  const double exact = 50.0 + 5.0 * std::sqrt(72.0);
  EXPECT_NEAR(area, exact, 1e-3);
  ASSERT_EQ(ZILKMILBodySplitAtG1Discontinuity(sheet), kResultOk);
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, sheet);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_NEAR(Area(sheet), exact, 1e-9);
  EXPECT_NE(std::find(faces.begin(), faces.end(), face), faces.end());
  EXPECT_NEAR(Amount(face), 50.0, 1e-6);
  EXPECT_TRUE(Check(sheet).empty());
}

TEST_F(Modelling, SmoothBodyIsNotSplit) {
  const int cylinder = Import(KernelModel("cylinder_r3_h20.brep"));
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, cylinder);
  ASSERT_EQ(ZILKMILBodySplitAtG1Discontinuity(cylinder), kResultOk);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, cylinder), faces);
  EXPECT_EQ(ZILKMILBodySplitAtG1Discontinuity(0), kResultNotAnEntity);
}

// ---- Loops removed from sheets
// -------------------------------------------------------------------

// The top face of a cube pierced by a cylinder, copied out as a sheet: removing its hole gives
// the whole square back; the hole's edge goes, the outer loop and its edges keep their tags.
TEST_F(Modelling, HoleRemovedFromASheetFillsTheFace) {
  const int box = Import(KernelModel("box10.brep"));
  const int cylinder = Import(KernelModel("cylinder_r3_h20.brep"));
  // Moved so that its axis runs through the middle of the cube, its ends outside.
  ZILKMILBox bounds;
  ASSERT_EQ(ZILKMILBounds(cylinder, &bounds), kResultOk);
  ZILKMILMorphDef def;
  def.matrix[0][3] = 5.0 - 0.5 * (bounds.x_low + bounds.x_high);
  def.matrix[1][3] = 5.0 - 0.5 * (bounds.y_low + bounds.y_high);
  def.matrix[2][3] = 5.0 - 0.5 * (bounds.z_low + bounds.z_high);
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(cylinder, transform, 1e-6), kResultOk);
  int n = 0;
  int* results = nullptr;
  ASSERT_EQ(ZILKMILBodySubtractBodies(box, 1, &cylinder, &n, &results), kResultOk);
  ASSERT_EQ(n, 1);
  const int pierced = results[0];
  Release(results);
  EXPECT_NEAR(Amount(pierced), 1000.0 - 90.0 * M_PI, 1e-6);
  int top = 0, hole = 0;
  for (int f : List(ZILKMILBodyGetFaces, pierced)) {
    const std::vector<int> loops = List(ZILKMILFaceGetLoops, f);
    if (loops.size() == 2) top = f;
  }
  ASSERT_NE(top, 0);
  int sheet = 0;
  ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &top, &sheet), kResultOk);
  const int face = List(ZILKMILBodyGetFaces, sheet)[0];
  const std::vector<int> loops = List(ZILKMILFaceGetLoops, face);
  ASSERT_EQ(loops.size(), 2u);
  for (int l : loops) {
    ZILKMILLoopTypeEnm type = 0;
    ASSERT_EQ(ZILKMILLoopGetType(l, &type), kResultOk);
    if (type == kLoopTypeInner) hole = l;
  }
  ASSERT_NE(hole, 0);
  const int outer = loops[0] == hole ? loops[1] : loops[0];
  std::vector<int> outer_edges;
  for (int c : List(ZILKMILLoopGetCoedges, outer))
    outer_edges.push_back(OneTag(ZILKMILCoedgeGetEdge, c));
  std::sort(outer_edges.begin(), outer_edges.end());
  EXPECT_NEAR(Area(sheet), 100.0 - 9.0 * M_PI, 1e-6);
  ASSERT_EQ(ZILKMILLoopRemoveFromSheet(1, &hole), kResultOk);
  EXPECT_FALSE(Live(hole));
  EXPECT_EQ(List(ZILKMILFaceGetLoops, face), std::vector<int>{outer});
  std::vector<int> edges = List(ZILKMILBodyGetEdges, sheet);
  std::sort(edges.begin(), edges.end());
  EXPECT_EQ(edges, outer_edges);
  EXPECT_NEAR(Area(sheet), 100.0, 1e-6);
  EXPECT_TRUE(Check(sheet).empty());
  // The face's last loop stays.
  EXPECT_EQ(ZILKMILLoopRemoveFromSheet(1, &outer), kResultBadArgument);
  const int solid_loop = List(ZILKMILFaceGetLoops, List(ZILKMILBodyGetFaces, pierced)[0])[0];
  EXPECT_EQ(ZILKMILLoopRemoveFromSheet(1, &solid_loop), kResultWrongEntityType);
}

// ---- Repairs ------------------------------------------------------------------------------------

// A cube with one vertex 0.1 mm off its edges: the check reports it, the whole-body repair widens
// the tolerances around it (recorded in the store) and the cube checks clean, tags kept.
TEST_F(Modelling, RepairBodyMendsADisplacedVertex) {
  const int box = Import(KernelModel("box10.brep"));
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, box);
  const int vertex = DisplaceVertex(box, 1e-4);
  ASSERT_FALSE(Check(box).empty());
  int tag = box;
  ASSERT_EQ(ZILKMILRepairBody(&tag), kResultOk);
  EXPECT_EQ(tag, box);
  EXPECT_TRUE(Check(box).empty());
  EXPECT_TRUE(Live(vertex));
  EXPECT_GE(VertexTolerance(vertex), 1e-4);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box), faces);
  EXPECT_NEAR(Amount(box), 1000.0, 0.1);
}

struct EdgeRepairCase {
  const char* name;
  double offset;         // how far the vertex moves
  double max_tolerance;  // the repair's ceiling
  ZILKMILResult result;  // 0: the edges check clean after
};

class EdgeRepairTable : public Modelling, public ::testing::WithParamInterface<EdgeRepairCase> {};

// The edges at a displaced vertex repaired one by one: within the ceiling they take a tolerance
// that covers the gap; beyond it the repair answers 25 and leaves the edge as it was.
TEST_P(EdgeRepairTable, CoversTheGapWithinTheCeiling) {
  const EdgeRepairCase& c = GetParam();
  const int box = Import(KernelModel("box10.brep"));
  const int vertex = DisplaceVertex(box, c.offset);
  int n = 0;
  int* edges = nullptr;
  ASSERT_EQ(ZILKMILVertexGetOrientedEdges(vertex, &n, &edges, nullptr), kResultOk);
  const std::vector<int> at_vertex(edges, edges + n);
  Release(edges);
  ZILKMILEdgeRepairOpt options;
  options.repair_tolerance = 1;
  options.max_tolerance = c.max_tolerance;
  for (int e : at_vertex) {
    ZILKMILTplgyTrack track;
    ASSERT_EQ(ZILKMILEdgeRepair(1, &e, &options, &track), c.result);
    Free(track);
    EXPECT_TRUE(Live(e));
    ZILKMILEdgeCheckOpt eo;
    eo.check_vertices = 1;
    int nf = -1;
    ZILKMILCheckError* faults = nullptr;
    ASSERT_EQ(ZILKMILEdgeCheck(e, &eo, &nf, &faults), kResultOk);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    EXPECT_EQ(nf == 0, c.result == kResultOk) << e;
  }
}

INSTANTIATE_TEST_SUITE_P(Gaps, EdgeRepairTable,
                         ::testing::Values(EdgeRepairCase{"WithinCeiling", 1e-4, 1e-3, kResultOk},
                                           EdgeRepairCase{"BeyondCeiling", 1e-2, 1e-3,
                                                          kResultToleranceTooLarge}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cube corner off the edges that meet there, those edges repaired one by one. Where the edges'
// lines all miss the corner and meet in one point within the ceiling, the corner goes back to it
// and the edges end there: the cube checks clean, keeps its volume exactly and no tolerance is
// widened. Where the corner lies on one of the lines, the lines miss one another (one shifted) or
// the move would pass the ceiling, the repair does as it does for any gap: it widens the
// tolerances within the ceiling and refuses beyond it, the corner left where it was.
struct CornerRepairCase {
  const char* name;
  int (*build)(bool twin);
  ZILKMILVector corner;  // the true corner
  double shift;          // how far one edge's line at the corner moves square to itself
  double max_tolerance;  // the repair's ceiling
  ZILKMILResult result;
  bool back;  // the corner goes back to the true corner
};

class CornerRepairTable : public Modelling, public ::testing::WithParamInterface<CornerRepairCase> {
 protected:
  ZILKMILVector PointOf(int vertex) {
    ZILKMILPointDef def;
    EXPECT_EQ(ZILKMILGetPoint(OneTag(ZILKMILVertexGetPoint, vertex), &def), kResultOk);
    return def.position;
  }
};

TEST_P(CornerRepairTable, PutsTheCornerWhereItsEdgesMeet) {
  const CornerRepairCase& c = GetParam();
  const int cube = c.build(false);
  ASSERT_NE(cube, 0);
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, cube);
  const std::vector<int> all_edges = List(ZILKMILBodyGetEdges, cube);
  const std::vector<int> vertices = List(ZILKMILBodyGetVertices, cube);
  int vertex = 0;
  double nearest = 1.0;
  for (int v : vertices) {
    const ZILKMILVector p = PointOf(v);
    const double d = std::hypot(p.x - c.corner.x, p.y - c.corner.y, p.z - c.corner.z);
    if (d < nearest) nearest = d, vertex = v;
  }
  ASSERT_NE(vertex, 0);
  const ZILKMILVector before = PointOf(vertex);
  int n = 0;
  int* edges = nullptr;
  ASSERT_EQ(ZILKMILVertexGetOrientedEdges(vertex, &n, &edges, nullptr), kResultOk);
  const std::vector<int> at_vertex(edges, edges + n);
  Release(edges);
  ASSERT_EQ(at_vertex.size(), 3u);
  if (c.shift > 0.0) {
    ZILKMILLineDef line;
    ASSERT_EQ(ZILKMILGetLine(OneTag(ZILKMILEdgeGetCurve, at_vertex[0]), &line), kResultOk);
    (std::fabs(line.direction.x) > 0.5 ? line.location.y : line.location.x) += c.shift;
    int curve = 0;
    ASSERT_EQ(ZILKMILCreateLine(&line, &curve), kResultOk);
    ASSERT_EQ(ZILKMILEdgeAttachCurves(1, &at_vertex[0], &curve), kResultOk);
  }
  ZILKMILEdgeRepairOpt options;
  options.repair_tolerance = 1;
  options.max_tolerance = c.max_tolerance;
  for (int e : at_vertex) {
    ZILKMILTplgyTrack track;
    EXPECT_EQ(ZILKMILEdgeRepair(1, &e, &options, &track), c.result) << e;
    Free(track);
  }
  const ZILKMILVector after = PointOf(vertex);
  const ZILKMILVector& expected = c.back ? c.corner : before;
  EXPECT_NEAR(after.x, expected.x, 1e-12);
  EXPECT_NEAR(after.y, expected.y, 1e-12);
  EXPECT_NEAR(after.z, expected.z, 1e-12);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, cube), faces);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, cube), all_edges);
  EXPECT_EQ(List(ZILKMILBodyGetVertices, cube), vertices);
  if (c.result != kResultOk) return;
  if (c.back) {
    EXPECT_TRUE(Check(cube).empty());
    EXPECT_LT(VertexTolerance(vertex), 1e-6);
    EXPECT_NEAR(Amount(cube), 1000.0, 1e-9);
    return;
  }
  // The gap covered: the edges and the corner check clean, the corner's tolerance widened.
  for (int e : at_vertex) {
    ZILKMILEdgeCheckOpt eo;
    eo.check_vertices = 1;
    int nf = -1;
    ZILKMILCheckError* faults = nullptr;
    ASSERT_EQ(ZILKMILEdgeCheck(e, &eo, &nf, &faults), kResultOk);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    EXPECT_EQ(nf, 0) << e;
  }
  EXPECT_GE(VertexTolerance(vertex), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Corners, CornerRepairTable,
                         ::testing::Values(CornerRepairCase{"LinesMeet",
                                                            zilkmil::testing::VertexOffEdges,
                                                            {10, 10, 10},
                                                            0.0,
                                                            1e-3,
                                                            kResultOk,
                                                            true},
                                           CornerRepairCase{"LinesMiss",
                                                            zilkmil::testing::VertexOffEdges,
                                                            {10, 10, 10},
                                                            5e-5,
                                                            1e-3,
                                                            kResultOk,
                                                            false},
                                           CornerRepairCase{"BeyondCeiling",
                                                            zilkmil::testing::VertexOffEdges,
                                                            {10, 10, 10},
                                                            0.0,
                                                            5e-5,
                                                            kResultToleranceTooLarge,
                                                            false},
                                           CornerRepairCase{"OnOneLine",
                                                            zilkmil::testing::EdgeCurveOffFaces,
                                                            {0, 0, 0},
                                                            0.0,
                                                            1e-3,
                                                            kResultOk,
                                                            false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The catalogue's cube with a corner off its three edges, every edge repaired one call at a time
// as the healer walks it: the cube checks clean, measures its fault-free twin's volume and keeps
// the names and colours on the body and its faces.
TEST_F(Modelling, EdgeRepairRunOnACornerOffItsEdgesKeepsTheCube) {
  const int cube = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(cube, 0);
  ASSERT_FALSE(Check(cube).empty());
  std::vector<int> labelled = List(ZILKMILBodyGetFaces, cube);
  labelled.push_back(cube);
  std::vector<std::string> names;
  std::vector<std::vector<double>> colours;
  for (int entity : labelled) {
    names.push_back(zilkmil::testing::NameOf(entity));
    colours.push_back(zilkmil::testing::ColourOf(entity));
  }
  ZILKMILEdgeRepairOpt options;
  options.repair_tolerance = 1;
  options.max_tolerance = 1e-3;
  for (int e : List(ZILKMILBodyGetEdges, cube)) {
    ZILKMILTplgyTrack track;
    EXPECT_EQ(ZILKMILEdgeRepair(1, &e, &options, &track), kResultOk) << e;
    Free(track);
  }
  EXPECT_TRUE(Check(cube).empty());
  EXPECT_NEAR(Amount(cube), 1000.0, 1e-9);
  for (size_t i = 0; i < labelled.size(); ++i) {
    EXPECT_EQ(zilkmil::testing::NameOf(labelled[i]), names[i]);
    EXPECT_EQ(zilkmil::testing::ColourOf(labelled[i]), colours[i]);
  }
}

TEST_F(Modelling, EdgeRepairRefusesBadLists) {
  const int box = Import(KernelModel("box10.brep"));
  const int other = Import(KernelModel("box10.brep"));
  const int edges[] = {List(ZILKMILBodyGetEdges, box)[0], List(ZILKMILBodyGetEdges, other)[0]};
  EXPECT_EQ(ZILKMILEdgeRepair(2, edges, nullptr, nullptr), kResultBadArgument);
  EXPECT_EQ(ZILKMILEdgeRepair(0, edges, nullptr, nullptr), kResultBadArgument);
  EXPECT_EQ(ZILKMILEdgeRepair(1, &box, nullptr, nullptr), kResultWrongEntityType);
}

// Sound edges are not rewritten: the repair of each edge of a freshly read box (one call an edge,
// both ways of its options) leaves every record of the partition as it was and an empty track.
TEST_F(Modelling, EdgeRepairLeavesSoundEdgesAsTheyWere) {
  const int box = Import(KernelModel("box10.brep"));
  const std::string before = zilkmil::test::DumpPartition(partition_);
  for (const int deep : {0, 1}) {
    ZILKMILEdgeRepairOpt options;
    options.repair_tolerance = 1;
    options.max_tolerance = 0.1;
    options.deep = deep;
    for (int e : List(ZILKMILBodyGetEdges, box)) {
      ZILKMILTplgyTrack track;
      track.n_records = -1;
      ASSERT_EQ(ZILKMILEdgeRepair(1, &e, &options, &track), kResultOk);
      EXPECT_EQ(track.n_records, 0) << e;
      EXPECT_EQ(track.records, nullptr) << e;
      Free(track);
    }
  }
  EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
}

// Each setting of the face repair on the faces at a displaced vertex: the faces check clean
// afterwards (the loops' gaps covered), the face keeps its tag, the cube its volume.
struct FaceRepairCase {
  const char* name;
  ZILKMILFaceRepairOpt options;
};
class FaceRepairTable : public Modelling, public ::testing::WithParamInterface<FaceRepairCase> {};

TEST_P(FaceRepairTable, FacesAtADisplacedVertexCheckClean) {
  const int box = Import(KernelModel("box10.brep"));
  const int vertex = DisplaceVertex(box, 1e-5);
  for (int face : List(ZILKMILVertexGetFaces, vertex)) {
    ZILKMILTplgyTrack track;
    ASSERT_EQ(ZILKMILFaceRepair(face, &GetParam().options, &track), kResultOk);
    Free(track);
    EXPECT_TRUE(Live(face));
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    ASSERT_EQ(ZILKMILFaceCheck(face, nullptr, &n, &faults), kResultOk);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    EXPECT_EQ(n, 0) << face;
  }
  EXPECT_NEAR(Amount(box), 1000.0, 0.1);
}

// Sound faces are not rewritten: each setting on each face of a freshly read box and cylinder
// (a seam, a periodic surface) leaves every record of the partition as it was and an empty
// track, and the body checks clean with its volume. (The torus's one face is no such face: the
// loop repair orders its seam's coedges anew.)
TEST_P(FaceRepairTable, SoundFacesAreLeftAsTheyWere) {
  for (const char* model : {"box10.brep", "cylinder_r3_h20.brep"}) {
    SCOPED_TRACE(model);
    const int body = Import(KernelModel(model));
    const double volume = Amount(body);
    const std::string before = zilkmil::test::DumpPartition(partition_);
    for (int face : List(ZILKMILBodyGetFaces, body)) {
      ZILKMILTplgyTrack track;
      track.n_records = -1;
      ASSERT_EQ(ZILKMILFaceRepair(face, &GetParam().options, &track), kResultOk) << face;
      EXPECT_EQ(track.n_records, 0) << face;
      EXPECT_EQ(track.records, nullptr) << face;
      Free(track);
    }
    EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
    EXPECT_TRUE(Check(body).empty());
    EXPECT_NEAR(Amount(body), volume, 1e-9 * volume);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, FaceRepairTable,
                         ::testing::Values(FaceRepairCase{"Defaults", {}},
                                           FaceRepairCase{"Loops", {0, 1, 0}},
                                           FaceRepairCase{"Surface", {1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A repair that leaves a face worse is no repair: the hourglass sheet's face, whose boundary
// touches itself at one point, would come out of the loop repair with a loop passing a vertex
// twice and loops the fixer cannot classify. That setting answers a failure and writes nothing;
// the surface setting only gives the coedges their pcurves. Either way the face keeps its one
// fault, for the removal of self-intersections to find.
TEST_F(Modelling, FaceRepairRefusesAFaceWorseThanItWas) {
  struct Case {
    FaceRepairCase setting;
    ZILKMILResult answer;
  };
  const Case cases[] = {{{"Loops", {0, 1, 0}}, kResultFailure},
                        {{"Surface", {1, 0, 0}}, kResultOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting.name);
    const int sheet = zilkmil::testing::HourglassSheet();
    ASSERT_NE(sheet, 0);
    const std::vector<int> faces = List(ZILKMILBodyGetFaces, sheet);
    ASSERT_EQ(faces.size(), 1u);
    const double area = Amount(faces[0]);
    const std::string before = zilkmil::test::DumpPartition(partition_);
    ZILKMILTplgyTrack track;
    EXPECT_EQ(ZILKMILFaceRepair(faces[0], &c.setting.options, &track), c.answer);
    if (c.answer != kResultOk) {
      EXPECT_EQ(track.n_records, 0);
      EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
    }
    Free(track);
    const std::vector<ZILKMILCheckError> faults = Check(sheet);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].code, kFaultFaceSelfIntersects);
    EXPECT_EQ(List(ZILKMILBodyGetFaces, sheet), faces);
    EXPECT_NEAR(Amount(faces[0]), area, 1e-9 * area);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &sheet), kResultOk);
  }
}

}  // namespace
