// The topology description of the topology route, entry by entry and relation by relation: a
// single open face and its cap, a hole's second cap, a seam, a degenerate loop, a face under two
// shells, a closed box without caps. Bookkeeping only: no kernel body is made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "dravo/zilk_brep_importer.h"
#include "representation/creators/topology_graph_source.h"
#include "representation/creators/zilkgenericbrepcreator2.h"
#include "zilktest/scripted_source.h"

namespace {

using namespace topology_graph;

// An importer for its coedge-vertex helpers only.
class TwImporter : public ZILKDefaultBRepImporter {
 public:
  TwImporter() : ZILKDefaultBRepImporter(nullptr) {}
  ZILPResult DoImport(ZILKBRepExporter*) override { return zilk_result::kFailure; }
  ZILPResult Import(ZILKExportRepresentation*) override { return zilk_result::kFailure; }
};

struct TwRelation {
  int parent, child, sense;
  bool operator==(const TwRelation& o) const {
    return parent == o.parent && child == o.child && sense == o.sense;
  }
};
std::ostream& operator<<(std::ostream& out, const TwRelation& r) {
  return out << "(" << r.parent << "," << r.child << "," << r.sense << ")";
}

std::vector<int> TwClasses(const ZILKGenericBRepCreator2& c) {
  return std::vector<int>(c.GetClasses().begin(), c.GetClasses().end());
}
std::vector<TwRelation> TwRelations(const ZILKGenericBRepCreator2& c) {
  std::vector<TwRelation> out;
  for (int i = 0; i < c.GetParents().Count(); ++i)
    out.push_back({c.GetParents()[i], c.GetChildren()[i], c.GetSenses()[i]});
  return out;
}

// A creator over a graph source; it writes shell 0 (and the others) as a lump would.
struct TwWriter {
  explicit TwWriter(Graph g) : source(std::move(g)) {}
  GraphExporter source;
  TwImporter importer;
  Ps_CocoonTag seed;
  ZILKGenericBRepCreator2 creator{&seed, &source, &importer, nullptr, nullptr};
};

// One square face on four vertices a..d (0..3), coedges c1..c4 along edges e1..e4.
Graph TwSquare() {
  Graph g;
  g.vertices = 4;
  g.loops.push_back(AddChain(g, {0, 1, 2, 3}));
  g.faces.push_back({0});
  g.shells.push_back({0});
  return g;
}

void TwSquareCase(const Graph& g);

TEST(ZILKGenericBRepCreator2Writer, SingleSquareFaceGetsItsEntriesRelationsAndOneCap) {
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "edges at vertices listed" : "the open coedges searched instead");
    Graph g = TwSquare();
    g.listsVertexEdges = listed;
    TwSquareCase(g);
  }
}

void TwSquareCase(const Graph& g) {
  TwWriter w(g);
  ZILKGenericBRepCreator2& c = w.creator;
  ASSERT_TRUE(c.AddShell(Id(kShell, 0)));
  // Shell 0, face 1, loop 2, e1 3, a 4, b 5, e2 6, c 7, e3 8, d 9, e4 10.
  EXPECT_EQ(TwClasses(c),
            (std::vector<int>{306, 307, 308, 309, 311, 311, 309, 311, 309, 311, 309}));
  const std::vector<TwRelation> written = {{3, 4, 2},  {3, 5, 2},  {2, 3, 0}, {6, 5, 2}, {6, 7, 2},
                                           {2, 6, 0},  {8, 7, 2},  {8, 9, 2}, {2, 8, 0}, {10, 9, 2},
                                           {10, 4, 2}, {2, 10, 0}, {1, 2, 2}, {0, 1, 2}};
  EXPECT_EQ(TwRelations(c), written);
  EXPECT_EQ(c.GetNextIndex(), 11);
  ASSERT_EQ(c.GetPendingCoedges().Count(), 4);
  ASSERT_TRUE(c.HasPendingEntities());

  const ZILKDynamicArray<int> caps = c.BuildLoopTopology();
  ASSERT_EQ(caps.Count(), 1);
  EXPECT_EQ(caps[0], 11);
  EXPECT_FALSE(c.HasPendingEntities());
  EXPECT_EQ(TwClasses(c),
            (std::vector<int>{306, 307, 308, 309, 311, 311, 309, 311, 309, 311, 309, 307, 308}));
  std::vector<TwRelation> capped = written;
  for (TwRelation r : std::vector<TwRelation>{
           {0, 11, 2}, {11, 12, 2}, {12, 3, 1}, {12, 10, 1}, {12, 8, 1}, {12, 6, 1}})
    capped.push_back(r);
  EXPECT_EQ(TwRelations(c), capped);
  // Written once: a second shell call writes nothing.
  EXPECT_FALSE(c.AddShell(Id(kShell, 0)));
  EXPECT_EQ(ZILKGenericBRepCreator2::IndexOf(c.GetEdgeMap(), Id(kEdge, 3)), 10);
  EXPECT_EQ(ZILKGenericBRepCreator2::IndexOf(c.GetEdgeMap(), Id(kEdge, 9)), -1);
}

// The cases whose relations and caps tell the whole story.
struct TwCase {
  const char* name;
  Graph graph;
  std::vector<int> classes;
  std::vector<TwRelation> relations;  // empty: not compared
  int caps;
};

// A square with a square hole: two boundaries, two caps.
Graph TwHole() {
  Graph g = TwSquare();
  g.vertices = 8;
  g.loops.push_back(AddChain(g, {4, 7, 6, 5}));
  g.faces[0].push_back(1);
  return g;
}

// A cylinder's side: bottom circle e0 closed at v0, seam e1 from v0 to v1 used both ways, top
// circle e2 closed at v1 and used against its direction.
Graph TwSeam() {
  Graph g;
  g.vertices = 2;
  g.edges = {{0, 0, true}, {0, 1, true}, {1, 1, true}};
  g.coedges = {{0, true}, {1, true}, {2, false}, {1, false}};
  g.loops.push_back(Loop{{0, 1, 2, 3}});
  g.faces.push_back({0});
  g.shells.push_back({0});
  return g;
}

// A sphere cut by a plane: the cut circle e0 closed at v0, a seam e1 from v0 to the pole v1 used
// both ways, the pole e2 (no curve) at v1. Only the cut circle is open.
Graph TwPole() {
  Graph g;
  g.vertices = 2;
  g.edges = {{0, 0, true}, {0, 1, true}, {1, 1, false}};
  g.coedges = {{0, true}, {1, true}, {2, true}, {1, false}};
  g.loops.push_back(Loop{{0, 1, 2, 3}});
  g.faces.push_back({0});
  g.shells.push_back({0});
  return g;
}

// A cone's side: its base circle, and its apex as a loop of one vertex.
Graph TwDegenerate() {
  Graph g;
  g.vertices = 2;
  g.edges = {{0, 0, true}};
  g.coedges = {{0, true}};
  g.loops.push_back(Loop{{0}});
  Loop apex;
  apex.vertex = 1;
  g.loops.push_back(apex);
  g.faces.push_back({0, 1});
  g.shells.push_back({0});
  return g;
}

TEST(ZILKGenericBRepCreator2Writer, HolesSeamsAndDegenerateLoops) {
  const TwCase cases[] = {
      // Two boundaries: two caps.
      {"hole",
       TwHole(),
       {306, 307, 308, 309, 311, 311, 309, 311, 309, 311,
        309, 308, 309, 311, 311, 309, 311, 309, 311, 309},
       {},
       2},
      // Shell 0, face 1, loop 2, e0 3, v0 4, e1 5, v1 6, e2 7: the seam is one edge with a
      // relation each way; the closed edges have their one vertex once; the two circles are open.
      {"seam",
       TwSeam(),
       {306, 307, 308, 309, 311, 309, 311, 309},
       {{3, 4, 2},
        {2, 3, 0},
        {5, 4, 2},
        {5, 6, 2},
        {2, 5, 0},
        {7, 6, 2},
        {2, 7, 1},
        {2, 5, 1},
        {1, 2, 2},
        {0, 1, 2}},
       2},
      // A pole bounds nothing open: the cut circle alone gets a cap.
      {"pole", TwPole(), {306, 307, 308, 309, 311, 309, 311, 309}, {}, 1},
      // Shell 0, face 1, loop 2, e0 3, v0 4, apex loop 5, apex 6: the apex loop holds its vertex
      // without sense.
      {"degenerate",
       TwDegenerate(),
       {306, 307, 308, 309, 311, 308, 311},
       {{3, 4, 2}, {2, 3, 0}, {1, 2, 2}, {5, 6, 2}, {1, 5, 2}, {0, 1, 2}},
       1},
  };
  for (const TwCase& k : cases) {
    SCOPED_TRACE(k.name);
    TwWriter w(k.graph);
    ZILKGenericBRepCreator2& c = w.creator;
    ASSERT_TRUE(c.AddShell(Id(kShell, 0)));
    EXPECT_EQ(TwClasses(c), k.classes);
    if (!k.relations.empty()) {
      EXPECT_EQ(TwRelations(c), k.relations);
    }
    const int before = c.GetNextIndex();
    const ZILKDynamicArray<int> caps = c.BuildLoopTopology();
    EXPECT_EQ(caps.Count(), k.caps);
    // Each cap is a face and its loop, after everything the source wrote.
    for (int i = 0; i < caps.Count(); ++i) {
      EXPECT_EQ(caps[i], before + 2 * i);
      EXPECT_EQ(c.GetClasses()[caps[i]], 307);
      EXPECT_EQ(c.GetClasses()[caps[i] + 1], 308);
    }
  }
}

TEST(ZILKGenericBRepCreator2Writer, FaceUnderTwoShellsIsWrittenOnceUnderTheFirst) {
  Graph g = TwSquare();
  g.vertices = 6;
  g.loops.push_back(AddChain(g, {1, 4, 5, 2}));
  g.faces.push_back({1});
  g.shells = {{0}, {0, 1}};
  TwWriter w(g);
  ZILKGenericBRepCreator2& c = w.creator;
  ASSERT_TRUE(c.AddShell(Id(kShell, 0)));
  ASSERT_TRUE(c.AddShell(Id(kShell, 1)));
  const int shell0 = ZILKGenericBRepCreator2::IndexOf(c.GetShellMap(), Id(kShell, 0));
  const int shell1 = ZILKGenericBRepCreator2::IndexOf(c.GetShellMap(), Id(kShell, 1));
  const int face0 = ZILKGenericBRepCreator2::IndexOf(c.GetFaceMap(), Id(kFace, 0));
  const int face1 = ZILKGenericBRepCreator2::IndexOf(c.GetFaceMap(), Id(kFace, 1));
  int faces = 0;
  std::vector<TwRelation> shellRelations;
  for (int code : TwClasses(c)) faces += code == 307;
  for (const TwRelation& r : TwRelations(c)) {
    if (r.parent == shell0 || r.parent == shell1) shellRelations.push_back(r);
  }
  EXPECT_EQ(faces, 2);
  EXPECT_EQ(shellRelations, (std::vector<TwRelation>{{shell0, face0, 2}, {shell1, face1, 2}}));
}

TEST(ZILKGenericBRepCreator2Writer, ClosedBoxLeavesNothingPendingAndNoCap) {
  const zilktest::SourceDescription d = zilktest::BoxDescription(1, 2, 3);
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter source(&document, d);
  TwImporter importer;
  Ps_CocoonTag seed;
  ZILKGenericBRepCreator2 c(&seed, &source, &importer, nullptr, nullptr);
  ZILKIdentifier body, lump, shell;
  ASSERT_TRUE(source.GetBodyAt(0, body).IsSuccess());
  ASSERT_TRUE(source.GetLumpFromBodyAt(body, 0, lump).IsSuccess());
  ASSERT_TRUE(source.GetShellFromVolumeAt(lump, 0, shell).IsSuccess());
  ASSERT_TRUE(c.AddShell(shell));
  EXPECT_EQ(c.GetFaceMap().Count(), 6);
  EXPECT_EQ(c.GetEdgeMap().Count(), 12);
  EXPECT_EQ(c.GetVertexMap().Count(), 8);
  EXPECT_EQ(c.GetLoopMap().Count(), 6);
  EXPECT_EQ(c.GetNextIndex(), 1 + 6 + 6 + 12 + 8);
  // Every edge used twice, with opposite senses.
  EXPECT_EQ(c.GetParents().Count(), 6 + 6 + 24 + 24);
  EXPECT_FALSE(c.HasPendingEntities());
  EXPECT_EQ(c.BuildLoopTopology().Count(), 0);
}

}  // namespace
