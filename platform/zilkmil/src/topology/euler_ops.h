// Topological edits of a body: collapse an edge, delete faces and isolated loops, reverse, set
// tolerances, detach and attach geometry. Each checks its arguments before the first change, so
// a refused call changes nothing.
#pragma once

#include <vector>

#include "store/store.h"

namespace zilkmil::topology {

[[nodiscard]] ZILKMILResult MergeEdgeVertices(store::Store& store, int edge, int vertex);
[[nodiscard]] ZILKMILResult DeleteSheetFace(store::Store& store, int face);
// Removes a face with its loops, the edges and vertices only it used and shells left empty.
void RemoveFace(store::Store& store, int face);
// Removes a slit face (one loop of two edges between the same two vertices): the face goes, the
// coedges of its other edge move onto `edge` and that edge goes. 1 for any other face.
[[nodiscard]] ZILKMILResult UnslitFace(store::Store& store, int face, int edge);
[[nodiscard]] ZILKMILResult DeleteIsolatedLoop(store::Store& store, int loop);
[[nodiscard]] ZILKMILResult ReverseBody(store::Store& store, int body);
[[nodiscard]] ZILKMILResult ReverseEdge(store::Store& store, int edge);
[[nodiscard]] ZILKMILResult SetRegionSolid(store::Store& store, int region, bool solid);
// Sets the edge tolerance and raises its vertices' tolerances to it; *changed lists them.
[[nodiscard]] ZILKMILResult SetEdgeTolerance(store::Store& store, int edge, double tolerance,
                                             std::vector<int>* changed);
[[nodiscard]] ZILKMILResult SetVertexTolerance(store::Store& store, int vertex, double tolerance);
// Detaches the geometry of a face, edge, coedge or vertex (it stays as a free entity).
[[nodiscard]] ZILKMILResult DetachGeometry(store::Store& store, int entity);

// Forgets the kept ranges of the edges at a vertex (its position changed).
void ForgetRangesAt(store::Store& store, int vertex);
// Attaches geometry (no shape checks: the callers run those first). The old geometry is detached.
[[nodiscard]] ZILKMILResult AttachSurface(store::Store& store, int face, int surface, bool sense);
[[nodiscard]] ZILKMILResult AttachEdgeCurve(store::Store& store, int edge, int curve);
[[nodiscard]] ZILKMILResult AttachCoedgeCurve(store::Store& store, int coedge, int curve);
[[nodiscard]] ZILKMILResult AttachPoint(store::Store& store, int vertex, int point);
// Splits an edge at a vertex carrying `point`: the edge keeps its start and ends at the new
// vertex; a new edge (with a copy of the curve) runs on to the old end. Every coedge of the edge
// is split alike in its loop. A ring edge becomes a closed edge at the new vertex (no new edge).
[[nodiscard]] ZILKMILResult SplitEdge(store::Store& store, int edge, int point, int* vertex,
                                      int* new_edge);
// Moves the contents of `body` into the body of a void `region`: the body's solid regions become
// regions of that body, its exterior shells join the region, its groups move; the body goes
// (with its attributes).
[[nodiscard]] ZILKMILResult CombineBodies(store::Store& store, int region, int body);
// Moves a body with its topology and geometry to another partition.
[[nodiscard]] ZILKMILResult MoveBody(store::Store& store, int body, int partition);

}  // namespace zilkmil::topology
