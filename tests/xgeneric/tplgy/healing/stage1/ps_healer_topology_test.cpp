// The healer's short-edge merges, collapses at a touch point and curve repairs at a point, on
// sheets that carry a 5e-6 edge or a 5e-5 notch and on wires of lines, circles and B-splines:
// what a repair leaves checks clean and keeps the area of its fault-free twin; what it refuses or
// rolls back leaves the partition exactly as it was.
#include <cmath>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::HealFixture;

ZILKMILVector TmAt(double x, double y, double z) {
  ZILKMILVector v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

double TmDistance(const ZILKMILVector& a, const ZILKMILVector& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

std::vector<int> TmList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

// The vertex of the body at a position (within 1e-9), 0 when none is there.
int TmVertexAt(int body, const ZILKMILVector& at) {
  for (int vertex : TmList(ZILKMILBodyGetVertices, body))
    if (TmDistance(zilkmil::testing::PositionOf(vertex), at) < 1e-9) return vertex;
  return 0;
}

// The edge of the body between the vertices at two positions.
int TmEdgeBetween(int body, const ZILKMILVector& a, const ZILKMILVector& b) {
  const int va = TmVertexAt(body, a), vb = TmVertexAt(body, b);
  for (int edge : TmList(ZILKMILBodyGetEdges, body)) {
    int ends[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    if ((ends[0] == va && ends[1] == vb) || (ends[0] == vb && ends[1] == va)) return edge;
  }
  return 0;
}

int TmEdgeCount(int body) {
  return static_cast<int>(TmList(ZILKMILBodyGetEdges, body).size());
}

std::string TmFaults(int body) {
  std::string out;
  for (const ZILKMILCheckError& f : zilkmil::testing::CheckRecords(body))
    out += " " + std::to_string(f.code);
  return out;
}

// The duplicated-vertex sheet's corners: its 5e-6 edge runs from (0, 5e-6) down to the origin.
const ZILKMILVector kTmOrigin = TmAt(0, 0, 0);
const ZILKMILVector kTmShortEnd = TmAt(0, 5e-6, 0);
// The notched sheet's notch runs from W round over the top side back to V.
const ZILKMILVector kTmNotchW = TmAt(5, 10, 0);
const ZILKMILVector kTmNotchV = TmAt(5 + 5e-5, 10, 0);

// The record of a code the body check gives, at its position.
ZILKMILCheckError TmFirstFault(int body, int code) {
  for (const ZILKMILCheckError& f : zilkmil::testing::CheckRecords(body))
    if (f.code == code) return f;
  ADD_FAILURE() << "no fault " << code << " among" << TmFaults(body);
  return zilktest::Fault(0, 0);
}

class HealerTopologyTest : public TopologySession {};

// Each short-edge repair on the sheet it is for, driven as the pipeline drives it: afterwards the
// sheet has one edge less, checks clean, keeps its name and the area of its fault-free twin.
TEST_F(HealerTopologyTest, ShortEdgeRepairsLeaveCleanSheetsOfTheTwinsArea) {
  const struct {
    const char* what;
    HealFixture fixture;
    // Runs the repair; its answer is compared with `answer`.
    bool (*repair)(Ps_Healer&, int body);
    bool answer;
  } cases[] = {
      {"vertex merge at the origin, 1e-5", HealFixture::kDuplicatedVertex,
       [](Ps_Healer& h, int body) {
         return h.MergeShortEdgesAtVertex(TmVertexAt(body, kTmOrigin), 1e-5);
       },
       true},
      {"vertex merge at the notch's far end, 1e-4", HealFixture::kNotchedTouchSheet,
       [](Ps_Healer& h, int body) {
         return h.MergeShortEdgesAtVertex(TmVertexAt(body, kTmNotchV), 1e-4);
       },
       true},
      // The long bottom edge takes its 5e-6 neighbour in.
      {"small edge beside the long bottom edge", HealFixture::kDuplicatedVertex,
       [](Ps_Healer& h, int body) {
         return h.RemoveSmallEdge(TmEdgeBetween(body, kTmOrigin, TmAt(10, 0, 0)));
       },
       true},
      // The short edge goes itself: the answer is false, though the edge is gone.
      {"small edge itself", HealFixture::kDuplicatedVertex,
       [](Ps_Healer& h, int body) {
         return h.RemoveSmallEdge(TmEdgeBetween(body, kTmOrigin, kTmShortEnd));
       },
       false},
      // The check's point runs through the top side and sits at V: the notch goes into V.
      {"collapse where the notch touches the top side", HealFixture::kNotchedTouchSheet,
       [](Ps_Healer&, int body) {
         const ZILKMILCheckError fault = TmFirstFault(body, zilkmil::kFaultFaceSelfIntersects);
         return Ps_Healer::CollapseShortEdgeAtPoint(fault.entity, fault.position, true);
       },
       true},
      // The point at W, between the top side and the notch: the notch goes, the collapse is kept
      // as the face checks clean, and the answer is false all the same.
      {"collapse at the notch's near end", HealFixture::kNotchedTouchSheet,
       [](Ps_Healer&, int body) {
         const int face = TmList(ZILKMILBodyGetFaces, body).at(0);
         return Ps_Healer::CollapseShortEdgeAtPoint(face, kTmNotchW, true);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int twin = zilkmil::testing::BuildHealFixture(c.fixture, true);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture);
    ASSERT_NE(twin, 0);
    ASSERT_NE(body, 0);
    ASSERT_FALSE(zilkmil::testing::CheckRecords(body).empty());
    const int edges = TmEdgeCount(body);
    const std::string name = zilkmil::testing::NameOf(body);

    Ps_Healer healer(body);
    EXPECT_EQ(c.repair(healer, body), c.answer);

    EXPECT_EQ(TmEdgeCount(body), edges - 1);
    EXPECT_TRUE(zilkmil::testing::CheckRecords(body).empty()) << TmFaults(body);
    EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(body),
                                                  zilkmil::testing::Amount(twin), 1e-6))
        << zilkmil::testing::Amount(body) << " against " << zilkmil::testing::Amount(twin);
    EXPECT_EQ(zilkmil::testing::NameOf(body), name);
    EXPECT_EQ(healer.Body, body);
  }
}

// What the merges and collapses refuse, they refuse before any change: the partition stays
// exactly as it was.
TEST_F(HealerTopologyTest, ShortEdgeRepairsRefusedLeaveThePartitionAsItWas) {
  const struct {
    const char* what;
    HealFixture fixture;
    bool twin;
    bool (*repair)(Ps_Healer&, int body);
  } cases[] = {
      {"a face is no vertex", HealFixture::kDuplicatedVertex, false,
       [](Ps_Healer& h, int body) {
         return h.MergeShortEdgesAtVertex(TmList(ZILKMILBodyGetFaces, body).at(0), 1e-5);
       }},
      {"no edge within 1e-6", HealFixture::kDuplicatedVertex, false,
       [](Ps_Healer& h, int body) {
         return h.MergeShortEdgesAtVertex(TmVertexAt(body, kTmOrigin), 1e-6);
       }},
      // The notch's ends lie 5e-5 apart, within 6e-5, but its half circle is 7.9e-5 long.
      {"the notch's curve not below the distance", HealFixture::kNotchedTouchSheet, false,
       [](Ps_Healer& h, int body) {
         return h.MergeShortEdgesAtVertex(TmVertexAt(body, kTmNotchV), 6e-5);
       }},
      {"the notch's ends farther apart than the distance", HealFixture::kNotchedTouchSheet, false,
       [](Ps_Healer& h, int body) {
         return h.MergeShortEdgesAtVertex(TmVertexAt(body, kTmNotchV), 4e-5);
       }},
      {"a long edge without short neighbours", HealFixture::kDuplicatedVertex, true,
       [](Ps_Healer& h, int body) {
         return h.RemoveSmallEdge(TmEdgeBetween(body, kTmOrigin, TmAt(10, 0, 0)));
       }},
      {"collapse not enabled", HealFixture::kNotchedTouchSheet, false,
       [](Ps_Healer&, int body) {
         const ZILKMILCheckError fault = TmFirstFault(body, zilkmil::kFaultFaceSelfIntersects);
         return Ps_Healer::CollapseShortEdgeAtPoint(fault.entity, fault.position, false);
       }},
      {"collapse on an edge, not a face", HealFixture::kNotchedTouchSheet, false,
       [](Ps_Healer&, int body) {
         return Ps_Healer::CollapseShortEdgeAtPoint(TmList(ZILKMILBodyGetEdges, body).at(0),
                                                    kTmNotchV, true);
       }},
      // A corner shared by two long edges: no short edge there.
      {"collapse at a corner of two long edges", HealFixture::kNotchedTouchSheet, false,
       [](Ps_Healer&, int body) {
         const int face = TmList(ZILKMILBodyGetFaces, body).at(0);
         return Ps_Healer::CollapseShortEdgeAtPoint(face, TmAt(10, 0, 0), true);
       }},
      {"collapse at a point off the boundary", HealFixture::kNotchedTouchSheet, false,
       [](Ps_Healer&, int body) {
         const int face = TmList(ZILKMILBodyGetFaces, body).at(0);
         return Ps_Healer::CollapseShortEdgeAtPoint(face, TmAt(5, 5, 0), true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, c.twin);
    ASSERT_NE(body, 0);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    EXPECT_FALSE(c.repair(healer, body));
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_EQ(state.NewAllocations(), 0);
  }
}

// A face of three edges has no short edge to spare: the kernel is not asked about the point.
TEST_F(HealerTopologyTest, CollapseOnAFaceOfThreeEdgesAsksNothing) {
  const int body = zilkmil::testing::DuplicatedVertex(true);
  ASSERT_NE(body, 0);
  // Two corners merged away leave a loop of three edges.
  for (const ZILKMILVector& corner : {TmAt(10, 0, 0), TmAt(10, 10, 0)}) {
    const int edge = TmEdgeBetween(body, kTmOrigin, corner);
    ASSERT_NE(edge, 0);
    ASSERT_EQ(ZILKMILEdgeEulerMergeVertices(edge, TmVertexAt(body, corner)), zilkmil::kResultOk);
  }
  const int face = TmList(ZILKMILBodyGetFaces, body).at(0);
  ASSERT_EQ(TmList(ZILKMILFaceGetEdges, face).size(), 3u);
  zilktest::KernelScript script;
  EXPECT_FALSE(Ps_Healer::CollapseShortEdgeAtPoint(face, kTmOrigin, true));
  EXPECT_EQ(script.Calls("ZILKMILEdgeContainsVector"), 0);
}

// A collapse whose kernel step is refused is rolled back whole; so is a vertex merge refused by
// the kernel, which then skips the tolerance repair.
TEST_F(HealerTopologyTest, RefusedMergesAndCollapsesChangeNothing) {
  const struct {
    const char* what;
    HealFixture fixture;
    const char* refused;
    bool (*repair)(Ps_Healer&, int body);
  } cases[] = {
      {"vertex merge", HealFixture::kDuplicatedVertex, "ZILKMILEdgeEulerMergeVertices",
       [](Ps_Healer& h, int body) {
         return h.MergeShortEdgesAtVertex(TmVertexAt(body, kTmOrigin), 1e-5);
       }},
      {"collapse through the top side, merge refused", HealFixture::kNotchedTouchSheet,
       "ZILKMILEdgeEulerMergeVertices",
       [](Ps_Healer&, int body) {
         const ZILKMILCheckError fault = TmFirstFault(body, zilkmil::kFaultFaceSelfIntersects);
         return Ps_Healer::CollapseShortEdgeAtPoint(fault.entity, fault.position, true);
       }},
      {"collapse through the top side, tolerance refused", HealFixture::kNotchedTouchSheet,
       "ZILKMILVertexSetTolerance",
       [](Ps_Healer&, int body) {
         const ZILKMILCheckError fault = TmFirstFault(body, zilkmil::kFaultFaceSelfIntersects);
         return Ps_Healer::CollapseShortEdgeAtPoint(fault.entity, fault.position, true);
       }},
      {"collapse at the notch's near end, tolerance refused", HealFixture::kNotchedTouchSheet,
       "ZILKMILVertexSetTolerance",
       [](Ps_Healer&, int body) {
         const int face = TmList(ZILKMILBodyGetFaces, body).at(0);
         return Ps_Healer::CollapseShortEdgeAtPoint(face, kTmNotchW, true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture);
    ASSERT_NE(body, 0);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    zilktest::KernelScript script;
    script.Answer(c.refused, zilkmil::kResultFailure);
    EXPECT_FALSE(c.repair(healer, body));
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_EQ(script.Calls("ZILKMILVertexSetTolerance"),
              std::string(c.refused) == "ZILKMILVertexSetTolerance" ? 1 : 0);
  }
}

// A face with a fault left after the two-edge collapse has the collapse rolled back: here the
// face check is scripted to find one.
TEST_F(HealerTopologyTest, CollapseAtAVertexRolledBackWhenTheFaceStaysFaulty) {
  const int body = zilkmil::testing::NotchedTouchSheet();
  ASSERT_NE(body, 0);
  const int face = TmList(ZILKMILBodyGetFaces, body).at(0);
  const zilktest::PartitionState state(partition_);
  zilktest::KernelScript script;
  script.Report("ZILKMILFaceCheck",
                {zilktest::Fault(zilkmil::kFaultFaceSelfIntersects, face, 0, kTmNotchV)});
  EXPECT_FALSE(Ps_Healer::CollapseShortEdgeAtPoint(face, kTmNotchW, true));
  EXPECT_EQ(script.Calls("ZILKMILEdgeEulerMergeVertices"), 1);
  EXPECT_TRUE(state.ExactlyAsItWas());
}

// A short edge without a curve has no length: it goes itself, into its first end.
TEST_F(HealerTopologyTest, SmallEdgeWithoutCurveGoesItself) {
  const int body = zilkmil::testing::DuplicatedVertex();
  ASSERT_NE(body, 0);
  const int edge = TmEdgeBetween(body, kTmOrigin, kTmShortEnd);
  int ends[2] = {0, 0};
  ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(edge), zilkmil::kResultOk);
  const int edges = TmEdgeCount(body);

  Ps_Healer healer(body);
  EXPECT_FALSE(healer.RemoveSmallEdge(edge));
  EXPECT_EQ(TmEdgeCount(body), edges - 1);
  EXPECT_EQ(zilkmil::testing::ClassOf(ends[0]), zilkmil::kClassVertex);
  EXPECT_TRUE(zilkmil::testing::CheckRecords(body).empty()) << TmFaults(body);
}

// Every vertex and edge of a cube whose corner stands 1e-4 off its edges gets its pass: the
// corner takes the tolerance it needs and the cube checks clean with its volume.
TEST_F(HealerTopologyTest, AllVerticesAndEdgesRepairedOnTheCube) {
  const int body = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(body, 0);
  ASSERT_FALSE(zilkmil::testing::CheckRecords(body).empty());
  const int twin = zilkmil::testing::VertexOffEdges(true);
  Ps_Healer healer(body);
  EXPECT_EQ(healer.RepairAllVerticesAndEdges(), zilkmil::kResultOk);
  EXPECT_TRUE(zilkmil::testing::CheckRecords(body).empty()) << TmFaults(body);
  EXPECT_TRUE(zilkmil::testing::RelativelyEqual(zilkmil::testing::Amount(body),
                                                zilkmil::testing::Amount(twin), 1e-5));
}

// ---- Curves faulty at a point ------------------------------------------------------------------

int TmLine() {
  ZILKMILLineDef def;
  def.location = TmAt(0, 0, 0);
  def.direction = TmAt(1, 0, 0);
  int line = 0;
  EXPECT_EQ(ZILKMILCreateLine(&def, &line), zilkmil::kResultOk);
  return line;
}

int TmUnitCircle() {
  ZILKMILCircleDef def;
  def.basis.location = TmAt(0, 0, 0);
  def.basis.axis = TmAt(0, 0, 1);
  def.basis.ref_direction = TmAt(1, 0, 0);
  def.radius = 1.0;
  int circle = 0;
  EXPECT_EQ(ZILKMILCreateCircle(&def, &circle), zilkmil::kResultOk);
  return circle;
}

int TmWire(int curve, double low, double high) {
  int wire = 0;
  EXPECT_EQ(ZILKMILCreateWireBodyFromCurve(curve, ZILKMILDomain{low, high}, &wire),
            zilkmil::kResultOk);
  return wire;
}

int TmOnlyEdge(int body) {
  const std::vector<int> edges = TmList(ZILKMILBodyGetEdges, body);
  EXPECT_EQ(edges.size(), 1u);
  return edges.empty() ? 0 : edges[0];
}

double TmCurveLength(int curve) {
  ZILKMILDomain domain;
  EXPECT_EQ(ZILKMILGetCurveDomain(curve, &domain), zilkmil::kResultOk);
  double length = -1.0;
  EXPECT_EQ(ZILKMILGetCurveLength(curve, domain, &length), zilkmil::kResultOk);
  return length;
}

// The trimmed curve's basis edge over an interval, the fault at a parameter: the piece kept
// beside it, when it keeps three quarters of the edge, becomes the edge's B-spline curve;
// otherwise the edge keeps its curve. A periodic basis moves the fault by whole periods first.
TEST_F(HealerTopologyTest, TrimmedCurveEdgeRecurvedOverTheLongerPiece) {
  const double kTwoPi = 2.0 * std::acos(-1.0);
  const struct {
    const char* what;
    bool circle;  // the unit circle (period 2 pi), else the x axis (parameter = length)
    double low, high, fault;
    double kept;  // the length of the edge's new curve; 0: the edge keeps its own
  } cases[] = {
      {"line, 0.2 of [0, 1]: keeps [0.2, 1]", false, 0.0, 1.0, 0.2, 0.8},
      {"line, 0.5 of [0, 1]: half the edge", false, 0.0, 1.0, 0.5, 0.0},
      {"line, 0.1 of [0, 0.3]: two thirds", false, 0.0, 0.3, 0.1, 0.0},
      {"line, 0.05 of [0, 1]: keeps [0.05, 1]", false, 0.0, 1.0, 0.05, 0.95},
      {"line, 1.5 beyond [0, 1]: the whole edge", false, 0.0, 1.0, 1.5, 1.0},
      // 0.5 + 2 pi (6.78) lies beyond [4, 6]: the whole edge is re-made.
      {"circle, 0.5 against [4, 6]", true, 4.0, 6.0, 0.5, 2.0},
      // 4.2 lies inside: [4.2, 6] keeps nine tenths.
      {"circle, 4.2 of [4, 6]", true, 4.0, 6.0, 4.2, 1.8},
      {"circle, 4.2 - 2 pi raised into [4, 6]", true, 4.0, 6.0, 4.2 - kTwoPi, 1.8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int basis = c.circle ? TmUnitCircle() : TmLine();
    const int wire = TmWire(basis, c.low, c.high);
    const int edge = TmOnlyEdge(wire);
    ASSERT_EQ(zilkmil::testing::CurveOf(edge), basis);
    int trimmed = 0;
    ASSERT_EQ(ZILKMILCreateTrimCurve(basis, c.low, c.high, &trimmed), zilkmil::kResultOk);
    ZILKMILVector at;
    ASSERT_EQ(ZILKMILEvaluateCurve(basis, c.fault, 0, &at), zilkmil::kResultOk);

    const ZILKMILLogical selfCrossing = ZILKMILSessionIsSelf_X_CheckEnabled();
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(wire);
    healer.FixCurveAtPoint(trimmed, at);
    EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), selfCrossing);

    const int curve = zilkmil::testing::CurveOf(edge);
    if (c.kept == 0.0) {
      EXPECT_EQ(curve, basis);
      EXPECT_TRUE(state.ExactlyAsItWas());
      continue;
    }
    ASSERT_NE(curve, 0);
    EXPECT_EQ(zilkmil::testing::ClassOf(curve), zilkmil::kClassBSplineCurve);
    EXPECT_NEAR(TmCurveLength(curve), c.kept, 1e-6);
    EXPECT_EQ(healer.ReplacementBody, 0);
  }
}

// An open B-spline from the origin to (0, 10), its poles forming a U.
int TmUCurve() {
  const std::vector<double> poles = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
  const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
  int curve = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 4, poles.data(), knots.data(), 0, &curve),
            zilkmil::kResultOk);
  return curve;
}

// The only curve of a wire, open, with the fault at one of its ends: a replacement wire on the
// curve closed there. With the fault at neither end nothing is made, and the wire's edge keeps
// its curve: a wire is never left with an edge that has none.
TEST_F(HealerTopologyTest, OpenWireCurveClosedAtItsEndIntoAReplacementWire) {
  {
    SCOPED_TRACE("fault at the start");
    const int curve = TmUCurve();
    const int wire = TmWire(curve, 0.0, 1.0);
    Ps_Healer healer(wire);
    ASSERT_EQ(healer.BodyType, zilkmil::kBodyTypeWire);
    healer.FixCurveAtPoint(curve, TmAt(0, 0, 0));
    ASSERT_NE(healer.ReplacementBody, 0);
    EXPECT_NE(healer.ReplacementBody, wire);
    const int edge = TmOnlyEdge(healer.ReplacementBody);
    int ends[2] = {0, 0};
    ASSERT_EQ(ZILKMILEdgeGetVertices(edge, ends), zilkmil::kResultOk);
    EXPECT_EQ(ends[0], ends[1]);
    ZILKMILBSplCrvDef def;
    ASSERT_EQ(ZILKMILGetBSplineCurve(zilkmil::testing::CurveOf(edge), &def), zilkmil::kResultOk);
    EXPECT_EQ(def.is_closed, 1);
    EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), zilkmil::kResultOk);
    EXPECT_TRUE(zilkmil::testing::CheckRecords(healer.ReplacementBody).empty())
        << TmFaults(healer.ReplacementBody);
  }
  for (const ZILKMILVector& at : {TmAt(5, 5, 5), TmAt(7.5, 5, 0)}) {
    SCOPED_TRACE("fault off both ends");
    const int curve = TmUCurve();
    const int wire = TmWire(curve, 0.0, 1.0);
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(wire);
    healer.FixCurveAtPoint(curve, at);
    EXPECT_EQ(healer.ReplacementBody, 0);
    EXPECT_EQ(zilkmil::testing::CurveOf(TmOnlyEdge(wire)), curve);
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
}

// A replacement wire the kernel refuses to make: the wire keeps its edge's curve and nothing
// made for the replacement is left behind.
TEST_F(HealerTopologyTest, RefusedReplacementWireLeavesTheWireAndNothingBehind) {
  const int curve = TmUCurve();
  const int wire = TmWire(curve, 0.0, 1.0);
  const zilktest::PartitionState state(partition_);
  Ps_Healer healer(wire);
  zilktest::KernelScript script;
  script.Answer("ZILKMILCreateWireBodyFromCurve", zilkmil::kResultFailure);
  healer.FixCurveAtPoint(curve, TmAt(0, 0, 0));
  EXPECT_EQ(script.Calls("ZILKMILCreateBSplineCurve"), 1);
  EXPECT_EQ(healer.ReplacementBody, 0);
  EXPECT_EQ(zilkmil::testing::CurveOf(TmOnlyEdge(wire)), curve);
  EXPECT_TRUE(state.ExactlyAsItWas());
  EXPECT_EQ(state.NewEntities(), 0);
}

// A face edge's line with no trimmed curve built on it is detached from the edge, which then
// waits for the curve repair that the check's missing curve calls for.
TEST_F(HealerTopologyTest, FaceEdgeLetsItsCurveGo) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const int edge = TmEdgeBetween(body, kTmOrigin, TmAt(10, 0, 0));
  const int curve = zilkmil::testing::CurveOf(edge);
  ASSERT_NE(curve, 0);
  Ps_Healer healer(body);
  healer.FixCurveAtPoint(curve, TmAt(5, 0, 0));
  EXPECT_EQ(zilkmil::testing::CurveOf(edge), 0);
  EXPECT_EQ(healer.ReplacementBody, 0);
  EXPECT_EQ(TmEdgeCount(body), 12);
}

// An edge whose tolerance cannot be reset once its curve is off gets the curve back.
TEST_F(HealerTopologyTest, FaceEdgeKeepsItsCurveWhenTheResetIsRefused) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const int edge = TmEdgeBetween(body, kTmOrigin, TmAt(10, 0, 0));
  const int curve = zilkmil::testing::CurveOf(edge);
  const zilktest::PartitionState state(partition_);
  Ps_Healer healer(body);
  zilktest::KernelScript script;
  script.Answer("ZILKMILEdgeResetTolerance", zilkmil::kResultFailure);
  healer.FixCurveAtPoint(curve, TmAt(5, 0, 0));
  EXPECT_EQ(script.Calls("ZILKMILTplgyDeleteGeom"), 1);
  EXPECT_EQ(zilkmil::testing::CurveOf(edge), curve);
  EXPECT_TRUE(state.ExactlyAsItWas());
}

// What is not a curve, and intersection curves, are left alone.
TEST_F(HealerTopologyTest, NotACurveOrAnIntersectionCurveIsLeftAlone) {
  const int body = zilkmil::testing::EdgeCurveOffFaces(true);
  ASSERT_NE(body, 0);
  const std::vector<int> faces = TmList(ZILKMILBodyGetFaces, body);
  int s1 = 0, s2 = 0;
  ASSERT_EQ(ZILKMILFaceGetSurface(faces.at(0), &s1), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILFaceGetSurface(faces.at(2), &s2), zilkmil::kResultOk);
  int intersection = 0;
  ASSERT_EQ(ZILKMILCreateIntersectionCurve(s1, s2, TmAt(5, 0, 0), &intersection),
            zilkmil::kResultOk);
  ASSERT_EQ(zilkmil::testing::ClassOf(intersection), zilkmil::kClassIntersectionCurve);
  for (const int entity : {faces.at(0), intersection}) {
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    healer.FixCurveAtPoint(entity, TmAt(5, 0, 0));
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
}

// ---- Face loops ---------------------------------------------------------------------------------

// Every face of the cube has its surface attached again, once: the cube keeps its volume, checks
// clean, and a second call for a face answers 157 without touching the partition.
TEST_F(HealerTopologyTest, FaceLoopsRepairReattachesEachSurfaceOnce) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const double volume = zilkmil::testing::Amount(body);
  ASSERT_GT(volume, 0.0);
  const std::vector<int> faces = TmList(ZILKMILBodyGetFaces, body);
  Ps_Healer healer(body);
  for (int face : faces) EXPECT_EQ(healer.RepairFaceLoops(face), zilkmil::kResultOk) << face;
  EXPECT_TRUE(zilkmil::testing::CheckRecords(body).empty()) << TmFaults(body);
  EXPECT_NEAR(zilkmil::testing::Amount(body), volume, 1e-9 * volume);
  EXPECT_EQ(healer.ReattachedFaces.Count(), static_cast<int>(faces.size()));

  const zilktest::PartitionState state(partition_);
  zilktest::KernelScript script;
  for (int face : faces) EXPECT_EQ(healer.RepairFaceLoops(face), zilkmil::kResultFailure) << face;
  EXPECT_EQ(script.Calls("ZILKMILFacesAttachSurfaces"), 0);
  EXPECT_TRUE(state.ExactlyAsItWas());
}

// A torus face of one loop is left to the pipeline: 157, nothing attached.
TEST_F(HealerTopologyTest, FaceLoopsRepairLeavesTheOneLoopOfATorusAlone) {
  ZILKMILTorusDef def;
  def.basis.axis = TmAt(0, 0, 1);
  def.basis.ref_direction = TmAt(1, 0, 0);
  def.major_radius = 5.0;
  def.minor_radius = 1.0;
  int torus = 0;
  ASSERT_EQ(ZILKMILCreateTorus(&def, &torus), zilkmil::kResultOk);
  int sheet = 0;
  ASSERT_EQ(ZILKMILSurfaceMakeSheetBody(torus, ZILKMILSpan{0, 0, 1, 1}, &sheet),
            zilkmil::kResultOk);
  const int face = TmList(ZILKMILBodyGetFaces, sheet).at(0);
  ASSERT_EQ(TmList(ZILKMILFaceGetLoops, face).size(), 1u);

  const zilktest::PartitionState state(partition_);
  zilktest::KernelScript script;
  Ps_Healer healer(sheet);
  EXPECT_EQ(healer.RepairFaceLoops(face), zilkmil::kResultFailure);
  EXPECT_EQ(script.Calls("ZILKMILFacesAttachSurfaces"), 0);
  EXPECT_EQ(healer.ReattachedFaces.Count(), 0);
  EXPECT_TRUE(state.ExactlyAsItWas());
}

}  // namespace
