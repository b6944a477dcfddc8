// The trimmed-face collectors and chain walk: a face's edges become pcurves on a surface (an
// SP-curve as it stands, other curves projected at the first tolerance that reaches), edges they
// cannot read end the collection, and the figure-eight's loop splits at its four-edge vertex.
#include "trimmedface_fixture.h"

namespace {

using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilkmil::testing::V;

using HealerTrimmedFaceCollect = HealerTrimmedFace;

// Edges lying 0.005 off the surface project onto it only at the last tolerance, 1e-2, and are
// used: the sheet on that surface has the square's area. The same square's edges over ranges of
// their own give the same sheet.
TEST_F(HealerTrimmedFaceCollect, CollectorsProjectAtTheFirstToleranceThatReaches) {
  const int body = zilkmil::testing::BowTieSheet(true);
  const int face = TfOnlyFace(body);
  struct Case {
    const char* name;
    double height;
    bool ranges;
    int projections;
  };
  const Case cases[] = {{"on the surface", 0.0, false, 4},
                        {"0.005 off the surface", 0.005, false, 20},
                        {"over ranges, on the surface", 0.0, true, 4},
                        {"over ranges, 0.005 off", 0.005, true, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int surface = TfPlane(c.height);
    TfTrim trim;
    zilktest::KernelScript script;
    const ZILKDynamicArray<int> edges = TfLoopEdges(face);
    if (c.ranges) {
      ZILKDynamicArray<ZILKMILDomain> ranges;
      for (const int edge : edges) {
        ZILKMILDomain range;
        ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &range), zilkmil::kResultOk);
        ranges.Add(range);
      }
      ASSERT_TRUE(Ps_Healer::CollectEdgePCurvesInRanges(edges, surface, ranges, trim.pcurves,
                                                        trim.intervals, trim.loops, trim.sets));
    } else {
      ASSERT_TRUE(Ps_Healer::CollectEdgePCurves(edges, surface, trim.pcurves, trim.intervals,
                                                trim.loops, trim.sets));
    }
    EXPECT_EQ(script.Calls(kTfProjectCall), c.projections);
    ASSERT_EQ(trim.pcurves.Count(), 4);
    int sheet = 0;
    const ZILKMILSurfaceTrimDataDef def = trim.Def();
    ASSERT_TRUE(Ps_Healer::MakeSheetFromTrimmedPCurves(def, surface, sheet));
    EXPECT_EQ(FaultCount(sheet), 0);
    EXPECT_NEAR(Amount(sheet), 100.0, 1e-6);
    TfDeleteSheet(sheet);
    trim.DeleteAll();
    TfDelete(surface);
  }
}

// A coedge that carries an SP-curve gives it as it stands, over the edge's interval, without a
// projection; one shorter than 1e-5 is left out and its neighbours stay. The pentagon of the
// duplicated-vertex fixture, whose last side is 5e-6 long (its twin's: 5), with an SP-curve on
// that side.
TEST_F(HealerTrimmedFaceCollect, CollectorTakesSPCurvesAndLeavesOutShortOnes) {
  for (const bool twin : {true, false}) {
    SCOPED_TRACE(twin ? "side of 5" : "side of 5e-6");
    const int body = zilkmil::testing::DuplicatedVertex(twin);
    const int face = TfOnlyFace(body);
    const int surface = TfSurfaceOf(face);
    const std::vector<int> loops = TfList(ZILKMILFaceGetLoops, face);
    ASSERT_EQ(loops.size(), 1u);
    const std::vector<int> coedges = TfList(ZILKMILLoopGetCoedges, loops[0]);
    ASSERT_EQ(coedges.size(), 5u);
    // The short side: the one whose edge is shortest.
    int side = 0;
    double shortest = 1e300;
    ZILKMILDomain sideDomain;
    for (const int coedge : coedges) {
      int edge = 0;
      ASSERT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), zilkmil::kResultOk);
      ZILKMILDomain domain;
      ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &domain), zilkmil::kResultOk);
      if (domain.high - domain.low < shortest) {
        shortest = domain.high - domain.low;
        side = coedge;
        sideDomain = domain;
      }
    }
    EXPECT_NEAR(shortest, twin ? 5.0 : 5e-6, 1e-9);
    int edge = 0;
    ASSERT_EQ(ZILKMILCoedgeGetEdge(side, &edge), zilkmil::kResultOk);
    int line = 0;
    ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &line), zilkmil::kResultOk);
    // The SP-curve runs on past a short side (the kernel refuses a curve of 5e-6): the collector
    // measures it over the side's interval.
    int trimmed = 0;
    ASSERT_EQ(ZILKMILCreateTrimCurve(line, sideDomain.low,
                                     std::max(sideDomain.high, sideDomain.low + 1.0), &trimmed),
              zilkmil::kResultOk);
    Ps_KernelArray<int> sp;
    ASSERT_EQ(ZILKMILCurveEmbedOnSurface(trimmed, surface, sp.count(), sp.out()),
              zilkmil::kResultOk);
    ASSERT_EQ(sp.Count(), 1);
    ASSERT_EQ(zilkmil::testing::ClassOf(sp[0]), zilkmil::kClassSPCurve);
    const int spcurve = sp[0];
    ASSERT_EQ(ZILKMILCoedgesAttachCurves(1, &side, &spcurve), zilkmil::kResultOk);

    const int copy = TfCopy(surface);
    TfTrim trim;
    zilktest::KernelScript script;
    ASSERT_TRUE(Ps_Healer::CollectEdgePCurves(TfLoopEdges(face), copy, trim.pcurves, trim.intervals,
                                              trim.loops, trim.sets));
    EXPECT_EQ(script.Calls(kTfProjectCall), 4);
    const std::vector<int> pcurves(trim.pcurves.begin(), trim.pcurves.end());
    ASSERT_EQ(pcurves.size(), twin ? 5u : 4u);
    EXPECT_EQ(trim.intervals.Count(), trim.pcurves.Count());
    EXPECT_EQ(trim.loops.Count(), trim.pcurves.Count());
    EXPECT_EQ(trim.sets.Count(), trim.pcurves.Count());
    const bool taken = std::find(pcurves.begin(), pcurves.end(), spcurve) != pcurves.end();
    EXPECT_EQ(taken, twin);
    for (int i = 0; i < trim.pcurves.Count(); ++i) {
      if (trim.pcurves[i] != spcurve) continue;
      EXPECT_DOUBLE_EQ(trim.intervals[i].low, sideDomain.low);
      EXPECT_DOUBLE_EQ(trim.intervals[i].high, sideDomain.high);
    }
  }
}

// A part of each edge: the pcurves over half ranges are half as long, and the sheet of the half
// ranges (an open loop) is refused.
TEST_F(HealerTrimmedFaceCollect, RangesBoundThePCurves) {
  const int body = zilkmil::testing::BowTieSheet(true);
  const int face = TfOnlyFace(body);
  const int surface = TfCopy(TfSurfaceOf(face));
  const ZILKDynamicArray<int> edges = TfLoopEdges(face);
  ZILKDynamicArray<ZILKMILDomain> ranges;
  for (const int edge : edges) {
    ZILKMILDomain range;
    ASSERT_EQ(ZILKMILEdgeGetDomain(edge, &range), zilkmil::kResultOk);
    ranges.Add(ZILKMILDomain{range.low, 0.5 * (range.low + range.high)});
  }
  TfTrim trim;
  ASSERT_TRUE(Ps_Healer::CollectEdgePCurvesInRanges(edges, surface, ranges, trim.pcurves,
                                                    trim.intervals, trim.loops, trim.sets));
  ASSERT_EQ(trim.pcurves.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    ZILKMILPCurveDef def;
    ASSERT_EQ(ZILKMILPCurveGetData(trim.pcurves[i], &def), zilkmil::kResultOk);
    double length = 0.0;
    ZILKMILDomain domain;
    ASSERT_EQ(ZILKMILGetCurveDomain(def.curve_2d, &domain), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILGetCurveLength(def.curve_2d, domain, &length), zilkmil::kResultOk);
    EXPECT_NEAR(length, 5.0, 1e-6);
  }
  trim.SettleBases();
  const zilktest::PartitionState before(partition_);
  int sheet = 0;
  const ZILKMILSurfaceTrimDataDef def = trim.Def();
  EXPECT_FALSE(Ps_Healer::MakeSheetFromTrimmedPCurves(def, surface, sheet));
  EXPECT_EQ(sheet, 0);
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// What the collectors refuse: an edge whose coedges cannot be listed (a dead tag, a scripted
// refusal) or which has none (a wire's edge) ends the collection with false, the edges before
// it collected; ranges fewer than the edges, or an edge whose geometry cannot be read, end the
// ranged collection the same way.
TEST_F(HealerTrimmedFaceCollect, CollectorsStopAtAnEdgeTheyCannotRead) {
  const int body = zilkmil::testing::BowTieSheet(true);
  const int face = TfOnlyFace(body);
  const int surface = TfCopy(TfSurfaceOf(face));
  const ZILKDynamicArray<int> square = TfLoopEdges(face);
  ZILKMILLineDef line;
  int curve = 0;
  ASSERT_EQ(ZILKMILCreateLine(&line, &curve), zilkmil::kResultOk);
  int wire = 0;
  ASSERT_EQ(ZILKMILCreateWireBodyFromCurve(curve, ZILKMILDomain{0.0, 1.0}, &wire),
            zilkmil::kResultOk);
  const int wireEdge = TfList(ZILKMILBodyGetEdges, wire).at(0);
  struct Case {
    const char* name;
    std::vector<int> edges;
    int ranges;  // -1: the whole-edge collector
    const char* refused;
    int collected;
  };
  const int dead = 999999;
  const Case cases[] = {
      {"dead edge second", {square[0], dead, square[1]}, -1, nullptr, 1},
      {"wire edge second", {square[0], wireEdge, square[1]}, -1, nullptr, 1},
      {"coedges refused", {square[0], square[1]}, -1, "ZILKMILEdgeGetCoedges", 0},
      {"fewer ranges than edges", {square[0], square[1]}, 1, nullptr, 0},
      {"dead edge in ranges", {square[0], dead, square[1]}, 3, nullptr, 1},
      {"geometry refused", {square[0], square[1]}, 2, "ZILKMILEdgeGetGeometry", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKDynamicArray<int> edges;
    for (const int e : c.edges) edges.Add(e);
    TfTrim trim;
    zilktest::KernelScript script;
    if (c.refused != nullptr) script.Answer(c.refused, zilkmil::kResultFailure);
    bool collected = true;
    if (c.ranges < 0) {
      collected = Ps_Healer::CollectEdgePCurves(edges, surface, trim.pcurves, trim.intervals,
                                                trim.loops, trim.sets);
    } else {
      ZILKDynamicArray<ZILKMILDomain> ranges;
      for (int i = 0; i < c.ranges; ++i) {
        ZILKMILDomain range;
        ASSERT_EQ(ZILKMILEdgeGetDomain(square[0], &range), zilkmil::kResultOk);
        ranges.Add(range);
      }
      collected = Ps_Healer::CollectEdgePCurvesInRanges(edges, surface, ranges, trim.pcurves,
                                                        trim.intervals, trim.loops, trim.sets);
    }
    EXPECT_FALSE(collected);
    EXPECT_EQ(trim.pcurves.Count(), c.collected);
    EXPECT_EQ(trim.intervals.Count(), c.collected);
    EXPECT_EQ(trim.loops.Count(), c.collected);
    EXPECT_EQ(trim.sets.Count(), c.collected);
    // The caller's list is the caller's still.
    EXPECT_EQ(edges.Count(), static_cast<int>(c.edges.size()));
    trim.DeleteAll();
  }
}

// The figure-eight's loop passes its middle vertex twice: the walk from there gives its two
// triangles, each a closed chain through the vertex, together every edge once. A vertex where
// fewer than two edges leave, or a chain that stops at a vertex with one edge, answers false.
TEST_F(HealerTrimmedFaceCollect, ChainWalkSplitsTheFigureEightAtItsFourEdgeVertex) {
  const int body = zilkmil::testing::FigureEightSheet();
  int middle = 0;
  for (const int vertex : TfList(ZILKMILBodyGetVertices, body)) {
    Ps_KernelArray<int> edges;
    ASSERT_EQ(ZILKMILVertexGetOrientedEdges(vertex, edges.count(), edges.out(), nullptr),
              zilkmil::kResultOk);
    if (edges.Count() == 4) middle = vertex;
  }
  ASSERT_NE(middle, 0);
  ZILKDynamicArray<int> chainA;
  ZILKDynamicArray<int> chainB;
  ASSERT_TRUE(Ps_Healer::CollectEdgeLoopsAtVertex(middle, chainA, chainB));
  EXPECT_EQ(chainA.Count(), 3);
  EXPECT_EQ(chainB.Count(), 3);
  for (const ZILKDynamicArray<int>* chain : {&chainA, &chainB}) {
    std::multiset<int> ends;
    for (const int edge : *chain) {
      int v[2] = {0, 0};
      ASSERT_EQ(ZILKMILEdgeGetVertices(edge, v), zilkmil::kResultOk);
      ends.insert(v[0]);
      ends.insert(v[1]);
    }
    for (const int v : std::set<int>(ends.begin(), ends.end())) EXPECT_EQ(ends.count(v), 2u);
    EXPECT_EQ(ends.count(middle), 2u);
  }
  std::set<int> all(chainA.begin(), chainA.end());
  all.insert(chainB.begin(), chainB.end());
  const std::vector<int> edges = TfList(ZILKMILBodyGetEdges, body);
  EXPECT_EQ(all, std::set<int>(edges.begin(), edges.end()));

  // A vertex of the square: one edge leaves it.
  const int square = zilkmil::testing::BowTieSheet(true);
  const int corner = TfList(ZILKMILBodyGetVertices, square).at(0);
  ZILKDynamicArray<int> a;
  ZILKDynamicArray<int> b;
  EXPECT_FALSE(Ps_Healer::CollectEdgeLoopsAtVertex(corner, a, b));
  // Two edges leave the corner of a V-shaped wire, and each ends at a vertex of its own.
  int lines[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    ZILKMILLineDef def;
    def.direction = i == 0 ? V(1, 0, 0) : V(0, 1, 0);
    ASSERT_EQ(ZILKMILCreateLine(&def, &lines[i]), zilkmil::kResultOk);
  }
  const ZILKMILDomain spans[2] = {{0.0, 1.0}, {0.0, 1.0}};
  ZILKMILCreateWireBodyFromCurveOpt options;
  int vee = 0;
  int nEdges = 0;
  ASSERT_EQ(
      ZILKMILCreateWireBodyFromCurve_2(2, lines, spans, &options, &vee, &nEdges, nullptr, nullptr),
      zilkmil::kResultOk);
  int apex = 0;
  for (const int vertex : TfList(ZILKMILBodyGetVertices, vee)) {
    Ps_KernelArray<int> at;
    ASSERT_EQ(ZILKMILVertexGetOrientedEdges(vertex, at.count(), at.out(), nullptr),
              zilkmil::kResultOk);
    if (at.Count() == 2) apex = vertex;
  }
  ASSERT_NE(apex, 0);
  ZILKDynamicArray<int> c;
  ZILKDynamicArray<int> d;
  EXPECT_FALSE(Ps_Healer::CollectEdgeLoopsAtVertex(apex, c, d));
  // The vertex's edges cannot be read.
  ZILKDynamicArray<int> e;
  ZILKDynamicArray<int> f;
  zilktest::KernelScript script;
  script.Answer("ZILKMILVertexGetOrientedEdges", zilkmil::kResultFailure);
  EXPECT_FALSE(Ps_Healer::CollectEdgeLoopsAtVertex(middle, e, f));
}

}  // namespace
