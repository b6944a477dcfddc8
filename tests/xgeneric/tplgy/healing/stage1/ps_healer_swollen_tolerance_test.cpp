// Swollen tolerances: an edge and its vertices given tolerance 10 on a 10 x 20 x 30 box swallow
// the edges next to it (the check finds them shorter than the tolerances). The kernel lets such a
// vertex come down although the other end still swallows its edge, and the first stage lowers
// the tolerances to what the geometry needs instead of merging the short edges away: the box
// comes back clean, whole, with its volume, names and colours.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <string>
#include <vector>

#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_damage.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"

namespace {

using HealerSwollenTolerance = TopologySession;

// The box with its first edge (10 long) and that edge's vertices at tolerance 10.
int StSwollenBox() {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape();
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(box, TopAbs_EDGE, edges);
  const TopoDS_Edge& edge = TopoDS::Edge(edges(1));
  BRep_Builder builder;
  builder.UpdateEdge(edge, 10.0);
  TopoDS_Vertex first, last;
  TopExp::Vertices(edge, first, last);
  builder.UpdateVertex(first, 10.0);
  builder.UpdateVertex(last, 10.0);
  return zilktest::LoadShape(box, "swollen box");
}

std::vector<int> StSwollenVertices(int body) {
  std::vector<int> swollen;
  for (int vertex : zilktest::PiecesQuery(ZILKMILBodyGetVertices, body)) {
    double tolerance = 0.0;
    EXPECT_EQ(ZILKMILVertexGetTolerance(vertex, &tolerance), zilkmil::kResultOk);
    if (tolerance > 1.0) swollen.push_back(vertex);
  }
  return swollen;
}

bool StHasShortEdge(int body) {
  for (const ZILKMILCheckError& fault : zilkmil::testing::CheckRecords(body))
    if (fault.code == zilkmil::kFaultShortEdge) return true;
  return false;
}

TEST_F(HealerSwollenTolerance, ASwollenVertexMayComeDownWhileItsEdgeIsStillSwallowed) {
  const int body = StSwollenBox();
  ASSERT_NE(body, 0);
  const std::vector<int> swollen = StSwollenVertices(body);
  ASSERT_EQ(swollen.size(), 2u);
  for (int edge : zilktest::PiecesQuery(ZILKMILBodyGetEdges, body)) {
    int ends[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    if ((ends[0] == swollen[0] && ends[1] == swollen[1]) ||
        (ends[0] == swollen[1] && ends[1] == swollen[0])) {
      int status = 0;
      ASSERT_EQ(ZILKMILEdgeResetTolerance(edge, &status), zilkmil::kResultOk);
    }
  }
  // The first end comes down while the second alone still swallows the edge; raising it back
  // beyond is refused as before.
  EXPECT_EQ(ZILKMILVertexSetTolerance(swollen[0], 1e-3), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILVertexSetTolerance(swollen[1], 1e-3), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILVertexSetTolerance(swollen[0], 20.0), zilkmil::kResultToleranceTooLarge);
}

TEST_F(HealerSwollenTolerance, TheFirstStageLowersThemAndKeepsTheBox) {
  const int body = StSwollenBox();
  ASSERT_NE(body, 0);
  ASSERT_TRUE(StHasShortEdge(body));
  const size_t faces = zilktest::FacesOfBody(body).size();
  const size_t edges = zilktest::PiecesQuery(ZILKMILBodyGetEdges, body).size();
  const std::string name = zilkmil::testing::NameOf(zilktest::FacesOfBody(body).front());
  Ps_Healer healer(body);
  EXPECT_TRUE(healer.RunHealing());
  EXPECT_EQ(healer.Outcome, Ps_HealingOutcome::kHealed);
  EXPECT_EQ(healer.Body, body);
  EXPECT_TRUE(healer.ResultBodies.IsEmpty());
  EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
  EXPECT_TRUE(StSwollenVertices(body).empty());
  EXPECT_EQ(zilktest::FacesOfBody(body).size(), faces);
  EXPECT_EQ(zilktest::PiecesQuery(ZILKMILBodyGetEdges, body).size(), edges) << "an edge merged";
  EXPECT_NEAR(zilkmil::testing::Amount(body), 6000.0, 6000.0 * 1e-9);
  EXPECT_EQ(zilkmil::testing::NameOf(zilktest::FacesOfBody(body).front()), name);
}

}  // namespace
