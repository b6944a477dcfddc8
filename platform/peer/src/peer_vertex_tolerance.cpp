// A vertex's tolerance against the points its edges' curves put it at.
#include "peer_vertex_tolerance.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <initializer_list>

#include "peer_curves_on_surfaces.h"

namespace {

// What the found distance is grown by before it becomes the tolerance, as for an edge's: room for
// the rounding of the written file and of other evaluations of the same curves.
constexpr double kMargin = 1.05;

}  // namespace

double PeerVertexDistance(const TopoDS_Vertex& vertex, const TopoDS_Edge& edge) {
  if (BRep_Tool::Degenerated(edge)) return 0.0;
  double at = 0.0;
  try {
    at = BRep_Tool::Parameter(vertex, edge);
  } catch (const Standard_Failure&) {
    return 0.0;  // no parameter on the edge: nothing puts the vertex anywhere
  }
  const gp_Pnt point = BRep_Tool::Pnt(vertex);
  double worst = 0.0;
  TopLoc_Location curveAt;
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, curveAt, first, last);
  if (!curve.IsNull()) {
    worst = curve->Value(at).Transformed(curveAt.Transformation()).Distance(point);
  }
  PeerForEachCurveOnSurface(edge, [&](const Geom2d_Curve& pcurve, const Geom_Surface& surface,
                                      const gp_Trsf& surfaceMove) {
    const gp_Pnt2d uv = pcurve.Value(at);
    const gp_Pnt onSurface = surface.Value(uv.X(), uv.Y()).Transformed(surfaceMove);
    worst = std::max(worst, onSurface.Distance(point));
  });
  return worst;
}

int PeerCoverVertexDistances(const BRep_Builder& builder, const TopoDS_Shape& shape) {
  int raised = 0;
  for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge edge = TopoDS::Edge(e.Current());
    TopoDS_Vertex start, end;
    TopExp::Vertices(edge, start, end);
    for (const TopoDS_Vertex& vertex : {start, end}) {
      if (vertex.IsNull()) continue;
      const double needed = kMargin * PeerVertexDistance(vertex, edge);
      if (BRep_Tool::Tolerance(vertex) < needed) {
        builder.UpdateVertex(vertex, needed);
        ++raised;
      }
    }
  }
  return raised;
}
