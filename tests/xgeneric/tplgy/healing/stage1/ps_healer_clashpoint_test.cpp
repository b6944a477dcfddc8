// The clash repair at a point: whether the two parts of a boundary that meet at the clash are
// neighbours in the body's (cyclic) edge order, the collapse of the small sub-loop between
// neighbours into a face that checks clean with its area kept, the hand-over of parts that are
// apart to the clash split, and every refusal leaving the partition exactly as it was.
#include <string>
#include <vector>

#include "clash_fixture.h"
#include "connector_fixture.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilkmil::testing::NameOf;
using zilkmil::testing::V;

using HealerClashPoint = ConnectorSession;

// The fixtures' edges run along their loops, so the body's edge order is the loop's.
TEST_F(HealerClashPoint, NeighboursInTheCyclicEdgeOrderAreNotApart) {
  const int hourglass = zilkmil::testing::HourglassSheet();
  const int spike = zilkmil::testing::SpikeSheet();
  const int notched = zilkmil::testing::NotchedTouchSheet();
  const int wire = zilkmil::testing::KinkedBSplineWire();
  ASSERT_NE(hourglass, 0);
  ASSERT_NE(spike, 0);
  ASSERT_NE(notched, 0);
  ASSERT_NE(wire, 0);
  const std::vector<int> hv = ClashVertices(hourglass);
  const std::vector<int> he = ClashEdges(hourglass);
  const std::vector<int> sv = ClashVertices(spike);
  const std::vector<int> nv = ClashVertices(notched);
  const std::vector<int> ne = ClashEdges(notched);
  const int wireEnd = ClashVertices(wire)[0];

  struct VertexCase {
    const char* name;
    int vertex0;
    int vertex1;
    bool apart;
  };
  const std::vector<VertexCase> vertexCases = {
      {"hourglass: two triangles between them", hv[2], hv[5], true},
      {"the same vertex", hv[2], hv[2], false},
      {"spike: its two edges between them", sv[3], sv[5], false},
      {"spike, the other way round", sv[5], sv[3], false},
      {"a wire's end of one edge", wireEnd, hv[2], false},
      {"no vertex", 0, hv[2], false},
  };
  for (const VertexCase& c : vertexCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ps_Healer::AreVerticesApart(c.vertex0, c.vertex1), c.apart);
  }

  struct EdgeCase {
    const char* name;
    int edge;
    int vertex;
    bool apart;
  };
  const std::vector<EdgeCase> edgeCases = {
      {"notch: the top side runs on into the notch", ne[2], nv[4], false},
      {"the last edge's forward edge is followed by the first", he[0], hv[5], false},
      {"hourglass: the edge into the far corner", he[2], hv[5], true},
      {"a wire's end of one edge", he[2], wireEnd, false},
  };
  for (const EdgeCase& c : edgeCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ps_Healer::IsEdgeApartFromVertex(c.edge, c.vertex), c.apart);
  }
}

// The spike's two vertices at (5, 10) are neighbours: the two edges of the spike go and the sheet
// is the square, in place.
TEST_F(HealerClashPoint, TouchingNeighbourVerticesCollapseTheSubLoopBetweenThem) {
  const int body = zilkmil::testing::SpikeSheet();
  ASSERT_NE(body, 0);
  const int face = ClashFaces(body)[0];
  const std::vector<int> vertices = ClashVertices(body);
  ASSERT_EQ(vertices.size(), 7u);
  Ps_Healer healer(body);
  ASSERT_TRUE(healer.MergeVerticesAtClash(face, V(5, 10, 0), vertices[3], vertices[5]));
  EXPECT_TRUE(ClashResults(healer).empty()) << "repaired in place";
  EXPECT_EQ(FaultCount(body), 0);
  EXPECT_EQ(ClashEdges(body).size(), 5u);
  EXPECT_NEAR(Amount(face), 100.0, 1e-6);
  EXPECT_EQ(NameOf(face), "face 0");
}

// The notch's far end touches the top side: the point is etched into the top side and the notch
// collapsed into the new vertex, leaving the twin's outline.
TEST_F(HealerClashPoint, AVertexOnANeighbouringEdgeCollapsesTheSubLoopIntoTheEtchedPoint) {
  const int body = zilkmil::testing::NotchedTouchSheet();
  const int twin = zilkmil::testing::NotchedTouchSheet(true);
  ASSERT_NE(body, 0);
  const int face = ClashFaces(body)[0];
  const std::vector<int> edges = ClashEdges(body);
  const std::vector<int> vertices = ClashVertices(body);
  Ps_Healer healer(body);
  ASSERT_TRUE(healer.MergeVerticesAtVertexOnEdge(face, V(5.00005, 10, 0), edges[2], vertices[4]));
  EXPECT_TRUE(ClashResults(healer).empty());
  EXPECT_EQ(FaultCount(body), 0);
  EXPECT_EQ(ClashVertices(body).size(), 5u) << "one etched, two merged away";
  EXPECT_NEAR(Amount(face), Amount(ClashFaces(twin)[0]), 1e-6);
}

// Parts that are apart go to the clash split, which makes the pieces.
TEST_F(HealerClashPoint, PartsApartGoToTheClashSplit) {
  const int bowTie = zilkmil::testing::BowTieSheet();
  const int hourglass = zilkmil::testing::HourglassSheet();
  ASSERT_NE(bowTie, 0);
  ASSERT_NE(hourglass, 0);
  const std::vector<int> be = ClashEdges(bowTie);
  const std::vector<int> hv = ClashVertices(hourglass);

  Ps_Healer crossing(bowTie);
  ASSERT_TRUE(
      crossing.MergeVerticesAtClash(ClashFaces(bowTie)[0], V(5, 5, 0), ClashPair(be[0], be[2])));
  Ps_Healer touching(hourglass);
  ASSERT_TRUE(touching.MergeVerticesAtClash(ClashFaces(hourglass)[0], V(5, 5, 0), hv[2], hv[5]));
  for (const Ps_Healer* healer : {&crossing, &touching}) {
    const std::vector<int> pieces = ClashResults(*healer);
    ASSERT_EQ(pieces.size(), 2u);
    double area = 0.0;
    for (const int piece : pieces) {
      EXPECT_EQ(FaultCount(piece), 0);
      area += Amount(ClashFaces(piece)[0]);
    }
    EXPECT_NEAR(area, 50.0, 1e-6);
  }
}

// Every refusal of the merges leaves the partition exactly as it was: also one found after the
// point was etched in, or when the kernel refuses a merge.
TEST_F(HealerClashPoint, EveryMergeRefusalLeavesThePartitionAsItWas) {
  const int spike = zilkmil::testing::SpikeSheet();
  const int notched = zilkmil::testing::NotchedTouchSheet();
  const int hourglass = zilkmil::testing::HourglassSheet();
  const int between = zilkmil::testing::HourglassBetweenSquares();
  ASSERT_NE(spike, 0);
  ASSERT_NE(notched, 0);
  ASSERT_NE(hourglass, 0);
  ASSERT_NE(between, 0);
  const std::vector<int> sv = ClashVertices(spike);
  const std::vector<int> nv = ClashVertices(notched);
  const std::vector<int> ne = ClashEdges(notched);
  const std::vector<int> hv = ClashVertices(hourglass);
  const std::vector<int> he = ClashEdges(hourglass);
  const std::vector<int> bv = ClashVertices(between);
  const ZILKMILVector top = V(5.00005, 10, 0);
  const char* const merge = "ZILKMILEdgeEulerMergeVertices";

  enum class Form { kVertexOnEdge, kEdges, kVertices };
  struct Case {
    const char* name;
    int body;
    Form form;
    int a;
    int b;
    ZILKMILVector point;
    const char* scripted;  // a kernel call that fails on its next calls
  };
  const std::vector<Case> cases = {
      {"an edge apart from the vertex", hourglass, Form::kVertexOnEdge, he[2], hv[5], V(5, 5, 0),
       nullptr},
      {"a vertex of three edges on an edge", between, Form::kVertexOnEdge, ClashEdges(between)[2],
       bv[0], V(0, 0, 0), nullptr},
      {"the merge after the etch fails", notched, Form::kVertexOnEdge, ne[2], nv[4], top, merge},
      {"the etch fails, also where the edges come nearest", notched, Form::kVertexOnEdge, ne[2],
       nv[4], top, "ZILKMILEdgeEtchPoint"},
      {"a vertex of three edges", between, Form::kVertices, bv[0], bv[2], V(0, 0, 0), nullptr},
      {"the first merge fails", spike, Form::kVertices, sv[3], sv[5], V(5, 10, 0), merge},
      {"one edge", spike, Form::kEdges, ClashEdges(spike)[0], 0, V(0, 0, 0), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_Healer healer(c.body);
    const int face = ClashFaces(c.body)[0];
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (c.scripted != nullptr) script.Answer(c.scripted, zilkmil::kResultFailure, 1000);
    bool answer = true;
    switch (c.form) {
      case Form::kVertexOnEdge:
        answer = healer.MergeVerticesAtVertexOnEdge(face, c.point, c.a, c.b);
        break;
      case Form::kEdges: {
        ZILKDynamicArray<int> one;
        one.Add(c.a);
        answer = healer.MergeVerticesAtClash(face, c.point, one);
        break;
      }
      case Form::kVertices:
        answer = healer.MergeVerticesAtClash(face, c.point, c.a, c.b);
        break;
    }
    EXPECT_FALSE(answer);
    if (c.scripted != nullptr) {
      EXPECT_GT(script.Calls(c.scripted), 0);
    }
    EXPECT_TRUE(ClashResults(healer).empty());
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
}

// With rollback off, a merge refused because no etch took leaves none of the points it made for
// the etches behind.
TEST_F(HealerClashPoint, WithRollbackOffARefusedEtchLeavesNoPointBehind) {
  const int body = zilkmil::testing::NotchedTouchSheet();
  ASSERT_NE(body, 0);
  const std::vector<int> edges = ClashEdges(body);
  const std::vector<int> vertices = ClashVertices(body);
  Ps_Healer healer(body);
  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript script;
  script.Answer("ZILKMILSessionGetRollbackStatus", zilkmil::kResultBadState, 1000);
  script.Answer("ZILKMILEdgeEtchPoint", zilkmil::kResultFailure, 1000);
  EXPECT_FALSE(healer.MergeVerticesAtVertexOnEdge(ClashFaces(body)[0], V(5.00005, 10, 0), edges[2],
                                                  vertices[4]));
  EXPECT_EQ(script.Calls("ZILKMILEdgeEtchPoint"), 2) << "at the point, then where the edges meet";
  EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
}

// The bow tie's two sides cross at (5, 5), apart in the edge order: the clash split makes the two
// triangles, each clean and named after the body and the face, their areas the bow tie's.
TEST_F(HealerClashPoint, BowTieCrossingIsRepairedIntoTwoTriangles) {
  const int body = zilkmil::testing::BowTieSheet();
  ASSERT_NE(body, 0);
  const int face = ClashFaces(body)[0];
  Ps_Healer healer(body);
  ASSERT_TRUE(healer.RepairClashAtPoint(face, V(5, 5, 0)));
  const std::vector<int> pieces = ClashResults(healer);
  ASSERT_EQ(pieces.size(), 2u);
  double area = 0.0;
  for (const int piece : pieces) {
    EXPECT_EQ(FaultCount(piece), 0);
    ASSERT_EQ(ClashFaces(piece).size(), 1u);
    EXPECT_EQ(NameOf(piece), "bow tie");
    EXPECT_EQ(NameOf(ClashFaces(piece)[0]), "face 0");
    area += Amount(ClashFaces(piece)[0]);
  }
  EXPECT_NEAR(area, 50.0, 1e-6);
}

// The notch's far end on the top side of a one-face sheet: neighbours, so the single-face split
// (or else the merges) repairs it, keeping the twin's area within 1e-6.
TEST_F(HealerClashPoint, AVertexOnANeighbouringEdgeOfAOneFaceSheetIsRepaired) {
  const int body = zilkmil::testing::NotchedTouchSheet();
  const int twin = zilkmil::testing::NotchedTouchSheet(true);
  ASSERT_NE(body, 0);
  const int face = ClashFaces(body)[0];
  const double expected = Amount(ClashFaces(twin)[0]);
  Ps_Healer healer(body);
  ASSERT_TRUE(healer.RepairClashAtPoint(face, V(5.00005, 10, 0)));
  std::vector<int> bodies = ClashResults(healer);
  if (bodies.empty()) bodies.push_back(body);
  double area = 0.0;
  for (const int piece : bodies) {
    EXPECT_EQ(FaultCount(piece), 0);
    for (const int pieceFace : ClashFaces(piece)) area += Amount(pieceFace);
  }
  EXPECT_NEAR(area, expected, 1e-6);
}

// Two vertices of the hourglass's loop touch at its waist: each is listed once for each of its
// edges, and the repair takes them as the two touching vertices, splitting the face into its two
// triangles, clean, with the face's area and names.
TEST_F(HealerClashPoint, TheHourglassWaistIsSplitIntoItsTwoTriangles) {
  const int hourglass = zilkmil::testing::HourglassSheet();
  ASSERT_NE(hourglass, 0);
  const int face = ClashFaces(hourglass)[0];
  const double area = Amount(face);
  const std::vector<double> colour = zilkmil::testing::ColourOf(face);
  const std::string bodyName = NameOf(hourglass);
  const std::string faceName = NameOf(face);

  Ps_Healer healer(hourglass);
  ASSERT_TRUE(healer.RepairClashAtPoint(face, V(5, 5, 0)));
  const std::vector<int> pieces = ClashResults(healer);
  ASSERT_EQ(pieces.size(), 2u);
  ClashExpectPieces(pieces, bodyName, faceName, colour, 3);
  EXPECT_NEAR(ClashArea(pieces), area, 1e-6);
}

// What the repair does not take, it refuses before changing anything.
TEST_F(HealerClashPoint, ClashesWithoutARepairLeaveThePartitionAsItWas) {
  const int solid = zilkmil::testing::CubeFaceReversed(true);
  const int wire = zilkmil::testing::KinkedBSplineWire();
  const int bowTie = zilkmil::testing::BowTieSheet();
  const int eight = zilkmil::testing::FigureEightSheet();
  const int between = zilkmil::testing::HourglassBetweenSquares();
  for (const int body : {solid, wire, bowTie, eight, between}) ASSERT_NE(body, 0);
  struct Case {
    const char* name;
    int body;
    ZILKMILVector point;
  };
  const std::vector<Case> cases = {
      {"a solid", solid, V(0, 0, 0)},
      {"a wire", wire, V(0, 0, 0)},
      {"a point on no edge", bowTie, V(20, 20, 0)},
      {"four vertex entries alone: the figure eight's vertex", eight, V(5, 5, 0)},
      {"three vertex entries: a vertex of three edges", between, V(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> faces = ClashFaces(c.body);
    Ps_Healer healer(c.body);
    const zilktest::PartitionState before(partition_);
    EXPECT_FALSE(healer.RepairClashAtPoint(faces.empty() ? 0 : faces[0], c.point));
    EXPECT_TRUE(ClashResults(healer).empty());
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
}

}  // namespace
