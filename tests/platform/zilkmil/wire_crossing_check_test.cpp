// The body check of wire and mixed bodies finds wire edges that cross: an edge curve running
// through itself (fault 26 at the crossing) and two edges meeting away from a shared vertex
// (fault 11 at the meeting point); sound wires, closed edges and near misses stay clean.
#include <algorithm>
#include <cmath>
#include <vector>

#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::Dist;
using zilkmil::testing::V;

namespace {

// A cubic Bezier from (0,0,0) to (3,0,0) through a loop: symmetric under x -> 3 - x with
// t -> 1 - t, it passes (1.5, 2, 0) at t = 1/2 -+ sqrt(3)/6. `lift` moves the third pole off the
// plane so that the two passes miss each other.
int WxLoopCurve(double lift = 0.0) {
  const double vertices[] = {0, 0, 0, 4, 4, 0, -1, 4, lift, 3, 0, 0};
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateBSplineCurve_2(3, 4, 4, vertices, knots, 0, &tag), kResultOk);
  return tag;
}

// A line from one point towards another, parametrised by length; its interval is [0, length].
int WxLine(ZILKMILVector from, ZILKMILVector to, ZILKMILDomain* interval) {
  const double length = Dist(from, to);
  ZILKMILLineDef def;
  def.location = from;
  def.direction = V((to.x - from.x) / length, (to.y - from.y) / length, (to.z - from.z) / length);
  int tag = 0;
  EXPECT_EQ(ZILKMILCreateLine(&def, &tag), kResultOk);
  *interval = {0.0, length};
  return tag;
}

// A wire of straight edges between the points (and the extra segments).
int WxPolyline(const std::vector<ZILKMILVector>& points, bool allowDisjoint = false,
               std::vector<std::pair<ZILKMILVector, ZILKMILVector>> extra = {}) {
  std::vector<int> curves;
  std::vector<ZILKMILDomain> intervals;
  auto add = [&](ZILKMILVector from, ZILKMILVector to) {
    ZILKMILDomain interval;
    curves.push_back(WxLine(from, to, &interval));
    intervals.push_back(interval);
  };
  for (size_t i = 0; i + 1 < points.size(); ++i) add(points[i], points[i + 1]);
  for (const auto& [from, to] : extra) add(from, to);
  ZILKMILCreateWireBodyFromCurveOpt options;
  options.check = 0;
  options.allow_disjoint = allowDisjoint ? 1 : 0;
  int body = 0, n = 0;
  EXPECT_EQ(
      ZILKMILCreateWireBodyFromCurve_2(static_cast<int>(curves.size()), curves.data(),
                                       intervals.data(), &options, &body, &n, nullptr, nullptr),
      kResultOk);
  return body;
}

int WxWireOf(int curve, ZILKMILDomain interval) {
  int body = 0;
  EXPECT_EQ(ZILKMILCreateWireBodyFromCurve(curve, interval, &body), kResultOk);
  return body;
}

class WireCrossingCheck : public ZilkmilSession {
 protected:
  // Curves crossing themselves are made with the session's self-intersection check off.
  void SetUp() override {
    ZilkmilSession::SetUp();
    ZILKMILSessionSetSelf_X_CheckFlag(0);
  }
  std::vector<ZILKMILCheckError> Check(int body) { return zilkmil::testing::CheckRecords(body); }
};

TEST_F(WireCrossingCheck, CrossingsAreReportedAtThePlaceTheyHappen) {
  struct Case {
    const char* name;
    int (*make)();
    int code;                // 0: the wire checks clean
    ZILKMILVector position;  // where the crossing is
    int edges_named;         // 1: the edge; 2: both edges of the pair
  };
  const Case cases[] = {
      {"an edge curve looping through itself",
       [] {
         return WxWireOf(WxLoopCurve(), {0.0, 1.0});
       },
       kFaultGeomSelfIntersects, V(1.5, 2.0, 0.0), 1},
      {"a zigzag whose third edge runs back across the first",
       [] {
         return WxPolyline({V(0, 0, 0), V(2, 2, 0), V(2, 0, 0), V(0, 2, 0)});
       },
       kFaultWireSelfIntersects, V(1.0, 1.0, 0.0), 2},
      {"an edge ending on the middle of another, with a vertex of its own",
       [] {
         return WxPolyline({V(0, 0, 0), V(2, 0, 0), V(2, 1, 0), V(1, 1, 0), V(1, 0, 0)});
       },
       kFaultWireSelfIntersects, V(1.0, 0.0, 0.0), 2},
      {"the loop lifted so that its passes miss by about 3e-4",
       [] {
         return WxWireOf(WxLoopCurve(1e-3), {0.0, 1.0});
       },
       0,
       {},
       0},
      {"the loop cut before it closes",
       [] {
         return WxWireOf(WxLoopCurve(), {0.0, 0.6});
       },
       0,
       {},
       0},
      {"a closed triangle, meeting only at its vertices",
       [] {
         return WxPolyline({V(0, 0, 0), V(4, 0, 0), V(0, 3, 0), V(0, 0, 0)});
       },
       0,
       {},
       0},
      {"a whole circle, closing on its one vertex",
       [] {
         ZILKMILCircleDef def;
         def.radius = 2.0;
         int circle = 0;
         EXPECT_EQ(ZILKMILCreateCircle(&def, &circle), kResultOk);
         return WxWireOf(circle, {0.0, 2.0 * M_PI});
       },
       0,
       {},
       0},
      {"a hairpin of two edges folding back at a shallow angle",
       [] {
         return WxPolyline({V(0, 0, 0), V(5, 0, 0), V(0, 0.01, 0)});
       },
       0,
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = c.make();
    ASSERT_NE(body, 0);
    const std::vector<ZILKMILCheckError> faults = Check(body);
    if (c.code == 0) {
      EXPECT_TRUE(faults.empty()) << "first fault " << (faults.empty() ? 0 : faults[0].code);
      continue;
    }
    ASSERT_FALSE(faults.empty());
    const ZILKMILCheckError& first = faults[0];
    EXPECT_EQ(first.code, c.code);
    EXPECT_LT(Dist(first.position, c.position), 1e-6);
    const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
    if (c.code == kFaultGeomSelfIntersects) {
      // A fault of geometry names the geometry: the curve of one of the wire's edges.
      std::vector<int> curves;
      for (int edge : edges) {
        int curve = 0;
        EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), kResultOk);
        curves.push_back(curve);
      }
      EXPECT_NE(std::find(curves.begin(), curves.end(), first.entity), curves.end());
    } else {
      EXPECT_NE(std::find(edges.begin(), edges.end(), first.entity), edges.end());
    }
    if (c.edges_named == 2) {
      EXPECT_NE(std::find(edges.begin(), edges.end(), first.entity_2), edges.end());
      EXPECT_NE(first.entity_2, first.entity);
    }
    int count = 0;
    for (const ZILKMILCheckError& f : faults) count += f.code == c.code ? 1 : 0;
    EXPECT_EQ(count, 1) << "one fault per crossing edge or pair";
  }
}

TEST_F(WireCrossingCheck, DisjointWiresThatCrossAreReported) {
  // Two separate pieces of one wire body, crossing in a plus sign.
  const int body = WxPolyline({V(-1, 0, 0), V(1, 0, 0)}, true, {{V(0, -1, 0), V(0, 1, 0)}});
  const std::vector<ZILKMILCheckError> faults = Check(body);
  ASSERT_FALSE(faults.empty());
  EXPECT_EQ(faults[0].code, kFaultWireSelfIntersects);
  EXPECT_LT(Dist(faults[0].position, V(0, 0, 0)), 1e-6);
}

TEST_F(WireCrossingCheck, FaultLimitIsKept) {
  // Both the loop and the crossing pair would be reported; a limit of one gives one.
  ZILKMILDomain intervals[] = {{0.0, 1.0}, {0.0, 1.0}};
  const int loop = WxLoopCurve();
  const int cross = WxLine(V(0, 1, 0), V(3, 1, 0), &intervals[1]);
  const int curves[] = {loop, cross};
  ZILKMILCreateWireBodyFromCurveOpt options;
  options.check = 0;
  options.allow_disjoint = 1;
  int body = 0, n = 0;
  ASSERT_EQ(
      ZILKMILCreateWireBodyFromCurve_2(2, curves, intervals, &options, &body, &n, nullptr, nullptr),
      kResultOk);
  EXPECT_GE(Check(body).size(), 2u);
  ZILKMILBodyCheckOpt limited;
  limited.max_faults = 1;
  int count = -1;
  ZILKMILCheckError* faults = nullptr;
  ASSERT_EQ(ZILKMILCheckBody(body, &limited, &count, &faults), kResultOk);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(ZILKMILArrayDelete(faults), kResultOk);
}

}  // namespace
