// The measurements the healer's vertex merges, small-edge and loop repairs share.
#include "tplgy/healing/stage1/ps_healer_topology_detail.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace ps_healertopology {

namespace {

// The distance between two point entities as the range report gives it; false when the kernel
// failed or its range result says the distance was not found.
bool PointDistance(int point1, int point2, double& distance) {
  const ZILKMILGeomRangeOpt options;
  int range = 0;
  ZILKMILRangeDualReport report;
  const ZILKMILResult result =
      PS_KERNEL_CALL(ZILKMILGeomGetMinDistance, point1, point2, &options, &range, &report);
  distance = report.distance;
  return result == zilkmil::kResultOk && range == 0;
}

int PointOf(int vertex) {
  int point = 0;
  if (PS_KERNEL_CALL(ZILKMILVertexGetPoint, vertex, &point) != zilkmil::kResultOk) return 0;
  return point;
}

}  // namespace

bool EdgeLength(int edge, double& length) {
  int curve = 0;
  int curveClass = zilkmil::kClassNone;
  ZILKMILVector start, end;
  ZILKMILDomain interval;
  ZILKMILLogical sense = 1;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edge, 1, &curve, &curveClass, &start, &end, &interval,
                     &sense) != zilkmil::kResultOk ||
      curve == 0)
    return false;
  double measured = 0.0;
  if (PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, interval, &measured) != zilkmil::kResultOk)
    return false;
  length = measured;
  return true;
}

double ReportedDistance(int vertex1, int vertex2) {
  const int point1 = PointOf(vertex1);
  const int point2 = PointOf(vertex2);
  double distance = 0.0;
  if (point1 != 0 && point2 != 0 && PointDistance(point1, point2, distance)) return distance;
  // Not measured: the report's own distance, as it came.
  return distance;
}

double VertexDistanceOrFar(int vertex1, int vertex2) {
  const int point1 = PointOf(vertex1);
  const int point2 = PointOf(vertex2);
  double distance = kUnmeasured;
  if (point1 == 0 || point2 == 0 || !PointDistance(point1, point2, distance)) return kUnmeasured;
  return distance;
}

double VertexDistanceOrFar(int vertex, const ZILKMILVector& position) {
  const int point = PointOf(vertex);
  if (point == 0) return kUnmeasured;
  ZILKMILPointDef definition;
  definition.position = position;
  int probe = 0;
  if (PS_KERNEL_CALL(ZILKMILCreatePoint, &definition, &probe) != zilkmil::kResultOk || probe == 0)
    return kUnmeasured;
  double distance = kUnmeasured;
  if (!PointDistance(point, probe, distance)) distance = kUnmeasured;
  // The probe point was made for this measurement only.
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &probe);
  return distance;
}

bool EdgeVertices(int edge, int (&vertices)[2]) {
  vertices[0] = vertices[1] = 0;
  return PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, vertices) == zilkmil::kResultOk;
}

}  // namespace ps_healertopology
