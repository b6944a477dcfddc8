// The stage-1 healer's small questions about faces, edges and vertices (their checks, loops and
// boxes) and the tolerance settings the repairs share.
#include <cmath>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetag.h"
#include "gk/zilkbox3d.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// One face check under its own milestone; the faults it reported (none when it failed).
void CheckFace(int face, const Ps_FaceCheckOptions& options, Ps_KernelFaults& faults) {
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    // A failed check leaves an empty list, so to the callers it looks the same as a face that has
    // no faults.
    if (PS_KERNEL_CALL(ZILKMILFaceCheck, face, options.Data(), faults.count(), faults.out()) !=
        zilkmil::kResultOk)
      faults.Release();
  });
  bracket.Close();
}

// Goes from the vertex to its point and from there to the coordinates. A vertex without a point
// counts as a failure, and on false `position` is left as it was.
bool VertexPosition(int vertex, ZILKMILVector& position) {
  int point = 0;
  if (PS_KERNEL_CALL(ZILKMILVertexGetPoint, vertex, &point) != zilkmil::kResultOk || point == 0)
    return false;
  ZILKMILPointDef definition;
  if (PS_KERNEL_CALL(ZILKMILGetPoint, point, &definition) != zilkmil::kResultOk) return false;
  position = definition.position;
  return true;
}

}  // namespace

bool Ps_Healer::SetFaceTolerances(int face, double tolerance) {
  ZILKMILResult lastEdge = zilkmil::kResultOk;
  ZILKMILResult lastVertex = zilkmil::kResultOk;
  Ps_KernelArray<int> edges;
  // The query's own result is the starting value, so a face without edges still counts as done
  // when the query worked. The vertex half below starts the same way.
  lastEdge = PS_KERNEL_CALL(ZILKMILFaceGetEdges, face, edges.count(), edges.out());
  for (int i = 0; i < edges.Count(); ++i) {
    Ps_KernelArray<int> changed;
    lastEdge = PS_KERNEL_CALL(ZILKMILEdgeSetTolerance, edges[i], tolerance, changed.count(),
                              changed.out());
  }
  Ps_KernelArray<int> vertices;
  lastVertex = PS_KERNEL_CALL(ZILKMILFaceGetVertices, face, vertices.count(), vertices.out());
  for (int i = 0; i < vertices.Count(); ++i)
    lastVertex = PS_KERNEL_CALL(ZILKMILVertexSetTolerance, vertices[i], tolerance);
  return lastEdge == zilkmil::kResultOk && lastVertex == zilkmil::kResultOk;
}

int Ps_Healer::GetCommonVertex(const int& edge1, const int& edge2) {
  int first[2] = {0, 0};
  int second[2] = {0, 0};
  if (PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge1, first) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge2, second) != zilkmil::kResultOk)
    return 0;
  // Zero stands for no vertex and is passed over, or two edges that both lack one would seem to
  // share it. Ends (5, 9) and (9, 12) give 9; edges that share both ends give the first end of
  // `edge1`.
  for (const int vertex : first)
    if (vertex != 0 && (vertex == second[0] || vertex == second[1])) return vertex;
  return 0;
}

bool Ps_Healer::FaceHasFault(const int& face, ZILKMILVector& position) {
  Ps_KernelFaults faults;
  // One fault is enough for a yes, hence the limit of 1. `position` is written only when a fault
  // was reported.
  CheckFace(face, Ps_FaceCheckOptions().Limit(1).WithoutGeometry(), faults);
  if (faults.IsEmpty()) return false;
  position = faults[0].position;
  return true;
}

// The counters are added to and never cleared, so the caller sets them to zero first, or carries
// them on over several faces. A loop of a type not listed in the switch raises `total` alone, so
// `total` can exceed the sum of the other four.
void Ps_Healer::CountLoopsByType(int face, int& total, int& kind2, int& kind1, int& kind7,
                                 int& kind5) {
  Ps_KernelArray<int> loops;
  if (PS_KERNEL_CALL(ZILKMILFaceGetLoops, face, loops.count(), loops.out()) != zilkmil::kResultOk)
    return;
  for (int i = 0; i < loops.Count(); ++i) {
    ++total;
    // If the type query fails and leaves this variable alone, the loop is counted as an outer one.
    ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeOuter;
    PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetType, loops[i], &type);
    switch (type) {
      case zilkmil::kLoopTypeInner:
        ++kind1;
        break;
      case zilkmil::kLoopTypeOuter:
        ++kind2;
        break;
      case zilkmil::kLoopTypeLikelyOuter:
        ++kind5;
        break;
      case zilkmil::kLoopTypeError:
        ++kind7;
        break;
      default:
        break;
    }
  }
}

// Asks the same question as FaceHasFault for callers that need no position. A check that fails
// answers false here too.
bool Ps_Healer::IsFaceFaulty(int face) {
  Ps_KernelFaults faults;
  CheckFace(face, Ps_FaceCheckOptions().Limit(1).WithoutGeometry(), faults);
  return !faults.IsEmpty();
}

void Ps_Healer::ResetCloseVertexTolerances(int count, const int* vertices) {
  if (vertices == nullptr) return;
  constexpr double kSmall = 5e-9;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      // A tag listed twice would be at distance zero from itself and would always pass the
      // closeness test.
      if (vertices[i] == vertices[j]) continue;
      ZILKMILVector a;
      ZILKMILVector b;
      double ta = 0.0;
      double tb = 0.0;
      if (!VertexPosition(vertices[i], a) || !VertexPosition(vertices[j], b) ||
          PS_KERNEL_CALL(ZILKMILVertexGetTolerance, vertices[i], &ta) != zilkmil::kResultOk ||
          PS_KERNEL_CALL(ZILKMILVertexGetTolerance, vertices[j], &tb) != zilkmil::kResultOk)
        continue;
      // Two vertices are close when their distance is at most the mean of their tolerances. With
      // 4e-6 and 2e-6 the limit is 3e-6: 2.5e-6 apart passes, 3.5e-6 does not. The tolerances are
      // read again for each pair, so a vertex already lowered to 5e-9 shrinks the limit for its
      // later pairs, and the order of the list can change the outcome.
      if (Distance(a, b) > 0.5 * (ta + tb)) continue;
      // Lowering is a try: a vertex its edges keep farther away keeps its tolerance.
      if (ta > kSmall) ps_healertolerance::TrySetVertexTolerance(vertices[i], kSmall);
      // The comparison with kSmall means a tolerance already at or under it is never raised.
      if (tb > kSmall) ps_healertolerance::TrySetVertexTolerance(vertices[j], kSmall);
    }
  }
}

void Ps_Healer::ResetFaceTolerances(int face) {
  constexpr double kEdgeTolerance = 1e-7;
  {
    // A failed vertex query skips only the vertex half; the edges are still handled below.
    Ps_KernelArray<int> vertices;
    if (PS_KERNEL_CALL(ZILKMILFaceGetVertices, face, vertices.count(), vertices.out()) ==
        zilkmil::kResultOk)
      ResetCloseVertexTolerances(vertices.Count(), vertices.Data());
  }
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILFaceGetEdges, face, edges.count(), edges.out()) != zilkmil::kResultOk)
    return;
  for (int i = 0; i < edges.Count(); ++i) {
    double tolerance = 0.0;
    // Edges are only ever lowered: one at 3e-6 is tried at 1e-7, one at 5e-8 stays as it is.
    if (PS_KERNEL_CALL(ZILKMILEdgeGetTolerance, edges[i], &tolerance) != zilkmil::kResultOk ||
        tolerance <= kEdgeTolerance)
      continue;
    // Lowering is a try: an edge its faces keep off its curve keeps its tolerance.
    ps_healertolerance::TrySetEdgeTolerance(edges[i], kEdgeTolerance);
  }
}

bool Ps_Healer::FaceHasFaultCode(int face, int code) {
  Ps_KernelFaults faults;
  // The code sought may come behind other faults, so more than the first one is asked for.
  CheckFace(face, Ps_FaceCheckOptions().Limit(10).WithoutGeometry(), faults);
  return faults.Has(code);
}

// The three flags are only ever set, so the caller clears them beforehand. `failed` goes with
// every failure, and the other two tell which step it was; a surface box that can't be had sets
// `failed` alone. False with `failed` still clear is a real answer about the boxes.
bool Ps_Healer::IsFaceInsideSurfaceBox(int face, bool& noFaceBox, bool& noSurface, bool& failed) {
  int surface = 0;
  if (PS_KERNEL_CALL(ZILKMILFaceGetSurface, face, &surface) != zilkmil::kResultOk || surface == 0) {
    noSurface = true;
    failed = true;
    return false;
  }
  ZILKMILBox bounds;
  ZILKBox3D faceBox;
  if (PS_KERNEL_CALL(ZILKMILBounds, face, &bounds) != zilkmil::kResultOk ||
      faceBox
          .Set(ZILKPoint3D(bounds.x_low, bounds.y_low, bounds.z_low),
               ZILKPoint3D(bounds.x_high, bounds.y_high, bounds.z_high))
          .IsFailure()) {
    noFaceBox = true;
    failed = true;
    return false;
  }
  const Ps_SurfaceTag* surfaceTag = Ps_TagPointer<Ps_SurfaceTag>(surface);
  ZILKBox3D surfaceBox;
  if (surfaceTag->GetBoundingBox(surfaceTag->GetSpan(), surfaceBox).IsFailure()) {
    failed = true;
    return false;
  }
  // Equal boxes answer false: the surface's box has to be larger than the face's, not merely hold
  // it.
  return !faceBox.isEqual(surfaceBox) && surfaceBox.isContained(faceBox);
}

bool Ps_Healer::EdgeHasFault(int edge, int& vertex, int code) {
  Ps_KernelFaults faults;
  const Ps_EdgeCheckOptions options =
      Ps_EdgeCheckOptions().WithoutGeometry().WithVertices().WithTolerance();
  if (PS_KERNEL_CALL(ZILKMILEdgeCheck, edge, options.Data(), faults.count(), faults.out()) !=
      zilkmil::kResultOk)
    return false;
  for (int i = 0; i < faults.Count(); ++i) {
    if (faults[i].code != code) continue;
    // The vertex comes from the first fault with this code, as the second entity the kernel names
    // in it. When no fault matches or the check fails, `vertex` keeps the caller's value.
    vertex = faults[i].entity_2;
    return true;
  }
  return false;
}
