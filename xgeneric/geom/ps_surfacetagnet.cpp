// The net of a kernel B-spline surface record, read through the toolkit's one conversion of the
// kernel's vertex layout.
#include "geom/ps_surfacetagnet.h"

namespace {

// The record's net in the toolkit's kernel-layout form (the one conversion to and from the
// kernel's vertex layout lives in ZILKBSplineNetDef3D). False when the record's counts or its
// vertex dimension cannot describe a net: nothing is read beyond the record's arrays then.
bool LayoutOf(const ZILKMILBSplSrfDef& d, ZILKBSplineNetKernelLayout& layout) {
  if (d.vertex_dim != 3 && d.vertex_dim != 4) return false;
  if (d.n_u_vertices < 1 || d.n_v_vertices < 1 || d.n_u_knots < 1 || d.n_v_knots < 1 ||
      d.vertex == nullptr || d.u_knot == nullptr || d.v_knot == nullptr ||
      d.u_knot_mult == nullptr || d.v_knot_mult == nullptr) {
    return false;
  }
  layout.uDegree = d.u_degree;
  layout.vDegree = d.v_degree;
  layout.uVertexCount = d.n_u_vertices;
  layout.vVertexCount = d.n_v_vertices;
  layout.vertexDim = d.vertex_dim;
  layout.rational = d.is_rational == 1;
  const size_t count = static_cast<size_t>(d.n_u_vertices) * static_cast<size_t>(d.n_v_vertices) *
                       static_cast<size_t>(d.vertex_dim);
  layout.vertices.assign(d.vertex, d.vertex + count);
  layout.uKnots.assign(d.u_knot, d.u_knot + d.n_u_knots);
  layout.vKnots.assign(d.v_knot, d.v_knot + d.n_v_knots);
  layout.uMults.assign(d.u_knot_mult, d.u_knot_mult + d.n_u_knots);
  layout.vMults.assign(d.v_knot_mult, d.v_knot_mult + d.n_v_knots);
  layout.uPeriodic = d.is_u_periodic == 1;
  layout.vPeriodic = d.is_v_periodic == 1;
  return true;
}

}  // namespace

bool Ps_NetFromKernelRecord(const ZILKMILBSplSrfDef& record, ZILKBSplineNetDef3D& net) {
  ZILKBSplineNetKernelLayout layout;
  return LayoutOf(record, layout) && ZILKBSplineNetDef3D::FromKernelLayout(layout, net).IsSuccess();
}
