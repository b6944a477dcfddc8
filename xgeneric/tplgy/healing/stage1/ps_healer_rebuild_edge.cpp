// A face of four edges, two of which touch at a point, rebuilt without a faulty edge as a sheet
// bounded by the three others, the two touching edges cut back to where they touch.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_curvetag.h"
#include "gk/gk_domain.h"
#include "gk/zilkpoint3d.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_rebuild_detail.h"
#include "tplgy/tags/ps_edgetag.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// An edge whose curve passes closer than this to the point runs through it.
constexpr double kReNearPoint = 1e-4;
// Two edges touch when their curves come this close.
constexpr double kReTouch = 1e-6;
// The edges a face of four has left without the faulty one.
constexpr int kReBoundaryEdges = 3;

// The kernel point at the touch position, deleted on every way out.
class ReTouchPoint {
 public:
  explicit ReTouchPoint(const ZILKMILPointDef& def) {
    PS_KERNEL_CALL_DROPPED(ZILKMILCreatePoint, &def, &tag_);
  }
  ~ReTouchPoint() {
    if (tag_ != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag_);
  }
  ReTouchPoint(const ReTouchPoint&) = delete;
  ReTouchPoint& operator=(const ReTouchPoint&) = delete;

  int Tag() const { return tag_; }

 private:
  int tag_ = 0;
};

// The nearest points of two geometries; false when the kernel gives none.
bool Closest(int geometry1, int geometry2, ZILKMILRangeDualReport& report) {
  const ZILKMILGeomRangeOpt options;
  int range = -1;
  return PS_KERNEL_CALL(ZILKMILGeomGetMinDistance, geometry1, geometry2, &options, &range,
                        &report) == zilkmil::kResultOk &&
         range == 0;
}

// The edge's extent in its curve's own parameters, where the collectors read their ranges and
// the curve's inversion answers (the edge's domain is negated when it runs against its curve).
Gk_Domain CurveDomain(int edge) {
  const Ps_EdgeTag* tag = Ps_TagPointer<Ps_EdgeTag>(edge);
  const Gk_Domain domain = tag->GetDomain();
  return tag->IsForward() ? domain : -domain;
}

// The edge's range cut back to the point: when the point's parameter on the edge's curve lies
// inside the edge's extent, the end nearer to it (the lower when both are as near) moves there;
// otherwise the extent stays whole.
ZILKMILDomain CutBack(int edge, const ZILKMILVector& point) {
  const Gk_Domain domain = CurveDomain(edge);
  ZILKMILDomain range{domain.low(), domain.high()};
  const int curve = Ps_TagPointer<Ps_EdgeTag>(edge)->GetCurveTag();
  if (curve == 0) return range;
  const double t =
      Ps_TagPointer<Ps_CurveTag>(curve)->Invert(ZILKPoint3D(point.x, point.y, point.z));
  if (t < range.low || t > range.high) return range;
  if (t - range.low <= range.high - t)
    range.low = t;
  else
    range.high = t;
  return range;
}

// The edges of the face other than the faulty one, sorted by their distance from the point.
struct ReNearEdges {
  int a = 0;  // the first edge that runs through the point
  int b = 0;  // the last other one that does
  int count = 0;
  bool curvesKnown = true;
  int far = 0;  // the last edge that does not

  void Sort(const Ps_KernelArray<int>& edges, int faulty, int point) {
    for (int i = 0; i < edges.Count(); ++i) {
      const int edge = edges[i];
      if (edge == faulty) continue;
      const int curve = Ps_EdgeCurve(edge);
      ZILKMILRangeDualReport report;
      // An edge whose distance is not known counts as near without a curve: it cannot be cut
      // back, and the rebuild gives up.
      const bool measured = curve != 0 && Closest(curve, point, report);
      if (measured && report.distance >= kReNearPoint) {
        far = edge;
        continue;
      }
      if (!measured) curvesKnown = false;
      if (count++ == 0)
        a = edge;
      else
        b = edge;
    }
  }
};

// The edge at the far edge's second vertex that is not the far edge; 0 unless exactly two edges
// meet there.
int NextEdgeAtFarVertex(int far) {
  int ends[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetVertices, far, ends);
  if (ends[1] == 0) return 0;
  ps_healertolerance::OrientedEdges at;
  if (at.Read(ends[1]) != zilkmil::kResultOk || at.Count() != 2) return 0;
  return at.Edge(0) != far ? at.Edge(0) : at.Edge(1);
}

}  // namespace

bool Ps_Healer::RebuildFaceWithoutEdge(int face, int edge, int& newBody,
                                       const ZILKMILPointDef& point) {
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILFaceGetEdges, face, edges.count(), edges.out()) != zilkmil::kResultOk)
    return false;
  if (edges.Count() < kReBoundaryEdges || edges.Count() > kReBoundaryEdges + 1) return false;
  // The edge dropped must be one of the face's: otherwise one of its own would go instead.
  bool onFace = false;
  for (int i = 0; i < edges.Count(); ++i) onFace |= edges[i] == edge;
  if (!onFace) return false;

  const ReTouchPoint touch(point);
  if (touch.Tag() == 0) return false;
  ReNearEdges touching;
  touching.Sort(edges, edge, touch.Tag());
  if (touching.count != 2 || !touching.curvesKnown) return false;
  ZILKMILRangeDualReport between;
  if (!Closest(Ps_EdgeCurve(touching.a), Ps_EdgeCurve(touching.b), between) ||
      between.distance > kReTouch)
    return false;

  if (touching.far == 0) return false;
  const int next = NextEdgeAtFarVertex(touching.far);
  // The boundary goes on from the far edge into one of the touching edges; any other edge there
  // would leave the new boundary open.
  if (next == 0 || (next != touching.a && next != touching.b)) return false;
  const int third = next == touching.a ? touching.b : touching.a;
  const ZILKMILVector& nextPoint =
      next == touching.a ? between.end[0].position : between.end[1].position;
  const ZILKMILVector& thirdPoint =
      third == touching.a ? between.end[0].position : between.end[1].position;

  ZILKDynamicArray<int> boundary;
  ZILKDynamicArray<ZILKMILDomain> ranges;
  const Gk_Domain whole = CurveDomain(touching.far);
  boundary.Add(touching.far);
  ranges.Add(ZILKMILDomain{whole.low(), whole.high()});
  boundary.Add(next);
  ranges.Add(CutBack(next, nextPoint));
  boundary.Add(third);
  ranges.Add(CutBack(third, thirdPoint));

  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &surface);
  ps_healerrebuild::TrimBoundary trim(surface);
  const int sheet = trim.MakeSheetInRanges(boundary, ranges);
  if (sheet == 0) return false;
  newBody = sheet;
  return true;
}
