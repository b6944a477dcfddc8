// Mending at edges: a vertex knocked off its edges is brought back to where their curves meet,
// the body checks clean again, the mend names what it touched, and a milestone goto undoes it.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::FaultCount;
using zilkmil::testing::ModelFile;

namespace {

class Mend : public ZilkmilSession {
 protected:
  ZILKMILVector PointOf(int vertex) {
    ZILKMILPointDef def;
    EXPECT_EQ(ZILKMILGetPoint(OneTag(ZILKMILVertexGetPoint, vertex), &def), kResultOk);
    return def.position;
  }
  std::vector<int> EdgesAt(int vertex) {
    int n = 0;
    int* edges = nullptr;
    EXPECT_EQ(ZILKMILVertexGetOrientedEdges(vertex, &n, &edges, nullptr), kResultOk);
    std::vector<int> out(edges, edges + n);
    if (edges) {
      EXPECT_EQ(ZILKMILArrayDelete(edges), kResultOk);
    }
    return out;
  }
  // Moves the vertex's point by `offset`.
  void Displace(int vertex, ZILKMILVector offset) {
    const ZILKMILVector p = PointOf(vertex);
    ZILKMILPointDef def{{p.x + offset.x, p.y + offset.y, p.z + offset.z}};
    int point = 0;
    ASSERT_EQ(ZILKMILCreatePoint(&def, &point), kResultOk);
    ASSERT_EQ(ZILKMILVertexAttachPoint(1, &vertex, &point), kResultOk);
  }
};

// A cube corner moved 3e-5 off its three edges: the check reports it, the mend at the edges
// around it puts it back on the corner, the check is clean, and the touched entities are that
// vertex and its edges.
TEST_F(Mend, DisplacedCornerIsBroughtBackAndReported) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(ModelFile("box10.brep").c_str(), &box), kResultOk);
  const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, box);
  ASSERT_EQ(vertices.size(), 8u);
  const int corner = vertices[3];
  const ZILKMILVector original = PointOf(corner);
  Displace(corner, {2e-5, -1e-5, 2e-5});
  ASSERT_GT(FaultCount(box), 0) << "the displaced corner is a fault";
  const std::vector<int> around = EdgesAt(corner);
  ASSERT_EQ(around.size(), 3u);
  const std::vector<int> edges_before = TagList(ZILKMILBodyGetEdges, box);

  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  int n_edges = -1, n_vertices = -1;
  int *edges = nullptr, *touched = nullptr;
  ASSERT_EQ(ZILKMILMenden(static_cast<int>(around.size()), around.data(), &n_edges, &edges,
                          &n_vertices, &touched),
            kResultOk);
  const std::set<int> edge_set(edges, edges + n_edges), vertex_set(touched, touched + n_vertices);
  if (edges) {
    EXPECT_EQ(ZILKMILMemoryRelease(edges), kResultOk);
  }
  if (touched) {
    EXPECT_EQ(ZILKMILMemoryRelease(touched), kResultOk);
  }
  EXPECT_EQ(edge_set, std::set<int>(around.begin(), around.end()));
  EXPECT_EQ(vertex_set, std::set<int>{corner});
  EXPECT_EQ(FaultCount(box), 0);
  const ZILKMILVector now = PointOf(corner);
  EXPECT_NEAR(now.x, original.x, 1e-9);
  EXPECT_NEAR(now.y, original.y, 1e-9);
  EXPECT_NEAR(now.z, original.z, 1e-9);
  double tolerance = -1.0;
  ASSERT_EQ(ZILKMILVertexGetTolerance(corner, &tolerance), kResultOk);
  EXPECT_LE(tolerance, 1e-6) << "no tolerance needed to cover the gap";
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, box), edges_before) << "edges keep their tags";

  zilkmil::testing::GotoMilestone(milestone);
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

// A cube whose vertical edge ends on a vertex of its own, 2e-5 from the corner its neighbours
// share: the mend at that edge closes the two loops' gap by merging the vertices (the older one
// survives), and the body checks clean.
TEST_F(Mend, GapAtAnEdgeIsClosedByMergingItsVertices) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(ModelFile("box10_gap.brep").c_str(), &box), kResultOk);
  const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, box);
  ASSERT_EQ(vertices.size(), 9u);
  ASSERT_GT(FaultCount(box), 0);
  // The lone vertex: the end of one edge only.
  int lone = 0, corner = 0;
  for (int v : vertices)
    if (EdgesAt(v).size() == 1) lone = v;
  ASSERT_NE(lone, 0);
  const ZILKMILVector at = PointOf(lone);
  for (int v : vertices) {
    const ZILKMILVector p = PointOf(v);
    if (v != lone && std::abs(p.x - at.x) + std::abs(p.y - at.y) + std::abs(p.z - at.z) < 1e-3)
      corner = v;
  }
  ASSERT_NE(corner, 0);
  const std::vector<int> gap_edge = EdgesAt(lone);
  int n_edges = -1, n_vertices = -1;
  int *edges = nullptr, *touched = nullptr;
  ASSERT_EQ(ZILKMILMenden(1, gap_edge.data(), &n_edges, &edges, &n_vertices, &touched), kResultOk);
  const std::set<int> edge_set(edges, edges + n_edges), vertex_set(touched, touched + n_vertices);
  if (edges) {
    EXPECT_EQ(ZILKMILMemoryRelease(edges), kResultOk);
  }
  if (touched) {
    EXPECT_EQ(ZILKMILMemoryRelease(touched), kResultOk);
  }
  const int kept = std::min(lone, corner), gone = std::max(lone, corner);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, box).size(), 8u);
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(gone, &cls), kResultNotAnEntity);
  EXPECT_TRUE(vertex_set.count(kept));
  EXPECT_TRUE(edge_set.count(gap_edge[0]));
  EXPECT_EQ(EdgesAt(kept).size(), 3u);
  EXPECT_EQ(FaultCount(box), 0);
}

// The healer mends even when it collected no edge: nothing is done and both lists are empty. Bad
// edge lists are refused with the outputs as they were.
TEST_F(Mend, NoEdgesAndBadEdgeLists) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(ModelFile("box10.brep").c_str(), &box), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  int n_edges = -1, n_vertices = -1;
  int *edges = nullptr, *vertices = nullptr;
  ASSERT_EQ(ZILKMILMenden(0, nullptr, &n_edges, &edges, &n_vertices, &vertices), kResultOk);
  EXPECT_EQ(n_edges, 0);
  EXPECT_EQ(n_vertices, 0);
  EXPECT_EQ(edges, nullptr);
  EXPECT_EQ(vertices, nullptr);
  // Sound edges: nothing to mend.
  const std::vector<int> all = TagList(ZILKMILBodyGetEdges, box);
  ASSERT_EQ(ZILKMILMenden(static_cast<int>(all.size()), all.data(), &n_edges, &edges, &n_vertices,
                          &vertices),
            kResultOk);
  EXPECT_EQ(n_edges, 0);
  EXPECT_EQ(n_vertices, 0);
  EXPECT_EQ(test::DumpPartition(partition_), before);

  struct Bad {
    int n;
    std::vector<int> edges;
    ZILKMILResult expected;
  };
  const Bad cases[] = {
      {-1, {}, kResultBadArgument},
      {1, {999999}, kResultNotAnEntity},
      {1, {box}, kResultWrongEntityType},
      {2, {all[0], TagList(ZILKMILBodyGetFaces, box)[0]}, kResultWrongEntityType},
  };
  for (const Bad& c : cases) {
    n_edges = n_vertices = -7;
    EXPECT_EQ(ZILKMILMenden(c.n, c.edges.data(), &n_edges, &edges, &n_vertices, &vertices),
              c.expected);
    EXPECT_EQ(n_edges, -7);
    EXPECT_EQ(n_vertices, -7);
  }
  EXPECT_EQ(ZILKMILMenden(1, nullptr, &n_edges, &edges, &n_vertices, &vertices),
            kResultBadArgument);
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

}  // namespace
