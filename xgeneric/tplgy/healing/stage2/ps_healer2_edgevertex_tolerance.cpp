// The stage-2 healer's vertex repairs: a vertex tolerance raised to the gap at the vertex, the
// vertices of a too-short edge merged, and vertex tolerances lowered to what their edges need.
#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// A vertex closer than this to everything that meets there needs no tolerance.
constexpr double kOnGeometry = 1e-8;
// Each refused raise of a vertex tolerance tries three times it, five tries at most.
constexpr double kRaiseStep = 3.0;
constexpr int kRaiseTries = 5;
// An edge shorter than this has its two vertices merged.
constexpr double kShortEdge = 1e-5;
// The smallest tolerance a vertex is lowered to, and the lowering tries.
constexpr double kLowestVertexTolerance = 5e-9;
constexpr double kLowerStep = 3.0;
constexpr int kLowerTries = 3;
// The kernel's parametrisation limit kind of a curve that marks a one-face body for dropping.
constexpr int kDropLimitKind = 3;

// The largest tolerance of the edges at the vertex after the kernel recomputed each of them,
// at least kLowestVertexTolerance; `last` takes each kernel call's result.
double RecomputedEdgeTolerance(int vertex, ZILKMILResult& last) {
  double needed = kLowestVertexTolerance;
  ps_healertolerance::OrientedEdges edges;
  last = edges.Read(vertex);
  for (int i = 0; i < edges.Count(); ++i) {
    int status = 0;
    last = PS_KERNEL_CALL(ZILKMILEdgeResetTolerance, edges.Edge(i), &status);
    double tolerance = 0.0;
    last = PS_KERNEL_CALL(ZILKMILEdgeGetTolerance, edges.Edge(i), &tolerance);
    if (last == zilkmil::kResultOk) needed = std::max(needed, tolerance);
  }
  return needed;
}

}  // namespace

ZILKMILResult Ps_Healer2::FixVertexTolerance(int vertex) {
  double gap = 0.0;
  ZILKMILResult result = ps_healertolerance::LargestGapAtVertex(vertex, false, gap);
  if (gap < kOnGeometry) return zilkmil::kResultOk;
  for (int attempt = 0; attempt < kRaiseTries && gap < MaxVertexTolerance; ++attempt) {
    // A refused tolerance is tried larger; the caller judges the last answer.
    result = PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, vertex, gap);
    if (result == zilkmil::kResultOk) break;
    gap *= kRaiseStep;
  }
  return result;
}

ZILKMILResult Ps_Healer2::FixEdgeVerticesTouch(int edge) {
  // An edge whose length cannot be read is of unknown length, not of none: merging through it
  // would collapse an edge that may be long.
  int curve = 0;
  ZILKMILDomain interval;
  ZILKMILResult result = Ps_EdgeCurveAndInterval(edge, curve, interval);
  if (result != zilkmil::kResultOk) return result;
  double length = 0.0;
  result = PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, interval, &length);
  if (result != zilkmil::kResultOk) return result;

  if (length < kShortEdge) {
    int ends[2] = {0, 0};
    result = PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, ends);
    if (result != zilkmil::kResultOk) return result;
    // The kernel refuses a merge it cannot make (an edge closed on itself has one vertex, nothing
    // to merge): the refusal is the step's answer, and the body's next check still finds the
    // short edge.
    result = PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeEulerMergeVertices, edge, ends[0]);
    if (result != zilkmil::kResultOk) return result;
    // The merge is what was asked for; the tolerance of the vertex that remains is a bonus the
    // body check will ask for again when it did not take.
    FixVertexTolerance(ends[1]);
    return zilkmil::kResultOk;
  }

  Ps_KernelArray<int> faces;
  result = PS_KERNEL_CALL(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out());
  if (faces.Count() != 1) return result;
  Ps_KernelArray<int> faceEdges;
  result = PS_KERNEL_CALL(ZILKMILFaceGetEdges, faces[0], faceEdges.count(), faceEdges.out());
  if (faceEdges.Count() == 0) return result;
  ZILKMILEdgeTypeDef type;
  result = PS_KERNEL_CALL(ZILKMILGetEdgeType, faceEdges[0], &type);
  if (result != zilkmil::kResultOk || type.kind != zilkmil::kEdgeKindOpen) return result;

  int firstCurve = 0;
  ZILKMILDomain firstInterval;
  result = Ps_EdgeCurveAndInterval(faceEdges[0], firstCurve, firstInterval);
  if (result != zilkmil::kResultOk) return result;
  ZILKMILParamDef parametrisation;
  result = PS_KERNEL_CALL(ZILKMILGetCurveParametrization, firstCurve, &parametrisation);
  if (result == zilkmil::kResultOk && parametrisation.low_kind == kDropLimitKind) DropBody = true;
  return result;
}

ZILKMILResult Ps_Healer2::ResetVertexTolerances(int edge) {
  ZILKMILResult result = zilkmil::kResultOk;
  int vertices[2] = {0, 0};
  double present[2] = {0.0, 0.0};
  double needed[2] = {kLowestVertexTolerance, kLowestVertexTolerance};
  for (int i = 0; i < 2; ++i) {
    // Read afresh: recomputing the edge tolerances at the first end may touch this edge.
    int ends[2] = {0, 0};
    result = PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, ends);
    vertices[i] = ends[i];
    if (vertices[i] == 0) continue;  // a ring edge, or a refused read: no vertex to work on
    result = PS_KERNEL_CALL(ZILKMILVertexGetTolerance, vertices[i], &present[i]);
    needed[i] = RecomputedEdgeTolerance(vertices[i], result);
  }
  for (int i = 0; i < 2; ++i) {
    if (vertices[i] == 0) continue;
    double tolerance = needed[i];
    for (int attempt = 0; attempt < kLowerTries && tolerance < present[i]; ++attempt) {
      // A refused tolerance is tried larger; the caller judges the last answer.
      result = PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, vertices[i], tolerance);
      if (result == zilkmil::kResultOk) break;
      tolerance *= kLowerStep;
    }
  }
  return result;
}
