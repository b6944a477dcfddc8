// ZILKMIL topological edits: Euler operations, reversal, tolerances, detaching geometry, moving
// a body between partitions.
#include "api/api_support.h"
#include "topology/euler_ops.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

namespace {
// Answers an edit's result; a refused edit is a failure the error handler hears of.
ZILKMILResult Answer(ZILKMILResult r) {
  if (r != kResultOk) core::NoteFailure();
  return r;
}
}  // namespace

ZILKMILResult ZILKMILEdgeEulerMergeVertices(int edge, int vertex) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::MergeEdgeVertices(s->store, edge, vertex));
}

ZILKMILResult ZILKMILFaceDeleteFromSheetBody(int face) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::DeleteSheetFace(s->store, face));
}

ZILKMILResult ZILKMILLoopDeleteIsolated(int loop) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::DeleteIsolatedLoop(s->store, loop));
}

ZILKMILResult ZILKMILReverseBodyOrientation(int body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::ReverseBody(s->store, body));
}

ZILKMILResult ZILKMILReverseEdge(int edge) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::ReverseEdge(s->store, edge));
}

ZILKMILResult ZILKMILRegionMakeSolid(int region) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::SetRegionSolid(s->store, region, true));
}

ZILKMILResult ZILKMILRegionMakeVoid(int region) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::SetRegionSolid(s->store, region, false));
}

ZILKMILResult ZILKMILEdgeSetTolerance(int edge, double tolerance, int* n, int** entities) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n) return kResultBadArgument;
  std::vector<int> changed;
  if (ZILKMILResult r = topology::SetEdgeTolerance(s->store, edge, tolerance, &changed))
    return Answer(r);
  core::OutputList(changed, n, entities);
  return kResultOk;
}

ZILKMILResult ZILKMILVertexSetTolerance(int vertex, double tolerance) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::SetVertexTolerance(s->store, vertex, tolerance));
}

ZILKMILResult ZILKMILTplgyDeleteGeom(int entity) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::DetachGeometry(s->store, entity));
}

ZILKMILResult ZILKMILBodyChangePartition(int body, int partition) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return Answer(topology::MoveBody(s->store, body, partition));
}
