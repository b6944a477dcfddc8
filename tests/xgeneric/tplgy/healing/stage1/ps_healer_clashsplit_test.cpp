// The clash-driven face splits: a sheet face whose boundary crosses or touches itself is taken
// apart at the clash into sheets that check clean, carry the body's and the face's names and
// together have the face's area, followed by a one-face sheet of each other face; the overlap
// removal settles the region an edge bounds alone against the rest of its loop. Every refusal
// leaves the partition exactly as it was (with rollback off: nothing made is left behind).
#include <algorithm>
#include <cmath>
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

using HealerClashSplit = ConnectorSession;

// The bow tie's two crossing sides get a vertex each at the crossing, and the face becomes the
// two triangles either side of it.
TEST_F(HealerClashSplit, BowTieSplitsAtItsCrossingEdgesIntoTwoTriangles) {
  const int body = zilkmil::testing::BowTieSheet();
  ASSERT_NE(body, 0);
  const int face = ClashFaces(body)[0];
  const std::vector<int> edges = ClashEdges(body);
  ASSERT_EQ(edges.size(), 4u);
  const std::vector<double> colour = zilkmil::testing::ColourOf(face);

  Ps_Healer healer(body);
  ASSERT_TRUE(healer.SplitFacesAtClash(face, V(5, 5, 0), ClashPair(edges[0], edges[2])));

  const std::vector<int> pieces = ClashResults(healer);
  ASSERT_EQ(pieces.size(), 2u);
  ClashExpectPieces(pieces, "bow tie", "face 0", colour, 3);
  EXPECT_NEAR(ClashArea(pieces), 50.0, 1e-6);
  for (const int piece : pieces) EXPECT_NEAR(Amount(ClashFaces(piece)[0]), 25.0, 1e-6);
  // Body is changed only by the two etched vertices.
  EXPECT_EQ(ClashVertices(body).size(), 6u);
  EXPECT_EQ(ClashEdges(body).size(), 6u);
  EXPECT_EQ(ClashFaces(body), std::vector<int>{face});
  EXPECT_EQ(ClashPartitionBodies(partition_), ClashBodyAndResults(healer));
}

// The hourglass's two vertices at (5, 5) cut it into its two triangles; nothing is etched.
TEST_F(HealerClashSplit, HourglassSplitsAtItsTouchingVerticesWithoutNewVertices) {
  const int body = zilkmil::testing::HourglassSheet();
  ASSERT_NE(body, 0);
  const int face = ClashFaces(body)[0];
  const std::vector<int> vertices = ClashVertices(body);
  ASSERT_EQ(vertices.size(), 6u);
  const double area = Amount(face);
  EXPECT_NEAR(area, 50.0, 1e-6);

  Ps_Healer healer(body);
  ASSERT_TRUE(healer.SplitFacesAtClash(face, V(5, 5, 0),
                                       Ps_Healer::TouchingVertices{vertices[2], vertices[5]}));

  const std::vector<int> pieces = ClashResults(healer);
  ASSERT_EQ(pieces.size(), 2u);
  ClashExpectPieces(pieces, "hourglass", "face 0", zilkmil::testing::ColourOf(face), 3);
  EXPECT_NEAR(ClashArea(pieces), area, 1e-6);
  EXPECT_EQ(ClashVertices(body), vertices);
}

// The notch's far end touches the top side inside it: the point is etched into the top side and
// the loop cut there and at the notch's vertex, the notch becoming a sheet of its own.
TEST_F(HealerClashSplit, AVertexTouchingAnEdgeIsCutOffAtTheEtchedPoint) {
  const int body = zilkmil::testing::NotchedTouchSheet();
  const int twin = zilkmil::testing::NotchedTouchSheet(true);
  ASSERT_NE(body, 0);
  ASSERT_NE(twin, 0);
  const int face = ClashFaces(body)[0];
  const std::vector<int> edges = ClashEdges(body);
  const std::vector<int> vertices = ClashVertices(body);
  ASSERT_EQ(edges.size(), 6u);
  ASSERT_EQ(vertices.size(), 6u);
  // The top side runs from vertex 2 (10, 10) to vertex 3 (5, 10); vertex 4 ends the notch.
  Ps_Healer healer(body);
  ASSERT_TRUE(healer.SplitFacesAtClash(face, V(5.00005, 10, 0), edges[2], vertices[4]));

  const std::vector<int> pieces = ClashResults(healer);
  ASSERT_EQ(pieces.size(), 2u);
  for (const int piece : pieces) EXPECT_EQ(FaultCount(piece), 0);
  EXPECT_NEAR(ClashArea(pieces), Amount(ClashFaces(twin)[0]), 1e-6);
  EXPECT_EQ(ClashVertices(body).size(), 7u) << "one vertex etched into the top side";
}

// The middle face of three is split: its halves come first, carrying the body's name, then a
// one-face sheet of each other face with its own face's name only.
TEST_F(HealerClashSplit, ASplitFaceAmongOthersGivesItsHalvesThenASheetOfEachOtherFace) {
  const int body = zilkmil::testing::HourglassBetweenSquares();
  ASSERT_NE(body, 0);
  const std::vector<int> faces = ClashFaces(body);
  ASSERT_EQ(faces.size(), 3u);
  const std::vector<int> vertices = ClashVertices(body);
  const double area = ClashArea({body});
  EXPECT_NEAR(area, 250.0, 1e-6);

  Ps_Healer healer(body);
  ASSERT_TRUE(healer.SplitFacesAtClash(faces[0], V(5, 5, 0),
                                       Ps_Healer::TouchingVertices{vertices[2], vertices[5]}));

  const std::vector<int> results = ClashResults(healer);
  ASSERT_EQ(results.size(), 4u);
  const std::vector<int> halves(results.begin(), results.begin() + 2);
  ClashExpectPieces(halves, "hourglass between squares", "face 0",
                    zilkmil::testing::ColourOf(faces[0]), 3);
  for (int i = 2; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int sheet = results[static_cast<size_t>(i)];
    EXPECT_EQ(FaultCount(sheet), 0);
    ASSERT_EQ(ClashFaces(sheet).size(), 1u);
    EXPECT_EQ(NameOf(sheet), "") << "the other faces' sheets get no copy of the body's attributes";
    EXPECT_EQ(NameOf(ClashFaces(sheet)[0]), "face " + std::to_string(i - 1));
    EXPECT_NEAR(Amount(ClashFaces(sheet)[0]), 100.0, 1e-6);
  }
  EXPECT_NEAR(ClashArea(results), area, 1e-6);
  EXPECT_EQ(ClashFaces(body), faces) << "the body keeps its faces";
}

// When the first half's sheet cannot be made (every attempt for it refused), the other half goes
// on alone: its pieces, then the sheets of the other faces.
TEST_F(HealerClashSplit, OneHalfIsEnoughToGoOn) {
  const int body = zilkmil::testing::HourglassBetweenSquares();
  ASSERT_NE(body, 0);
  const std::vector<int> faces = ClashFaces(body);
  const std::vector<int> vertices = ClashVertices(body);
  Ps_Healer healer(body);
  zilktest::KernelScript script;
  // The first sheet's walk tries 1e-6, 1e-5, 1e-4 and 1e-3.
  script.Answer("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves", zilkmil::kResultFailure, 4);
  ASSERT_TRUE(healer.SplitFacesAtClash(faces[0], V(5, 5, 0),
                                       Ps_Healer::TouchingVertices{vertices[2], vertices[5]}));
  const std::vector<int> results = ClashResults(healer);
  ASSERT_EQ(results.size(), 3u);
  ClashExpectPieces({results[0]}, "hourglass between squares", "face 0",
                    zilkmil::testing::ColourOf(faces[0]), 3);
  EXPECT_NEAR(ClashArea(results), 225.0, 1e-6) << "one triangle and the two squares";
  EXPECT_EQ(ClashPartitionBodies(partition_), ClashBodyAndResults(healer));
}

// A healer that holds results already keeps them, the split's pieces after them.
TEST_F(HealerClashSplit, PiecesFollowTheResultsTheHealerHeldBefore) {
  const int earlier = zilkmil::testing::BowTieSheet(true);
  const int body = zilkmil::testing::HourglassSheet();
  ASSERT_NE(body, 0);
  const std::vector<int> vertices = ClashVertices(body);
  Ps_Healer healer(body);
  healer.ResultBodies.Add(earlier);
  ASSERT_TRUE(healer.SplitFacesAtClash(ClashFaces(body)[0], V(5, 5, 0),
                                       Ps_Healer::TouchingVertices{vertices[2], vertices[5]}));
  const std::vector<int> results = ClashResults(healer);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0], earlier);
}

// A square sheet with a square hole: two typed loops.
int CstHoledSquare() {
  const int square = zilkmil::testing::BowTieSheet(true);
  int plane = 0;
  ZILKMILPlaneDef def;
  if (ZILKMILCreatePlane(&def, &plane) != zilkmil::kResultOk) return 0;
  int hole = 0;
  if (ZILKMILSurfaceMakeSheetBody(plane, ZILKMILSpan{4, 4, 6, 6}, &hole) != zilkmil::kResultOk)
    return 0;
  int n = 0;
  int* pieces = nullptr;
  if (ZILKMILBodySubtractBodies(square, 1, &hole, &n, &pieces) != zilkmil::kResultOk) return 0;
  if (pieces) {
    EXPECT_EQ(ZILKMILMemoryRelease(pieces), zilkmil::kResultOk);
  }
  return n == 1 ? square : 0;
}

// Every refusal, whichever form, leaves the partition exactly as it was and the healer's results
// as they were: also a refusal found after a vertex was etched or sheets were tried.
TEST_F(HealerClashSplit, EveryRefusalLeavesThePartitionAsItWas) {
  const int bowTie = zilkmil::testing::BowTieSheet();
  const int hourglass = zilkmil::testing::HourglassSheet();
  const int holed = CstHoledSquare();
  const int between = zilkmil::testing::HourglassBetweenSquares();
  ASSERT_NE(between, 0);
  const std::vector<int> bv = ClashVertices(between);
  ASSERT_NE(bowTie, 0);
  ASSERT_NE(hourglass, 0);
  ASSERT_NE(holed, 0);
  ASSERT_EQ(TagList(ZILKMILFaceGetLoops, ClashFaces(holed)[0]).size(), 2u);
  const int bowTieFace = ClashFaces(bowTie)[0];
  const int hourglassFace = ClashFaces(hourglass)[0];
  const std::vector<int> bowTieEdges = ClashEdges(bowTie);
  const std::vector<int> hg = ClashVertices(hourglass);
  const std::vector<int> holedVertices = ClashVertices(holed);
  const std::vector<int> holedEdges = ClashEdges(holed);

  enum class Form { kEdges, kEdgeVertex, kVertices };
  struct Case {
    const char* name;
    int body;
    int face;
    Form form;
    int a;
    int b;
    ZILKMILVector point;
    const char* scripted;  // a kernel call that fails on its next calls
    int scriptedCalls;
  };
  const std::vector<Case> cases = {
      {"a face with a hole", holed, ClashFaces(holed)[0], Form::kVertices, holedVertices[0],
       holedVertices[2], V(0, 0, 0), nullptr, 0},
      {"a face with a hole, edges", holed, ClashFaces(holed)[0], Form::kEdges, holedEdges[0],
       holedEdges[2], V(5, 0, 0), nullptr, 0},
      {"a face of another body", bowTie, hourglassFace, Form::kVertices, hg[2], hg[5], V(5, 5, 0),
       nullptr, 0},
      {"two vertices of another face of the body", between, ClashFaces(between)[0], Form::kVertices,
       bv[6], bv[7], V(0, -10, 0), nullptr, 0},
      {"one vertex twice", hourglass, hourglassFace, Form::kVertices, hg[2], hg[2], V(5, 5, 0),
       nullptr, 0},
      {"no vertex", hourglass, hourglassFace, Form::kEdgeVertex, ClashEdges(hourglass)[0], 0,
       V(5, 0, 0), nullptr, 0},
      {"a point on neither edge", bowTie, bowTieFace, Form::kEdges, bowTieEdges[0], bowTieEdges[2],
       V(7, 1, 0), nullptr, 0},
      {"the first etch fails", bowTie, bowTieFace, Form::kEdges, bowTieEdges[0], bowTieEdges[2],
       V(5, 5, 0), "ZILKMILEdgeEtchPoint", 1},
      {"a point on the first edge only: the second etch fails", bowTie, bowTieFace, Form::kEdges,
       bowTieEdges[0], bowTieEdges[2], V(2, 2, 0), nullptr, 0},
      {"the etch into the edge fails", hourglass, hourglassFace, Form::kEdgeVertex,
       ClashEdges(hourglass)[0], hg[2], V(5, 0, 0), "ZILKMILEdgeEtchPoint", 1},
      {"no sheet can be made", bowTie, bowTieFace, Form::kEdges, bowTieEdges[0], bowTieEdges[2],
       V(5, 5, 0), "ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves", 1000},
      {"no sheet of the touching vertices", hourglass, hourglassFace, Form::kVertices, hg[2], hg[5],
       V(5, 5, 0), "ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_Healer healer(c.body);
    healer.ResultBodies.Add(c.body);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (c.scripted != nullptr) script.Answer(c.scripted, zilkmil::kResultFailure, c.scriptedCalls);
    bool answer = true;
    switch (c.form) {
      case Form::kEdges:
        answer = healer.SplitFacesAtClash(c.face, c.point, ClashPair(c.a, c.b));
        break;
      case Form::kEdgeVertex:
        answer = healer.SplitFacesAtClash(c.face, c.point, c.a, c.b);
        break;
      case Form::kVertices:
        answer = healer.SplitFacesAtClash(c.face, c.point, Ps_Healer::TouchingVertices{c.a, c.b});
        break;
    }
    EXPECT_FALSE(answer);
    EXPECT_EQ(ClashResults(healer), std::vector<int>{c.body});
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
}

// With rollback off a refusal deletes the sheets, surface copies and pcurves it made.
TEST_F(HealerClashSplit, WithRollbackOffARefusalLeavesNothingOfItsOwnBehind) {
  const int body = zilkmil::testing::HourglassSheet();
  ASSERT_NE(body, 0);
  const std::vector<int> vertices = ClashVertices(body);
  Ps_Healer healer(body);
  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript script;
  zilktest::RollbackOff(script);
  // Every sheet attempt fails after the pcurves and surface copies for it were made.
  script.Answer("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves", zilkmil::kResultFailure, 1000);
  EXPECT_FALSE(healer.SplitFacesAtClash(ClashFaces(body)[0], V(5, 5, 0),
                                        Ps_Healer::TouchingVertices{vertices[2], vertices[5]}));
  EXPECT_GT(script.Calls("ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves"), 0);
  EXPECT_TRUE(ClashResults(healer).empty());
  EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
}

// The overlap removal on a loop that runs round a circle and comes back along a triangle that
// touches it: a triangle inside leaves the disc with a hole, one outside leaves the disc and the
// triangle, one reaching across the circle leaves the triangle alone.
TEST_F(HealerClashSplit, OverlapRemovalSettlesTheEdgeRegionAgainstTheChainRegion) {
  using zilkmil::testing::TouchingLoopChain;
  const double pi = std::acos(-1.0);
  struct Case {
    const char* name;
    TouchingLoopChain chain;
    std::vector<double> areas;  // of the pieces, in order
  };
  const std::vector<Case> cases = {
      {"inside", TouchingLoopChain::kInside, {25.0 * pi - 10.0}},
      {"outside", TouchingLoopChain::kOutside, {25.0 * pi, 6.0}},
      {"across", TouchingLoopChain::kAcross, {25.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::TouchingLoopSheet(c.chain);
    ASSERT_NE(body, 0);
    const int face = ClashFaces(body)[0];
    const std::vector<int> edges = ClashEdges(body);
    ASSERT_EQ(edges.size(), 4u);
    const std::vector<double> colour = zilkmil::testing::ColourOf(face);
    Ps_Healer healer(body);
    ASSERT_TRUE(healer.RemoveLoopOverlapAtEdge(edges[0]));
    const std::vector<int> pieces = ClashResults(healer);
    ASSERT_EQ(pieces.size(), c.areas.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      SCOPED_TRACE(i);
      const int piece = pieces[i];
      EXPECT_EQ(FaultCount(piece), 0);
      EXPECT_NEAR(ClashArea({piece}), c.areas[i], 1e-4);
      EXPECT_EQ(NameOf(piece), "touching loop sheet");
      for (const int pieceFace : ClashFaces(piece)) {
        EXPECT_EQ(NameOf(pieceFace), "face 0");
        EXPECT_EQ(zilkmil::testing::ColourOf(pieceFace), colour);
      }
    }
    EXPECT_EQ(ClashEdges(body), edges) << "the body is not changed";
    EXPECT_EQ(ClashPartitionBodies(partition_), ClashBodyAndResults(healer))
        << "every sheet made on the way is gone";
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(pieces.size()), pieces.data()),
              zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
}

// The overlap removal refuses an edge it cannot cut a loop at, and leaves the partition as it
// was; so it does when its sheets cannot be made or a boolean fails after they were, with
// rollback on or off.
TEST_F(HealerClashSplit, OverlapRemovalRefusalsLeaveThePartitionAsItWas) {
  using zilkmil::testing::TouchingLoopChain;
  const int between = zilkmil::testing::HourglassBetweenSquares();
  const int wire = zilkmil::testing::KinkedBSplineWire();
  const int touching = zilkmil::testing::TouchingLoopSheet(TouchingLoopChain::kInside);
  ASSERT_NE(between, 0);
  ASSERT_NE(wire, 0);
  ASSERT_NE(touching, 0);
  const int circle = ClashEdges(touching)[0];
  const char* const sheets = "ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves";
  struct Case {
    const char* name;
    int body;
    int edge;
    const char* scripted;  // a kernel call that fails on its next calls
    bool rollbackOff;
  };
  const std::vector<Case> cases = {
      {"no edge", between, 0, nullptr, false},
      {"its first vertex has three edges", between, ClashEdges(between)[0], nullptr, false},
      {"an edge without a face", wire, ClashEdges(wire)[0], nullptr, false},
      {"an edge of another body", between, circle, nullptr, false},
      {"no sheet can be made", touching, circle, sheets, false},
      {"no sheet can be made, rollback off", touching, circle, sheets, true},
      {"the intersection fails", touching, circle, "ZILKMILBodyIntersectBodies", false},
      {"the intersection fails, rollback off", touching, circle, "ZILKMILBodyIntersectBodies",
       true},
      {"the subtraction fails", touching, circle, "ZILKMILBodySubtractBodies", false},
      {"the subtraction fails, rollback off", touching, circle, "ZILKMILBodySubtractBodies", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_Healer healer(c.body);
    const zilktest::PartitionState before(partition_);
    {
      zilktest::KernelScript script;
      if (c.rollbackOff) zilktest::RollbackOff(script);
      if (c.scripted != nullptr) script.Answer(c.scripted, zilkmil::kResultFailure, 1000);
      EXPECT_FALSE(healer.RemoveLoopOverlapAtEdge(c.edge));
      if (c.scripted != nullptr) {
        EXPECT_GT(script.Calls(c.scripted), 0);
      }
    }
    EXPECT_TRUE(ClashResults(healer).empty());
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
  }
}

}  // namespace
