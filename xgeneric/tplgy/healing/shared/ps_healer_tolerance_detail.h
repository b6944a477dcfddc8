// What the healer's edge and vertex tolerance repairs share: the edges at a vertex with their
// senses, a vertex's point, and the distances they measure from points to curves and surfaces.
#pragma once

#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_records.h"

namespace ps_healertolerance {

// The edges at a vertex and one sense each (1: the edge starts at the vertex), both lists
// released when it goes out of scope.
class OrientedEdges {
 public:
  OrientedEdges() = default;
  OrientedEdges(const OrientedEdges&) = delete;
  OrientedEdges& operator=(const OrientedEdges&) = delete;
  ~OrientedEdges() { ReleaseSenses(); }

  // Reads the vertex's edges; the kernel's result.
  [[nodiscard]] ZILKMILResult Read(int vertex);

  int Count() const { return edges_.Count(); }
  int Edge(int i) const { return edges_[i]; }
  int Sense(int i) const { return senses_ != nullptr ? senses_[i] : 0; }
  // The edge a walk along the loops leaves the vertex by: the first edge when it starts at the
  // vertex, otherwise the second; 0 when the vertex has fewer than two edges.
  int Forward() const;

 private:
  void ReleaseSenses();

  Ps_KernelArray<int> edges_;
  ZILKMILLogical* senses_ = nullptr;
};

// The vertex's point; false when it has none or the kernel refused.
[[nodiscard]] bool VertexPosition(int vertex, ZILKMILVector& position);

// The distance from a point to a curve or surface (the nearest point found); the kernel's result.
[[nodiscard]] ZILKMILResult PointDistance(int geometry, const ZILKMILVector& position,
                                          double& distance);

// The largest distance between the vertex's point and the curves and surfaces that meet there:
// each edge's curve (the curves of its coedges when the edge has none) and each face's surface.
// With edgeTolerances the tolerances of the vertex's edges count too. `gap` starts at 0; the
// result is that of the last kernel query.
[[nodiscard]] ZILKMILResult LargestGapAtVertex(int vertex, bool edgeTolerances, double& gap);

// A vertex's gap without its edges' tolerances, and the result of the last kernel query, as
// LargestGapAtVertex(vertex, false, gap) finds them.
struct VertexGap {
  double gap = 0.0;
  ZILKMILResult result = zilkmil::kResultOk;
};

// The gaps of the vertices, one each in their order, each the same as LargestGapAtVertex finds
// for the vertex alone; the queries only read. The distances to each surface are taken together,
// so that a surface is sampled for projection once rather than once per vertex on it.
[[nodiscard]] std::vector<VertexGap> LargestGapsAtVertices(const int* vertices, int count);

// True when an edge at the vertex (as read) shows a vertex off its curve under the edge check.
[[nodiscard]] bool EdgesShowVertexOffCurve(const OrientedEdges& edges);

// Both vertices of the edge lie on the curve, each within its tolerance (`least` at the least): a
// vertex the check still finds off the edge is then off the range the edge keeps along the curve
// (shrunk, or moved along it), not off the curve.
[[nodiscard]] bool VerticesOnCurve(int edge, int curve, double least);

// Tolerance changes that are tries: the kernel refuses a tolerance the geometry does not allow (a
// vertex its edges keep farther away, an edge its faces keep off its curve), and a refused change
// leaves the tolerance as it was. Such a refusal is no surprise and is not reported; true when
// the change was made. A tolerance reset asks for the least tolerance the edge's geometry needs.
bool TrySetVertexTolerance(int vertex, double tolerance);
bool TrySetEdgeTolerance(int edge, double tolerance);
bool TryResetEdgeTolerance(int edge);

// The number of edges of the edge's body (0 when the kernel answers none): the longest walk a
// chain of the body's edges can take.
[[nodiscard]] int BodyEdgeCount(int edge);

}  // namespace ps_healertolerance
