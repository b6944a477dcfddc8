// Spikes taken out of a square sheet: two boundary edges running out from a corner and back over
// each other are collapsed where they overlap; the sheet then checks clean with its area kept.
// Collapsing an edge into a vertex keeps that vertex, and refuses one that is not an end.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/topology_fixture.h"
#include "zilktest/kernel_queries.h"

namespace {

using zilkmil::testing::Dist;
using zilkmil::testing::V;

// A planar sheet of one face whose loop runs through the points in order (anticlockwise about
// +z), each point its own vertex, each step a straight edge; an edge whose index is in `reversed`
// runs against the loop.
struct PmSheet {
  int body = 0;
  int face = 0;
  std::vector<int> vertices;
  std::vector<int> edges;  // edge i joins point i and point i + 1
};

PmSheet PmMakeSheet(const std::vector<ZILKMILVector>& points, std::vector<int> reversed = {}) {
  const size_t n = points.size();
  auto isReversed = [&](size_t i) {
    return std::find(reversed.begin(), reversed.end(), static_cast<int>(i)) != reversed.end();
  };
  zilkmil::testing::TopologyDescription d;
  const int shell = d.Add(zilkmil::kClassShell);
  const int face = d.Add(zilkmil::kClassFace);
  const int loop = d.Add(zilkmil::kClassLoop);
  std::vector<int> v, e;
  for (size_t i = 0; i < n; ++i) v.push_back(d.Add(zilkmil::kClassVertex));
  for (size_t i = 0; i < n; ++i) {
    e.push_back(d.Add(zilkmil::kClassEdge));
    const int from = v[i], to = v[(i + 1) % n];
    d.Relate(e.back(), isReversed(i) ? to : from, zilkmil::kSenseNone);
    d.Relate(e.back(), isReversed(i) ? from : to, zilkmil::kSenseNone);
    d.Relate(loop, e.back(), isReversed(i) ? zilkmil::kSenseReversed : zilkmil::kSenseForward);
  }
  d.Relate(face, loop, zilkmil::kSenseNone);
  d.Relate(shell, face, zilkmil::kSenseNone);
  PmSheet sheet;
  ZILKMILBodyFaultsEnm fault = 0;
  int faultIndex = -1;
  EXPECT_EQ(d.Make(ZILKMILCreateSheetTplgy, &sheet.body, &fault, &faultIndex), zilkmil::kResultOk);
  sheet.face = d.tags[face];
  for (size_t i = 0; i < n; ++i) {
    sheet.vertices.push_back(d.tags[v[i]]);
    sheet.edges.push_back(d.tags[e[i]]);
    ZILKMILPointDef def;
    def.position = points[i];
    int point = 0;
    EXPECT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILVertexAttachPoint(1, &sheet.vertices.back(), &point), zilkmil::kResultOk);
  }
  for (size_t i = 0; i < n; ++i) {
    const ZILKMILVector& a = isReversed(i) ? points[(i + 1) % n] : points[i];
    const ZILKMILVector& b = isReversed(i) ? points[i] : points[(i + 1) % n];
    const double length = Dist(a, b);
    ZILKMILLineDef def;
    def.location = a;
    def.direction = V((b.x - a.x) / length, (b.y - a.y) / length, (b.z - a.z) / length);
    int line = 0;
    EXPECT_EQ(ZILKMILCreateLine(&def, &line), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILEdgeAttachCurves(1, &sheet.edges[i], &line), zilkmil::kResultOk);
  }
  const int plane = zilkmil::testing::Plane();
  const ZILKMILLogical sense = 1;
  EXPECT_EQ(ZILKMILFacesAttachSurfaces(1, &sheet.face, &plane, &sense), zilkmil::kResultOk);
  return sheet;
}

class MergeCoincidentVertices : public TopologySession {
 protected:
  double Area(int body) {
    ZILKMILTplgyMassPropsOpt options;
    double amount = -1.0, mass = 0.0, periphery = 0.0;
    ZILKMILVector centre;
    double inertia[9] = {};
    EXPECT_EQ(ZILKMILGetMassProps(1, &body, 1.0, &options, &amount, &mass, &centre, inertia,
                                  &periphery, 0),
              zilkmil::kResultOk);
    return amount;
  }
  size_t FaultCount(int body) {
    ZILKMILBodyCheckOpt options;
    Ps_KernelArray<ZILKMILCheckError> faults;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, faults.count(), faults.out()), zilkmil::kResultOk);
    return static_cast<size_t>(faults.Count());
  }
  double EdgeLength(int edge) {
    int vertices[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(edge, vertices), zilkmil::kResultOk);
    return Dist(VertexPosition(vertices[0]), VertexPosition(vertices[1]));
  }
  ZILKMILVector VertexPosition(int vertex) {
    int point = 0;
    ZILKMILPointDef def;
    EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
    return def.position;
  }
};

TEST_F(MergeCoincidentVertices, SpikeOutAndBackIsTakenOut) {
  // Each shape with its spike edges (E out, then F back) each way round: every pairing of their
  // ends, and so every row of the repair, is met once.
  struct Shape {
    const char* name;
    std::vector<ZILKMILVector> loop;
    int e, f;  // the spike edges
    double area;
    std::vector<double> lengths;  // of the face's edges afterwards, shortest first
  };
  const Shape shapes[] = {
      {"back as far as out: both spike edges go",
       {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)},
       1,
       2,
       1.0,
       {1.0, 1.0, 1.0, 1.0}},
      {"out 1, back 0.4: 0.6 of the outgoing edge stays",
       {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(1.6, 0, 0), V(1, 1, 0), V(0, 1, 0)},
       1,
       2,
       1.3,
       {0.6, 1.0, 1.0, 1.0, std::sqrt(1.36)}},
      {"out 0.4, back 1: 0.6 of the returning edge stays",
       {V(1, -1, 0), V(1, 0, 0), V(1.4, 0, 0), V(0.4, 0, 0), V(0.4, -1, 0)},
       1,
       2,
       0.6,
       {0.6, 0.6, 1.0, 1.0}},
      {"the spike closing the list: the last edge and the first",
       {V(2, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 0, 0), V(1, 0, 0)},
       5,
       0,
       1.0,
       {1.0, 1.0, 1.0, 1.0}},
  };
  for (const Shape& shape : shapes) {
    for (int way = 0; way < 4; ++way) {
      std::vector<int> reversed;
      if (way & 1) reversed.push_back(shape.e);
      if (way & 2) reversed.push_back(shape.f);
      SCOPED_TRACE(std::string(shape.name) + (way & 1 ? ", E reversed" : "") +
                   (way & 2 ? ", F reversed" : ""));
      const PmSheet sheet = PmMakeSheet(shape.loop, reversed);
      ASSERT_NEAR(Area(sheet.body), shape.area, 1e-9);
      EXPECT_TRUE(Ps_PostProcessUtil(sheet.body).MergeCoincidentVertices());
      std::vector<double> lengths;
      for (const int edge : List(ZILKMILFaceGetEdges, sheet.face))
        lengths.push_back(EdgeLength(edge));
      std::sort(lengths.begin(), lengths.end());
      ASSERT_EQ(lengths.size(), shape.lengths.size());
      for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], shape.lengths[i], 1e-9);
      EXPECT_EQ(FaultCount(sheet.body), 0u);
      EXPECT_NEAR(Area(sheet.body), shape.area, 1e-9);
      EXPECT_EQ(List(ZILKMILBodyGetVertices, sheet.body).size(), shape.lengths.size());
    }
  }
}

TEST_F(MergeCoincidentVertices, FacesWithoutOverlapAreLeftAlone) {
  const struct {
    const char* name;
    std::vector<ZILKMILVector> loop;
  } cases[] = {
      {"a square", {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}},
      {"a triangle (never examined)", {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}},
      {"a sharp but open notch",
       {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(1, 0.01, 0), V(1, 1, 0), V(0, 1, 0)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PmSheet sheet = PmMakeSheet(c.loop);
    const std::vector<int> before = List(ZILKMILFaceGetEdges, sheet.face);
    EXPECT_TRUE(Ps_PostProcessUtil(sheet.body).MergeCoincidentVertices());
    EXPECT_EQ(List(ZILKMILFaceGetEdges, sheet.face), before);
  }
  EXPECT_FALSE(Ps_PostProcessUtil(0).MergeCoincidentVertices());
}

TEST_F(MergeCoincidentVertices, CollapsingAnEdgeKeepsTheVertexNamed) {
  // Every way round of a pair of edges: the vertex named stays, the edge and its other end go.
  const PmSheet sheet = PmMakeSheet({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)});
  const int edge = sheet.edges[0];
  int ends[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
  EXPECT_EQ(Ps_PostProcessUtil::CollapseEdgeInto(edge, sheet.vertices[2]),
            zilkmil::kResultVertexNotOfEdge);
  EXPECT_EQ(Ps_PostProcessUtil::CollapseEdgeInto(edge, 0), zilkmil::kResultVertexNotOfEdge);
  EXPECT_EQ(Ps_PostProcessUtil::CollapseEdgeInto(edge, ends[1]), zilkmil::kResultOk);
  EXPECT_FALSE(zilkmil::testing::Alive(edge));
  EXPECT_FALSE(zilkmil::testing::Alive(ends[0]));
  EXPECT_TRUE(zilkmil::testing::Alive(ends[1]));
  // The last edge of the loop now ends at the vertex kept.
  int last[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(sheet.edges[3], last), zilkmil::kResultOk);
  EXPECT_EQ(last[1], ends[1]);

  const int a[2] = {1, 2};
  const struct {
    int b[2];
    int common;
  } pairs[] = {{{1, 3}, 1}, {{3, 1}, 1}, {{2, 3}, 2}, {{3, 2}, 2}, {{3, 4}, 0}, {{2, 1}, 1}};
  for (const auto& p : pairs) EXPECT_EQ(Ps_PostProcessUtil::GetCommonVertex(a, p.b), p.common);
}

}  // namespace
