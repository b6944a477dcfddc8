// The pieces the healer's edge curve repairs share: vertex gaps, the choice of an intersection
// curve, the clean-up of curves and the knot layout of new B-spline curves.
#include "tplgy/healing/stage1/ps_healer_curverepair_detail.h"

#include <limits>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/zilkbsplinedef.h"
#include "tplgy/tags/ps_kernelrecordarray.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healercurve {

namespace {

// Gives 0 for vertex 0 and for a vertex without a point; Distance turns 0 away, so callers need no
// check of their own.
int PointOf(int vertex) {
  int point = 0;
  if (vertex != 0) PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetPoint, vertex, &point);
  return point;
}

// The distance between two geometry entities; false when the kernel cannot measure it.
bool Distance(int geometry1, int geometry2, double& distance) {
  if (geometry1 == 0 || geometry2 == 0) return false;
  ZILKMILGeomRangeOpt options;
  int range = 1;
  ZILKMILRangeDualReport report;
  // The distance is written only when the call succeeds and the range status is 0; otherwise the
  // caller's value stays as it was.
  if (PS_KERNEL_CALL(ZILKMILGeomGetMinDistance, geometry1, geometry2, &options, &range, &report) !=
          zilkmil::kResultOk ||
      range != 0)
    return false;
  distance = report.distance;
  return true;
}

// The sum of the distances from the vertices' points to the curve; infinite when one cannot be
// measured, so that such a curve is never preferred to one whose distances are known.
double DistanceSum(const int points[2], int curve) {
  double sum = 0.0;
  for (int i = 0; i < 2; ++i) {
    double d = 0.0;
    if (!Distance(points[i], curve, d)) return std::numeric_limits<double>::infinity();
    sum += d;
  }
  return sum;
}

// A check that cannot be run counts as not passed, the same as one that reports a fault.
bool PassesGeometryCheck(int curve) {
  Ps_KernelFaults faults;
  return PS_KERNEL_CALL(ZILKMILGeometryCheck, curve, Ps_GeomCheckOptions().Data(), faults.count(),
                        faults.out()) == zilkmil::kResultOk &&
         faults.IsEmpty();
}

}  // namespace

// Measures between the vertices' points alone; their tolerances play no part in the gap.
bool VertexGap(int vertex1, int vertex2, double& gap) {
  return Distance(PointOf(vertex1), PointOf(vertex2), gap);
}

// Intersects the surfaces of the edge's first two faces and returns the curve nearest to both
// vertices, or 0. The curve is not yet on the edge: the caller has to attach or delete it, which
// PutCurveOnEdge does either way.
int ChooseIntersectionCurve(int edge) {
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out());
  if (faces.Count() < 2) return 0;
  int surfaces[2] = {0, 0};
  for (int i = 0; i < 2; ++i) PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, faces[i], &surfaces[i]);
  if (surfaces[0] == 0 || surfaces[1] == 0) return 0;

  ZILKMILSurfaceIntersectSurfaceOpt options;
  int pointCount = 0;
  Ps_KernelRecordArray<ZILKMILVector> points;
  Ps_KernelArray<int> curves;
  Ps_KernelRecordArray<ZILKMILDomain> bounds;
  Ps_KernelArray<int> kinds;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceIntersectSurface, surfaces[0], surfaces[1], &options,
                         &pointCount, points.out(), curves.count(), curves.out(), bounds.out(),
                         kinds.out());
  if (curves.Count() == 0) return 0;

  int chosen = curves[0];
  if (curves.Count() > 1) {
    int vertices[2] = {0, 0};
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, edge, vertices);
    const int vertexPoints[2] = {PointOf(vertices[0]), PointOf(vertices[1])};
    double best = DistanceSum(vertexPoints, chosen);
    for (int i = 1; i < curves.Count(); ++i) {
      const double sum = DistanceSum(vertexPoints, curves[i]);
      // The strict comparison keeps the earlier curve on a tie: sums of 0.4, 0.1 and 0.1 choose
      // the second curve. When no sum can be measured all are infinite and the first curve stays.
      if (sum < best) {
        best = sum;
        chosen = curves[i];
      }
    }
  }
  // The curves not taken are of no use to anyone.
  for (int i = 0; i < curves.Count(); ++i)
    if (curves[i] != chosen) DeleteGeometry(curves[i]);
  // The other curves are gone by now, so a chosen curve that fails ends the search with 0; the
  // next nearest is not tried.
  if (!PassesGeometryCheck(chosen)) {
    DeleteGeometry(chosen);
    return 0;
  }
  return chosen;
}

// Takes over the new curve: on failure it is deleted, so the caller must not use it afterwards.
// The old curve is looked up only when replacing; otherwise it stays 0 and is neither restored nor
// deleted.
ZILKMILResult PutCurveOnEdge(int edge, int curve, bool replace, bool resetTolerance) {
  int old = 0;
  if (replace) PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetCurve, edge, &old);
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket step;
  step.Run([&] {
    if (replace) {
      if (resetTolerance) {
        // A tolerance that cannot be reset stays; the attach decides.
        int status = 0;
        PS_KERNEL_CALL_DROPPED(ZILKMILEdgeResetTolerance, edge, &status);
      }
      result = PS_KERNEL_CALL(ZILKMILTplgyDeleteGeom, edge);
    } else {
      result = zilkmil::kResultOk;
    }
    if (result == zilkmil::kResultOk)
      result = PS_KERNEL_CALL(ZILKMILEdgeAttachCurves, 1, &edge, &curve);
    // Marks the bracket as failed, so that a removal whose attach was refused is undone with it.
    if (result != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  // The bracket can fail although both calls succeeded; the result must then say so, or the old
  // curve would be deleted below.
  if (result == zilkmil::kResultOk && step.Failed()) result = zilkmil::kResultFailure;
  if (result != zilkmil::kResultOk) {
    RestoreEdgeCurve(edge, old);
    DeleteGeometry(curve);
    return result;
  }
  // Attaching the curve the edge already had must not delete it.
  if (old != curve) DeleteGeometry(old);
  return result;
}

void DeleteGeometry(int geometry) {
  if (geometry != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &geometry);
}

void RestoreEdgeCurve(int edge, int curve) {
  if (curve == 0) return;
  int present = 0;
  // The rollback may already have put the curve back, and then there is nothing to attach.
  if (PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &present) != zilkmil::kResultOk || present == curve)
    return;
  if (PS_KERNEL_CALL(ZILKMILEdgeAttachCurves, 1, &edge, &curve) != zilkmil::kResultOk)
    ZILKWarning::Printf("An edge whose curve could not be replaced did not get its old one back.");
}

KnotLayout CurveKnotLayout(const ZILKBSplineDef3D& def) {
  KnotLayout layout;
  layout.knots = def.knots().knotList(true);
  layout.count = def.numPoles();
  if (!def.isPeriodic()) return layout;
  const int degree = def.degree();
  const int size = static_cast<int>(layout.knots.size());
  // The cuts below take degree + 1 knots, so a shorter list is returned as it stands.
  if (size < degree + 1) return layout;
  layout.knots.erase(layout.knots.begin(), layout.knots.begin() + degree);
  layout.knots.pop_back();
  // For a periodic cubic with 7 poles, knots 0 to 10 and a first multiplicity of 1, the cuts leave
  // knots 3 to 9 and the count is 7 + 1 - 3 - 1 = 4. CreateBSplineCurve then takes the middle of 3
  // and knots[4] = 7, which is 5. CurveOfDefinition would need 4 + 4 = 8 knots, finds 7 and uses
  // the kernel's record instead.
  layout.count = layout.count + def.knots().multiplicity(0) - degree - 1;
  return layout;
}

}  // namespace ps_healercurve
