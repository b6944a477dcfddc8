// What the healers rely on besides the check: tolerance setters that answer 25 for a tolerance
// swallowing an edge, a sheet of faces keeping the faces' names and colours, and the test hook
// by which a whole-body repair gives its body a new tag.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "zilkmil_testing/test_hooks.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

namespace {

using namespace zilkmil;
using zilkmil::testing::ColourOf;
using zilkmil::testing::NameOf;

class HealKernelSupport : public ZilkmilSession {};

double HkVertexTolerance(int vertex) {
  double t = -1.0;
  EXPECT_EQ(ZILKMILVertexGetTolerance(vertex, &t), kResultOk);
  return t;
}

// The duplicated-vertex twin: a square sheet whose left side ends in a 5-unit edge, from vertex
// (0, 5) to (0, 0), both ends 1e-5 tolerant.
TEST_F(HealKernelSupport, ToleranceSettersAnswer25OnlyForASwallowedEdge) {
  const int sheet = zilkmil::testing::DuplicatedVertex(true);
  ASSERT_NE(sheet, 0);
  const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, sheet);
  int short_edge = 0;
  for (int e : edges) {
    int ends[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(e, ends), kResultOk);
    if (HkVertexTolerance(ends[0]) == 1e-5 && HkVertexTolerance(ends[1]) == 1e-5) short_edge = e;
  }
  ASSERT_NE(short_edge, 0);
  int ends[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(short_edge, ends), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  // Each case sets the vertex, then the edge (which raises both vertices to its tolerance).
  struct Case {
    const char* what;
    double vertex_tolerance, edge_tolerance;
    ZILKMILResult vertex, edge;
  };
  const Case cases[] = {
      {"well below the edge's length", 0.1, 0.1, kResultOk, kResultOk},
      {"the two spheres reach one another", 4.95, 2.6, kResultToleranceTooLarge,
       kResultToleranceTooLarge},
      {"one sphere alone holds the edge", 6.0, 6.0, kResultToleranceTooLarge,
       kResultToleranceTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string at_start = test::DumpPartition(partition_);
    EXPECT_EQ(ZILKMILVertexSetTolerance(ends[0], c.vertex_tolerance), c.vertex);
    if (c.vertex != kResultOk) {
      EXPECT_EQ(test::DumpPartition(partition_), at_start) << "a refusal changes nothing";
    }
    int n = 0;
    int* changed = nullptr;
    const std::string before_edge = test::DumpPartition(partition_);
    EXPECT_EQ(ZILKMILEdgeSetTolerance(short_edge, c.edge_tolerance, &n, &changed), c.edge);
    if (c.edge != kResultOk) {
      EXPECT_EQ(test::DumpPartition(partition_), before_edge) << "a refusal changes nothing";
    }
    if (changed) {
      EXPECT_EQ(ZILKMILMemoryRelease(changed), kResultOk);
    }
  }
  // A vertex tighter than an edge at it is a bad value, not a swallowed edge.
  EXPECT_EQ(ZILKMILVertexSetTolerance(ends[0], 1e-9), kResultBadArgument);
  EXPECT_NE(test::DumpPartition(partition_), before);
}

TEST_F(HealKernelSupport, ASheetOfNamedColouredFacesKeepsNamesAndColours) {
  const int cube = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(cube, 0);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, cube);
  ASSERT_GE(faces.size(), 2u);
  // The first two faces share an edge; name that edge and its vertices too.
  const std::vector<int> edges = TagList(ZILKMILFaceGetEdges, faces[0]);
  const std::vector<int> vertices = TagList(ZILKMILFaceGetVertices, faces[0]);
  for (int e : edges) ASSERT_TRUE(zilkmil::testing::Label(e, "edge " + std::to_string(e)));
  for (int v : vertices) ASSERT_TRUE(zilkmil::testing::Label(v, "vertex " + std::to_string(v)));
  const int pair[] = {faces[0], faces[1]};
  int sheet = 0;
  ASSERT_EQ(ZILKMILFaceMakeSheetBody(2, pair, &sheet), kResultOk);
  const std::vector<int> copies = TagList(ZILKMILBodyGetFaces, sheet);
  ASSERT_EQ(copies.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(NameOf(copies[i]), NameOf(faces[i]));
    EXPECT_EQ(ColourOf(copies[i]), ColourOf(faces[i]));
    EXPECT_FALSE(ColourOf(copies[i]).empty());
  }
  std::set<std::string> edge_names, vertex_names;
  for (int e : TagList(ZILKMILBodyGetEdges, sheet)) edge_names.insert(NameOf(e));
  for (int v : TagList(ZILKMILBodyGetVertices, sheet)) vertex_names.insert(NameOf(v));
  for (int e : edges) EXPECT_EQ(edge_names.count("edge " + std::to_string(e)), 1u);
  for (int v : vertices) EXPECT_EQ(vertex_names.count("vertex " + std::to_string(v)), 1u);
  // The originals keep theirs.
  EXPECT_EQ(NameOf(faces[0]), "face 0");
}

TEST_F(HealKernelSupport, ARepairHookGivesTheBodyANewTagWithItsAttributes) {
  const int cube = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(cube, 0);
  const size_t faces = TagList(ZILKMILBodyGetFaces, cube).size();
  struct Case {
    ZILKMILResult scripted;
  };
  int body = cube;
  for (const Case& c : {Case{kResultOk}, Case{kResultFailure}}) {
    SCOPED_TRACE(c.scripted);
    const int old = body;
    test::RetagOnNextRepair(1, c.scripted);
    EXPECT_EQ(ZILKMILRepairBody(&body), c.scripted);
    EXPECT_NE(body, old);
    ZILKMILLogical alive = 1;
    ASSERT_EQ(ZILKMILIsEntity(old, &alive), kResultOk);
    EXPECT_FALSE(alive) << "the old tag is dead";
    EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body).size(), faces);
    EXPECT_EQ(NameOf(body), "vertex off its edges");
    EXPECT_EQ(NameOf(TagList(ZILKMILBodyGetFaces, body).front()), "face 0");
  }
  // Used up: the next repair keeps the tag.
  const int kept = body;
  EXPECT_EQ(ZILKMILRepairBody(&body), kResultOk);
  EXPECT_EQ(body, kept);
  // A milestone taken before brings the old tag back.
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  test::RetagOnNextRepair();
  ASSERT_EQ(ZILKMILRepairBody(&body), kResultOk);
  ASSERT_NE(body, kept);
  zilkmil::testing::GotoMilestone(milestone);
  ZILKMILLogical alive = 0;
  ASSERT_EQ(ZILKMILIsEntity(kept, &alive), kResultOk);
  EXPECT_TRUE(alive);
}

}  // namespace
