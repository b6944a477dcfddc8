// Edge repairs asked one edge at a time over a body, as a healer walks it: the kernel keeps the
// body's converted shape between calls, so every change the store sees in between (a modelling
// call, a rollback, a deletion) must show in the next repair, and a run of calls must give what
// the same calls give one by one on a body read afresh each time.
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/partition_state.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

class EdgeRepairRun : public ZilkmilSession {
 protected:
  int ErImport() {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(zilktest::KernelModel("box10.brep").c_str(), &body), kResultOk);
    return body;
  }
  // Moves the body's first vertex off its edges by `offset` along x.
  int ErDisplaceVertex(int body, double offset) {
    const int vertex = TagList(ZILKMILBodyGetVertices, body)[0];
    zilkmil::testing::MoveVertexAlongX(vertex, offset);
    return vertex;
  }
  std::vector<int> ErEdgesAt(int vertex) { return zilkmil::testing::EdgesAtVertex(vertex); }
  // One repair call; the number of records of its track (the track released).
  ZILKMILResult ErRepair(int edge, int* n_records = nullptr) {
    ZILKMILEdgeRepairOpt options;
    options.repair_tolerance = 1;
    options.max_tolerance = 1e-3;
    ZILKMILTplgyTrack track;
    const ZILKMILResult r = ZILKMILEdgeRepair(1, &edge, &options, &track);
    if (n_records) *n_records = track.n_records;
    EXPECT_EQ(ZILKMILTrackMemoryFree(&track), kResultOk);
    return r;
  }
  void ErRepairAll(int body) {
    for (int e : TagList(ZILKMILBodyGetEdges, body)) EXPECT_EQ(ErRepair(e), kResultOk) << e;
  }
  // The faults the edge check finds on the edges and their vertices.
  int ErFaults(const std::vector<int>& edges) {
    int sum = 0;
    for (int edge : edges) {
      ZILKMILEdgeCheckOpt options;
      options.check_vertices = 1;
      int n = -1;
      ZILKMILCheckError* faults = nullptr;
      EXPECT_EQ(ZILKMILEdgeCheck(edge, &options, &n, &faults), kResultOk);
      if (faults) {
        EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
      }
      sum += n;
    }
    return sum;
  }
  double ErTolerance(ZILKMILResult (*ask)(int, double*), int tag) {
    double t = -1.0;
    EXPECT_EQ(ask(tag, &t), kResultOk);
    return t;
  }
  std::vector<double> ErTolerances(int body) {
    std::vector<double> out;
    for (int e : TagList(ZILKMILBodyGetEdges, body))
      out.push_back(ErTolerance(ZILKMILEdgeGetTolerance, e));
    for (int v : TagList(ZILKMILBodyGetVertices, body))
      out.push_back(ErTolerance(ZILKMILVertexGetTolerance, v));
    return out;
  }
  ZILKMILResult ErGoto(int milestone) {
    int n1 = 0, n2 = 0, n3 = 0;
    int *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
    const ZILKMILResult r = ZILKMILMilestoneGoto(milestone, &n1, &a1, &n2, &a2, &n3, &a3);
    for (int* a : {a1, a2, a3}) {
      if (a) {
        EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
      }
    }
    return r;
  }
};

// A vertex moved by a modelling call after a run of repairs that found the box sound: the next
// repairs see the gap and cover it.
TEST_F(EdgeRepairRun, SeesAModellingCallBetweenTwoRepairs) {
  const int box = ErImport();
  ErRepairAll(box);
  const int vertex = ErDisplaceVertex(box, 1e-4);
  const std::vector<int> at_vertex = ErEdgesAt(vertex);
  EXPECT_GT(ErFaults(at_vertex), 0);
  for (int e : at_vertex) EXPECT_EQ(ErRepair(e), kResultOk);
  EXPECT_EQ(ErFaults(at_vertex), 0);
  EXPECT_GE(ErTolerance(ZILKMILVertexGetTolerance, vertex), 1e-4);
}

// Repaired, found sound by a further run, then rolled back to before the repair: the gap is back
// and the next repairs cover it again, to the same records as the first time.
TEST_F(EdgeRepairRun, SeesARollbackBetweenTwoRepairs) {
  const int box = ErImport();
  const int vertex = ErDisplaceVertex(box, 1e-4);
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::vector<int> at_vertex = ErEdgesAt(vertex);
  for (int e : at_vertex) EXPECT_EQ(ErRepair(e), kResultOk);
  const std::vector<double> repaired = ErTolerances(box);
  ErRepairAll(box);
  EXPECT_EQ(ErTolerances(box), repaired);
  ASSERT_EQ(ErGoto(milestone), kResultOk);
  EXPECT_GT(ErFaults(at_vertex), 0);
  for (int e : at_vertex) EXPECT_EQ(ErRepair(e), kResultOk);
  EXPECT_EQ(ErFaults(at_vertex), 0);
  EXPECT_EQ(ErTolerances(box), repaired);
}

// Every edge repaired under its own milestone and gone back to, as a step counted as failed: the
// sound edges wrote nothing, so the earlier repairs stand. A step that wrote (a vertex moved) is
// undone by its rollback, and a rollback over the first repairs brings the gap back for the next
// repairs to cover again.
TEST_F(EdgeRepairRun, SeesRollbacksOverNothingAndOverWrites) {
  const int box = ErImport();
  const int vertex = ErDisplaceVertex(box, 1e-4);
  int outer = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &outer), kResultOk);
  const std::vector<int> at_vertex = ErEdgesAt(vertex);
  for (int e : at_vertex) EXPECT_EQ(ErRepair(e), kResultOk);
  const std::vector<double> repaired = ErTolerances(box);
  for (int e : TagList(ZILKMILBodyGetEdges, box)) {
    int step = 0;
    ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &step), kResultOk);
    int n_records = -1;
    EXPECT_EQ(ErRepair(e, &n_records), kResultOk) << e;
    EXPECT_EQ(n_records, 0) << e;
    ASSERT_EQ(ErGoto(step), kResultOk);
  }
  EXPECT_EQ(ErTolerances(box), repaired);
  EXPECT_EQ(ErFaults(at_vertex), 0);
  int step = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &step), kResultOk);
  ErDisplaceVertex(box, 1e-2);
  ASSERT_EQ(ErGoto(step), kResultOk);
  EXPECT_EQ(ErFaults(at_vertex), 0);
  for (int e : at_vertex) {
    int n_records = -1;
    EXPECT_EQ(ErRepair(e, &n_records), kResultOk) << e;
    EXPECT_EQ(n_records, 0) << e;
  }
  EXPECT_EQ(ErTolerances(box), repaired);
  ASSERT_EQ(ErGoto(outer), kResultOk);
  EXPECT_GT(ErFaults(at_vertex), 0);
  for (int e : at_vertex) EXPECT_EQ(ErRepair(e), kResultOk);
  EXPECT_EQ(ErFaults(at_vertex), 0);
  EXPECT_EQ(ErTolerances(box), repaired);
}

// A body deleted after a run of repairs: its edges are no entities any more.
TEST_F(EdgeRepairRun, SeesTheBodyDeleted) {
  const int box = ErImport();
  const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, box);
  ErRepairAll(box);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &box), kResultOk);
  EXPECT_EQ(ErRepair(edges[0]), kResultNotAnEntity);
  const int other = ErImport();
  EXPECT_EQ(ErRepair(edges[1]), kResultNotAnEntity);
  EXPECT_EQ(ErRepair(TagList(ZILKMILBodyGetEdges, other)[0]), kResultOk);
}

// Two disjoint cubes in one body, one vertex of the first moved off its edges, every edge
// repaired one call at a time: the run gives exactly what the same calls give on a twin body
// read afresh for each call (a repair of a third body between them), and the second cube keeps
// every tolerance it had.
TEST_F(EdgeRepairRun, RunOnTwoLumpsMatchesCallsOnFreshReads) {
  const int run = zilkmil::testing::OverlappingLumps(true);
  const int fresh = zilkmil::testing::OverlappingLumps(true);
  const int third = ErImport();
  ASSERT_NE(run, 0);
  ASSERT_NE(fresh, 0);
  ASSERT_EQ(TagList(ZILKMILBodyGetLumps, run).size(), 3u);
  const std::vector<double> before = ErTolerances(run);
  ErDisplaceVertex(run, 1e-4);
  ErDisplaceVertex(fresh, 1e-4);
  const int third_edge = TagList(ZILKMILBodyGetEdges, third)[0];
  const std::vector<int> run_edges = TagList(ZILKMILBodyGetEdges, run);
  const std::vector<int> fresh_edges = TagList(ZILKMILBodyGetEdges, fresh);
  ASSERT_EQ(run_edges.size(), 24u);
  ASSERT_EQ(fresh_edges.size(), run_edges.size());
  int written = 0;
  for (size_t i = 0; i < run_edges.size(); ++i) {
    int run_records = -1, fresh_records = -1;
    const ZILKMILResult r = ErRepair(run_edges[i], &run_records);
    EXPECT_EQ(ErRepair(third_edge), kResultOk);
    EXPECT_EQ(ErRepair(fresh_edges[i], &fresh_records), r) << i;
    EXPECT_EQ(run_records, fresh_records) << i;
    EXPECT_EQ(ErFaults({run_edges[i]}), 0) << i;
    written += run_records > 0 ? 1 : 0;
  }
  const std::vector<double> after = ErTolerances(run);
  EXPECT_EQ(after, ErTolerances(fresh));
  // The second cube's edges (12 to 23) and vertices (8 to 15) are as they were.
  EXPECT_EQ(std::vector<double>(after.begin() + 12, after.begin() + 24),
            std::vector<double>(before.begin() + 12, before.begin() + 24));
  EXPECT_EQ(std::vector<double>(after.end() - 8, after.end()),
            std::vector<double>(before.end() - 8, before.end()));
  EXPECT_GE(ErTolerance(ZILKMILVertexGetTolerance, TagList(ZILKMILBodyGetVertices, run)[0]), 1e-4);
}

// Every edge of a two-cube body repaired twice over, both ways of the options, after a first run
// that wrote what the body's builder left out (its coedges' pcurves): the body checks clean, the
// partition is exactly as it was after the first run and nothing is left behind.
TEST_F(EdgeRepairRun, SoundLumpsStayExactlyAsTheyWere) {
  const int body = zilkmil::testing::OverlappingLumps(true);
  ASSERT_NE(body, 0);
  ErRepairAll(body);
  const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, body);
  EXPECT_EQ(ErFaults(edges), 0);
  const zilktest::PartitionState state(partition_);
  for (const int deep : {0, 1, 0}) {
    ZILKMILEdgeRepairOpt options;
    options.repair_tolerance = 1;
    options.max_tolerance = 0.1;
    options.deep = deep;
    for (int e : edges) {
      ZILKMILTplgyTrack track;
      track.n_records = -1;
      ASSERT_EQ(ZILKMILEdgeRepair(1, &e, &options, &track), kResultOk);
      EXPECT_EQ(track.n_records, 0) << e;
      EXPECT_EQ(ZILKMILTrackMemoryFree(&track), kResultOk);
    }
  }
  EXPECT_TRUE(state.ExactlyAsItWas());
  EXPECT_TRUE(state.NothingLeftBehind());
}

}  // namespace
