// The edge's tolerance against the distance of its 2D curves from its 3D curve.
#include "peer_edge_tolerance.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf.hxx>
#include <initializer_list>

#include "peer_curves_on_surfaces.h"

namespace {

// Intervals of the grid: several times the engine's own sampling, a multiple of the usual coarse
// check grids (3, 4, 6, 9, 12) so that their points are among these.
constexpr int kIntervals = 36;

// What the found distance is grown by before it becomes the tolerance: room for the gaps between
// grid points and for rounding in other evaluations of the same curves.
constexpr double kMargin = 1.05;

}  // namespace

double PeerPCurveDeviation(const TopoDS_Edge& edge) {
  if (!BRep_Tool::SameParameter(edge) || !BRep_Tool::SameRange(edge)) return 0.0;
  TopLoc_Location curveAt;
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, curveAt, first, last);
  if (curve.IsNull() || !(last > first)) return 0.0;
  const gp_Trsf curveMove = curveAt.Transformation();
  gp_Pnt onCurve[kIntervals + 1];
  for (int i = 0; i <= kIntervals; ++i) {
    onCurve[i] = curve->Value(first + (last - first) * i / kIntervals).Transformed(curveMove);
  }
  double worst = 0.0;
  PeerForEachCurveOnSurface(edge, [&](const Geom2d_Curve& pcurve, const Geom_Surface& surface,
                                      const gp_Trsf& surfaceMove) {
    for (int i = 0; i <= kIntervals; ++i) {
      const gp_Pnt2d uv = pcurve.Value(first + (last - first) * i / kIntervals);
      const gp_Pnt onSurface = surface.Value(uv.X(), uv.Y()).Transformed(surfaceMove);
      worst = std::max(worst, onSurface.Distance(onCurve[i]));
    }
  });
  return worst;
}

bool PeerCoverPCurveDeviation(const BRep_Builder& builder, const TopoDS_Edge& edge) {
  const double tolerance = BRep_Tool::Tolerance(edge);
  const double deviation = PeerPCurveDeviation(edge);
  if (deviation <= tolerance) return false;
  const double grown = std::max(deviation * kMargin, tolerance);
  builder.UpdateEdge(edge, grown);
  TopoDS_Vertex start, end;
  TopExp::Vertices(edge, start, end);
  for (const TopoDS_Vertex& vertex : {start, end}) {
    if (!vertex.IsNull() && BRep_Tool::Tolerance(vertex) < grown) {
      builder.UpdateVertex(vertex, grown);
    }
  }
  return true;
}
