// The span of a face's parameters, from its pcurves where they leave the surface's box.
#include "source/peer_face_span.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <algorithm>

void PeerFaceSpan(const TopoDS_Face& face, double* u, double* v) {
  BRepTools::UVBounds(face, u[0], u[1], v[0], v[1]);
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return;
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  surface->Bounds(u0, u1, v0, v1);
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    double first = 0.0, last = 0.0;
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (pcurve.IsNull()) continue;
    // The box of the poles first (cheap, never smaller than the curve's): only a pcurve whose
    // poles leave the surface's box is measured exactly.
    Bnd_Box2d hull;
    BndLib_Add2dCurve::Add(pcurve, first, last, 0.0, hull);
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    hull.Get(x0, y0, x1, y1);
    if (x0 >= u0 && x1 <= u1 && y0 >= v0 && y1 <= v1) continue;
    Bnd_Box2d exact;
    try {
      BndLib_Add2dCurve::AddOptimal(pcurve, first, last, 0.0, exact);
    } catch (const Standard_Failure&) {
      continue;  // a pcurve the engine cannot bound exactly leaves the engine's bounds as they are
    }
    if (exact.IsVoid()) continue;
    exact.Get(x0, y0, x1, y1);
    // Past a periodic or unbounded side the engine's bounds already follow the pcurves.
    if (!surface->IsUPeriodic()) u[0] = std::min(u[0], x0), u[1] = std::max(u[1], x1);
    if (!surface->IsVPeriodic()) v[0] = std::min(v[0], y0), v[1] = std::max(v[1], y1);
  }
}
