// Spikes taken out of faces: two neighbouring edges of a face that run out and back along the
// same curve are collapsed where they overlap.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/tags/ps_kernelrecordarray.h"
#include "zilkmil/zilkmil.h"

namespace {

constexpr double kCoincident = 5e-7;      // largest deviation of edges lying on each other
constexpr double kSameLength = 1e-6;      // edge lengths this close are equal
constexpr double kAtSharedVertex = 1e-7;  // deviation points this near the shared vertex

struct EdgeEnds {
  int v[2] = {0, 0};
};

bool ReadEnds(int edge, EdgeEnds& ends) {
  return ZILKMILEdgeGetVertices(edge, ends.v) == zilkmil::kResultOk;
}

// The distance between the two vertices of an edge (-1 when it cannot be measured).
double VertexSpan(const EdgeEnds& ends) {
  ZILKMILTplgyRangeOpt options;
  int rangeResult = 0;
  ZILKMILRangeDualReport report;
  if (PS_KERNEL_CALL(ZILKMILGetMinDistance, ends.v[0], ends.v[1], &options, &rangeResult,
                     &report) != zilkmil::kResultOk)
    return -1.0;
  return report.distance;
}

// A new kernel point at the position of the vertex's point: a vertex's own point cannot be
// etched onto another edge.
int PointCopyOf(int vertex) {
  int point = 0;
  ZILKMILPointDef def;
  if (PS_KERNEL_CALL(ZILKMILVertexGetPoint, vertex, &point) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILGetPoint, point, &def) != zilkmil::kResultOk)
    return 0;
  int copy = 0;
  if (PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &copy) != zilkmil::kResultOk) return 0;
  return copy;
}

// Cuts `longer` at the far vertex of `shorter` and collapses the piece that lies on `shorter`
// into the shared vertex v (the whole of `longer`'s near part when the etch did not leave it as
// the new edge), then collapses `shorter` into its far vertex. The last collapse's answer.
ZILKMILResult CollapseUnequal(int shorter, int shorterFar, int longer, int v) {
  const int point = PointCopyOf(shorterFar);
  int vertex = 0;
  int newEdge = 0;
  if (point != 0 &&
      PS_KERNEL_CALL(ZILKMILEdgeEtchPoint, longer, point, &vertex, &newEdge) != zilkmil::kResultOk)
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &point);
  if (Ps_PostProcessUtil::CollapseEdgeInto(newEdge, v) == zilkmil::kResultVertexNotOfEdge) {
    const ZILKMILResult whole = Ps_PostProcessUtil::CollapseEdgeInto(longer, v);
    if (whole != zilkmil::kResultOk) return whole;
  }
  return Ps_PostProcessUtil::CollapseEdgeInto(shorter, shorterFar);
}

// Collapses the overlap of E and F, which share vertex v, under a milestone: the body goes back
// as it was when the last collapse fails.
void RepairPair(int e, const EdgeEnds& a, int f, const EdgeEnds& b) {
  const double le = VertexSpan(a);
  const double lf = VertexSpan(b);
  const int a0 = a.v[0], a1 = a.v[1], b0 = b.v[0], b1 = b.v[1];
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    ZILKMILResult last = zilkmil::kResultOk;
    if (std::fabs(le - lf) <= kSameLength) {
      // Both collapse: E into the shared vertex, F into its far vertex.
      int eInto = 0, fInto = 0;
      if (a0 == b0) {
        eInto = a0, fInto = b1;
      } else if (a0 == b1) {
        eInto = a0, fInto = b0;
      } else if (a1 == b1) {
        eInto = a1, fInto = b0;
      } else if (a1 == b0) {
        eInto = a1, fInto = b1;
      } else {
        return;
      }
      last = Ps_PostProcessUtil::CollapseEdgeInto(e, eInto);
      if (last == zilkmil::kResultOk) last = Ps_PostProcessUtil::CollapseEdgeInto(f, fInto);
    } else if (lf > le) {
      // F is longer: cut at E's far vertex.
      if (a0 == b0) {
        last = CollapseUnequal(e, a1, f, b0);
      } else if (a0 == b1) {
        last = CollapseUnequal(e, a1, f, b1);
      } else if (a1 == b1) {
        last = CollapseUnequal(e, a0, f, b1);
      } else if (a1 == b0) {
        last = CollapseUnequal(e, a0, f, b0);
      } else {
        return;
      }
    } else {
      // E is longer: cut at F's far vertex.
      if (b0 == a0) {
        last = CollapseUnequal(f, b1, e, a0);
      } else if (b0 == a1) {
        last = CollapseUnequal(f, b1, e, a1);
      } else if (b1 == a1) {
        last = CollapseUnequal(f, b0, e, a1);
      } else if (b1 == a0) {
        last = CollapseUnequal(f, b0, e, a0);
      } else {
        return;
      }
    }
    if (last != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
}

// Whether the deviation point x lies away from the shared vertex v (whose point is p), beyond
// the vertex's tolerance: only then do the edges really overlap.
bool AwayFromVertex(const ZILKMILVector& x, int v, int p) {
  ZILKMILPointDef def;
  def.position = x;
  int probe = 0;
  if (PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &probe) == zilkmil::kResultOk) {
    ZILKMILLogical coincident = 0;
    const ZILKMILResult compared = ZILKMILGeometryIsCoincident(probe, p, &coincident);
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &probe);
    if (compared == zilkmil::kResultOk && coincident != 0) return false;
  }
  ZILKMILPointDef at;
  if (ZILKMILGetPoint(p, &at) == zilkmil::kResultOk &&
      std::fabs(at.position.x - x.x) <= kAtSharedVertex &&
      std::fabs(at.position.y - x.y) <= kAtSharedVertex &&
      std::fabs(at.position.z - x.z) <= kAtSharedVertex)
    return false;
  ZILKMILGeomRangeVectorOpt options;
  int rangeResult = -1;
  ZILKMILRangeSingleReport report;
  if (ZILKMILGeomGetMinDistanceFromVector(p, x, &options, &rangeResult, &report) ==
          zilkmil::kResultOk &&
      rangeResult == 0) {
    double tolerance = 0.0;
    if (ZILKMILVertexGetTolerance(v, &tolerance) != zilkmil::kResultOk ||
        tolerance > report.distance)
      return false;
  }
  return true;
}

// Examines one pair of neighbouring edges of a face and repairs it when they overlap.
void MergePair(int e, int f) {
  int count = 0;
  Ps_KernelArray<double> deviations;
  Ps_KernelRecordArray<ZILKMILVector> points;
  Ps_KernelRecordArray<ZILKMILVector> otherPoints;
  double* values = nullptr;
  ZILKMILVector* first = nullptr;
  ZILKMILVector* second = nullptr;
  if (ZILKMILEdgeGetDeviation(e, f, 2, &count, &values, &first, &second) != zilkmil::kResultOk)
    return;
  *deviations.out() = values;
  *deviations.count() = count;
  *points.out() = first;
  *points.count() = count;
  *otherPoints.out() = second;
  *otherPoints.count() = count;
  if (count == 0 || deviations[0] > kCoincident) return;

  EdgeEnds a, b;
  if (!ReadEnds(e, a) || !ReadEnds(f, b)) return;
  const int v = Ps_PostProcessUtil::GetCommonVertex(a.v, b.v);
  if (v == 0) return;
  int p = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetPoint, v, &p);
  for (int k = 0; k < points.Count(); ++k) {
    if (!AwayFromVertex(points[k], v, p)) continue;
    RepairPair(e, a, f, b);
    return;
  }
}

}  // namespace

int Ps_PostProcessUtil::GetCommonVertex(const int first[2], const int second[2]) {
  if (first[0] == second[0] || first[0] == second[1]) return first[0];
  if (first[1] == second[0] || first[1] == second[1]) return first[1];
  return 0;
}

int Ps_PostProcessUtil::CollapseEdgeInto(int edge, int vertex) {
  int ends[2] = {0, 0};
  if (const ZILKMILResult r = PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, ends)) return r;
  if (vertex == 0 || (vertex != ends[0] && vertex != ends[1]))
    return zilkmil::kResultVertexNotOfEdge;
  // The kernel removes the vertex it is given: pass the other end so that `vertex` stays.
  const int other = vertex == ends[0] ? ends[1] : ends[0];
  return PS_KERNEL_CALL(ZILKMILEdgeEulerMergeVertices, edge, other);
}

bool Ps_PostProcessUtil::MergeCoincidentVertices() {
  Ps_KernelArray<int> faces;
  if (ZILKMILBodyGetFaces(body_, faces.count(), faces.out()) != zilkmil::kResultOk ||
      faces.Data() == nullptr)
    return false;
  for (int i = 0; i < faces.Count(); ++i) {
    // The edges as first listed: a repair does not make the list be read again.
    Ps_KernelArray<int> edges;
    PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetEdges, faces[i], edges.count(), edges.out());
    const int n = edges.Count();
    if (n < 4) continue;
    for (int k = 0; k < n; ++k) MergePair(edges[k], edges[(k + 1) % n]);
  }
  return true;
}
