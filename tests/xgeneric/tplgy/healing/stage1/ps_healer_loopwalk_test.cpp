// The healer's walks along loops, its collapse of a folded curve and its fault-list comparison:
// the walks split real loops into chains that together hold every edge once, and end with false
// on chains that do not lead where they should; the collapse takes a spike out of a sheet and
// keeps its area; the comparison minds the order of the records.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/topology_description.h"

namespace {

std::vector<int> HwList(const ZILKDynamicArray<int>& list) {
  return std::vector<int>(list.begin(), list.end());
}

int HwEdgeCount(int vertex) {
  Ps_KernelArray<int> edges;
  EXPECT_EQ(ZILKMILVertexGetOrientedEdges(vertex, edges.count(), edges.out(), nullptr),
            zilkmil::kResultOk);
  return edges.Count();
}

// The edge between two vertices; 0 when there is none.
int HwEdgeBetween(int body, int a, int b) {
  for (const int e : zilktest::EdgesOfBody(body)) {
    int ends[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(e, ends), zilkmil::kResultOk);
    if ((ends[0] == a && ends[1] == b) || (ends[0] == b && ends[1] == a)) return e;
  }
  return 0;
}

// True when the edges, each used once, close into one cycle through `through`.
bool HwClosedChainThrough(const std::vector<int>& edges, int through) {
  std::multiset<int> ends;
  for (const int e : edges) {
    int v[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(e, v), zilkmil::kResultOk);
    ends.insert(v[0]);
    ends.insert(v[1]);
  }
  for (const int v : std::set<int>(ends.begin(), ends.end()))
    if (ends.count(v) != 2) return false;
  return ends.count(through) == 2;
}

std::set<int> HwSet(const std::vector<int>& a, const std::vector<int>& b = {}) {
  std::set<int> s(a.begin(), a.end());
  s.insert(b.begin(), b.end());
  return s;
}

class HealerLoopWalkTest : public TopologySession {};

// The figure-eight sheet's loop passes its middle vertex twice: from an edge at that vertex the
// walk goes round one triangle back to it, and the rest is the other triangle.
TEST_F(HealerLoopWalkTest, SubLoopWalkSplitsTheFigureEightAtItsFourEdgeVertex) {
  const int body = zilkmil::testing::FigureEightSheet();
  ASSERT_NE(body, 0);
  std::vector<int> fourEdged;
  for (const int v : zilktest::VerticesOfBody(body))
    if (HwEdgeCount(v) == 4) fourEdged.push_back(v);
  ASSERT_EQ(fourEdged.size(), 1u);
  const int middle = fourEdged[0];
  const std::vector<int> all = zilktest::EdgesOfBody(body);
  ASSERT_EQ(all.size(), 6u);

  int tried = 0;
  for (const int start : all) {
    int ends[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(start, ends), zilkmil::kResultOk);
    if (ends[0] != middle && ends[1] != middle) continue;
    ++tried;
    ZILKDynamicArray<int> unused, chain, rest;
    const zilktest::PartitionState state(partition_);
    ASSERT_TRUE(Ps_Healer::GetSubLoopEdges(start, unused, chain, rest));
    EXPECT_TRUE(state.ExactlyAsItWas());
    const std::vector<int> c = HwList(chain), r = HwList(rest);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c.front(), start);
    EXPECT_TRUE(HwClosedChainThrough(c, middle));
    EXPECT_TRUE(HwClosedChainThrough(r, middle));
    EXPECT_EQ(c.size() + r.size(), all.size());
    EXPECT_EQ(HwSet(c, r), HwSet(all));
  }
  EXPECT_EQ(tried, 4);
}

// Chains that never come back to a four-edge vertex end with false: a plain loop (no such vertex:
// the walk would circle for ever), an edge whose ends have no other edge, and a walk that meets
// a second four-edge vertex.
TEST_F(HealerLoopWalkTest, SubLoopWalkEndsFalseOnChainsThatDoNotCloseThere) {
  const struct {
    const char* what;
    int (*build)();
    bool startAtMiddle;  // start at an edge of the four-edge vertex
  } cases[] = {
      {"plain hexagon", [] { return zilkmil::testing::FigureEightSheet(true); }, false},
      {"one-edge wire", [] { return zilkmil::testing::KinkedBSplineWire(); }, false},
      {"figure eight, edge away from the middle",
       [] { return zilkmil::testing::FigureEightSheet(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = c.build();
    ASSERT_NE(body, 0);
    int start = 0;
    for (const int e : zilktest::EdgesOfBody(body)) {
      int ends[2] = {0, 0};
      ASSERT_EQ(ZILKMILEdgeGetVertices(e, ends), zilkmil::kResultOk);
      if (HwEdgeCount(ends[0]) != 4 && HwEdgeCount(ends[1]) != 4) {
        start = e;
        break;
      }
    }
    ASSERT_NE(start, 0);
    ZILKDynamicArray<int> unused, chain, rest;
    const zilktest::PartitionState state(partition_);
    EXPECT_FALSE(Ps_Healer::GetSubLoopEdges(start, unused, chain, rest));
    EXPECT_LE(chain.Count(), static_cast<int>(zilktest::EdgesOfBody(body).size()) + 1);
    EXPECT_TRUE(rest.IsEmpty());
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
}

// Two vertices of the hexagon sheet's loop split it into the edges from the first to the second
// and those back; each edge is in one list, once.
TEST_F(HealerLoopWalkTest, ChainSplitAtTwoVerticesHoldsEveryEdgeOnce) {
  const int body = zilkmil::testing::FigureEightSheet(true);
  ASSERT_NE(body, 0);
  const std::vector<int> vertices = zilktest::VerticesOfBody(body);
  const std::vector<int> all = zilktest::EdgesOfBody(body);
  ASSERT_EQ(vertices.size(), 6u);
  for (size_t i = 1; i < vertices.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "second vertex " << i);
    ZILKDynamicArray<int> there, back;
    ASSERT_TRUE(Ps_Healer::SplitEdgeChainAtVertices(vertices[0], vertices[i], there, back));
    const std::vector<int> a = HwList(there), b = HwList(back);
    EXPECT_EQ(a.size() + b.size(), all.size());
    EXPECT_EQ(HwSet(a, b), HwSet(all));
    // The walk from the first vertex starts on an edge at it and ends on one at the second.
    int ends[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(a.front(), ends), zilkmil::kResultOk);
    EXPECT_TRUE(ends[0] == vertices[0] || ends[1] == vertices[0]);
    ASSERT_EQ(ZILKMILEdgeGetVertices(a.back(), ends), zilkmil::kResultOk);
    EXPECT_TRUE(ends[0] == vertices[i] || ends[1] == vertices[i]);
  }
}

// A walk that cannot reach its other vertex ends with false instead of circling: the other vertex
// lies on another body, or a vertex has a single edge.
TEST_F(HealerLoopWalkTest, ChainSplitEndsFalseWhenTheWalkCannotArrive) {
  const int hexagon = zilkmil::testing::FigureEightSheet(true);
  const int wire = zilkmil::testing::KinkedBSplineWire();
  ASSERT_NE(hexagon, 0);
  ASSERT_NE(wire, 0);
  const int elsewhere = zilktest::VerticesOfBody(wire)[0];
  const struct {
    const char* what;
    int first;
    int second;
  } cases[] = {
      {"second vertex on another body", zilktest::VerticesOfBody(hexagon)[0], elsewhere},
      {"first vertex with one edge", zilktest::VerticesOfBody(wire)[0],
       zilktest::VerticesOfBody(wire)[1]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZILKDynamicArray<int> there, back;
    const zilktest::PartitionState state(partition_);
    EXPECT_FALSE(Ps_Healer::SplitEdgeChainAtVertices(c.first, c.second, there, back));
    EXPECT_LE(there.Count(), static_cast<int>(zilktest::EdgesOfBody(hexagon).size()));
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
}

// ---- Folded curves -----------------------------------------------------------------------------

struct HwSheet {
  int body = 0;
  std::vector<int> vertices;  // in cycle order
  std::vector<int> edges;     // edge i runs from vertex i to vertex i + 1
};

int HwPoint(double x, double y) {
  ZILKMILPointDef def;
  def.position = ZILKMILVector{x, y, 0.0};
  int point = 0;
  EXPECT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  return point;
}

int HwLine(const ZILKMILVector& a, const ZILKMILVector& b) {
  ZILKMILLineDef def;
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  def.location = a;
  def.direction = ZILKMILVector{(b.x - a.x) / length, (b.y - a.y) / length, 0.0};
  int line = 0;
  EXPECT_EQ(ZILKMILCreateLine(&def, &line), zilkmil::kResultOk);
  return line;
}

// A B-spline of degree 1 through the points, evenly parametrised over [0, 1].
int HwPolyline(const std::vector<ZILKMILVector>& points) {
  std::vector<double> poles, knots = {0.0};
  const int n = static_cast<int>(points.size());
  for (const ZILKMILVector& p : points) poles.insert(poles.end(), {p.x, p.y, p.z});
  for (int i = 0; i < n; ++i) knots.push_back(static_cast<double>(i) / (n - 1));
  knots.push_back(1.0);
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, 2, n, poles.data(), knots.data(), 0, &curve),
            zilkmil::kResultOk);
  return curve;
}

// The triangle (0, 0), (10, 0), (10, 10) in the plane z = 0, its corner (10, 10) held by two
// vertices joined by a B-spline edge through `path` (starting and ending at that corner).
HwSheet HwTriangleWithLoopEdge(const std::vector<ZILKMILVector>& path) {
  // The session's shape checks would refuse the turn of the path.
  const ZILKMILLogical continuity = ZILKMILSessionIsContinuityCheckEnabled();
  const ZILKMILLogical crossing = ZILKMILSessionIsSelf_X_CheckEnabled();
  ZILKMILSessionSetContinuityCheckFlag(0);
  ZILKMILSessionSetSelf_X_CheckFlag(0);

  HwSheet sheet;
  zilkmil::testing::TopologyDescription d = zilkmil::testing::FacesDescription({{0, 1, 2, 3}});
  ZILKMILBodyFaultsEnm fault = 0;
  int index = -1;
  EXPECT_EQ(d.Make(ZILKMILCreateSheetTplgy, &sheet.body, &fault, &index), zilkmil::kResultOk);
  int face = 0;
  for (size_t i = 0; i < d.classes.size(); ++i) {
    if (d.classes[i] == zilkmil::kClassVertex) sheet.vertices.push_back(d.tags[i]);
    if (d.classes[i] == zilkmil::kClassEdge) sheet.edges.push_back(d.tags[i]);
    if (d.classes[i] == zilkmil::kClassFace) face = d.tags[i];
  }
  const ZILKMILVector corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}};
  int points[4];
  for (int i = 0; i < 4; ++i) points[i] = HwPoint(corners[i].x, corners[i].y);
  EXPECT_EQ(ZILKMILVertexAttachPoint(4, sheet.vertices.data(), points), zilkmil::kResultOk);
  const int curves[4] = {HwLine(corners[0], corners[1]), HwLine(corners[1], corners[2]),
                         HwPolyline(path), HwLine(corners[3], corners[0])};
  EXPECT_EQ(ZILKMILEdgeAttachCurves(4, sheet.edges.data(), curves), zilkmil::kResultOk);
  ZILKMILPlaneDef plane;
  plane.basis.location = ZILKMILVector{0, 0, 0};
  plane.basis.axis = ZILKMILVector{0, 0, 1};
  plane.basis.ref_direction = ZILKMILVector{1, 0, 0};
  int surface = 0;
  EXPECT_EQ(ZILKMILCreatePlane(&plane, &surface), zilkmil::kResultOk);
  const ZILKMILLogical sense = 1;
  EXPECT_EQ(ZILKMILFacesAttachSurfaces(1, &face, &surface, &sense), zilkmil::kResultOk);

  ZILKMILSessionSetContinuityCheckFlag(continuity);
  ZILKMILSessionSetSelf_X_CheckFlag(crossing);
  return sheet;
}

// A spike out of the triangle's corner and back along itself encloses nothing: collapsing it
// merges its two vertices, the edge goes, and the sheet keeps its area.
TEST_F(HealerLoopWalkTest, FoldedCurveCollapsesAndTheSheetKeepsItsArea) {
  const HwSheet sheet = HwTriangleWithLoopEdge({{10, 10, 0}, {13, 13, 0}, {10, 10, 0}});
  ASSERT_NE(sheet.body, 0);
  const double area = zilkmil::testing::Amount(sheet.body);
  Ps_Healer healer(sheet.body);
  ASSERT_EQ(healer.BodyType, zilkmil::kBodyTypeSheet);

  EXPECT_TRUE(healer.CollapseFoldedCurve(zilkmil::testing::CurveOf(sheet.edges[2])));

  EXPECT_EQ(zilktest::EdgesOfBody(sheet.body).size(), 3u);
  EXPECT_EQ(zilktest::VerticesOfBody(sheet.body).size(), 3u);
  // The second vertex remains and now closes the triangle.
  EXPECT_NE(HwEdgeBetween(sheet.body, sheet.vertices[1], sheet.vertices[3]), 0);
  EXPECT_NEAR(zilkmil::testing::Amount(sheet.body), area, 1e-9 * area);
  EXPECT_NEAR(zilkmil::testing::Amount(sheet.body), 50.0, 1e-9);
  EXPECT_TRUE(zilkmil::testing::CheckRecords(sheet.body).empty());
}

// What is not a fold, or not a sheet's, is left alone; and a merge the kernel refuses makes no
// collapse (the sheet exactly as it was, and false).
TEST_F(HealerLoopWalkTest, FoldedCurveLeftAloneWhenItIsNoFoldOrTheMergeFails) {
  const std::vector<ZILKMILVector> spike = {{10, 10, 0}, {13, 13, 0}, {10, 10, 0}};
  const std::vector<ZILKMILVector> triangle = {{10, 10, 0}, {13, 10, 0}, {13, 13, 0}, {10, 10, 0}};
  const struct {
    const char* what;
    std::vector<ZILKMILVector> path;
    bool healSolid;    // the healer is made on a solid body
    bool refuseMerge;  // the kernel refuses the merge
    int curveOfEdge;   // the edge whose curve is given
  } cases[] = {
      {"a loop that does not fold back", triangle, false, false, 2},
      {"a line", spike, false, false, 0},
      {"the healer of a solid", spike, true, false, 2},
      {"merge refused", spike, false, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HwSheet sheet = HwTriangleWithLoopEdge(c.path);
    ASSERT_NE(sheet.body, 0);
    Ps_Healer healer(c.healSolid ? zilkmil::testing::VertexOffEdges(true) : sheet.body);
    const zilktest::PartitionState afterHealer(partition_);
    zilktest::KernelScript script;
    if (c.refuseMerge) script.Answer("ZILKMILEdgeEulerMergeVertices", zilkmil::kResultFailure);
    EXPECT_FALSE(healer.CollapseFoldedCurve(zilkmil::testing::CurveOf(sheet.edges[c.curveOfEdge])));
    EXPECT_TRUE(afterHealer.ExactlyAsItWas());
    EXPECT_EQ(zilktest::EdgesOfBody(sheet.body).size(), 4u);
  }
}

// ---- Fault lists and distances -----------------------------------------------------------------

TEST(HealerFaultListTest, SameFaultsComparesRecordByRecordInOrder) {
  const ZILKMILCheckError a = zilktest::Fault(6, 10, 11, ZILKMILVector{1, 2, 3});
  const ZILKMILCheckError b = zilktest::Fault(18, 20, 21, ZILKMILVector{4, 5, 6});
  auto list = [](std::initializer_list<ZILKMILCheckError> records) {
    Ps_FaultList l;
    for (const ZILKMILCheckError& r : records) l.Add(r);
    return l;
  };
  ZILKMILCheckError moved = b;
  moved.position.z += 1e-12;
  ZILKMILCheckError otherSecond = b;
  otherSecond.entity_2 = 22;
  const struct {
    const char* what;
    Ps_FaultList first;
    Ps_FaultList second;
    bool same;
  } cases[] = {
      {"both empty", list({}), list({}), true},
      {"the same records", list({a, b}), list({a, b}), true},
      {"reordered", list({a, b}), list({b, a}), false},
      {"one more", list({a, b}), list({a, b, b}), false},
      {"a position moved", list({a, b}), list({a, moved}), false},
      {"another second entity", list({a, b}), list({a, otherSecond}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Ps_Healer::SameFaults(c.first, c.second), c.same);
    EXPECT_EQ(Ps_Healer::SameFaults(c.second, c.first), c.same);
  }
}

TEST(HealerFaultListTest, DistanceIsEuclidean) {
  EXPECT_DOUBLE_EQ(Ps_Healer::Distance({1, 2, 3}, {4, 6, 15}), 13.0);
  EXPECT_DOUBLE_EQ(Ps_Healer::Distance({-1, -1, -1}, {-1, -1, -1}), 0.0);
}

}  // namespace
