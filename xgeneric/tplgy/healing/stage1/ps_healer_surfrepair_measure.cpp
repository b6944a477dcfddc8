// The healer's geometric questions about faces: whether an edge leaves a face's surface steeply,
// and the box of a face's edges.
#include <algorithm>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_domain.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_surfrepair_detail.h"
#include "tplgy/tags/ps_edgetag.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The distance between the vertex's point and the surface; kUnmeasuredDistance when the kernel
// gives none.
double DistanceFromSurface(int surface, int vertex) {
  int point = 0;
  if (PS_KERNEL_CALL(ZILKMILVertexGetPoint, vertex, &point) != zilkmil::kResultOk || point == 0)
    return ps_healersurface::kUnmeasuredDistance;
  const ZILKMILGeomRangeOpt options;
  int range = -1;
  ZILKMILRangeDualReport report;
  // The range code starts at -1 and a measured distance needs it to come back as 0, so a call that
  // succeeds with another code still counts as unmeasured.
  if (PS_KERNEL_CALL(ZILKMILGeomGetMinDistance, surface, point, &options, &range, &report) !=
          zilkmil::kResultOk ||
      range != 0)
    return ps_healersurface::kUnmeasuredDistance;
  return report.distance;
}

// Widens box in place to the union of the two, axis by axis. box must already hold real bounds,
// since its present values take part in each minimum and maximum.
void GrowBox(ZILKMILBox& box, const ZILKMILBox& more) {
  box.x_low = std::min(box.x_low, more.x_low);
  box.y_low = std::min(box.y_low, more.y_low);
  box.z_low = std::min(box.z_low, more.z_low);
  box.x_high = std::max(box.x_high, more.x_high);
  box.y_high = std::max(box.y_high, more.y_high);
  box.z_high = std::max(box.z_high, more.z_high);
}

}  // namespace

namespace ps_healersurface {

// Needs at least one end within kOnSurface and judges the other end's distance against the length.
// For a straight edge on a flat surface that ratio is the sine of the angle between them:
// distances 0 and 0.5 with length 1 give 0.5. Both limits are exclusive.
bool LeavesSurface(double firstDistance, double secondDistance, double length) {
  double kept = 0.0;
  if (firstDistance <= kOnSurface)
    kept = secondDistance;
  else if (secondDistance <= kOnSurface)
    kept = firstDistance;
  else
    return false;
  // Written as a negation so that a NaN length is turned away along with zero and negative ones
  // before the division.
  if (!(length > 0.0)) return false;
  const double ratio = kept / length;
  return ratio > kLeavingRatioLow && ratio < kLeavingRatioHigh;
}

}  // namespace ps_healersurface

bool Ps_Healer::IsEdgeLeavingSurface(int face, int edge) {
  int surface = 0;
  if (PS_KERNEL_CALL(ZILKMILFaceGetSurface, face, &surface) != zilkmil::kResultOk || surface == 0)
    return false;
  int ends[2] = {0, 0};
  if (PS_KERNEL_CALL(ZILKMILEdgeGetVertices, edge, ends) != zilkmil::kResultOk || ends[0] == 0 ||
      ends[1] == 0)
    return false;
  const double first = DistanceFromSurface(surface, ends[0]);
  const double second = DistanceFromSurface(surface, ends[1]);
  // With both ends off the surface LeavesSurface would answer false whatever the length, so the
  // curve is not measured.
  if (first > ps_healersurface::kOnSurface && second > ps_healersurface::kOnSurface) return false;

  const Ps_EdgeTag* tag = Ps_TagPointer<Ps_EdgeTag>(edge);
  const int curve = tag->GetCurveTag();
  if (curve == 0) return false;
  // The edge's extent comes negated when the edge runs against its curve; the length is measured
  // over the curve's own parameters.
  const Gk_Domain extent = tag->IsForward() ? tag->GetDomain() : -tag->GetDomain();
  double length = 0.0;
  if (PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, ZILKMILDomain{extent.low(), extent.high()},
                     &length) != zilkmil::kResultOk)
    return false;
  return ps_healersurface::LeavesSurface(first, second, length);
}

// Returns true even when no edge gave bounds; box then holds its default value.
bool Ps_Healer::GetFaceBox(int face, ZILKMILBox& box) {
  box = ZILKMILBox();
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetEdges, face, edges.count(), edges.out());
  bool first = true;
  for (int i = 0; i < edges.Count(); ++i) {
    ZILKMILBox edgeBox;
    // An edge without bounds is left out, and the box covers the remaining ones.
    if (PS_KERNEL_CALL(ZILKMILBounds, edges[i], &edgeBox) != zilkmil::kResultOk) continue;
    // The first bounds replace the default box instead of merging with it, so its coordinates
    // never enter the union: x ranges 3 to 4 and 6 to 7 give 3 to 7.
    if (first)
      box = edgeBox;
    else
      GrowBox(box, edgeBox);
    first = false;
  }
  return true;
}
