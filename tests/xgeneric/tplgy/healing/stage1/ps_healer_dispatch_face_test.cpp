// The stage-1 dispatch of face faults on the catalogue's faulty bodies: a first slit record whose
// sliver removal stands ends the pass, later slit records and lone tangent breaks move the pass
// counter as the loop expects, bad loops take a face out once, a point imprint and a degenerate
// curve change the body as they should, and a loop through a vertex twice that is no figure
// eight changes nothing. Pass-counter effects are read from the loop state the dispatch was
// given.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "gk/gk_option.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_detail.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::HealFixture;
using zilktest::Fault;

// The body check with every switch on, as the healing loop's all-switch check runs it.
std::vector<ZILKMILCheckError> DftCheckAll(int body) {
  return zilkmil::testing::CheckRecords(body, zilkmil::testing::EverySwitch());
}

// The first record of the code the all-switch check reports on the body.
ZILKMILCheckError DftFirstFault(int body, int code) {
  for (const ZILKMILCheckError& f : DftCheckAll(body))
    if (f.code == code) return f;
  ADD_FAILURE() << "no fault " << code << " on the body";
  return Fault(code, 0);
}

Ps_FaultList DftList(const std::vector<ZILKMILCheckError>& records) {
  Ps_FaultList list;
  for (const ZILKMILCheckError& r : records) list.Add(r);
  return list;
}

std::vector<int> DftTags(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

bool DftNear(double a, double b, double relative) {
  return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

// The body is one valid body: neither check finds anything.
void DftExpectClean(int body) {
  EXPECT_TRUE(zilkmil::testing::CheckRecords(body).empty())
      << zilkmil::testing::DescribeRecords(zilkmil::testing::CheckRecords(body));
  EXPECT_TRUE(DftCheckAll(body).empty()) << zilkmil::testing::DescribeRecords(DftCheckAll(body));
}

ZILKMILVector DftAt(double x, double y, double z) {
  ZILKMILVector v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// The ends of an edge, in the order its curve runs.
std::pair<ZILKMILVector, ZILKMILVector> DftEnds(int edge) {
  int curve = 0, curveClass = 0;
  ZILKMILVector start{}, end{};
  ZILKMILDomain interval{};
  ZILKMILLogical sense = 1;
  EXPECT_EQ(ZILKMILEdgeGetGeometry(edge, 1, &curve, &curveClass, &start, &end, &interval, &sense),
            zilkmil::kResultOk);
  return {start, end};
}

class HealerDispatchFaceTest : public TopologySession {};

// The sliver cube's slit record first in the list: the sliver removal takes the whole list and
// stands, so the pass ends there; the record after it (the same sliver, now gone) is not
// dispatched, and the next check finds the cube whole and clean.
TEST_F(HealerDispatchFaceTest, FirstSlitRecordWhoseSliversGoEndsThePass) {
  const int twin = zilkmil::testing::SliverFaceCube(true);
  const int body = zilkmil::testing::SliverFaceCube();
  ASSERT_NE(twin, 0);
  ASSERT_NE(body, 0);
  const ZILKMILCheckError slit = DftFirstFault(body, zilkmil::kFaultFaceSelfIntersects);
  ASSERT_NE(slit.entity, 0);

  Ps_Healer healer(body);
  Ps_Healer::HealingLoop loop;
  std::vector<std::pair<int, int>> dispatched;  // (pass, index)
  auto dispatch = [&](Ps_Healer::HealingLoop& state, const Ps_FaultList& faults, int index) {
    dispatched.emplace_back(state.pass, index);
    return ps_healerdispatch::DispatchFaceFault(healer, state, faults, index);
  };
  {
    zilktest::KernelScript script;
    // The first check of the loop reports the sliver twice; the checks after it are the kernel's.
    script.Report("ZILKMILCheckBody", {slit, slit});
    EXPECT_EQ(healer.RunFaultLoop(loop, dispatch), zilkmil::kResultOk);
  }
  ASSERT_FALSE(dispatched.empty());
  EXPECT_EQ(dispatched, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(loop.faultCount, 0);
  EXPECT_EQ(healer.Body, body);
  EXPECT_EQ(DftTags(ZILKMILBodyGetFaces, body).size(), 6u);
  DftExpectClean(body);
  EXPECT_TRUE(DftNear(zilkmil::testing::Amount(body), zilkmil::testing::Amount(twin), 1e-6));
}

// The short-edge collapse of a slit record: on a later record (or on the first when the sheet's
// spikes are not being cured) a short edge collapsed at the record's position lowers a third pass
// to the second (other passes stay) and ends the record there; a position where nothing
// collapses leaves the counter alone. The first record of a sheet whose spikes are cured goes
// to the spike cure instead: no collapse, no change to the counter.
TEST_F(HealerDispatchFaceTest, SlitRecordLowersTheThirdPassOnlyWhenTheCollapseStands) {
  const struct {
    const char* what;
    int index;        // of the slit record in a list of two
    bool cureSpikes;  // XGeneric_CureSpikes
    bool atTouch;     // the record's own position (else a point inside the face)
    int passBefore;
    int passAfter;
    bool collapses;  // the notch goes: the sheet is its twin
  } cases[] = {
      {"later record, collapse at pass 3", 1, false, true, 3, 2, true},
      {"later record, collapse at pass 2", 1, false, true, 2, 2, true},
      {"later record, collapse at pass 4", 1, false, true, 4, 4, true},
      {"later record, nothing to collapse at pass 3", 1, false, false, 3, 3, false},
      {"later record with spikes cured, collapse at pass 3", 1, true, true, 3, 2, true},
      {"first record, collapse at pass 3", 0, false, true, 3, 2, true},
      {"first record of a sheet with spikes cured", 0, true, true, 3, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Ps_OptionDoc::CureSpikes->SetValue(c.cureSpikes).IsSuccess());
    const int twin = zilkmil::testing::NotchedTouchSheet(true);
    const int body = zilkmil::testing::NotchedTouchSheet();
    ASSERT_NE(body, 0);
    ZILKMILCheckError slit = DftFirstFault(body, zilkmil::kFaultFaceSelfIntersects);
    if (!c.atTouch) slit.position = DftAt(5, 5, 0);
    const size_t edges = DftTags(ZILKMILBodyGetEdges, body).size();
    std::vector<ZILKMILCheckError> records(2, Fault(zilkmil::kFaultBadLoops, slit.entity));
    records[static_cast<size_t>(c.index)] = slit;

    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    loop.pass = c.passBefore;
    EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, DftList(records), c.index));
    EXPECT_EQ(loop.pass, c.passAfter);
    if (c.collapses) {
      EXPECT_EQ(DftTags(ZILKMILBodyGetEdges, body).size(), edges - 1);
      DftExpectClean(body);
      EXPECT_TRUE(DftNear(zilkmil::testing::Amount(body), zilkmil::testing::Amount(twin), 1e-6));
    }
  }
}

// A later slit record on a two-edge face of no area, whatever the kernel's version: the face is
// unslit and the redundant topology goes, leaving the plain cube.
TEST_F(HealerDispatchFaceTest, LaterSlitRecordUnslitsAFaceOfNoArea) {
  for (const int major : {14, 15}) {
    SCOPED_TRACE(major);
    ZILKMILNativeSystemVersion version;
    version.value[0] = major;
    ASSERT_EQ(ZILKMILSessionSetNativeVersion(&version), zilkmil::kResultOk);
    const int twin = zilkmil::testing::SliverFaceCube(true);
    const int body = zilkmil::testing::SliverFaceCube();
    ASSERT_NE(body, 0);
    const ZILKMILCheckError slit = DftFirstFault(body, zilkmil::kFaultFaceSelfIntersects);
    const Ps_FaultList list = DftList({Fault(zilkmil::kFaultNotG1, body), slit});

    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    loop.pass = 3;
    EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, list, 1));
    EXPECT_EQ(loop.pass, 3);
    EXPECT_EQ(DftTags(ZILKMILBodyGetFaces, body).size(), 6u);
    DftExpectClean(body);
    EXPECT_TRUE(DftNear(zilkmil::testing::Amount(body), zilkmil::testing::Amount(twin), 1e-6));
  }
}

// The clean-up after the unslit keeps to the faces around the slit: a vertex etched into the cube
// edge farthest from the slit, which separates nothing either, stays, while the slit goes.
TEST_F(HealerDispatchFaceTest, UnslitCleansOnlyAroundTheSlit) {
  const int body = zilkmil::testing::SliverFaceCube();
  ASSERT_NE(body, 0);
  const ZILKMILCheckError slit = DftFirstFault(body, zilkmil::kFaultFaceSelfIntersects);
  ASSERT_NE(slit.entity, 0);
  auto middle = [](int edge) {
    const auto [a, b] = DftEnds(edge);
    return DftAt(0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z));
  };
  const ZILKMILVector at = middle(DftTags(ZILKMILFaceGetEdges, slit.entity).at(0));
  int far = 0;
  double farthest = -1.0;
  for (int edge : DftTags(ZILKMILBodyGetEdges, body)) {
    const double d = zilkmil::testing::Dist(middle(edge), at);
    if (d > farthest) farthest = d, far = edge;
  }
  ZILKMILPointDef def;
  def.position = middle(far);
  int point = 0, etched = 0, piece = 0;
  ASSERT_EQ(ZILKMILCreatePoint(&def, &point), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILEdgeEtchPoint(far, point, &etched, &piece), zilkmil::kResultOk);
  const size_t edges = DftTags(ZILKMILBodyGetEdges, body).size();
  const Ps_FaultList list = DftList({Fault(zilkmil::kFaultNotG1, body), slit});

  Ps_Healer healer(body);
  Ps_Healer::HealingLoop loop;
  loop.pass = 3;
  EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, list, 1));
  EXPECT_EQ(DftTags(ZILKMILBodyGetFaces, body).size(), 6u);
  EXPECT_TRUE(zilkmil::testing::Alive(etched)) << "outside the repaired region";
  EXPECT_EQ(DftTags(ZILKMILBodyGetEdges, body).size(), 13u) << "the cube's and the etched piece";
  EXPECT_LT(DftTags(ZILKMILBodyGetEdges, body).size(), edges);
  DftExpectClean(body);
}

// A tangent break on a face: the face repair that stands lowers the counter only when the
// record is the pass's only one; a refused repair never does. An edge's record leaves it alone.
TEST_F(HealerDispatchFaceTest, LoneTangentBreakOnARepairedFaceLowersThePass) {
  const struct {
    const char* what;
    int records;    // records in the list, the tangent break first
    bool refused;   // the kernel's face repair refuses
    bool onEdge;    // the record names an edge, not a face
    int passAfter;  // from 3
  } cases[] = {
      {"lone record, repair stands", 1, false, false, 2},
      {"two records, repair stands", 2, false, false, 3},
      {"lone record, repair refused", 1, true, false, 3},
      {"lone record on an edge", 1, false, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const double volume = zilkmil::testing::Amount(body);
    const int entity = c.onEdge ? DftTags(ZILKMILBodyGetEdges, body).at(0)
                                : DftTags(ZILKMILBodyGetFaces, body).at(0);
    std::vector<ZILKMILCheckError> records(static_cast<size_t>(c.records),
                                           Fault(zilkmil::kFaultNotG1, entity));
    const Ps_FaultList list = DftList(records);

    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    loop.pass = 3;
    loop.unfixedG1 = true;
    zilktest::KernelScript script;
    if (c.refused) script.Answer("ZILKMILFaceRepair", zilkmil::kResultFailure);
    EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, list, 0));
    EXPECT_EQ(loop.pass, c.passAfter);
    DftExpectClean(body);
    EXPECT_TRUE(DftNear(zilkmil::testing::Amount(body), volume, 1e-9));
  }
}

// A face whose loops the loop repair gives up on (its one re-attachment was spent) is taken out,
// however often its records come; a face the repair put right stays in.
TEST_F(HealerDispatchFaceTest, FaceWithLoopsBeyondRepairIsTakenOutOnce) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  ASSERT_NE(body, 0);
  const std::vector<int> faces = DftTags(ZILKMILBodyGetFaces, body);
  Ps_Healer healer(body);
  Ps_Healer::HealingLoop loop;
  const Ps_FaultList list =
      DftList({Fault(zilkmil::kFaultBadLoops, faces[0]), Fault(zilkmil::kFaultBadLoops, faces[0]),
               Fault(zilkmil::kFaultBadLoops, faces[1])});
  // The first record spends the face's re-attachment, which stands on a valid cube; the second
  // finds it spent (157) and takes the face out; the third puts a fresh face right.
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, list, i));
  // Once more, for a face already listed.
  EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, list, 1));
  ASSERT_EQ(loop.facesTakenOut.Count(), 1);
  EXPECT_EQ(loop.facesTakenOut[0], faces[0]);
  DftExpectClean(body);
}

// A loop through a vertex twice on a face that is no one-face figure eight: nothing is rebuilt,
// the pass goes on, its counter and the full-check mark stay as they were and no body is made. A
// sheet is exactly as it was; a solid may only have lost redundant topology (the valid cube has
// none: its faces, edges and volume stay).
TEST_F(HealerDispatchFaceTest, LoopThroughAVertexTwiceOnAnotherFaceLeavesThePassAlone) {
  const struct {
    const char* what;
    HealFixture fixture;
    bool twin;
  } cases[] = {
      {"valid solid cube", HealFixture::kVertexOffEdges, true},
      {"bow-tie sheet", HealFixture::kBowTieSheet, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, c.twin);
    ASSERT_NE(body, 0);
    const int face = DftTags(ZILKMILBodyGetFaces, body).at(0);
    const size_t faces = DftTags(ZILKMILBodyGetFaces, body).size();
    const size_t edges = DftTags(ZILKMILBodyGetEdges, body).size();
    // A crossing boundary has no area to measure.
    const double amount = c.twin ? zilkmil::testing::Amount(body) : 0.0;
    const zilktest::PartitionState before(partition_);
    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    loop.pass = 2;
    const Ps_FaultList list = DftList({Fault(zilkmil::kFaultLoopVertexTwice, face)});
    EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, list, 0));
    EXPECT_EQ(loop.pass, 2);
    EXPECT_FALSE(loop.fullCheckDone);
    EXPECT_EQ(healer.ResultBodies.Count(), 0);
    EXPECT_EQ(healer.ReplacementBody, 0);
    EXPECT_EQ(DftTags(ZILKMILBodyGetFaces, body).size(), faces);
    EXPECT_EQ(DftTags(ZILKMILBodyGetEdges, body).size(), edges);
    EXPECT_EQ(before.NewAllocations(), 0);
    if (c.twin) {
      DftExpectClean(body);
      EXPECT_TRUE(DftNear(zilkmil::testing::Amount(body), amount, 1e-9));
    } else {
      EXPECT_TRUE(before.ExactlyAsItWas());
      EXPECT_EQ(before.NewEntities(), 0);
    }
  }
}

// A point the face's boundary must pass through: on an edge it becomes a vertex splitting that
// edge, the cube staying valid and whole; at a corner or inside the face nothing changes and no
// free point is left behind.
TEST_F(HealerDispatchFaceTest, PointImprintSplitsTheEdgeItLiesOn) {
  enum class Where { kEdgeMiddle, kCorner, kInside };
  const struct {
    const char* what;
    Where where;
    size_t newEdges;
  } cases[] = {
      {"middle of an edge", Where::kEdgeMiddle, 1},
      {"a corner", Where::kCorner, 0},
      {"inside the face", Where::kInside, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const double volume = zilkmil::testing::Amount(body);
    const int face = DftTags(ZILKMILBodyGetFaces, body).at(0);
    const std::vector<int> faceEdges = DftTags(ZILKMILFaceGetEdges, face);
    ASSERT_EQ(faceEdges.size(), 4u);
    const auto ends = DftEnds(faceEdges[0]);
    const auto across = DftEnds(faceEdges[2]);
    ZILKMILVector at = ends.first;
    if (c.where == Where::kEdgeMiddle)
      at = DftAt((ends.first.x + ends.second.x) / 2, (ends.first.y + ends.second.y) / 2,
                 (ends.first.z + ends.second.z) / 2);
    if (c.where == Where::kInside)  // the middle of the square: between two opposite edges
      at = DftAt((ends.first.x + ends.second.x + across.first.x + across.second.x) / 4,
                 (ends.first.y + ends.second.y + across.first.y + across.second.y) / 4,
                 (ends.first.z + ends.second.z + across.first.z + across.second.z) / 4);
    const size_t edges = DftTags(ZILKMILBodyGetEdges, body).size();
    const zilktest::PartitionState before(partition_);

    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    const Ps_FaultList list = DftList({Fault(zilkmil::kFaultPointOnFace, face, 0, at)});
    EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, list, 0));
    EXPECT_EQ(DftTags(ZILKMILBodyGetEdges, body).size(), edges + c.newEdges);
    DftExpectClean(body);
    EXPECT_TRUE(DftNear(zilkmil::testing::Amount(body), volume, 1e-9));
    if (c.newEdges == 0) {
      EXPECT_TRUE(before.ExactlyAsItWas());
      EXPECT_TRUE(before.NothingLeftBehind());
    }
  }
}

// A degenerate curve comes off every edge that uses it and goes: the edge then asks for a curve,
// and the missing-curve repair gives the cube back its volume. A refused detach leaves the cube
// exactly as it was. Either way the sheet-surface pass of the loop is no longer wanted.
TEST_F(HealerDispatchFaceTest, DegenerateCurveIsDetachedFromItsEdges) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "detach refused" : "detached");
    const int body = zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const double volume = zilkmil::testing::Amount(body);
    const int edge = DftTags(ZILKMILBodyGetEdges, body).at(0);
    int curve = 0;
    ASSERT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
    ASSERT_NE(curve, 0);
    const zilktest::PartitionState before(partition_);

    Ps_Healer healer(body);
    Ps_Healer::HealingLoop loop;
    const Ps_FaultList list = DftList({Fault(zilkmil::kFaultGeomDegenerate, curve)});
    {
      zilktest::KernelScript script;
      if (refused) script.Answer("ZILKMILTplgyDeleteGeom", zilkmil::kResultFailure);
      EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, list, 0));
    }
    EXPECT_TRUE(loop.sheetSurfacePassDone);
    if (refused) {
      EXPECT_TRUE(before.ExactlyAsItWas());
      continue;
    }
    int now = -1;
    EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &now), zilkmil::kResultOk);
    EXPECT_EQ(now, 0);
    int curveClass = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(curve, &curveClass), zilkmil::kResultNotAnEntity);
    const std::vector<ZILKMILCheckError> faults = DftCheckAll(body);
    bool asksForCurve = false;
    for (const ZILKMILCheckError& f : faults)
      asksForCurve |= f.code == zilkmil::kFaultEdgeNeedsCurve && f.entity == edge;
    EXPECT_TRUE(asksForCurve) << zilkmil::testing::DescribeRecords(faults);
    EXPECT_EQ(healer.AttachMissingCurve(edge), 1);
    DftExpectClean(body);
    EXPECT_TRUE(DftNear(zilkmil::testing::Amount(body), volume, 1e-6));
  }
}

// An edge whose curve lies off both its faces, on a cube (no one-face body to rebuild): the
// dispatch repairs what it can and the pass goes on; the cube keeps its twin's volume, has no
// more faults than before and no replacement.
TEST_F(HealerDispatchFaceTest, EdgeOffItsFacesOnACubeLetsThePassGoOn) {
  const int twin = zilkmil::testing::EdgeCurveOffFaces(true);
  const int body = zilkmil::testing::EdgeCurveOffFaces();
  ASSERT_NE(body, 0);
  const size_t faultsBefore = DftCheckAll(body).size();
  const ZILKMILCheckError fault = DftFirstFault(body, zilkmil::kFaultEdgeNotOnSurface);
  Ps_Healer healer(body);
  Ps_Healer::HealingLoop loop;
  loop.pass = 1;
  EXPECT_TRUE(ps_healerdispatch::DispatchFaceFault(healer, loop, DftList({fault}), 0));
  EXPECT_EQ(loop.pass, 1);
  EXPECT_FALSE(loop.fullCheckDone);
  EXPECT_EQ(healer.ReplacementBody, 0);
  EXPECT_EQ(healer.Body, body);
  EXPECT_LE(DftCheckAll(body).size(), faultsBefore)
      << zilkmil::testing::DescribeRecords(DftCheckAll(body));
  EXPECT_EQ(DftTags(ZILKMILBodyGetFaces, body).size(), 6u);
  EXPECT_TRUE(DftNear(zilkmil::testing::Amount(body), zilkmil::testing::Amount(twin), 1e-6));
}

// The figure-eight sheet healed end to end: its loop through a vertex twice is rebuilt loop by
// loop into two sheets that take its place. Each checks clean and carries the body's name and
// the face's name and colour, and their areas add up to the face's.
TEST_F(HealerDispatchFaceTest, FigureEightSheetIsHealedIntoTwoSheets) {
  const int body = zilkmil::testing::FigureEightSheet();
  ASSERT_NE(body, 0);
  const int face = DftTags(ZILKMILBodyGetFaces, body).at(0);
  const double area = zilkmil::testing::Amount(face);
  const std::string bodyName = zilkmil::testing::NameOf(body);
  const std::string faceName = zilkmil::testing::NameOf(face);
  const std::vector<double> faceColour = zilkmil::testing::ColourOf(face);
  ASSERT_FALSE(faceName.empty());

  Ps_Healer healer(body);
  static_cast<void>(healer.RunHealing());
  ASSERT_EQ(healer.ResultBodies.Count(), 2);
  double total = 0.0;
  for (int i = 0; i < healer.ResultBodies.Count(); ++i) {
    const int piece = healer.ResultBodies[i];
    SCOPED_TRACE(piece);
    ASSERT_NE(piece, body);
    int type = 0;
    EXPECT_EQ(ZILKMILBodyGetType(piece, &type), zilkmil::kResultOk);
    EXPECT_EQ(type, zilkmil::kBodyTypeSheet);
    DftExpectClean(piece);
    total += zilkmil::testing::Amount(piece);
    EXPECT_EQ(zilkmil::testing::NameOf(piece), bodyName);
    for (const int pieceFace : DftTags(ZILKMILBodyGetFaces, piece)) {
      EXPECT_EQ(zilkmil::testing::NameOf(pieceFace), faceName);
      EXPECT_EQ(zilkmil::testing::ColourOf(pieceFace), faceColour);
    }
  }
  EXPECT_TRUE(DftNear(total, area, 1e-6)) << total << " against " << area;
}

}  // namespace
