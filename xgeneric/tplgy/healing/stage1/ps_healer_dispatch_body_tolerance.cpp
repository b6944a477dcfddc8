// The swollen tolerances of the stage-1 dispatch: a vertex whose tolerance is larger than any the
// healer itself would give swallows the short edges next to it (they check as shorter than its
// tolerance); its own edges' tolerances go back to what their geometry needs, and its tolerance
// comes down to what its edges, curves and surfaces need.
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_body_detail.h"
#include "tplgy/healing/stage1/ps_healer_pipeline_detail.h"
#include "tplgy/healing/stage1/ps_healer_topology_detail.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {

namespace {

// Each try of a lower vertex tolerance is this many times the last.
constexpr double kStbStep = 10.0;

// The vertex's swollen tolerance brought down: its edges' tolerances above the healer's largest
// reset to what their geometry needs, then the vertex's the least of the gap its geometry shows
// (the healer's least tolerance at the least), ten times that, and so on below its present one,
// that leaves no edge with the vertex off its curve. One rollback step: true when it stood and
// the tolerance came down.
bool LowerVertex(const Ps_Healer& healer, int vertex) {
  const double present = Ps_VertexTolerance(vertex);
  ps_healertolerance::OrientedEdges edges;
  if (edges.Read(vertex) != zilkmil::kResultOk) return false;
  bool lowered = false;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    for (int i = 0; i < edges.Count(); ++i) {
      double tolerance = 0.0;
      if (PS_KERNEL_CALL(ZILKMILEdgeGetTolerance, edges.Edge(i), &tolerance) !=
          zilkmil::kResultOk) {
        Ps_Rollback::GetErrorStatus() = true;
        return;
      }
      if (tolerance > healer.MaxEdgeTolerance) {
        // A reset the kernel refuses leaves the tolerance: the vertex's tries below decide.
        static_cast<void>(ps_healertolerance::TryResetEdgeTolerance(edges.Edge(i)));
      }
    }
    double gap = 0.0;
    if (ps_healertolerance::LargestGapAtVertex(vertex, true, gap) != zilkmil::kResultOk) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    for (double tolerance = std::max(gap, healer.MinTolerance); tolerance < present;
         tolerance *= kStbStep) {
      if (ps_healertolerance::TrySetVertexTolerance(vertex, tolerance) &&
          !ps_healertolerance::EdgesShowVertexOffCurve(edges)) {
        lowered = true;
        return;
      }
    }
    Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  return lowered && !step.Failed();
}

}  // namespace

int LowerSwollenTolerances(const Ps_Healer& healer, const Ps_KernelFaults& faults) {
  std::vector<int> vertices;
  for (const int edge : ps_healerpipeline::FaultEntities(faults, zilkmil::kFaultShortEdge)) {
    int ends[2] = {0, 0};
    if (!ps_healertopology::EdgeVertices(edge, ends)) continue;
    for (const int end : ends)
      if (end != 0 && Ps_VertexTolerance(end) > healer.MaxVertexTolerance &&
          std::find(vertices.begin(), vertices.end(), end) == vertices.end())
        vertices.push_back(end);
  }
  int lowered = 0;
  for (const int vertex : vertices) lowered += LowerVertex(healer, vertex) ? 1 : 0;
  return lowered;
}

}  // namespace ps_healerdispatch
