// An edge's 2D curves, each with its surface and that surface's placement.
#pragma once

#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Trsf.hxx>

// Calls visit(pcurve, surface, placement) for each 2D curve the edge carries, in the edge's order.
template <typename Visit>
void PeerForEachCurveOnSurface(const TopoDS_Edge& edge, Visit visit) {
  for (int index = 1;; ++index) {
    Handle(Geom2d_Curve) pcurve;
    Handle(Geom_Surface) surface;
    TopLoc_Location surfaceAt;
    double from = 0.0, to = 0.0;
    BRep_Tool::CurveOnSurface(edge, pcurve, surface, surfaceAt, from, to, index);
    if (pcurve.IsNull() || surface.IsNull()) return;
    visit(*pcurve, *surface, surfaceAt.Transformation());
  }
}
