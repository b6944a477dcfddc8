// The healer's face split at a clash point: a sheet face whose boundary crosses or touches itself
// is cut there into its two closed parts, each made again as a clean sheet that carries the
// body's name and the face's name and colour, the parts' areas adding up to the face's; a face
// with a hole whose loop touches itself gets that hole cut again as two; and every way the split
// gives up leaves the partition exactly as it was (or, with rollback disabled, nothing of its
// own behind) and ResultBodies as they were.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "connector_fixture.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::ColourOf;
using zilkmil::testing::FaultCount;
using zilkmil::testing::NameOf;
using zilkmil::testing::V;

std::vector<int> CxList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

int CxFirstFace(int body) {
  const std::vector<int> faces = CxList(ZILKMILBodyGetFaces, body);
  return faces.empty() ? 0 : faces[0];
}

// An edge's first (0) or second (1) vertex.
int CxEnd(int edge, int which) {
  int ends[2] = {0, 0};
  EXPECT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
  return ends[which];
}

// The middle of the body's box, in the plane z = 0.
std::pair<double, double> CxCentre(int body) {
  ZILKMILBox box;
  EXPECT_EQ(ZILKMILBounds(body, &box), zilkmil::kResultOk);
  return {(box.x_low + box.x_high) / 2.0, (box.y_low + box.y_high) / 2.0};
}

std::vector<int> CxResults(const Ps_Healer& healer) {
  std::vector<int> out;
  for (int i = 0; i < healer.ResultBodies.Count(); ++i) out.push_back(healer.ResultBodies[i]);
  return out;
}

ZILKDynamicArray<int> CxEdges(std::initializer_list<int> tags) {
  ZILKDynamicArray<int> list;
  for (const int tag : tags) list.Add(tag);
  return list;
}

// Rollback off for a scope: the session's status query answers a failure.
void CxRollbackOff(zilktest::KernelScript& script) {
  script.Answer("ZILKMILSessionGetRollbackStatus", zilkmil::kResultBadState, 1000);
}

// A piece the split hands back: where it lies, its area, the name of its face.
struct CxPiece {
  double x;
  double y;
  double area;
  const char* faceName;
};

// Every piece checks clean, is one face, carries the body's name, its face's name and colour
// (the colour of the face it came from), and lies and measures as expected.
void CxExpectPieces(const std::vector<int>& results, const std::vector<CxPiece>& expected,
                    const std::string& bodyName, const std::vector<std::vector<double>>& colours) {
  ASSERT_EQ(results.size(), expected.size());
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    const int piece = results[i];
    ASSERT_TRUE(Alive(piece));
    EXPECT_EQ(FaultCount(piece), 0);
    const std::vector<int> faces = CxList(ZILKMILBodyGetFaces, piece);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(NameOf(piece), bodyName);
    EXPECT_EQ(NameOf(faces[0]), expected[i].faceName);
    EXPECT_EQ(ColourOf(faces[0]), colours[i]);
    const auto [x, y] = CxCentre(piece);
    EXPECT_NEAR(x, expected[i].x, 1e-6);
    EXPECT_NEAR(y, expected[i].y, 1e-6);
    EXPECT_NEAR(Amount(piece), expected[i].area, 1e-6);
  }
}

class HealerClashFace : public ConnectorSession {};

// One-face sheets cut at their clash by each member: the bow tie at its crossing (two edges), the
// hourglass at its two touching vertices, the notched sheet where the notch's end touches the
// top side (the notch itself, two edges, is dropped) and the figure eight at its vertex of four
// edges. The pieces come in the order A, B, each a clean one-face sheet with the body's name and
// the face's name and colour, their areas adding up to the face's; a body that already had
// results keeps them ahead of the pieces.
TEST_F(HealerClashFace, OneLoopFacesAreCutIntoCleanNamedPieces) {
  enum class Member { kEdges, kVertices, kVertexOnEdge, kFourEdgeVertex };
  struct Case {
    const char* name;
    int (*build)(bool);
    Member member;
    ZILKMILVector point;
    std::vector<CxPiece> pieces;
    bool turnedOver = false;  // the face runs against its surface
  };
  const double notched = 100.0 - 0.5 * 5.0 * 5.00005;
  const Case cases[] = {
      {"bow tie",
       zilkmil::testing::BowTieSheet,
       Member::kEdges,
       V(5, 5, 0),
       {{7.5, 5, 25, "face 0"}, {2.5, 5, 25, "face 0"}}},
      {"hourglass",
       zilkmil::testing::HourglassSheet,
       Member::kVertices,
       V(5, 5, 0),
       {{5, 7.5, 25, "face 0"}, {5, 2.5, 25, "face 0"}}},
      {"notched touch sheet",
       zilkmil::testing::NotchedTouchSheet,
       Member::kVertexOnEdge,
       V(5.00005, 10, 0),
       {{5, 5, notched, "face 0"}}},
      {"figure eight",
       zilkmil::testing::FigureEightSheet,
       Member::kFourEdgeVertex,
       V(5, 5, 0),
       {{5, 7.5, 25, "face 0"}, {5, 2.5, 25, "face 0"}}},
      {"hourglass turned over",
       zilkmil::testing::HourglassSheet,
       Member::kVertices,
       V(5, 5, 0),
       {{5, 7.5, 25, "face 0"}, {5, 2.5, 25, "face 0"}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = c.build(false);
    ASSERT_NE(body, 0);
    const int face = CxFirstFace(body);
    if (c.turnedOver) {
      ASSERT_EQ(ZILKMILReverseBodyOrientation(body), zilkmil::kResultOk);
      int surface = 0;
      ZILKMILLogical sense = 1;
      ASSERT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &sense), zilkmil::kResultOk);
      ASSERT_EQ(sense, 0);
    }
    EXPECT_GT(FaultCount(body), 0);
    const std::vector<int> edges = CxList(ZILKMILBodyGetEdges, body);
    const std::vector<double> colour = ColourOf(face);
    Ps_Healer healer(body);
    // An earlier repair's result stays first.
    const int earlier = zilkmil::testing::BowTieSheet(true);
    healer.ResultBodies.Add(earlier);
    bool split = false;
    switch (c.member) {
      case Member::kEdges:
        split = healer.SplitSingleFaceAtClash(face, c.point, CxEdges({edges[0], edges[2]}));
        break;
      case Member::kVertices:
        split =
            healer.SplitSingleFaceAtClash(face, c.point, CxEnd(edges[1], 1), CxEnd(edges[4], 1));
        break;
      case Member::kVertexOnEdge:
        split = healer.SplitSingleFaceAtVertexOnEdge(face, c.point, edges[2], CxEnd(edges[3], 1));
        break;
      case Member::kFourEdgeVertex:
        split = healer.SplitFaceAtFourEdgeVertex(face, CxEnd(edges[1], 1));
        break;
    }
    ASSERT_TRUE(split);
    std::vector<int> results = CxResults(healer);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0], earlier);
    results.erase(results.begin());
    CxExpectPieces(results, c.pieces, NameOf(body),
                   std::vector<std::vector<double>>(c.pieces.size(), colour));
    EXPECT_TRUE(Alive(body));
  }
}

// The bow tie against its own crossing: the two triangles together cover exactly the face.
TEST_F(HealerClashFace, BowTieTrianglesAddUpToTheBowTie) {
  const int body = zilkmil::testing::BowTieSheet();
  const int face = CxFirstFace(body);
  const std::vector<int> edges = CxList(ZILKMILBodyGetEdges, body);
  Ps_Healer healer(body);
  ASSERT_TRUE(healer.SplitSingleFaceAtClash(face, V(5, 5, 0), CxEdges({edges[0], edges[2]})));
  const std::vector<int> results = CxResults(healer);
  ASSERT_EQ(results.size(), 2u);
  double total = 0.0;
  for (const int piece : results) {
    EXPECT_EQ(CxList(ZILKMILBodyGetEdges, piece).size(), 3u);
    total += Amount(piece);
  }
  // Two right triangles of legs 5*sqrt(2): the bow tie's two lobes.
  EXPECT_NEAR(total, 50.0, 1e-6);
}

// A sheet of three faces whose middle face runs twice through a vertex: the middle face's halves
// A and B, then a sheet of each other face, all clean, all with the body's name, the faces'
// names and colours kept, the areas adding up to the whole sheet's.
TEST_F(HealerClashFace, MiddleFaceOfThreeIsCutAndTheOthersTakenOut) {
  const int body = zilkmil::testing::ClashMiddleSheet();
  ASSERT_NE(body, 0);
  const std::vector<int> faces = CxList(ZILKMILBodyGetFaces, body);
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_GT(FaultCount(body), 0);
  const std::vector<int> edges = CxList(ZILKMILBodyGetEdges, body);
  Ps_Healer healer(body);
  ASSERT_TRUE(healer.SplitFaceAtFourEdgeVertex(faces[0], CxEnd(edges[1], 1)));
  const std::vector<int> results = CxResults(healer);
  CxExpectPieces(results,
                 {{15, 7.5, 25, "face 0"},
                  {15, 2.5, 25, "face 0"},
                  {7.5, 5, 125, "face 1"},
                  {22.5, 5, 125, "face 2"}},
                 NameOf(body),
                 {ColourOf(faces[0]), ColourOf(faces[0]), ColourOf(faces[1]), ColourOf(faces[2])});
  // As much as the same sheet of three squares covers.
  const int twin = zilkmil::testing::ClashMiddleSheet(true);
  EXPECT_EQ(FaultCount(twin), 0);
  double total = 0.0;
  for (const int piece : results) total += Amount(piece);
  EXPECT_NEAR(total, Amount(twin), 1e-6);
  EXPECT_NEAR(total, 300.0, 1e-6);
}

// A face whose hole's loop runs twice through a vertex: the loop goes, the two triangles the
// split makes of it are cut out of the face again, and Body itself ends valid with the area of
// the square less the two triangles (as the twin with the triangles apart); no result bodies.
TEST_F(HealerClashFace, HoleTouchingItselfIsCutAgainAsTwoHoles) {
  const int twin = zilkmil::testing::ClashHoleSheet(true);
  ASSERT_NE(twin, 0);
  const double expected = Amount(twin);
  EXPECT_NEAR(expected, 88.0, 1e-6);
  EXPECT_EQ(FaultCount(twin), 0);
  const int body = zilkmil::testing::ClashHoleSheet();
  ASSERT_NE(body, 0);
  EXPECT_GT(FaultCount(body), 0);
  const int face = CxFirstFace(body);
  const std::vector<int> edges = CxList(ZILKMILBodyGetEdges, body);
  const std::vector<int> bodiesBefore = CxList(ZILKMILPartitionAskBodies, partition_);
  Ps_Healer healer(body);
  ASSERT_TRUE(healer.SplitFaceAtFourEdgeVertex(face, CxEnd(edges[4], 0)));
  EXPECT_TRUE(healer.ResultBodies.IsEmpty());
  ASSERT_TRUE(Alive(body));
  EXPECT_EQ(FaultCount(body), 0);
  EXPECT_NEAR(Amount(body), expected, 1e-6);
  EXPECT_EQ(NameOf(body), "clash hole sheet");
  // The pieces went into the subtraction: no body of the split's is left beside Body.
  EXPECT_EQ(CxList(ZILKMILPartitionAskBodies, partition_), bodiesBefore);
}

// Every way a split gives up, with rollback enabled: the partition is exactly as it was and the
// result list as it was. With rollback disabled, a split that gives up before it changes Body
// deletes all it made: the partition is again exactly as it was.
TEST_F(HealerClashFace, EveryFalseAnswerLeavesThePartitionAsItWas) {
  using Call = std::function<bool(Ps_Healer&, int face, const std::vector<int>& edges, int other)>;
  struct Case {
    const char* name;
    int (*build)(bool);
    bool twin;
    Call call;
    std::vector<const char*> scripted;  // kernel functions made to fail
    bool rollback;
  };
  const Call bowTieCross = [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
    return h.SplitSingleFaceAtClash(face, V(5, 5, 0), CxEdges({e[0], e[2]}));
  };
  const Call holeSplit = [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
    return h.SplitFaceAtFourEdgeVertex(face, CxEnd(e[4], 0));
  };
  const Case cases[] = {
      {"solid body",
       zilkmil::testing::CubeFaceReversed,
       true,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitFaceAtFourEdgeVertex(face, CxEnd(e[0], 0));
       },
       {},
       true},
      {"wire body",
       zilkmil::testing::KinkedBSplineWire,
       true,
       [](Ps_Healer& h, int, const std::vector<int>& e, int) {
         return h.SplitSingleFaceAtVertexOnEdge(0, V(5, 0, 0), e[0], CxEnd(e[0], 0));
       },
       {},
       true},
      {"face of another body",
       zilkmil::testing::BowTieSheet,
       false,
       [](Ps_Healer& h, int, const std::vector<int>& e, int other) {
         return h.SplitSingleFaceAtClash(other, V(5, 5, 0), CxEdges({e[0], e[2]}));
       },
       {},
       true},
      {"crossing point on no edge",
       zilkmil::testing::BowTieSheet,
       false,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitSingleFaceAtClash(face, V(20, 20, 0), CxEdges({e[0], e[2]}));
       },
       {},
       true},
      {"touch point on no edge",
       zilkmil::testing::NotchedTouchSheet,
       false,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitSingleFaceAtVertexOnEdge(face, V(7, 12, 0), e[2], CxEnd(e[3], 1));
       },
       {},
       true},
      {"three edges at the point",
       zilkmil::testing::BowTieSheet,
       false,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitSingleFaceAtClash(face, V(5, 5, 0), CxEdges({e[0], e[2], e[1]}));
       },
       {},
       true},
      {"one edge twice",
       zilkmil::testing::BowTieSheet,
       false,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitSingleFaceAtClash(face, V(5, 5, 0), CxEdges({e[0], e[0]}));
       },
       {},
       true},
      {"three edges at the vertex",
       zilkmil::testing::ClashMiddleSheet,
       false,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitFaceAtFourEdgeVertex(face, CxEnd(e[0], 1));
       },
       {},
       true},
      {"one vertex twice",
       zilkmil::testing::HourglassSheet,
       false,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitSingleFaceAtClash(face, V(5, 5, 0), CxEnd(e[1], 1), CxEnd(e[1], 1));
       },
       {},
       true},
      {"failed etch",
       zilkmil::testing::BowTieSheet,
       false,
       bowTieCross,
       {"ZILKMILEdgeEtchPoint"},
       true},
      {"failed deviation after a failed etch",
       zilkmil::testing::BowTieSheet,
       false,
       bowTieCross,
       {"ZILKMILEdgeEtchPoint", "ZILKMILEdgeGetDeviation"},
       true},
      {"both pieces too short",
       zilkmil::testing::BowTieSheet,
       true,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitSingleFaceAtClash(face, V(0, 0, 0), CxEnd(e[0], 0), CxEnd(e[1], 1));
       },
       {},
       true},
      {"crossing on the outer loop of a face with a hole",
       zilkmil::testing::ClashHoleSheet,
       false,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitSingleFaceAtClash(face, V(10, 5, 0), CxEdges({e[1], e[3]}));
       },
       {},
       true},
      {"failed sheet",
       zilkmil::testing::FigureEightSheet,
       false,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitFaceAtFourEdgeVertex(face, CxEnd(e[1], 1));
       },
       {"ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves"},
       true},
      {"failed subtraction",
       zilkmil::testing::ClashHoleSheet,
       false,
       holeSplit,
       {"ZILKMILBodySubtractBodies"},
       true},
      {"failed loop removal",
       zilkmil::testing::ClashHoleSheet,
       false,
       holeSplit,
       {"ZILKMILLoopRemoveFromSheet"},
       true},
      {"failed loop removal, rollback disabled",
       zilkmil::testing::ClashHoleSheet,
       false,
       holeSplit,
       {"ZILKMILLoopRemoveFromSheet"},
       false},
      {"failed sheet, rollback disabled",
       zilkmil::testing::FigureEightSheet,
       false,
       [](Ps_Healer& h, int face, const std::vector<int>& e, int) {
         return h.SplitFaceAtFourEdgeVertex(face, CxEnd(e[1], 1));
       },
       {"ZILKMILSurfaceMakeSheetBodyFromTrimmedPCurves"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = c.build(c.twin);
    ASSERT_NE(body, 0);
    const int face = CxFirstFace(body);
    const std::vector<int> edges = CxList(ZILKMILBodyGetEdges, body);
    Ps_Healer healer(body);
    healer.ResultBodies.Add(body);
    const int other = CxFirstFace(zilkmil::testing::BowTieSheet(true));
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (!c.rollback) CxRollbackOff(script);
    for (const char* function : c.scripted) script.Answer(function, zilkmil::kResultFailure, 1000);
    EXPECT_FALSE(c.call(healer, face, edges, other));
    EXPECT_EQ(CxResults(healer), std::vector<int>{body});
    EXPECT_TRUE(before.ExactlyAsItWas()) << before.NewEntities() << " entities";
    EXPECT_EQ(before.NewAllocations(), 0);
  }
}

// With rollback disabled, a subtraction that fails after the hole was filled keeps the filled
// face (it cannot be undone), but the pieces the split made are gone: Body stands alone, as a
// valid square.
TEST_F(HealerClashFace, FailedSubtractionWithoutRollbackLeavesNoPieces) {
  const int body = zilkmil::testing::ClashHoleSheet();
  ASSERT_NE(body, 0);
  const int face = CxFirstFace(body);
  const std::vector<int> edges = CxList(ZILKMILBodyGetEdges, body);
  const std::vector<int> bodiesBefore = CxList(ZILKMILPartitionAskBodies, partition_);
  const std::vector<int> geometryBefore = CxList(ZILKMILPartitionAskGeoms, partition_);
  Ps_Healer healer(body);
  {
    zilktest::KernelScript script;
    CxRollbackOff(script);
    script.Answer("ZILKMILBodySubtractBodies", zilkmil::kResultFailure, 1000);
    EXPECT_FALSE(healer.SplitFaceAtFourEdgeVertex(face, CxEnd(edges[4], 0)));
  }
  EXPECT_TRUE(healer.ResultBodies.IsEmpty());
  EXPECT_EQ(CxList(ZILKMILPartitionAskBodies, partition_), bodiesBefore);
  // No surface, curve or point of the split's own stays: only geometry Body had (less what went
  // with the hole's edges).
  for (const int geometry : CxList(ZILKMILPartitionAskGeoms, partition_))
    EXPECT_NE(std::find(geometryBefore.begin(), geometryBefore.end(), geometry),
              geometryBefore.end())
        << geometry;
  EXPECT_EQ(FaultCount(body), 0);
  EXPECT_NEAR(Amount(body), 100.0, 1e-6);
}

}  // namespace
