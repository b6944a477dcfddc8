// The vertex repairs of the stage-1 dispatch: a vertex off its edge, whose edge finds its range
// again from its vertices where they lie on its curve, or whose tolerance grows until the edge
// takes it, and a vertex off its face, whose face may give way to a sheet of its surface.
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer_curverepair_detail.h"
#include "tplgy/healing/stage1/ps_healer_dispatch_body_detail.h"
#include "tplgy/healing/stage1/ps_healer_pipeline_detail.h"
#include "tplgy/healing/stage1/ps_healer_topology_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healerdispatch {

namespace {

// Edges shorter than this at a vertex whose tolerance would swallow them are merged away.
constexpr double kDbShortEdge = 1e-5;
// The most tolerances a vertex off its edge is given; the last is eleven times the first step's
// base.
constexpr int kDbMostTolerances = 100;

// A vertex's tolerance fixed; when that would swallow an edge, its short edges go instead, and
// the answer is true.
bool FixVertex(Ps_Healer& healer, int vertex) {
  if (healer.FixVertexTolerance(vertex) != zilkmil::kResultToleranceTooLarge) return false;
  // The next check of the healing loop judges the merge.
  static_cast<void>(healer.MergeShortEdgesAtVertex(vertex, kDbShortEdge));
  return true;
}

// The edge check still finds the vertex off the edge (its first such fault names it).
bool EdgeShowsVertexOff(int edge, int vertex) {
  int reported = 0;
  return Ps_Healer::EdgeHasFault(edge, reported, zilkmil::kFaultVertexNotOnCurve) &&
         reported == vertex;
}

// Both of the edge's vertices lie on its curve, each within its tolerance (at least the
// least given): a vertex the check still finds off the edge is off the range the edge keeps along
// the curve (shrunk, or moved along it), not off the curve.
bool VerticesOnEdgeCurve(double minTolerance, int edge, int curve) {
  int ends[2] = {0, 0};
  if (!ps_healertopology::EdgeVertices(edge, ends)) return false;
  for (const int end : ends) {
    ZILKMILVector position;
    double distance = 0.0;
    if (end == 0 || !ps_healertolerance::VertexPosition(end, position) ||
        ps_healertolerance::PointDistance(curve, position, distance) != zilkmil::kResultOk ||
        distance > std::max(Ps_VertexTolerance(end), minTolerance))
      return false;
  }
  return true;
}

// The edge's range found again from its vertices: a copy of its curve takes the curve's place
// (the kernel finds a new curve's range where the vertices lie on it). Undone unless the edge
// check then finds no vertex off the edge; true when it stood.
bool RerangeEdgeFromVertices(double minTolerance, int edge) {
  int curve = 0;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve) != zilkmil::kResultOk || curve == 0 ||
      !VerticesOnEdgeCurve(minTolerance, edge, curve))
    return false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    int copy = 0;
    if (PS_KERNEL_CALL(ZILKMILCopyEntity, curve, &copy) != zilkmil::kResultOk || copy == 0 ||
        ps_healercurve::PutCurveOnEdge(edge, copy, true, false) != zilkmil::kResultOk) {
      Ps_Rollback::GetErrorStatus() = true;
      return;
    }
    int reported = 0;
    if (Ps_Healer::EdgeHasFault(edge, reported, zilkmil::kFaultVertexNotOnCurve))
      Ps_Rollback::GetErrorStatus() = true;
  });
  const bool stood = !bracket.Failed();
  bracket.Close();
  return stood;
}

}  // namespace

int RerangeEdgesOffVertices(double minTolerance, const Ps_KernelFaults& faults) {
  int stood = 0;
  for (const int edge : ps_healerpipeline::FaultEntities(faults, zilkmil::kFaultVertexNotOnCurve))
    stood += RerangeEdgeFromVertices(minTolerance, edge) ? 1 : 0;
  return stood;
}

bool VertexOffEdge(Ps_Healer& healer, Ps_Healer::HealingLoop& loop,
                   const ZILKMILCheckError& fault) {
  const int edge = fault.entity;
  const int vertex = fault.entity_2;
  if (FixVertex(healer, vertex) || !EdgeShowsVertexOff(edge, vertex)) return true;
  if (RerangeEdgeFromVertices(healer.MinTolerance, edge)) {
    // The faults listed after this one were found on the edge's faces as they were: the pass
    // ends, and a check that does not count as a pass finds what is left.
    --loop.pass;
    return false;
  }

  int ends[2] = {0, 0};
  if (!ps_healertopology::EdgeVertices(edge, ends)) return true;
  const int other = ends[0] == vertex ? ends[1] : ends[0];
  const double tolerance = Ps_VertexTolerance(vertex);
  const double otherTolerance = Ps_VertexTolerance(other);
  const double distance = other != 0 ? ps_healertopology::ReportedDistance(vertex, other) : 0.0;
  // An accurate vertex (tolerance 0) grows from the healer's least tolerance, never by 0.
  const double base = tolerance > 0.0 ? tolerance : healer.MinTolerance;
  const double step = base / 10.0;

  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    for (int tries = 1; tries <= kDbMostTolerances; ++tries) {
      const double next = base + tries * step;
      if (!(distance > next + otherTolerance)) return;
      if (PS_KERNEL_CALL(ZILKMILVertexSetTolerance, vertex, next) != zilkmil::kResultOk) {
        Ps_Rollback::GetErrorStatus() = true;
        return;
      }
      if (!EdgeShowsVertexOff(edge, vertex)) return;
    }
  });
  bracket.Close();
  return true;
}

void VertexOffFace(Ps_Healer& healer, Ps_Healer::HealingLoop& loop,
                   const ZILKMILCheckError& fault) {
  const int face = fault.entity;
  // Fixed or not, the face is checked again right below.
  static_cast<void>(FixVertex(healer, fault.entity_2));

  Ps_KernelFaults faults;
  const Ps_FaceCheckOptions options = Ps_FaceCheckOptions().Limit(10).WithoutGeometry();
  // A check that fails lists no faults: nothing more is done.
  static_cast<void>(ps_healerpipeline::CheckFace(face, options, faults));
  if (!faults.Has(zilkmil::kFaultVertexNotOnSurface)) return;
  faults.Release();
  bool noFaceBox = false, noSurface = false, failed = false;
  if (!Ps_Healer::IsFaceInsideSurfaceBox(face, noFaceBox, noSurface, failed)) return;
  // A face already taken out has its sheet: the faces taken out stay in Body until the run ends,
  // so a later pass meets the fault again.
  if (loop.facesTakenOut.Contains(face)) return;

  int surface = 0;
  if (PS_KERNEL_CALL(ZILKMILFaceGetSurface, face, &surface) != zilkmil::kResultOk || surface == 0)
    return;
  int copy = 0;
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, surface, &copy) != zilkmil::kResultOk || copy == 0) return;
  ZILKMILSpan span;
  int sheet = 0;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, copy, &span) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILSurfaceMakeSheetBody, copy, span, &sheet) != zilkmil::kResultOk ||
      sheet == 0) {
    // The copy nothing took goes again.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
    return;
  }
  healer.AdoptPiece(sheet, face);
  if (!loop.facesTakenOut.Contains(face)) loop.facesTakenOut.Add(face);
  if (!healer.ResultBodies.Contains(sheet)) healer.ResultBodies.Add(sheet);
}

}  // namespace ps_healerdispatch
