// The stage-2 healer's edge and vertex repairs on the healing catalogue: repaired cubes check
// clean and keep the volume of their fault-free twins, sound models are not rewritten, the
// tolerance tries follow their steps under refusals scripted in the kernel, and what a repair
// must not keep is undone exactly.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_countfaceloops.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

// The private edge repair, as the tests drive it.
struct Ps_Healer2EdgeRepairProbe {
  static ZILKMILResult EdgeRepair(Ps_Healer2& healer, int edge) { return healer.EdgeRepair(edge); }
};

namespace {

using zilkmil::testing::HealFixture;

std::vector<int> EvList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

// Moves a vertex's point by a displacement (a new point in its place).
void EvMoveVertex(int vertex, double dx, double dy, double dz) {
  const ZILKMILVector p = zilkmil::testing::PositionOf(vertex);
  ZILKMILPointDef def;
  def.position = ZILKMILVector{p.x + dx, p.y + dy, p.z + dz};
  int point = 0;
  ASSERT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(vertex), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILVertexAttachPoint(1, &vertex, &point), zilkmil::kResultOk);
}

// The vertex of the body nearest a position.
int EvVertexNear(int body, double x, double y, double z) {
  int nearest = 0;
  double best = 1e30;
  for (const int vertex : EvList(ZILKMILBodyGetVertices, body)) {
    const ZILKMILVector p = zilkmil::testing::PositionOf(vertex);
    const double d = std::hypot(p.x - x, p.y - y, p.z - z);
    if (d < best) {
      best = d;
      nearest = vertex;
    }
  }
  return nearest;
}

// The edge between the vertices nearest two positions; 0 when none.
int EvEdgeBetween(int body, const ZILKMILVector& a, const ZILKMILVector& b) {
  const int va = EvVertexNear(body, a.x, a.y, a.z), vb = EvVertexNear(body, b.x, b.y, b.z);
  for (const int edge : EvList(ZILKMILBodyGetEdges, body)) {
    int ends[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    if ((ends[0] == va && ends[1] == vb) || (ends[0] == vb && ends[1] == va)) return edge;
  }
  return 0;
}

// The edge the body check reports first with the code: its first entity, or its second when
// that is an edge (fault 18 names the face first).
int EvFaultyEdge(int body, int code) {
  for (const ZILKMILCheckError& f : zilkmil::testing::CheckRecords(body)) {
    if (f.code != code) continue;
    int edgeClass = 0;
    const int candidate = f.entity_2 != 0 ? f.entity_2 : f.entity;
    if (ZILKMILEntityGetClass(candidate, &edgeClass) == zilkmil::kResultOk &&
        edgeClass == zilkmil::kClassEdge)
      return candidate;
    return f.entity;
  }
  ADD_FAILURE() << "no fault " << code;
  return 0;
}

// The next `calls` calls of the function answer `result`; none when `calls` is 0 (a script of
// no calls would still answer once).
void EvRefuse(zilktest::KernelScript& script, const char* function, int calls,
              ZILKMILResult result = zilkmil::kResultToleranceTooLarge) {
  if (calls > 0) script.Answer(function, result, calls);
}

// Sets the healer's static limits for one case and puts them back after it.
class EvLimits {
 public:
  EvLimits(double minEdge, double maxEdge, double maxVertex)
      : minEdge_(Ps_Healer2::MinEdgeTolerance),
        maxEdge_(Ps_Healer2::MaxEdgeTolerance),
        maxVertex_(Ps_Healer2::MaxVertexTolerance) {
    Ps_Healer2::MinEdgeTolerance = minEdge;
    Ps_Healer2::MaxEdgeTolerance = maxEdge;
    Ps_Healer2::MaxVertexTolerance = maxVertex;
  }
  ~EvLimits() {
    Ps_Healer2::MinEdgeTolerance = minEdge_;
    Ps_Healer2::MaxEdgeTolerance = maxEdge_;
    Ps_Healer2::MaxVertexTolerance = maxVertex_;
  }
  EvLimits(const EvLimits&) = delete;
  EvLimits& operator=(const EvLimits&) = delete;

 private:
  double minEdge_, maxEdge_, maxVertex_;
};

// The distance of the offset edge's line from each of its two faces' planes.
const double kEvOffsetDeviation = 3e-5 / std::sqrt(2.0);

class Healer2EdgeVertexTest : public TopologySession {};

// The edge repair run on every edge of the cube whose one edge lies 3e-5 off its faces, as the
// basic tolerant modelling runs it: the cube checks clean, keeps its name and the face names and
// colours, and its volume is its fault-free twin's.
TEST_F(Healer2EdgeVertexTest, EdgeRepairOnEveryEdgeOfTheOffsetEdgeCubeEndsClean) {
  const int twin = zilkmil::testing::EdgeCurveOffFaces(true);
  const int body = zilkmil::testing::EdgeCurveOffFaces();
  ASSERT_NE(twin, 0);
  ASSERT_NE(body, 0);
  ASSERT_FALSE(zilkmil::testing::CheckRecords(body).empty());
  const std::string name = zilkmil::testing::NameOf(body);
  std::vector<std::string> faceNames;
  std::vector<std::vector<double>> faceColours;
  for (const int face : EvList(ZILKMILBodyGetFaces, body)) {
    faceNames.push_back(zilkmil::testing::NameOf(face));
    faceColours.push_back(zilkmil::testing::ColourOf(face));
  }

  Ps_Healer2 healer(body);
  for (const int edge : EvList(ZILKMILBodyGetEdges, body))
    EXPECT_EQ(Ps_Healer2EdgeRepairProbe::EdgeRepair(healer, edge), zilkmil::kResultOk);

  const std::vector<ZILKMILCheckError> after = zilkmil::testing::CheckRecords(body);
  EXPECT_TRUE(after.empty()) << "first fault left: " << (after.empty() ? 0 : after[0].code);
  EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(body),
                                                zilkmil::testing::Amount(twin), 1e-6));
  EXPECT_EQ(zilkmil::testing::NameOf(body), name);
  const std::vector<int> faces = EvList(ZILKMILBodyGetFaces, body);
  ASSERT_EQ(faces.size(), faceNames.size());
  for (size_t i = 0; i < faces.size(); ++i) {
    EXPECT_EQ(zilkmil::testing::NameOf(faces[i]), faceNames[i]);
    EXPECT_EQ(zilkmil::testing::ColourOf(faces[i]), faceColours[i]);
  }
  EXPECT_EQ(healer.Body, body);
  EXPECT_FALSE(healer.DropBody);
}

// A sound model is not rewritten: the edge repair of Bottom.brep's edges leaves every record of
// the partition as it was, and nothing behind. Its edges without a curve of their own (tolerant
// edges) come back without geometry from the kernel's repair, which is undone, and answer 157.
// The kernel converts the whole body on each edge repair (tens of milliseconds a call here), so
// the test takes every 10th edge with a curve and every 3rd without rather than all 751.
TEST_F(Healer2EdgeVertexTest, EdgeRepairLeavesTheEdgesOfASoundModelAsTheyWere) {
  const int body = zilkmil::testing::BottomModel();
  ASSERT_NE(body, 0);
  std::vector<int> withCurve, withoutCurve;
  for (const int edge : EvList(ZILKMILBodyGetEdges, body)) {
    int curve = 0;
    ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
    (curve != 0 ? withCurve : withoutCurve).push_back(edge);
  }
  ASSERT_FALSE(withoutCurve.empty());
  const zilktest::PartitionState state(partition_);
  Ps_Healer2 healer(body);
  for (size_t i = 0; i < withCurve.size(); i += 10)
    EXPECT_EQ(Ps_Healer2EdgeRepairProbe::EdgeRepair(healer, withCurve[i]), zilkmil::kResultOk)
        << withCurve[i];
  for (size_t i = 0; i < withoutCurve.size(); i += 3)
    EXPECT_EQ(Ps_Healer2EdgeRepairProbe::EdgeRepair(healer, withoutCurve[i]),
              zilkmil::kResultFailure)
        << withoutCurve[i];
  EXPECT_TRUE(state.ExactlyAsItWas());
  EXPECT_TRUE(state.NothingLeftBehind());
}

// A kernel repair that reports success but took the edge or its curve away is undone: with the
// tolerance tries refused as well, the partition is exactly as before the kernel's (real)
// repair of the offset edge. The same repair with nothing scripted stands.
TEST_F(Healer2EdgeVertexTest, EdgeRepairSuccessWithoutEdgeOrCurveIsUndone) {
  const struct {
    const char* what;
    const char* query;  // the query after the repair that is scripted; nullptr: none
    ZILKMILResult answer;
    ZILKMILResult result;
    bool undone;
  } cases[] = {
      {"edge gone", "ZILKMILIsEntity", zilkmil::kResultNotAnEntity,
       zilkmil::kResultToleranceTooLarge, true},
      {"edge without geometry", "ZILKMILEdgeGetGeometry", zilkmil::kResultFailure,
       zilkmil::kResultToleranceTooLarge, true},
      {"repair stands", nullptr, 0, zilkmil::kResultOk, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::EdgeCurveOffFaces();
    ASSERT_NE(body, 0);
    const int edge = EvFaultyEdge(body, zilkmil::kFaultEdgeNotOnSurface);
    ASSERT_NE(edge, 0);
    const zilktest::PartitionState state(partition_);

    Ps_Healer2 healer(body);
    zilktest::KernelScript script;
    if (c.query != nullptr) script.Answer(c.query, c.answer);
    EvRefuse(script, "ZILKMILEdgeSetTolerance", 9);
    EXPECT_EQ(Ps_Healer2EdgeRepairProbe::EdgeRepair(healer, edge), c.result);
    EXPECT_EQ(script.Calls("ZILKMILEdgeRepair"), 1);
    EXPECT_EQ(state.ExactlyAsItWas(), c.undone);
    EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), c.undone ? 4 : 0);
  }
}

// The kernel's repair refused: the edge tolerance grows from the curve's distance to its faces'
// planes (raised to the minimum), 2, 10, 50 and 250 times it while below the ceiling; the edge
// keeps its tolerance when every try is refused or none is made.
TEST_F(Healer2EdgeVertexTest, EdgeToleranceTriesFollowTheirStepsUnderRefusals) {
  const double d = kEvOffsetDeviation;
  const struct {
    const char* what;
    double minimum;
    double ceiling;
    int refusals;
    int calls;
    ZILKMILResult result;
    double kept;  // -1: as it was
  } cases[] = {
      {"first try", 1e-6, 0.1, 0, 1, zilkmil::kResultOk, 2 * d},
      {"second try", 1e-6, 0.1, 1, 2, zilkmil::kResultOk, 10 * d},
      {"third try", 1e-6, 0.1, 2, 3, zilkmil::kResultOk, 50 * d},
      {"fourth try", 1e-6, 0.1, 3, 4, zilkmil::kResultOk, 250 * d},
      {"every try refused", 1e-6, 0.1, 9, 4, zilkmil::kResultToleranceTooLarge, -1.0},
      {"deviation raised to the minimum", 1e-4, 0.1, 0, 1, zilkmil::kResultOk, 2e-4},
      {"ceiling between 10D and 50D", 1e-6, 30 * d, 9, 2, zilkmil::kResultToleranceTooLarge, -1.0},
      {"deviation at the ceiling", 1e-6, d, 0, 0, zilkmil::kResultOk, -1.0},
      {"first try at the ceiling", 1e-6, 2 * d, 0, 0, zilkmil::kResultOk, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const EvLimits limits(c.minimum, c.ceiling, 0.1);
    const int body = zilkmil::testing::EdgeCurveOffFaces();
    ASSERT_NE(body, 0);
    const int edge = EvFaultyEdge(body, zilkmil::kFaultEdgeNotOnSurface);
    const double before = zilkmil::testing::EdgeTolerance(edge);
    const zilktest::PartitionState state(partition_);

    Ps_Healer2 healer(body);
    zilktest::KernelScript script;
    script.Answer("ZILKMILEdgeRepair", zilkmil::kResultFailure);
    EvRefuse(script, "ZILKMILEdgeSetTolerance", c.refusals);
    EXPECT_EQ(Ps_Healer2EdgeRepairProbe::EdgeRepair(healer, edge), c.result);
    EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), c.calls);
    if (c.kept < 0) {
      EXPECT_EQ(zilkmil::testing::EdgeTolerance(edge), before);
      EXPECT_TRUE(state.ExactlyAsItWas());
    } else {
      EXPECT_NEAR(zilkmil::testing::EdgeTolerance(edge), c.kept, c.kept * 1e-6);
    }
  }
}

// Edges the tolerance fallback leaves alone after a refused kernel repair: one lying on its
// faces (0), one without a curve (157), and one whose distance queries all fail (their result,
// no try made from a deviation never measured).
TEST_F(Healer2EdgeVertexTest, EdgeRepairFallbackLeavesEdgesItCannotMeasureAlone) {
  const struct {
    const char* what;
    HealFixture fixture;
    bool twin;
    int fault;                 // the fault naming the edge; 0: the cube's first edge
    const char* failingQuery;  // nullptr: none
    ZILKMILResult result;
  } cases[] = {
      {"edge on its faces", HealFixture::kEdgeCurveOffFaces, true, 0, nullptr, zilkmil::kResultOk},
      {"edge without a curve", HealFixture::kEdgeWithoutCurve, false, -1, nullptr,
       zilkmil::kResultFailure},
      {"distances not found", HealFixture::kEdgeCurveOffFaces, false,
       zilkmil::kFaultEdgeNotOnSurface, "ZILKMILGeomGetMinDistanceFromVector",
       zilkmil::kResultNoConvergence},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, c.twin);
    ASSERT_NE(body, 0);
    int edge = 0;
    if (c.fault > 0)
      edge = EvFaultyEdge(body, c.fault);
    else if (c.fault < 0)
      edge = zilkmil::testing::CheckRecords(body).at(0).entity;
    else
      edge = EvEdgeBetween(body, {0, 0, 0}, {10, 0, 0});
    ASSERT_NE(edge, 0);
    const zilktest::PartitionState state(partition_);

    Ps_Healer2 healer(body);
    zilktest::KernelScript script;
    script.Answer("ZILKMILEdgeRepair", zilkmil::kResultFailure);
    if (c.failingQuery != nullptr) script.Answer(c.failingQuery, c.result, 100);
    EXPECT_EQ(Ps_Healer2EdgeRepairProbe::EdgeRepair(healer, edge), c.result);
    EXPECT_EQ(script.Calls("ZILKMILEdgeSetTolerance"), 0);
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
}

// The largest distance from the vertex's point to the three cube edges through the corner
// (10, 10, 10), which keep their lines when the corner moves.
double EvCornerGap(int vertex) {
  const ZILKMILVector p = zilkmil::testing::PositionOf(vertex);
  const double dx = p.x - 10, dy = p.y - 10, dz = p.z - 10;
  return std::max({std::hypot(dy, dz), std::hypot(dx, dz), std::hypot(dx, dy)});
}

// True when the body check names the vertex, or an edge at it, as off its geometry or too
// short.
bool EvVertexFaultsLeft(int body, int vertex) {
  Ps_KernelArray<int> edges;
  EXPECT_EQ(ZILKMILVertexGetOrientedEdges(vertex, edges.count(), edges.out(), nullptr),
            zilkmil::kResultOk);
  for (const ZILKMILCheckError& f : zilkmil::testing::CheckRecords(body)) {
    if (f.code == zilkmil::kFaultVertexNotOnCurve || f.code == zilkmil::kFaultVertexNotOnSurface)
      if (f.entity_2 == vertex) return true;
    if (f.code == zilkmil::kFaultShortEdge)
      for (int i = 0; i < edges.Count(); ++i)
        if (f.entity == edges[i]) return true;
  }
  return false;
}

// A cube corner moved off its edges, along the diagonal (the catalogue's fixture) or along z: the
// vertex gets a tolerance at least its gap and below the ceiling, the check no longer finds it off
// its geometry, and the cube keeps its twin's volume. The corner moved along z leaves the cube
// checking clean.
TEST_F(Healer2EdgeVertexTest, FixVertexToleranceCoversTheDisplacedCorner) {
  const struct {
    const char* what;
    bool alongZ;
  } cases[] = {{"along the diagonal", false}, {"along z", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int twin = zilkmil::testing::VertexOffEdges(true);
    const int body = zilkmil::testing::VertexOffEdges(c.alongZ);
    ASSERT_NE(body, 0);
    const int vertex = EvVertexNear(body, 10, 10, 10);
    if (c.alongZ) EvMoveVertex(vertex, 0.0, 0.0, 1e-4);
    const double gap = EvCornerGap(vertex);
    ASSERT_GT(gap, 5e-5);
    ASSERT_TRUE(EvVertexFaultsLeft(body, vertex));

    EXPECT_EQ(Ps_Healer2::FixVertexTolerance(vertex), zilkmil::kResultOk);
    EXPECT_GE(zilkmil::testing::VertexTolerance(vertex), gap * (1 - 1e-9));
    EXPECT_LT(zilkmil::testing::VertexTolerance(vertex), Ps_Healer2::MaxVertexTolerance);
    EXPECT_FALSE(EvVertexFaultsLeft(body, vertex));
    if (c.alongZ) {
      const std::vector<ZILKMILCheckError> after = zilkmil::testing::CheckRecords(body);
      EXPECT_TRUE(after.empty()) << "first fault left: " << (after.empty() ? 0 : after[0].code);
    }
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(body),
                                                  zilkmil::testing::Amount(twin), 1e-4));
  }
}

// Refused vertex tolerances: each refusal triples the tolerance, five tries at most and none at
// or beyond the ceiling; the vertex keeps its tolerance when no try took. A vertex on its
// geometry is not touched.
TEST_F(Healer2EdgeVertexTest, VertexToleranceTriplesUnderRefusalsBelowTheCeiling) {
  const struct {
    const char* what;
    bool twin;
    double ceiling;
    int refusals;
    int calls;
    ZILKMILResult result;
    int factor;  // the tolerance kept in units of the first try; 0: as it was
  } cases[] = {
      {"first try", false, 0.1, 0, 1, zilkmil::kResultOk, 1},
      {"two refusals", false, 0.1, 2, 3, zilkmil::kResultOk, 9},
      {"four refusals", false, 0.1, 4, 5, zilkmil::kResultOk, 81},
      {"five refusals", false, 0.1, 9, 5, zilkmil::kResultToleranceTooLarge, 0},
      {"ceiling after two tries", false, 5e-4, 9, 2, zilkmil::kResultToleranceTooLarge, 0},
      {"gap at the ceiling", false, 1e-5, 0, 0, zilkmil::kResultOk, 0},
      {"vertex on its geometry", true, 0.1, 0, 0, zilkmil::kResultOk, 0},
  };
  double first = 0.0;
  {
    const int body = zilkmil::testing::VertexOffEdges();
    const int vertex = EvVertexNear(body, 10, 10, 10);
    ASSERT_EQ(Ps_Healer2::FixVertexTolerance(vertex), zilkmil::kResultOk);
    first = zilkmil::testing::VertexTolerance(vertex);
    ASSERT_GT(first, 0.0);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const EvLimits limits(1e-6, 0.1, c.ceiling);
    const int body = zilkmil::testing::VertexOffEdges(c.twin);
    ASSERT_NE(body, 0);
    const int vertex = EvVertexNear(body, 10, 10, 10);
    const zilktest::PartitionState state(partition_);

    zilktest::KernelScript script;
    EvRefuse(script, "ZILKMILVertexSetTolerance", c.refusals);
    Gk_ErrMgr::resetCounters();
    EXPECT_EQ(Ps_Healer2::FixVertexTolerance(vertex), c.result);
    EXPECT_EQ(Gk_ErrMgr::assertionCount(), 0) << "a refused tolerance is no surprise";
    EXPECT_EQ(script.Calls("ZILKMILVertexSetTolerance"), c.calls);
    if (c.factor == 0)
      EXPECT_TRUE(state.ExactlyAsItWas());
    else
      EXPECT_NEAR(zilkmil::testing::VertexTolerance(vertex), c.factor * first,
                  c.factor * first * 1e-9);
  }
}

// The 5e-6 edge of the square sheet, within its vertices' tolerances, is merged away: one edge
// and one vertex fewer, the vertex that remains has its tolerance fixed, and the sheet checks
// clean with the area of its twin.
TEST_F(Healer2EdgeVertexTest, FixEdgeVerticesTouchMergesTheShortEdge) {
  const int twin = zilkmil::testing::DuplicatedVertex(true);
  const int body = zilkmil::testing::DuplicatedVertex();
  ASSERT_NE(body, 0);
  const int edge = EvFaultyEdge(body, zilkmil::kFaultShortEdge);
  ASSERT_NE(edge, 0);
  int ends[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
  const size_t edgesBefore = EvList(ZILKMILBodyGetEdges, body).size();
  const size_t verticesBefore = EvList(ZILKMILBodyGetVertices, body).size();

  Ps_Healer2 healer(body);
  zilktest::KernelScript script;
  EXPECT_EQ(healer.FixEdgeVerticesTouch(edge), zilkmil::kResultOk);

  ZILKMILLogical alive = 1;
  ASSERT_EQ(ZILKMILIsEntity(edge, &alive), zilkmil::kResultOk);
  EXPECT_EQ(alive, 0);
  ASSERT_EQ(ZILKMILIsEntity(ends[0], &alive), zilkmil::kResultOk);
  EXPECT_EQ(alive, 0);
  ASSERT_EQ(ZILKMILIsEntity(ends[1], &alive), zilkmil::kResultOk);
  EXPECT_EQ(alive, 1);
  // The tolerance of the vertex that remains was looked at.
  EXPECT_GE(script.Calls("ZILKMILVertexGetOrientedEdges"), 1);
  EXPECT_EQ(EvList(ZILKMILBodyGetEdges, body).size(), edgesBefore - 1);
  EXPECT_EQ(EvList(ZILKMILBodyGetVertices, body).size(), verticesBefore - 1);
  const std::vector<ZILKMILCheckError> after = zilkmil::testing::CheckRecords(body);
  EXPECT_TRUE(after.empty()) << "first fault left: " << (after.empty() ? 0 : after[0].code);
  EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(body),
                                                zilkmil::testing::Amount(twin), 1e-6));
  EXPECT_FALSE(healer.DropBody);
}

// What the short-edge repair must not do: merge through an edge whose geometry or length could
// not be read (its length is unknown, not 0), go on after a refused merge, or touch an edge of
// ordinary length. The query's result comes back and the partition is as it was.
TEST_F(Healer2EdgeVertexTest, FixEdgeVerticesTouchLeavesEdgesItCannotMeasureAlone) {
  const struct {
    const char* what;
    bool shortEdge;        // the 5e-6 edge, or a 10 mm edge of the twin sheet
    const char* refused;   // nullptr: nothing scripted
    ZILKMILResult result;  // the answer scripted, and the one expected
    int merges;
  } cases[] = {
      {"geometry unread, short edge", true, "ZILKMILEdgeGetGeometry", zilkmil::kResultFailure, 0},
      {"geometry unread, long edge", false, "ZILKMILEdgeGetGeometry", zilkmil::kResultFailure, 0},
      {"length unread", false, "ZILKMILGetCurveLength", zilkmil::kResultNoConvergence, 0},
      {"merge refused", true, "ZILKMILEdgeEulerMergeVertices", zilkmil::kResultFailure, 1},
      {"long edge of the sheet", false, nullptr, zilkmil::kResultOk, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::DuplicatedVertex(!c.shortEdge);
    ASSERT_NE(body, 0);
    const int edge = c.shortEdge ? EvFaultyEdge(body, zilkmil::kFaultShortEdge)
                                 : EvEdgeBetween(body, {0, 0, 0}, {10, 0, 0});
    ASSERT_NE(edge, 0);
    const zilktest::PartitionState state(partition_);

    Ps_Healer2 healer(body);
    zilktest::KernelScript script;
    if (c.refused != nullptr) script.Answer(c.refused, c.result);
    EXPECT_EQ(healer.FixEdgeVerticesTouch(edge), c.result);
    EXPECT_EQ(script.Calls("ZILKMILEdgeEulerMergeVertices"), c.merges);
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_FALSE(healer.DropBody);
  }
}

// Vertex tolerances around an edge come down to the largest tolerance the kernel recomputes for
// their edges (at least 5e-9), tripling after each refusal, three tries at most; a vertex whose
// tolerance is already that low is not touched.
TEST_F(Healer2EdgeVertexTest, ResetVertexTolerancesLowersBothEndsToWhatTheirEdgesNeed) {
  const struct {
    const char* what;
    double raised;  // the tolerance both ends of the edge are given first; 0: none given
    int refusals;
    int calls;
    double kept;  // -1: as it was
  } cases[] = {
      {"lowered", 1e-3, 0, 2, 5e-9},
      {"one refusal", 1e-3, 1, 3, 0.0},  // the first end at 1.5e-8, the second at 5e-9
      {"three refusals at each end", 1e-3, 9, 6, 1e-3},
      {"already low", 0.0, 0, 0, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const int edge = EvEdgeBetween(body, {0, 0, 0}, {10, 0, 0});
    ASSERT_NE(edge, 0);
    int ends[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    if (c.raised > 0.0) {
      for (const int vertex : ends)
        ASSERT_EQ(ZILKMILVertexSetTolerance(vertex, c.raised), zilkmil::kResultOk);
    }
    const zilktest::PartitionState state(partition_);

    Ps_Healer2 healer(body);
    zilktest::KernelScript script;
    EvRefuse(script, "ZILKMILVertexSetTolerance", c.refusals);
    healer.ResetVertexTolerances(edge);
    EXPECT_EQ(script.Calls("ZILKMILVertexSetTolerance"), c.calls);
    if (c.kept < 0) {
      EXPECT_TRUE(state.ExactlyAsItWas());
    } else if (c.kept > 0) {
      for (const int vertex : ends)
        EXPECT_NEAR(zilkmil::testing::VertexTolerance(vertex), c.kept, 1e-15);
    } else {
      EXPECT_NEAR(zilkmil::testing::VertexTolerance(ends[0]), 1.5e-8, 1e-15);
      EXPECT_NEAR(zilkmil::testing::VertexTolerance(ends[1]), 5e-9, 1e-15);
    }
    EXPECT_TRUE(zilkmil::testing::CheckRecords(body).empty());
  }
}

// Loops counted on real faces: each face of a cube has one; a face with a hole two.
TEST_F(Healer2EdgeVertexTest, CountFaceLoopsCountsTheLoopsOfRealFaces) {
  const int cube = zilkmil::testing::VertexOffEdges(true);
  for (const int face : EvList(ZILKMILBodyGetFaces, cube)) EXPECT_EQ(CountFaceLoops(face), 1);

  const int bottom = zilkmil::testing::BottomModel();
  int withHoles = 0;
  for (const int face : EvList(ZILKMILBodyGetFaces, bottom)) {
    const int loops = static_cast<int>(EvList(ZILKMILFaceGetLoops, face).size());
    EXPECT_EQ(CountFaceLoops(face), loops);
    if (loops > 1) ++withHoles;
  }
  EXPECT_GT(withHoles, 0);
  EXPECT_EQ(CountFaceLoops(0), 0);
}

// The list accessors copy whole lists, and a list given itself stays as it is.
TEST_F(Healer2EdgeVertexTest, AuxListAccessorsCopyWholeLists) {
  Ps_Healer2 healer(0);
  ZILKDynamicArray<int> list;
  list.Add(4);
  list.Add(7);
  healer.SetAuxTagList1(list);
  healer.SetAuxTagList2(list);
  list.Add(9);
  EXPECT_EQ(healer.AuxTagList1.Count(), 2);
  healer.SetAuxTagList1(healer.AuxTagList1);
  healer.GetAuxTagList2(healer.AuxTagList2);
  EXPECT_EQ(healer.AuxTagList1.Count(), 2);
  EXPECT_EQ(healer.AuxTagList2.Count(), 2);

  ZILKDynamicArray<int> out;
  out.Add(1);
  healer.GetAuxTagList1(out);
  ASSERT_EQ(out.Count(), 2);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[1], 7);
  out[0] = 5;
  EXPECT_EQ(healer.AuxTagList1[0], 4);

  healer.SetSelfInterxnPoint(ZILKMILUVPoint{0.25, 0.5});
  EXPECT_EQ(healer.GetSelfInterxnPoint().u, 0.25);
  EXPECT_EQ(healer.GetSelfInterxnPoint().v, 0.5);
}

}  // namespace
