// Wire repairs of the post-process utilities and the curve-geometry repair of the healer, on wire
// bodies made in code: a looping B-spline cut at its crossing, a zigzag of crossing lines split
// into its edges, B-splines with tangent breaks cut or etched there. Every piece checks clean and
// keeps the body's attributes, no list names a body twice, nothing made is left loose, and the
// session's check switches are as they were after every call.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/wire_bodies.h"

namespace {

using WireBodyList = Ps_PostProcessUtil::BodyList;
using zilkmil::testing::CurvePoint;
using zilkmil::testing::Dist;
using zilkmil::testing::V;

int PwBSpline(int degree, const std::vector<double>& vertices, const std::vector<double>& knots) {
  return zilktest::BSplineCurve(degree, vertices, knots);
}

// A cubic from (0,0,0) to (3,0,0) through a loop that crosses itself at (1.5, 2, 0), at the
// parameters 1/2 -+ sqrt(3)/6.
int PwLoopCurve() {
  return PwBSpline(3, {0, 0, 0, 4, 4, 0, -1, 4, 0, 3, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1});
}
const ZILKMILVector kPwCrossing{1.5, 2.0, 0.0};

// A zigzag of quadratic pieces over (0, 3) whose tangent turns at 1 and 2.
int PwKinkedCurve() {
  return PwBSpline(2, {0, 0, 0, 0.5, 0.5, 0, 1, 0, 0, 1.5, 0.5, 0, 2, 0, 0, 2.5, 0.5, 0, 3, 0, 0},
                   {0, 0, 0, 1, 1, 2, 2, 3, 3, 3});
}

// Three cubic pieces over (0, 3) with tangent breaks at 1 and 2; the middle piece loops through
// itself.
int PwKinkedLoopCurve() {
  return PwBSpline(
      3, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 7, 4, 0, 2, 4, 0, 6, 0, 0, 7, 1, 0, 8, 1, 0, 9, 0, 0},
      {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3});
}

// A straight line from one point towards another, parametrised by length.
int PwLine(ZILKMILVector from, ZILKMILVector to, ZILKMILDomain* interval) {
  const double length = Dist(from, to);
  ZILKMILLineDef def;
  def.location = from;
  def.direction = V((to.x - from.x) / length, (to.y - from.y) / length, (to.z - from.z) / length);
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateLine(&def, &tag), zilkmil::kResultOk);
  *interval = {0.0, length};
  return tag;
}

// A wire of one edge per curve, edges meeting where their ends do.
int PwWire(const std::vector<int>& curves, const std::vector<ZILKMILDomain>& intervals) {
  return zilktest::UncheckedWire(curves, intervals);
}

int PwWire(int curve, ZILKMILDomain interval) {
  return PwWire(std::vector<int>{curve}, std::vector<ZILKMILDomain>{interval});
}

int PwPolyline(const std::vector<ZILKMILVector>& points) {
  std::vector<int> curves;
  std::vector<ZILKMILDomain> intervals(points.size() - 1);
  for (size_t i = 0; i + 1 < points.size(); ++i)
    curves.push_back(PwLine(points[i], points[i + 1], &intervals[i]));
  return PwWire(curves, intervals);
}

std::vector<int> PwTags(const WireBodyList& list) {
  std::vector<int> tags;
  for (const std::int64_t b : list) tags.push_back(static_cast<int>(b));
  return tags;
}

struct PwSwitches {
  ZILKMILLogical selfIntersection = 0;
  ZILKMILLogical continuity = 0;
  static PwSwitches Now() {
    return {ZILKMILSessionIsSelf_X_CheckEnabled(), ZILKMILSessionIsContinuityCheckEnabled()};
  }
  void Apply() const {
    ZILKMILSessionSetSelf_X_CheckFlag(selfIntersection);
    ZILKMILSessionSetContinuityCheckFlag(continuity);
  }
  bool operator==(const PwSwitches& o) const {
    return selfIntersection == o.selfIntersection && continuity == o.continuity;
  }
};

class WireRepair : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    // Curves that cross themselves or turn sharply are made with the checks off.
    PwSwitches{0, 0}.Apply();
    ASSERT_TRUE(Ps_OptionDoc::FixCurveGeomErrors->SetValue(true).IsSuccess());
  }

  std::vector<ZILKMILCheckError> Check(int body) {
    ZILKMILBodyCheckOpt options;
    int n = 0;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), zilkmil::kResultOk);
    std::vector<ZILKMILCheckError> out(faults, faults + n);
    if (faults != nullptr) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), zilkmil::kResultOk);
    }
    return out;
  }

  std::set<int> Bodies() {
    const std::vector<int> all = List(ZILKMILPartitionAskBodies, partition_);
    return std::set<int>(all.begin(), all.end());
  }

  // The pieces that replace `input`: each a live one-edge wire that checks clean, none named
  // twice, the input not among them; the partition holds the input, the pieces and the bodies
  // that were there before, nothing else.
  void ExpectPieces(const WireBodyList& list, int input, size_t count,
                    const std::set<int>& before) {
    const std::vector<int> pieces = PwTags(list);
    ASSERT_EQ(pieces.size(), count);
    EXPECT_EQ(std::set<int>(pieces.begin(), pieces.end()).size(), pieces.size())
        << "a piece is listed twice";
    std::set<int> expected = before;
    for (const int piece : pieces) {
      EXPECT_NE(piece, input);
      int type = 0;
      ASSERT_EQ(ZILKMILBodyGetType(piece, &type), zilkmil::kResultOk);
      EXPECT_EQ(type, zilkmil::kBodyTypeWire);
      EXPECT_EQ(List(ZILKMILBodyGetEdges, piece).size(), 1u);
      EXPECT_TRUE(Check(piece).empty()) << "piece " << piece;
      expected.insert(piece);
    }
    EXPECT_EQ(Bodies(), expected) << "a body made was left loose";
  }

  // The piece's one edge runs along `curve` from `low` to `high` (within 1e-6).
  void ExpectPieceOf(int piece, int curve, double low, double high) {
    const std::vector<int> edges = List(ZILKMILBodyGetEdges, piece);
    ASSERT_EQ(edges.size(), 1u);
    int c = 0, cls = 0;
    ZILKMILVector start, end;
    ZILKMILDomain interval;
    ZILKMILLogical sense = 1;
    ASSERT_EQ(ZILKMILEdgeGetGeometry(edges[0], 1, &c, &cls, &start, &end, &interval, &sense),
              zilkmil::kResultOk);
    EXPECT_LT(Dist(start, CurvePoint(curve, low)), 1e-6) << "from " << low;
    EXPECT_LT(Dist(end, CurvePoint(curve, high)), 1e-6) << "to " << high;
    for (int i = 1; i < 10; ++i) {
      const ZILKMILVector p =
          CurvePoint(c, interval.low + (interval.high - interval.low) * i / 10.0);
      double t = -1.0;
      ASSERT_EQ(ZILKMILInvertCurve(curve, p, &t), zilkmil::kResultOk);
      EXPECT_LT(Dist(CurvePoint(curve, t), p), 1e-6);
      EXPECT_GT(t, low - 1e-6);
      EXPECT_LT(t, high + 1e-6);
    }
  }

  static double EdgeLength(int edge) { return zilktest::EdgeLength(edge); }

  static void Name(int body) {
    const double red[3] = {1.0, 0.0, 0.0};
    ASSERT_TRUE(Ps_AttribTransfer::SetAttName(body, ZILKString("lasso")));
    ASSERT_TRUE(Ps_AttribTransfer::SetAttColor(body, red));
  }
  static void ExpectNamed(int piece) {
    ZILKString name;
    EXPECT_TRUE(Ps_AttribTransfer::GetAttName(piece, name));
    EXPECT_TRUE(name == ZILKString("lasso"));
    double rgb[3] = {0, 0, 0};
    EXPECT_TRUE(Ps_AttribTransfer::GetAttColor(piece, rgb));
    EXPECT_EQ(rgb[0], 1.0);
    EXPECT_EQ(rgb[1], 0.0);
  }
};

TEST_F(WireRepair, LoopingWireComesApartAtItsCrossing) {
  struct Route {
    const char* name;
    bool copiesAttributes;
    WireBodyList (*repair)(int body, const ZILKMILVector& fault);
  };
  const Route routes[] = {
      {"healer", true,
       [](int body, const ZILKMILVector&) {
         return Ps_Healer::FixCurveGeomErrors(Ps_TagPointer<Ps_BodyTag>(body));
       }},
      {"cut at fault points", false,
       [](int body, const ZILKMILVector& fault) {
         return Ps_PostProcessUtil(body).SplitWireAtFaultPoints(fault);
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    PwSwitches{0, 0}.Apply();
    const int curve = PwLoopCurve();
    const int body = PwWire(curve, {0.0, 1.0});
    Name(body);
    const std::vector<ZILKMILCheckError> faults = Check(body);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0].code, zilkmil::kFaultGeomSelfIntersects);
    EXPECT_LT(Dist(faults[0].position, kPwCrossing), 1e-6);

    const PwSwitches set{1, 0};
    set.Apply();
    const std::set<int> before = Bodies();
    const WireBodyList list = route.repair(body, faults[0].position);
    EXPECT_EQ(PwSwitches::Now(), set);
    ExpectPieces(list, body, 2, before);
    const std::vector<int> pieces = PwTags(list);
    // The curve passes the crossing at 1/2 -+ sqrt(3)/6; it is cut at one of the two passes,
    // the pieces ending and starting just beside it.
    double cut = -1.0;
    ASSERT_EQ(ZILKMILInvertCurve(curve, faults[0].position, &cut), zilkmil::kResultOk);
    EXPECT_NEAR(std::fabs(cut - 0.5), std::sqrt(3.0) / 6.0, 1e-6);
    ExpectPieceOf(pieces[0], curve, 0.0, cut - 1e-4);
    ExpectPieceOf(pieces[1], curve, cut + 1e-4, 1.0);
    for (const int piece : pieces) {
      if (route.copiesAttributes) ExpectNamed(piece);
    }
    // The caller takes the pieces: they stand on their own once the body is gone.
    ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
    for (const int piece : pieces) EXPECT_TRUE(Check(piece).empty());
    ASSERT_EQ(ZILKMILDeleteEntity(2, pieces.data()), zilkmil::kResultOk);
  }
}

TEST_F(WireRepair, PiecesThatStillCrossThemselvesAreCutAgain) {
  // Two loops one after the other, joined smoothly: the cut at the first crossing leaves a piece
  // holding the second, which is cut in turn and not kept.
  const int curve = PwBSpline(3, {0, 0, 0, 4, 4, 0, -1, 4, 0, 3, 0, 0, 7, -4, 0, 2, -4, 0, 6, 0, 0},
                              {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2});
  const int body = PwWire(curve, {0.0, 2.0});
  const std::vector<ZILKMILCheckError> faults = Check(body);
  ASSERT_FALSE(faults.empty());
  ASSERT_EQ(faults[0].code, zilkmil::kFaultGeomSelfIntersects);
  const std::set<int> before = Bodies();
  const WireBodyList list = Ps_PostProcessUtil(body).SplitWireAtFaultPoints(faults[0].position);
  ExpectPieces(list, body, 3, before);
}

TEST_F(WireRepair, CrossingZigzagSplitsIntoItsEdges) {
  const int body = PwPolyline({V(0, 0, 0), V(2, 2, 0), V(2, 0, 0), V(0, 2, 0)});
  Name(body);
  const std::vector<ZILKMILCheckError> faults = Check(body);
  ASSERT_FALSE(faults.empty());
  EXPECT_EQ(faults[0].code, zilkmil::kFaultWireSelfIntersects);
  const std::set<int> before = Bodies();
  const WireBodyList list = Ps_Healer::FixCurveGeomErrors(Ps_TagPointer<Ps_BodyTag>(body));
  ExpectPieces(list, body, 3, before);
  const double expected[] = {std::sqrt(8.0), 2.0, std::sqrt(8.0)};
  const std::vector<int> pieces = PwTags(list);
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_NEAR(EdgeLength(List(ZILKMILBodyGetEdges, pieces[i])[0]), expected[i], 1e-9);
    ExpectNamed(pieces[i]);
  }
  // The pieces carry the edges' own curves: they keep them when the body goes.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_TRUE(Check(pieces[i]).empty());
    EXPECT_NEAR(EdgeLength(List(ZILKMILBodyGetEdges, pieces[i])[0]), expected[i], 1e-9);
  }
}

TEST_F(WireRepair, EdgesWithoutCurvesGiveNoWires) {
  const int body = PwPolyline({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)});
  for (const int edge : List(ZILKMILBodyGetEdges, body)) {
    ASSERT_EQ(ZILKMILTplgyDeleteGeom(edge), zilkmil::kResultOk);
  }
  WireBodyList list;
  Ps_PostProcessUtil(body).SplitWireIntoEdges(list);
  EXPECT_EQ(PwTags(list), std::vector<int>{body});
}

TEST_F(WireRepair, CutAtAPointTakesThePiecesEitherSide) {
  struct Case {
    const char* name;
    ZILKMILVector point;
    std::vector<ZILKMILDomain> pieces;  // along the line, which runs over (0, 1)
  };
  const Case cases[] = {
      {"inside", V(0.3, 0, 0), {{0.0, 0.2999}, {0.3001, 1.0}}},
      {"at the start", V(0, 0, 0), {{0.0001, 1.0}}},
      {"at the end", V(1, 0, 0), {{0.0, 0.9999}}},
      {"beyond the end", V(1.5, 0, 0), {{0.0, 1.0}}},
      {"a first piece too short for a wire", V(1.0005e-4, 0, 0), {{2.0005e-4, 1.0}}},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKMILDomain interval;
    const int line = PwLine(V(0, 0, 0), V(1, 0, 0), &interval);
    const int body = PwWire(line, interval);
    const PwSwitches set{ZILKMILLogical(round & 1), ZILKMILLogical((round >> 1) & 1)};
    ++round;
    set.Apply();
    const std::set<int> before = Bodies();
    WireBodyList list;
    EXPECT_TRUE(Ps_PostProcessUtil(body).SplitWireAtPoint(c.point, list));
    EXPECT_EQ(PwSwitches::Now(), set);
    ExpectPieces(list, body, c.pieces.size(), before);
    const std::vector<int> pieces = PwTags(list);
    for (size_t i = 0; i < pieces.size() && i < c.pieces.size(); ++i)
      ExpectPieceOf(pieces[i], line, c.pieces[i].low, c.pieces[i].high);
  }
}

TEST_F(WireRepair, CutAtAPointPassesOtherBodiesOnOrSplitsThemIntoEdges) {
  const ZILKMILVector anywhere = V(0.5, 0, 0);
  // Not a wire: the body itself.
  const int box = MakeBox();
  WireBodyList list;
  EXPECT_FALSE(Ps_PostProcessUtil(box).SplitWireAtPoint(anywhere, list));
  EXPECT_EQ(PwTags(list), std::vector<int>{box});

  // Two edges: one wire each.
  const int corner = PwPolyline({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)});
  std::set<int> before = Bodies();
  list = WireBodyList();
  EXPECT_TRUE(Ps_PostProcessUtil(corner).SplitWireAtPoint(anywhere, list));
  ExpectPieces(list, corner, 2, before);

  // A line, a loop and a line: the loop's piece is cut again at its crossing (and is not left
  // over), the lines come through whole.
  ZILKMILDomain in, out;
  const int lead = PwLine(V(-1, 0, 0), V(0, 0, 0), &in);
  const int loop = PwLoopCurve();
  const int tail = PwLine(V(3, 0, 0), V(4, 0, 0), &out);
  const int lasso = PwWire({lead, loop, tail}, {in, {0.0, 1.0}, out});
  before = Bodies();
  list = WireBodyList();
  EXPECT_TRUE(Ps_PostProcessUtil(lasso).SplitWireAtPoint(anywhere, list));
  ExpectPieces(list, lasso, 4, before);

  // One edge through the static split: nothing came apart, the piece made is not kept.
  ZILKMILDomain interval;
  const int single = PwWire(PwLine(V(0, 5, 0), V(1, 5, 0), &interval), interval);
  before = Bodies();
  list = WireBodyList();
  EXPECT_FALSE(Ps_PostProcessUtil::SplitWireAndRepairEdges(single, list));
  EXPECT_EQ(PwTags(list), std::vector<int>{single});
  EXPECT_EQ(Bodies(), before);
}

TEST_F(WireRepair, TangentBreaksCutTheCurveIntoPieces) {
  const double gap = 1e-4;
  struct Case {
    const char* name;
    ZILKMILDomain edge;
    bool retry;  // the first wire call is refused: the split is made again with 2.5e-4
    std::vector<ZILKMILDomain> pieces;
  };
  const Case cases[] = {
      {"whole curve", {0, 3}, false, {{0, 1 - gap}, {1 + gap, 2 - gap}, {2 + gap, 3}}},
      {"an edge over part of the curve", {1.5, 3}, false, {{1.5, 2 - gap}, {2 + gap, 3}}},
      {"a refused wire",
       {0, 3},
       true,
       {{0, 1 - 2.5e-4}, {1 + 2.5e-4, 2 - 2.5e-4}, {2 + 2.5e-4, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int curve = PwKinkedCurve();
    const int body = PwWire(curve, c.edge);
    const int edge = List(ZILKMILBodyGetEdges, body)[0];
    const std::set<int> before = Bodies();
    if (c.retry) zilkmil::test::InjectResult("ZILKMILCreateWireBodyFromCurve", 157, 1);
    WireBodyList list;
    EXPECT_TRUE(Ps_PostProcessUtil(body).SplitWireAtG1Discontinuities(edge, list, gap));
    ExpectPieces(list, body, c.pieces.size(), before);
    const std::vector<int> pieces = PwTags(list);
    for (size_t i = 0; i < pieces.size() && i < c.pieces.size(); ++i)
      ExpectPieceOf(pieces[i], curve, c.pieces[i].low, c.pieces[i].high);
  }
}

TEST_F(WireRepair, TangentBreaksSeenByTheCheckAreRepairedByTheHealer) {
  const int curve = PwKinkedCurve();
  const int body = PwWire(curve, {0, 3});
  Name(body);
  const std::vector<ZILKMILCheckError> faults = Check(body);
  ASSERT_FALSE(faults.empty());
  EXPECT_EQ(faults[0].code, zilkmil::kFaultNotG1);
  const std::set<int> before = Bodies();
  const WireBodyList list = Ps_Healer::FixCurveGeomErrors(Ps_TagPointer<Ps_BodyTag>(body));
  ExpectPieces(list, body, 3, before);
  for (const int piece : PwTags(list)) ExpectNamed(piece);
}

TEST_F(WireRepair, SplitThatFailsTwiceGivesTheBodyAndLeavesNothingBehind) {
  // The middle piece crosses itself: with the self-intersection check on no wire is made of it,
  // in either pass; the first piece's wire of each pass is not kept.
  const int body = PwWire(PwKinkedLoopCurve(), {0, 3});
  const int edge = List(ZILKMILBodyGetEdges, body)[0];
  const PwSwitches set{1, 0};
  set.Apply();
  const std::set<int> before = Bodies();
  WireBodyList list;
  EXPECT_TRUE(Ps_PostProcessUtil(body).SplitWireAtG1Discontinuities(edge, list, 1e-4));
  EXPECT_EQ(PwTags(list), std::vector<int>{body});
  EXPECT_EQ(Bodies(), before);
  EXPECT_EQ(PwSwitches::Now(), set);
}

TEST_F(WireRepair, EtchingAtTangentBreaksKeepsTheWireInOnePiece) {
  const int curve = PwKinkedCurve();
  const int body = PwWire(curve, {0, 3});
  const int edge = List(ZILKMILBodyGetEdges, body)[0];
  const double length = EdgeLength(edge);
  const std::set<int> before = Bodies();
  EXPECT_TRUE(Ps_PostProcessUtil(body).EtchWireAtG1Discontinuities());
  EXPECT_EQ(Bodies(), before);
  const std::vector<int> edges = List(ZILKMILBodyGetEdges, body);
  ASSERT_EQ(edges.size(), 3u);
  double total = 0.0;
  for (const int e : edges) {
    total += EdgeLength(e);
    int c = 0;
    ASSERT_EQ(ZILKMILEdgeGetCurve(e, &c), zilkmil::kResultOk);
    EXPECT_EQ(zilkmil::testing::ClassOf(c), zilkmil::kClassBSplineCurve);
  }
  EXPECT_NEAR(total, length, 1e-6);
  EXPECT_TRUE(Check(body).empty());
  EXPECT_FALSE(Ps_PostProcessUtil(MakeBox()).EtchWireAtG1Discontinuities());
}

TEST_F(WireRepair, RemadeAsBSplineOnlyWhenOneEdge) {
  ZILKMILDomain interval;
  const int line = PwWire(PwLine(V(0, 0, 0), V(2, 1, 0), &interval), interval);
  WireBodyList list;
  EXPECT_TRUE(Ps_PostProcessUtil(line).RemakeWireAsBSpline(list));
  ASSERT_EQ(list.Count(), 1);
  const int wire = static_cast<int>(list[0]);
  EXPECT_NE(wire, line);
  int curve = 0;
  ASSERT_EQ(ZILKMILEdgeGetCurve(List(ZILKMILBodyGetEdges, wire)[0], &curve), zilkmil::kResultOk);
  EXPECT_EQ(zilkmil::testing::ClassOf(curve), zilkmil::kClassBSplineCurve);
  EXPECT_NEAR(EdgeLength(List(ZILKMILBodyGetEdges, wire)[0]), std::sqrt(5.0), 1e-6);

  const int corner = PwPolyline({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)});
  list = WireBodyList();
  EXPECT_FALSE(Ps_PostProcessUtil(corner).RemakeWireAsBSpline(list));
  EXPECT_EQ(PwTags(list), std::vector<int>{corner});
}

TEST_F(WireRepair, WireFromAnEdgeNeedsAnIntervalOfSomeLength) {
  const struct {
    const char* name;
    double length;
    bool made;
  } cases[] = {{"long enough", 2e-6, true}, {"too short", 5e-7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKMILDomain interval;
    const int line = PwLine(V(0, 0, 0), V(1, 0, 0), &interval);
    const int body = PwWire(line, {0.0, c.length});
    const PwSwitches set{1, 0};
    set.Apply();
    int wire = 0;
    EXPECT_EQ(Ps_PostProcessUtil::MakeWireFromEdge(List(ZILKMILBodyGetEdges, body)[0], &wire),
              c.made);
    EXPECT_EQ(wire != 0, c.made);
    EXPECT_EQ(PwSwitches::Now(), set);
  }
}

TEST_F(WireRepair, HealerChoosesByTheFirstFault) {
  ZILKMILDomain interval;
  struct Case {
    const char* name;
    ZILKMILVector from;
    int injected;  // the first fault the check answers; 0: the check as it is
    bool optionOn;
    int expected;  // -1: empty; 0: the body alone; n: n new wires
  };
  const Case cases[] = {
      {"clean wire", V(0, 0, 0), 0, true, 0},
      {"vertex off its curve", V(0, 0, 0), zilkmil::kFaultVertexNotOnCurve, true, 1},
      {"bad SP-curve inside the size box", V(0, 0, 0), zilkmil::kFaultSPCurveInvalid, true, 0},
      {"bad SP-curve outside the size box", V(600, 0, 0), zilkmil::kFaultSPCurveInvalid, true, -1},
      {"another fault", V(0, 0, 0), zilkmil::kFaultEdgeOffPCurves, true, 0},
      {"the repair switched off", V(0, 0, 0), zilkmil::kFaultVertexNotOnCurve, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Ps_OptionDoc::FixCurveGeomErrors->SetValue(c.optionOn).IsSuccess());
    const int body = PwWire(PwLine(c.from, V(c.from.x + 1, c.from.y + 1, 0), &interval), interval);
    Name(body);
    if (c.injected != 0) {
      ZILKMILCheckError fault;
      fault.entity = List(ZILKMILBodyGetEdges, body)[0];
      fault.code = c.injected;
      zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault}, 1);
    }
    const std::vector<int> result =
        PwTags(Ps_Healer::FixCurveGeomErrors(Ps_TagPointer<Ps_BodyTag>(body)));
    zilkmil::test::ClearInjections();
    if (c.expected < 0) {
      EXPECT_TRUE(result.empty());
    } else if (c.expected == 0) {
      EXPECT_EQ(result, std::vector<int>{body});
    } else {
      ASSERT_EQ(result.size(), static_cast<size_t>(c.expected));
      EXPECT_NE(result[0], body);
      ExpectNamed(result[0]);
    }
  }
  // A solid is not looked at.
  const int box = MakeBox();
  EXPECT_EQ(PwTags(Ps_Healer::FixCurveGeomErrors(Ps_TagPointer<Ps_BodyTag>(box))),
            std::vector<int>{box});
}

}  // namespace
