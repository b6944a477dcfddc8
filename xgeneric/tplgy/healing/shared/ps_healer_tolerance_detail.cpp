// The measurements the healer's edge and vertex tolerance repairs share.
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"

#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healertolerance {

ZILKMILResult OrientedEdges::Read(int vertex) {
  ReleaseSenses();
  edges_.Release();
  return PS_KERNEL_CALL(ZILKMILVertexGetOrientedEdges, vertex, edges_.count(), edges_.out(),
                        &senses_);
}

int OrientedEdges::Forward() const {
  if (Count() < 2) return 0;
  return Sense(0) == 1 ? Edge(0) : Edge(1);
}

void OrientedEdges::ReleaseSenses() {
  if (senses_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, senses_);
  senses_ = nullptr;
}

bool VertexPosition(int vertex, ZILKMILVector& position) {
  int point = 0;
  if (PS_KERNEL_CALL(ZILKMILVertexGetPoint, vertex, &point) != zilkmil::kResultOk || point == 0)
    return false;
  ZILKMILPointDef def;
  if (PS_KERNEL_CALL(ZILKMILGetPoint, point, &def) != zilkmil::kResultOk) return false;
  position = def.position;
  return true;
}

ZILKMILResult PointDistance(int geometry, const ZILKMILVector& position, double& distance) {
  const ZILKMILGeomRangeVectorOpt options;
  int range = 0;
  ZILKMILRangeSingleReport report;
  const ZILKMILResult result = PS_KERNEL_CALL(ZILKMILGeomGetMinDistanceFromVector, geometry,
                                              position, &options, &range, &report);
  if (result == zilkmil::kResultOk) distance = report.distance;
  return result;
}

namespace {

// Raises the gap to the distance from the point to the geometry when that distance was found.
ZILKMILResult RaiseToDistance(int geometry, const ZILKMILVector& position, double& gap) {
  double distance = 0.0;
  const ZILKMILResult result = PointDistance(geometry, position, distance);
  if (result == zilkmil::kResultOk) gap = std::max(gap, distance);
  return result;
}

// The edge's curve, or else the curves of its coedges. A coedge curve in the face's parameter
// space has no place in space to measure from; the surface it lies on is measured with the faces.
ZILKMILResult RaiseToEdgeCurves(int edge, const ZILKMILVector& position, double& gap) {
  int curve = 0;
  ZILKMILResult result = PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve);
  if (curve != 0) return RaiseToDistance(curve, position, gap);
  Ps_KernelArray<int> coedges;
  result = PS_KERNEL_CALL(ZILKMILEdgeGetCoedges, edge, coedges.count(), coedges.out());
  for (int i = 0; i < coedges.Count(); ++i) {
    int coedgeCurve = 0;
    result = PS_KERNEL_CALL(ZILKMILCoedgeGetCurve, coedges[i], &coedgeCurve);
    if (coedgeCurve != 0 && Ps_ClassOf(coedgeCurve) != zilkmil::kClassPCurve)
      result = RaiseToDistance(coedgeCurve, position, gap);
  }
  return result;
}

// The part of the gap the vertex's edges give (see LargestGapAtVertex); the result of the last
// kernel query.
ZILKMILResult RaiseToEdges(int vertex, const ZILKMILVector& position, bool edgeTolerances,
                           double& gap) {
  OrientedEdges edges;
  ZILKMILResult result = edges.Read(vertex);
  for (int i = 0; i < edges.Count(); ++i) {
    if (edgeTolerances) {
      double tolerance = 0.0;
      result = PS_KERNEL_CALL(ZILKMILEdgeGetTolerance, edges.Edge(i), &tolerance);
      if (result == zilkmil::kResultOk) gap = std::max(gap, tolerance);
    }
    result = RaiseToEdgeCurves(edges.Edge(i), position, gap);
  }
  return result;
}

}  // namespace

ZILKMILResult LargestGapAtVertex(int vertex, bool edgeTolerances, double& gap) {
  ZILKMILVector position;
  if (!VertexPosition(vertex, position)) return zilkmil::kResultFailure;
  ZILKMILResult result = RaiseToEdges(vertex, position, edgeTolerances, gap);
  Ps_KernelArray<int> faces;
  result = PS_KERNEL_CALL(ZILKMILVertexGetFaces, vertex, faces.count(), faces.out());
  for (int i = 0; i < faces.Count(); ++i) {
    int surface = 0;
    result = PS_KERNEL_CALL(ZILKMILFaceGetSurface, faces[i], &surface);
    if (surface != 0) result = RaiseToDistance(surface, position, gap);
  }
  return result;
}

std::vector<VertexGap> LargestGapsAtVertices(const int* vertices, int count) {
  std::vector<VertexGap> gaps(static_cast<size_t>(std::max(count, 0)));
  // A distance to a surface still to be taken: from the point of the vertex gaps[vertex] is of;
  // `last` when the vertex's result is that distance's (its last face has this surface).
  struct SurfaceDistance {
    int surface = 0;
    int vertex = 0;
    ZILKMILVector position;
    bool last = false;
  };
  std::vector<SurfaceDistance> pending;
  for (int i = 0; i < count; ++i) {
    VertexGap& gap = gaps[static_cast<size_t>(i)];
    ZILKMILVector position;
    if (!VertexPosition(vertices[i], position)) {
      gap.result = zilkmil::kResultFailure;
      continue;
    }
    gap.result = RaiseToEdges(vertices[i], position, false, gap.gap);
    Ps_KernelArray<int> faces;
    gap.result = PS_KERNEL_CALL(ZILKMILVertexGetFaces, vertices[i], faces.count(), faces.out());
    for (int f = 0; f < faces.Count(); ++f) {
      int surface = 0;
      gap.result = PS_KERNEL_CALL(ZILKMILFaceGetSurface, faces[f], &surface);
      if (surface != 0) pending.push_back({surface, i, position, f + 1 == faces.Count()});
    }
  }
  // Surface by surface, so that the kernel's projector kept for a surface (its sampling grid is
  // most of a B-spline's cost) serves every vertex on it at once; a gap is the largest of its
  // distances, the same in any order.
  std::stable_sort(
      pending.begin(), pending.end(),
      [](const SurfaceDistance& a, const SurfaceDistance& b) { return a.surface < b.surface; });
  for (const SurfaceDistance& d : pending) {
    VertexGap& gap = gaps[static_cast<size_t>(d.vertex)];
    const ZILKMILResult result = RaiseToDistance(d.surface, d.position, gap.gap);
    if (d.last) gap.result = result;
  }
  return gaps;
}

bool EdgesShowVertexOffCurve(const OrientedEdges& edges) {
  const Ps_EdgeCheckOptions options =
      Ps_EdgeCheckOptions().WithoutGeometry().WithVertices().WithTolerance();
  for (int i = 0; i < edges.Count(); ++i) {
    Ps_KernelFaults faults;
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeCheck, edges.Edge(i), options.Data(), faults.count(),
                           faults.out());
    if (faults.Has(zilkmil::kFaultVertexNotOnCurve)) return true;
  }
  return false;
}

bool VerticesOnCurve(int edge, int curve, double least) {
  int ends[2] = {0, 0};
  if (PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, ends) != zilkmil::kResultOk) return false;
  for (const int end : ends) {
    ZILKMILVector position;
    double distance = 0.0;
    if (end == 0 || !VertexPosition(end, position) ||
        PointDistance(curve, position, distance) != zilkmil::kResultOk ||
        distance > std::max(Ps_VertexTolerance(end), least))
      return false;
  }
  return true;
}

bool TrySetVertexTolerance(int vertex, double tolerance) {
  return PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, vertex, tolerance) ==
         zilkmil::kResultOk;
}

bool TrySetEdgeTolerance(int edge, double tolerance) {
  Ps_KernelArray<int> changed;
  return PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeSetTolerance, edge, tolerance, changed.count(),
                                  changed.out()) == zilkmil::kResultOk;
}

bool TryResetEdgeTolerance(int edge) {
  int status = 0;
  return PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeResetTolerance, edge, &status) == zilkmil::kResultOk;
}

int BodyEdgeCount(int edge) {
  int body = 0;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetBody, edge, &body) != zilkmil::kResultOk || body == 0) return 0;
  int count = 0;
  // A null array asks for the count only.
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, body, &count, nullptr) != zilkmil::kResultOk) return 0;
  return count;
}

}  // namespace ps_healertolerance
