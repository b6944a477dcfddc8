// The healer's repair of a degenerate or very short edge: its vertex tolerances lowered to what
// their edges need, then the edge collapsed into a vertex, or its B-spline curve closed when the
// edge already begins and ends at one vertex.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkmorph3d.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_curverepair_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Lowers the vertex's tolerance to the largest tolerance its edges keep once reset (at least
// 5e-9), three times that after each refusal, three tries at most; a tolerance never rises here.
void LowerVertexTolerance(int vertex) {
  if (vertex == 0) return;
  const double before = Ps_VertexTolerance(vertex);
  double target = ps_healercurve::kLowestVertexTolerance;
  ps_healertolerance::OrientedEdges edges;
  if (edges.Read(vertex) == zilkmil::kResultOk) {
    for (int i = 0; i < edges.Count(); ++i) {
      // A reset the kernel refuses leaves the tolerance read below as it was.
      ps_healertolerance::TryResetEdgeTolerance(edges.Edge(i));
      double tolerance = 0.0;
      PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetTolerance, edges.Edge(i), &tolerance);
      target = std::max(target, tolerance);
    }
  }
  double t = target;
  for (int tries = 0; tries < ps_healercurve::kVertexToleranceTries && before > t; ++tries) {
    // A refused tolerance is tried larger: no surprise.
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, vertex, t) == zilkmil::kResultOk)
      return;
    t *= ps_healercurve::kVertexToleranceStep;
  }
}

// The B-spline definition of the closed edge's curve with its last control point moved onto its
// first and made periodic, so that the curve closes on the edge's one vertex; false when the
// curve is no B-spline or its ends lie too far apart.
bool ClosedDefinition(int curve, ZILKBSplineDef3D& closed) {
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, curve, &curveClass);
  if (curveClass != zilkmil::kClassBSplineCurve) return false;
  ZILKBSplineDef3D def = Ps_Healer::GetBSplineCurveDef(curve);
  const int n = def.numPoles();
  if (n <= 1) return false;
  const ZILKPoint3D first = def.pole(0).GetCoords();
  const ZILKPoint3D last = def.pole(n - 1).GetCoords();
  const double distance = std::sqrt((first.x() - last.x()) * (first.x() - last.x()) +
                                    (first.y() - last.y()) * (first.y() - last.y()) +
                                    (first.z() - last.z()) * (first.z() - last.z()));
  if (!(distance <= ps_healercurve::kClosingDistance)) return false;
  ZILKPolygonWeight3D poles = def.poles();
  poles[n - 1] = poles[0];
  if (def.setPoles(poles).IsFailure()) return false;
  def.setPeriodicFlag(true);
  closed = def;
  return true;
}

// The fault codes a face check finds on the face (geometry and loops included).
std::vector<int> CrFaceFaultCodes(int face) {
  Ps_KernelFaults faults;
  const Ps_FaceCheckOptions options = Ps_FaceCheckOptions().Limit(20).WithoutGeometry();
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceCheck, face, options.Data(), faults.count(), faults.out());
  std::vector<int> codes;
  for (int i = 0; i < faults.Count(); ++i) codes.push_back(faults[i].code);
  return codes;
}

// The faces the edge bounds, each once.
std::vector<int> CrEdgeFaces(int edge) {
  std::vector<int> faces;
  for (const int face : Ps_EdgeFaces(edge))
    if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
  return faces;
}

}  // namespace

ZILKMILResult Ps_Healer::FixDegenerateEdge(int edge) {
  int vertices[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge, vertices);
  double gap = ps_healercurve::kUnmeasuredGap;
  if (!ps_healercurve::VertexGap(vertices[0], vertices[1], gap))
    gap = ps_healercurve::kUnmeasuredGap;

  for (const int vertex : vertices) LowerVertexTolerance(vertex);

  if (gap >= ps_healercurve::kShortEdgeGap) return zilkmil::kResultOk;
  if (gap >= ps_healercurve::kCoincident) {
    int curve = 0;
    int curveClass = zilkmil::kClassNone;
    ZILKMILVector start, end;
    ZILKMILDomain interval;
    ZILKMILLogical sense = 1;
    ZILKMILResult result = PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edge, 1, &curve, &curveClass,
                                          &start, &end, &interval, &sense);
    if (result != zilkmil::kResultOk) return result;
    double length = 0.0;
    result = PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, interval, &length);
    if (result != zilkmil::kResultOk) return result;
    if (!(length < ps_healercurve::kShortEdgeLength)) {
      const bool spanned =
          Ps_VertexTolerance(vertices[0]) > gap || Ps_VertexTolerance(vertices[1]) > gap;
      if (!spanned || !(length < ps_healercurve::kTolerantEdgeLength)) return zilkmil::kResultOk;
    }
  }

  // The first vertex goes with the edge; the second remains and gets the tolerance it needs. The
  // edge's faces stay: a merge that gives one of them a fault it did not have is undone.
  const std::vector<int> faces = CrEdgeFaces(edge);
  std::vector<std::vector<int>> codesBefore;
  for (const int face : faces) codesBefore.push_back(CrFaceFaultCodes(face));
  ZILKMILResult merged = zilkmil::kResultFailure;
  Ps_RollbackBracket step;
  step.RunLocked([&] {
    // The merge is a try: a refusal is answered to the caller (a closed edge is closed below).
    merged = PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeEulerMergeVertices, edge, vertices[0]);
    if (merged != zilkmil::kResultOk) return;
    for (std::size_t i = 0; i < faces.size(); ++i)
      for (const int code : CrFaceFaultCodes(faces[i]))
        if (std::find(codesBefore[i].begin(), codesBefore[i].end(), code) == codesBefore[i].end()) {
          merged = zilkmil::kResultFailure;
          Ps_Rollback::GetErrorStatus() = true;
          return;
        }
  });
  step.Close();
  if (merged == zilkmil::kResultOk && step.Failed()) merged = zilkmil::kResultFailure;
  if (merged == zilkmil::kResultOk) {
    // The merge stands whatever tolerance the vertex can be given.
    FixVertexTolerance(vertices[1]);
    return merged;
  }
  if (merged != zilkmil::kResultEdgeIsClosed) return merged;

  // The edge begins and ends at one vertex: its curve is closed instead.
  int curve = 0;
  ZILKMILLogical sense = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetOrientedCurve, edge, &curve, &sense);
  if (curve == 0) return merged;
  ZILKBSplineDef3D closed;
  if (!ClosedDefinition(curve, closed)) return merged;
  // The edge takes the new curve along its own direction.
  if (sense == 0 && !closed.reverse()) return merged;
  const int made = CreateBSplineCurve(closed, ZILKMorph3D());
  if (made == 0) return merged;
  // The old curve stays on the edge until the new one has taken its place.
  return ps_healercurve::PutCurveOnEdge(edge, made, true, false);
}
