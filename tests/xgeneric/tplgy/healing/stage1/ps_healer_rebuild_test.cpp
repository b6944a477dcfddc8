// Faces rebuilt from parts of their boundary: the figure-eight sheet becomes two valid sheets that
// keep its area and its names, the edge drop cuts two crossing edges back to their crossing, and
// every refusal leaves the session as it was; nested healing of new pieces stops at its depth.
#include <array>
#include <string>
#include <vector>

#include "trimmedface_fixture.h"
#include "zilktest/heal_catalogue.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::ColourOf;
using zilkmil::testing::FaultCount;
using zilkmil::testing::NameOf;
using RrPoints = std::vector<std::array<double, 3>>;

class HealerRebuild : public ConnectorSession {};

int RrBodyType(int body) {
  int type = 0;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  return type;
}

ZILKMILVector RrPosition(int vertex) {
  int point = 0;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
  return def.position;
}

// The edge of the body from the point a to the point b (either way); 0 when there is none.
int RrEdgeBetween(int body, const std::array<double, 3>& a, const std::array<double, 3>& b) {
  auto at = [](const ZILKMILVector& v, const std::array<double, 3>& p) {
    return zilkmil::testing::Dist(v, TfPoint(p[0], p[1], p[2])) < 1e-9;
  };
  for (const int edge : TfList(ZILKMILBodyGetEdges, body)) {
    int ends[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    const ZILKMILVector p0 = RrPosition(ends[0]);
    const ZILKMILVector p1 = RrPosition(ends[1]);
    if ((at(p0, a) && at(p1, b)) || (at(p0, b) && at(p1, a))) return edge;
  }
  return 0;
}

// A square of side 10 with a square hole of side 2, made by the kernel from trimming pcurves: one
// face of two loops and eight vertices.
int RrSquareWithHole() {
  const int surface = TfPlane(0.0);
  TfTrim trim;
  TfAddPolygon(surface, kTfSquare, 1, trim);
  TfAddPolygon(surface, {TfPoint(4, 4, 0), TfPoint(4, 6, 0), TfPoint(6, 6, 0), TfPoint(6, 4, 0)}, 2,
               trim);
  const ZILKMILSurfaceTrimDataDef def = trim.Def();
  ZILKMILSurfaceMakeTrimmedSheetOpt options;
  int sheet = 0;
  int check = 0;
  EXPECT_EQ(
      ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves(surface, &def, 1e-6, &options, &sheet, &check),
      zilkmil::kResultOk);
  EXPECT_EQ(check, zilkmil::kSheetCheckValid);
  return sheet;
}

// The figure-eight sheet's loop passes its middle vertex twice: it becomes one sheet per
// triangle, each checking clean, bounded by three edges and named after the body and the face;
// together they have the face's area. The body is left as it was, and once the pieces are deleted
// the session holds what it held before: the surface copies and pcurves of the rebuild went.
TEST_F(HealerRebuild, FigureEightBecomesTwoValidSheetsWithItsAreaAndNames) {
  const int body = zilkmil::testing::FigureEightSheet();
  ASSERT_NE(body, 0);
  const int face = TfOnlyFace(body);
  const double area = Amount(face);
  EXPECT_NEAR(area, 50.0, 1e-9);
  const zilktest::PartitionState before(partition_);

  Ps_Healer healer(body);
  ASSERT_TRUE(healer.RebuildFaceLoopByLoop(face));
  EXPECT_EQ(healer.Body, body);
  ASSERT_EQ(healer.ResultBodies.Count(), 2);
  double sum = 0.0;
  for (int i = 0; i < healer.ResultBodies.Count(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    const int piece = healer.ResultBodies[i];
    ASSERT_TRUE(Alive(piece));
    EXPECT_NE(piece, body);
    EXPECT_EQ(RrBodyType(piece), zilkmil::kBodyTypeSheet);
    EXPECT_EQ(FaultCount(piece), 0);
    EXPECT_EQ(TfList(ZILKMILBodyGetEdges, piece).size(), 3u);
    const int pieceFace = TfOnlyFace(piece);
    EXPECT_EQ(NameOf(piece), "figure eight");
    EXPECT_EQ(NameOf(pieceFace), "face 0");
    EXPECT_EQ(ColourOf(pieceFace), ColourOf(face));
    const double pieceArea = Amount(piece);
    EXPECT_NEAR(pieceArea, 25.0, 1e-6);
    sum += pieceArea;
  }
  EXPECT_NEAR(sum, area, 1e-6);

  // The body is untouched: its one face, its six edges, the fault of its loop.
  EXPECT_EQ(TfOnlyFace(body), face);
  EXPECT_EQ(TfList(ZILKMILBodyGetEdges, body).size(), 6u);
  EXPECT_GT(FaultCount(body), 0);
  for (int i = 0; i < healer.ResultBodies.Count(); ++i) TfDeleteSheet(healer.ResultBodies[i]);
  EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// Faces that are not one loop through a four-edge vertex of a one-face sheet, and a second half
// that cannot be made: false, no result body, and the session exactly as it was (the half that
// was made is deleted with what it was built on).
TEST_F(HealerRebuild, LoopByLoopRefusalLeavesTheSessionAsItWas) {
  struct Case {
    const char* name;
    int (*build)(int& face);
    int sheetFailures;  // first sheet calls answering a failure
    int sheetCalls;     // sheet calls expected, -1 when not counted
  };
  const Case cases[] = {
      {"a solid",
       [](int& face) {
         const int body = zilkmil::testing::VertexOffEdges(true);
         face = TfList(ZILKMILBodyGetFaces, body).at(0);
         return body;
       },
       0, 0},
      {"a sheet of two faces",
       [](int& face) {
         const int body = zilkmil::testing::CrossingSheetFaces(true);
         face = TfList(ZILKMILBodyGetFaces, body).at(0);
         return body;
       },
       0, 0},
      {"a face with an inner loop",
       [](int& face) {
         const int body = RrSquareWithHole();
         face = TfOnlyFace(body);
         EXPECT_EQ(TfList(ZILKMILFaceGetLoops, face).size(), 2u);
         EXPECT_EQ(TfList(ZILKMILFaceGetVertices, face).size(), 8u);
         return body;
       },
       0, 0},
      {"four vertices",
       [](int& face) {
         const int body = zilkmil::testing::BowTieSheet(true);
         face = TfOnlyFace(body);
         return body;
       },
       0, 0},
      {"no vertex with four edges",
       [](int& face) {
         const int body = zilkmil::testing::FigureEightSheet(true);
         face = TfOnlyFace(body);
         return body;
       },
       0, 0},
      {"the face of another body",
       [](int& face) {
         face = TfOnlyFace(zilkmil::testing::FigureEightSheet());
         return zilkmil::testing::FigureEightSheet();
       },
       0, 0},
      {"the first half cannot be made",
       [](int& face) {
         const int body = zilkmil::testing::FigureEightSheet();
         face = TfOnlyFace(body);
         return body;
       },
       // The builder's four attempts of the first half fail; the second half is made at its
       // first attempt, and goes again.
       4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int face = 0;
    const int body = c.build(face);
    ASSERT_NE(body, 0);
    ASSERT_NE(face, 0);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (c.sheetFailures > 0) script.Answer(kTfSheetCall, zilkmil::kResultFailure, c.sheetFailures);
    Ps_Healer healer(body);
    EXPECT_FALSE(healer.RebuildFaceLoopByLoop(face));
    EXPECT_EQ(script.Calls(kTfSheetCall), c.sheetCalls);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
    EXPECT_EQ(healer.Body, body);
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
}

// Three lobes in a row, pinched at two vertices: the half beyond the first pinch passes the second
// one twice, and the kernel makes a sheet of only one of its lobes. No area is lost: either the
// rebuild is refused and leaves the session as it was, or its pieces cover the face.
TEST_F(HealerRebuild, LoopByLoopPiecesCoverTheFace) {
  const RrPoints points = {{0, 0, 0},  {0, 10, 0}, {10, 5, 0},  {15, 0, 0},
                           {20, 5, 0}, {30, 0, 0}, {30, 10, 0}, {15, 10, 0}};
  const int body =
      zilkmil::testing::PolygonSheet("three lobes", points, {2, 1, 0, 2, 3, 4, 5, 6, 4, 7});
  ASSERT_NE(body, 0);
  const int face = TfOnlyFace(body);
  ASSERT_NEAR(Amount(face), 150.0, 1e-9);
  const zilktest::PartitionState before(partition_);
  Ps_Healer healer(body);
  if (!healer.RebuildFaceLoopByLoop(face)) {
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
    EXPECT_TRUE(before.ExactlyAsItWas());
    return;
  }
  double sum = 0.0;
  for (int i = 0; i < healer.ResultBodies.Count(); ++i) sum += Amount(healer.ResultBodies[i]);
  EXPECT_NEAR(sum, 150.0, 1e-6);
}

// The healing run on the figure-eight sheet: the check's loop-through-a-vertex-twice fault hands
// the face to the loop-by-loop rebuild, and the run ends with two valid sheets in ResultBodies
// that keep the face's area, the body's name and the face's name and colour; the body stays.
TEST_F(HealerRebuild, HealingTheFigureEightLeavesTwoValidNamedSheets) {
  const int body = zilkmil::testing::FigureEightSheet();
  ASSERT_NE(body, 0);
  const int face = TfOnlyFace(body);
  const double area = Amount(face);
  Ps_Healer healer(body);
  static_cast<void>(healer.RunHealing());
  ASSERT_TRUE(Alive(healer.Body));
  ASSERT_EQ(healer.ResultBodies.Count(), 2);
  double sum = 0.0;
  for (int i = 0; i < healer.ResultBodies.Count(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    const int piece = healer.ResultBodies[i];
    ASSERT_TRUE(Alive(piece));
    EXPECT_EQ(FaultCount(piece), 0);
    EXPECT_EQ(NameOf(piece), "figure eight");
    const int pieceFace = TfOnlyFace(piece);
    EXPECT_EQ(NameOf(pieceFace), "face 0");
    EXPECT_EQ(ColourOf(pieceFace), ColourOf(face));
    sum += Amount(piece);
  }
  EXPECT_NEAR(sum, area, 1e-6);
}

// Every edge of the sheet made to run against its line, the loops still running as they ran: the
// edges are reversed (their coedges with them), then the body's loops are turned round.
void RrEdgesAgainstTheirLines(int body) {
  for (const int edge : TfList(ZILKMILBodyGetEdges, body))
    ASSERT_EQ(ZILKMILReverseEdge(edge), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILReverseBodyOrientation(body), zilkmil::kResultOk);
  for (const int edge : TfList(ZILKMILBodyGetEdges, body)) {
    int curve = 0;
    ZILKMILLogical sense = 1;
    ASSERT_EQ(ZILKMILEdgeGetOrientedCurve(edge, &curve, &sense), zilkmil::kResultOk);
    ASSERT_EQ(sense, 0);
    int coedge = 0;
    ASSERT_EQ(ZILKMILEdgeGetFirstCoedge(edge, &coedge), zilkmil::kResultOk);
    ZILKMILLogical forward = 0;
    ASSERT_EQ(ZILKMILCoedgeIsForward(coedge, &forward), zilkmil::kResultOk);
    ASSERT_EQ(forward, 1);
  }
}

// The edge drop on faces drawn in the plane: a quadrilateral whose two sides cross just below
// the short edge between their ends is rebuilt without that edge as the triangle of the base and
// the two sides cut back to the crossing, also when every edge runs against its line (the cuts
// are made in the curves' own parameters). Refused, with the session as it was and the kernel
// point gone: a side that stops short of the crossing (its extent stays whole, and the boundary
// cannot close), one edge or three through the point, two through it that never meet, a face of
// three edges (no far edge), one of six, and an edge that is not the face's.
TEST_F(HealerRebuild, EdgeDropCutsTheTouchingEdgesBackToTheirTouch) {
  const RrPoints fishTail = {{0, 0, 0}, {10, 0, 0}, {4.9, 10.2, 0}, {5.1, 10.2, 0}};
  const RrPoints shortSide = {{0, 0, 0}, {10, 0, 0}, {5.2, 9.6, 0}, {5.1, 10.2, 0}};
  const RrPoints sliver = {{0, 0, 0}, {10, 0, 0}, {10, 5e-5, 0}, {0, 5e-5, 0}};
  const RrPoints triangle = {{0, 0, 0}, {10, 0, 0}, {5, 10, 0}};
  const RrPoints hexagon = {{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {10, 10, 0}, {0, 10, 0}, {4, 5, 0}};
  struct Case {
    const char* name;
    const RrPoints& points;
    std::vector<int> cycle;
    bool againstLines;  // every edge runs against its line
    size_t faulty;      // the place of the cycle whose edge is dropped
    std::array<double, 3> touch;
    bool made;
    bool foreignEdge = false;  // the edge given is one of another face's
  };
  const Case cases[] = {
      {"sides crossing at the apex", fishTail, {0, 1, 2, 3}, false, 2, {5, 10, 0}, true},
      {"edges against their lines", fishTail, {0, 1, 2, 3}, true, 2, {5, 10, 0}, true},
      {"a side stopping short of the crossing",
       shortSide,
       {0, 1, 2, 3},
       false,
       2,
       {5, 10, 0},
       false},
      {"one edge through the point", fishTail, {0, 1, 2, 3}, false, 2, {5, 0, 0}, false},
      {"three edges through the point", sliver, {0, 1, 2, 3}, false, 1, {0, 2.5e-5, 0}, false},
      {"two edges 5e-5 apart", sliver, {0, 1, 2, 3}, false, 1, {5, 2.5e-5, 0}, false},
      {"a face of three edges", triangle, {0, 1, 2}, false, 0, {5, 10, 0}, false},
      {"a face of six edges", hexagon, {0, 1, 2, 3, 4, 5}, false, 0, {5, 5, 0}, false},
      {"an edge of another face", fishTail, {0, 1, 2, 3}, false, 2, {5, 10, 0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::PolygonSheet(c.name, c.points, c.cycle);
    ASSERT_NE(body, 0);
    if (c.againstLines) RrEdgesAgainstTheirLines(body);
    const int face = TfOnlyFace(body);
    const auto& from = c.points[static_cast<size_t>(c.cycle[c.faulty])];
    const auto& to = c.points[static_cast<size_t>(c.cycle[(c.faulty + 1) % c.cycle.size()])];
    const int edge = RrEdgeBetween(
        c.foreignEdge ? zilkmil::testing::PolygonSheet(c.name, c.points, c.cycle) : body, from, to);
    ASSERT_NE(edge, 0);
    const size_t edgesBefore = TfList(ZILKMILBodyGetEdges, body).size();
    const zilktest::PartitionState before(partition_);
    ZILKMILPointDef point;
    point.position = TfPoint(c.touch[0], c.touch[1], c.touch[2]);
    int made = -1;
    EXPECT_EQ(Ps_Healer::RebuildFaceWithoutEdge(face, edge, made, point), c.made);
    if (!c.made) {
      EXPECT_EQ(made, -1);
      EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
      EXPECT_TRUE(before.ExactlyAsItWas());
      continue;
    }
    ASSERT_TRUE(Alive(made));
    EXPECT_EQ(RrBodyType(made), zilkmil::kBodyTypeSheet);
    EXPECT_EQ(FaultCount(made), 0);
    EXPECT_EQ(TfList(ZILKMILBodyGetEdges, made).size(), 3u);
    EXPECT_NEAR(Amount(made), 50.0, 1e-6);
    // Its corners are the base's ends and the crossing.
    std::vector<std::array<double, 3>> corners;
    for (const int vertex : TfList(ZILKMILBodyGetVertices, made)) {
      const ZILKMILVector p = RrPosition(vertex);
      corners.push_back({p.x, p.y, p.z});
    }
    for (const std::array<double, 3>& corner : RrPoints{{0, 0, 0}, {10, 0, 0}, {5, 10, 0}}) {
      bool found = false;
      for (const auto& p : corners)
        found |= std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) < 1e-6;
      EXPECT_TRUE(found) << corner[0] << " " << corner[1];
    }
    // The face and its body are as they were.
    EXPECT_EQ(TfOnlyFace(body), face);
    EXPECT_EQ(TfList(ZILKMILBodyGetEdges, body).size(), edgesBefore);
    TfDeleteSheet(made);
    EXPECT_TRUE(before.NothingLeftBehind()) << before.NewEntities() << " entities";
  }
}

// A new piece is healed by a healer one level deeper, up to the deepest level: the sheet with a
// 5e-6 edge between 1e-5 tolerant vertices (which the whole-body passes mend) comes back clean
// from a healer at the top or one level above the limit, and from a healer at the limit or past
// it exactly as it went in, unhealed and alone in the list.
TEST_F(HealerRebuild, NewPiecesAreHealedOnlyAboveTheNestingLimit) {
  struct Case {
    const char* name;
    int depth;
    bool healed;
  };
  const Case cases[] = {{"top level", 0, true},
                        {"one level above the limit", Ps_Healer::kMaxNestingDepth - 1, true},
                        {"at the limit", Ps_Healer::kMaxNestingDepth, false},
                        {"past the limit", Ps_Healer::kMaxNestingDepth + 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int owner = zilkmil::testing::DuplicatedVertex(true);
    const int sheet = zilkmil::testing::DuplicatedVertex();
    ASSERT_NE(sheet, 0);
    const int faults = FaultCount(sheet);
    ASSERT_GT(faults, 0);
    const zilktest::PartitionState before(partition_);
    Ps_Healer healer(owner);
    healer.NestingDepth = c.depth;
    ZILKDynamicArray<int> pieces;
    healer.HealPiece(sheet, pieces);
    ASSERT_EQ(pieces.Count(), 1);
    ASSERT_TRUE(Alive(pieces[0]));
    if (c.healed) {
      EXPECT_EQ(FaultCount(pieces[0]), 0);
    } else {
      EXPECT_EQ(pieces[0], sheet);
      EXPECT_EQ(FaultCount(sheet), faults);
      EXPECT_TRUE(before.ExactlyAsItWas());
    }
  }
}

// A new piece that its own healing replaces by result bodies: the figure-eight sheet handed to a
// healer's HealPiece comes back as its two triangles, valid and covering its area, and the sheet
// itself is deleted; handed to a healer at the limit it comes back as it went in.
TEST_F(HealerRebuild, NestedHealingTakesOverThePiecesItsRunMade) {
  for (const int depth : {0, Ps_Healer::kMaxNestingDepth}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    const int owner = zilkmil::testing::FigureEightSheet(true);
    const int sheet = zilkmil::testing::FigureEightSheet();
    ASSERT_NE(sheet, 0);
    const int faults = FaultCount(sheet);
    const zilktest::PartitionState before(partition_);
    Ps_Healer healer(owner);
    healer.NestingDepth = depth;
    ZILKDynamicArray<int> pieces;
    healer.HealPiece(sheet, pieces);
    if (depth == Ps_Healer::kMaxNestingDepth) {
      ASSERT_EQ(pieces.Count(), 1);
      EXPECT_EQ(pieces[0], sheet);
      EXPECT_EQ(FaultCount(sheet), faults);
      EXPECT_TRUE(before.ExactlyAsItWas());
      continue;
    }
    EXPECT_FALSE(Alive(sheet));
    ASSERT_EQ(pieces.Count(), 2);
    double sum = 0.0;
    for (int i = 0; i < pieces.Count(); ++i) {
      ASSERT_TRUE(Alive(pieces[i]));
      EXPECT_EQ(FaultCount(pieces[i]), 0);
      sum += Amount(pieces[i]);
    }
    EXPECT_NEAR(sum, 50.0, 1e-6);
  }
}

}  // namespace
