// Pcurves of a face's poles laid along the surface's singular parameter line, or across a gap of
// the parameter plane that the surface squeezes onto the pole's point.
#include "occt/convert/shape_convert_pole.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <vector>

namespace zilkmil {
namespace occt {
namespace {

// Where an edge of the wire starts or ends on the face, taken along the wire.
bool EndOnFace(const TopoDS_Edge& edge, const TopoDS_Face& face, bool start, gp_Pnt2d& uv) {
  double first = 0.0, last = 0.0;
  const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
  if (pcurve.IsNull()) return false;
  const bool forward = edge.Orientation() != TopAbs_REVERSED;
  uv = pcurve->Value(start == forward ? first : last);
  return true;
}

// The two ends moved onto one iso line (the one they nearly share); false when they share
// neither parameter or are one point.
bool OntoIsoLine(gp_Pnt2d& from, gp_Pnt2d& to) {
  const double du = std::abs(to.X() - from.X());
  const double dv = std::abs(to.Y() - from.Y());
  const double along = std::max(du, dv);
  // Projected pcurves meet their vertices to the engine's precision, not exactly.
  const double across = std::max(1e-7, 1e-6 * along);
  if (along <= across) return false;
  if (dv <= across) {
    const double v = 0.5 * (from.Y() + to.Y());
    from.SetY(v);
    to.SetY(v);
    return true;
  }
  if (du <= across) {
    const double u = 0.5 * (from.X() + to.X());
    from.SetX(u);
    to.SetX(u);
    return true;
  }
  return false;
}

// True when the surface lays the line from `from` to `to` on the point, within `tolerance`.
bool CollapsesOnto(const Geom_Surface& surface, const gp_Pnt2d& from, const gp_Pnt2d& to,
                   const gp_Pnt& point, double tolerance) {
  constexpr int kSamples = 8;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples;
    const gp_Pnt on =
        surface.Value(from.X() + t * (to.X() - from.X()), from.Y() + t * (to.Y() - from.Y()));
    if (on.Distance(point) > tolerance) return false;
  }
  return true;
}

// The two ends moved onto a boundary line of the surface that collapses onto the pole's point,
// where each end stays within `tolerance` of where it was in space: near a pole the projection
// fixes a point's position along the singular line poorly, so neighbouring pcurves may end a
// little off it, and apart along it.
bool OntoSingularLine(const Geom_Surface& surface, gp_Pnt2d& from, gp_Pnt2d& to,
                      const gp_Pnt& point, double tolerance) {
  double u_low = 0.0, u_high = 0.0, v_low = 0.0, v_high = 0.0;
  surface.Bounds(u_low, u_high, v_low, v_high);
  const gp_Pnt at_from = surface.Value(from.X(), from.Y());
  const gp_Pnt at_to = surface.Value(to.X(), to.Y());
  // The line runs the way the ends lie apart: across it they nearly share a parameter.
  const bool along_u = std::abs(to.X() - from.X()) >= std::abs(to.Y() - from.Y());
  for (int side = along_u ? 2 : 0; side < (along_u ? 4 : 2); ++side) {
    const double bound = side == 0 ? u_low : side == 1 ? u_high : side == 2 ? v_low : v_high;
    if (Precision::IsInfinite(bound)) continue;
    gp_Pnt2d a = from, b = to;
    if (side < 2) {
      a.SetX(bound);
      b.SetX(bound);
    } else {
      a.SetY(bound);
      b.SetY(bound);
    }
    if (a.Distance(b) <= Precision::PConfusion()) continue;
    if (surface.Value(a.X(), a.Y()).Distance(at_from) > tolerance ||
        surface.Value(b.X(), b.Y()).Distance(at_to) > tolerance ||
        !CollapsesOnto(surface, a, b, point, tolerance))
      continue;
    from = a;
    to = b;
    return true;
  }
  return false;
}

// True when the straight line between the ends, as they are, stays within `tolerance` of the
// pole's point: an edge without a curve that a reader's healing put where the pcurves of a loop
// leave a gap in the parameter plane that is none in space (the surface squeezed there, or a
// neighbour's pcurve ending a little off), neither on an iso line nor on a singular one.
bool BridgesAGap(const Geom_Surface& surface, const gp_Pnt2d& from, const gp_Pnt2d& to,
                 const gp_Pnt& point, double tolerance) {
  return from.Distance(to) > Precision::PConfusion() &&
         CollapsesOnto(surface, from, to, point, tolerance);
}

}  // namespace

void AddPolePCurves(const TopoDS_Face& face, const TopoDS_Wire& wire) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return;
  std::vector<TopoDS_Edge> edges;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) edges.push_back(TopoDS::Edge(it.Value()));
  const size_t n = edges.size();
  if (n < 2) return;
  BRep_Builder builder;
  for (size_t i = 0; i < n; ++i) {
    const TopoDS_Edge& pole = edges[i];
    double first = 0.0, last = 0.0;
    if (!BRep_Tool::Degenerated(pole) ||
        !BRep_Tool::CurveOnSurface(pole, face, first, last).IsNull())
      continue;
    gp_Pnt2d from, to;
    if (!EndOnFace(edges[(i + n - 1) % n], face, false, from) ||
        !EndOnFace(edges[(i + 1) % n], face, true, to))
      continue;
    TopoDS_Vertex start, end;
    TopExp::Vertices(pole, start, end);
    if (start.IsNull()) continue;
    const double tolerance = BRep_Tool::Tolerance(start);
    const gp_Pnt point = BRep_Tool::Pnt(start);
    gp_Pnt2d iso_from = from, iso_to = to;
    if (OntoIsoLine(iso_from, iso_to) &&
        CollapsesOnto(*surface, iso_from, iso_to, point, tolerance)) {
      from = iso_from;
      to = iso_to;
    } else if (!OntoSingularLine(*surface, from, to, point, tolerance) &&
               !BridgesAGap(*surface, from, to, point, tolerance)) {
      continue;
    }
    // The pcurve runs with the edge: a reversed use crosses the line backwards.
    const bool forward = pole.Orientation() != TopAbs_REVERSED;
    const gp_Pnt2d a = forward ? from : to;
    const gp_Pnt2d b = forward ? to : from;
    const double length = a.Distance(b);
    const Handle(Geom2d_Line) line = new Geom2d_Line(a, gp_Dir2d(b.X() - a.X(), b.Y() - a.Y()));
    const TopoDS_Edge along = TopoDS::Edge(pole.Oriented(TopAbs_FORWARD));
    builder.UpdateEdge(along, line, face, BRep_Tool::Tolerance(pole));
    builder.Range(along, face, 0.0, length);
  }
}

}  // namespace occt
}  // namespace zilkmil
