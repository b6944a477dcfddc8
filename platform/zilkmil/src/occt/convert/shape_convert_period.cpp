// Pcurves the engine projected for a face's edges, brought into one piece of a periodic surface's
// parameter plane with the rest of their wire.
#include "occt/convert/shape_convert_period.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

namespace zilkmil {
namespace occt {
namespace {

// Where an edge of the wire starts and ends on the face, taken along the wire.
bool EndsOnFace(const TopoDS_Edge& edge, const TopoDS_Face& face, gp_Pnt2d& start, gp_Pnt2d& end) {
  double first = 0.0, last = 0.0;
  const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
  if (pcurve.IsNull()) return false;
  const bool forward = edge.Orientation() != TopAbs_REVERSED;
  start = pcurve->Value(forward ? first : last);
  end = pcurve->Value(forward ? last : first);
  return true;
}

// Each pcurve of the wire not fixed moved by whole periods to start where the one before it ends,
// going round from the lead.
void MeetAlongWire(const TopoDS_Face& face, const std::vector<TopoDS_Edge>& edges,
                   const std::vector<bool>& fixed, size_t lead, double u_period, double v_period) {
  const size_t n = edges.size();
  BRep_Builder builder;
  for (size_t step = 1; step < n; ++step) {
    const size_t i = (lead + step) % n;
    const size_t before = (i + n - 1) % n;
    if (fixed[i]) continue;
    gp_Pnt2d reached, unused, start, end;
    if (!EndsOnFace(edges[before], face, unused, reached) ||
        !EndsOnFace(edges[i], face, start, end)) {
      continue;
    }
    const double du =
        u_period > 0.0 ? std::round((reached.X() - start.X()) / u_period) * u_period : 0.0;
    const double dv =
        v_period > 0.0 ? std::round((reached.Y() - start.Y()) / v_period) * v_period : 0.0;
    if (du == 0.0 && dv == 0.0) continue;
    double first = 0.0, last = 0.0;
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edges[i], face, first, last);
    Handle(Geom2d_Curve) copy = Handle(Geom2d_Curve)::DownCast(pcurve->Copy());
    copy->Translate(gp_Vec2d(du, dv));
    builder.UpdateEdge(edges[i], copy, face, BRep_Tool::Tolerance(edges[i]));
    builder.Range(edges[i], face, first, last);
  }
}

// How far the wire's pcurves part where one edge should meet the next, summed round the wire.
double Gaps(const TopoDS_Face& face, const std::vector<TopoDS_Edge>& edges) {
  double sum = 0.0;
  const size_t n = edges.size();
  for (size_t i = 0; i < n; ++i) {
    gp_Pnt2d a, b, c, d;
    if (EndsOnFace(edges[i], face, a, b) && EndsOnFace(edges[(i + 1) % n], face, c, d))
      sum += b.Distance(c);
  }
  return sum;
}

// Edges the wire runs along twice that hold only one pcurve on the face: seams that lost one
// side. Each takes a pair of sides a period apart; of the choices (which side the held pcurve
// is, which way the other lies), the one that closes the wire best is kept. Up to
// kMaxHalfSeams such edges are tried together; on a wire with more they keep their one side,
// and the rest of the wire is laid out all the same.
constexpr size_t kMaxHalfSeams = 3;

void CompleteHalfSeams(const TopoDS_Face& face, const std::vector<TopoDS_Edge>& edges,
                       const std::vector<bool>& fixed, size_t lead,
                       const std::vector<size_t>& halves, double u_period, double v_period) {
  if (halves.size() > kMaxHalfSeams) {
    MeetAlongWire(face, edges, fixed, lead, u_period, v_period);
    return;
  }
  const gp_Vec2d period = u_period > 0.0 ? gp_Vec2d(u_period, 0.0) : gp_Vec2d(0.0, v_period);
  struct Half {
    TopoDS_Edge forward;
    double first = 0.0, last = 0.0, tolerance = 0.0;
    std::vector<std::pair<Handle(Geom2d_Curve), Handle(Geom2d_Curve)>> pairs;
  };
  std::vector<Half> seams;
  for (size_t index : halves) {
    Half h;
    h.forward = TopoDS::Edge(edges[index].Oriented(TopAbs_FORWARD));
    const Handle(Geom2d_Curve) held = BRep_Tool::CurveOnSurface(h.forward, face, h.first, h.last);
    if (held.IsNull()) return;
    h.tolerance = BRep_Tool::Tolerance(h.forward);
    for (double sign : {1.0, -1.0}) {
      Handle(Geom2d_Curve) moved = Handle(Geom2d_Curve)::DownCast(held->Copy());
      moved->Translate(sign * period);
      h.pairs.emplace_back(held, moved);
      h.pairs.emplace_back(moved, held);
    }
    seams.push_back(h);
  }
  BRep_Builder builder;
  const auto apply = [&](size_t choice) {
    for (const Half& h : seams) {
      const auto& pair = h.pairs[choice % h.pairs.size()];
      choice /= h.pairs.size();
      builder.UpdateEdge(h.forward, pair.first, pair.second, face, h.tolerance);
      builder.Range(h.forward, face, h.first, h.last);
    }
    MeetAlongWire(face, edges, fixed, lead, u_period, v_period);
  };
  size_t choices = 1;
  for (const Half& h : seams) choices *= h.pairs.size();
  size_t best = 0;
  double best_gaps = 0.0;
  for (size_t choice = 0; choice < choices; ++choice) {
    apply(choice);
    const double gaps = Gaps(face, edges);
    if (choice == 0 || gaps < best_gaps) {
      best = choice;
      best_gaps = gaps;
    }
  }
  apply(best);
}

}  // namespace

void PutSeamSidesByMaterial(const TopoDS_Face& face, const TopoDS_Edge& edge) {
  const TopoDS_Edge along = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
  const TopoDS_Edge against = TopoDS::Edge(edge.Oriented(TopAbs_REVERSED));
  double first = 0.0, last = 0.0, other_first = 0.0, other_last = 0.0;
  Handle(Geom2d_Curve) side = BRep_Tool::CurveOnSurface(along, face, first, last);
  Handle(Geom2d_Curve) other = BRep_Tool::CurveOnSurface(against, face, other_first, other_last);
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (side.IsNull() || other.IsNull() || side == other || surface.IsNull()) return;
  // Both pcurves run like the edge's curve; the use along the edge runs its side forward.
  const double mid = 0.5 * (first + last);
  gp_Pnt2d at;
  gp_Vec2d tangent;
  side->D1(mid, at, tangent);
  const gp_Pnt2d across_at = other->Value(mid);
  const gp_Vec2d across(at, across_at);
  bool changed = false;
  if (across.Dot(gp_Vec2d(-tangent.Y(), tangent.X())) < 0.0) {
    std::swap(side, other);
    changed = true;
  }
  // The pair is moved by whole periods so that its low side lies in the surface's first period,
  // as the engine's own closed faces have it (a projection may land a period on); the rest of
  // the wire is then laid out from the seam. A seam that is itself closed round the other
  // periodic direction (a torus's meridian or parallel) is moved so along it too, so that the
  // two seams of a whole torus meet. A surface closed in a direction without being periodic in
  // it has its two parameter ends for the seam's sides, and its parameter range for a period:
  // the engine projects the seam onto either end, whichever the rounding of the coordinates
  // favours, and puts the other side a range further, past the surface's end when the
  // projection took the upper one. Coordinates: 1 for u, 2 for v.
  double bounds[2][2];
  surface->Bounds(bounds[0][0], bounds[0][1], bounds[1][0], bounds[1][1]);
  const auto period = [&](int c) {
    const bool periodic = c == 1 ? surface->IsUPeriodic() : surface->IsVPeriodic();
    if (periodic) return c == 1 ? surface->UPeriod() : surface->VPeriod();
    const bool closed = c == 1 ? surface->IsUClosed() : surface->IsVClosed();
    const double range = bounds[c - 1][1] - bounds[c - 1][0];
    return closed && std::isfinite(range) ? range : 0.0;
  };
  gp_Vec2d shift(0.0, 0.0);
  const auto move_low_to_first_period = [&](int c, double low) {
    const double p = period(c);
    if (p > 0.0) shift.SetCoord(c, -std::floor((low - bounds[c - 1][0]) / p + 1e-9) * p);
  };
  const int across_c = std::abs(across.X()) >= std::abs(across.Y()) ? 1 : 2;
  const int along_c = 3 - across_c;
  move_low_to_first_period(across_c, std::min(at.Coord(across_c), across_at.Coord(across_c)));
  const double a = side->Value(first).Coord(along_c), b = side->Value(last).Coord(along_c);
  if (period(along_c) > 0.0 &&
      std::abs(std::abs(b - a) - period(along_c)) < Precision::PConfusion()) {
    move_low_to_first_period(along_c, std::min(a, b));
  }
  if (shift.X() != 0.0 || shift.Y() != 0.0) {
    side = Handle(Geom2d_Curve)::DownCast(side->Translated(shift));
    other = Handle(Geom2d_Curve)::DownCast(other->Translated(shift));
    changed = true;
  }
  if (!changed) return;
  BRep_Builder builder;
  builder.UpdateEdge(along, side, other, face, BRep_Tool::Tolerance(along));
  builder.Range(along, face, first, last);
}

void MeetProjectedPCurves(const TopoDS_Face& face, const TopoDS_Wire& wire,
                          const std::vector<bool>& projected) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull() || (!surface->IsUPeriodic() && !surface->IsVPeriodic())) return;
  const double u_period = surface->IsUPeriodic() ? surface->UPeriod() : 0.0;
  const double v_period = surface->IsVPeriodic() ? surface->VPeriod() : 0.0;
  std::vector<TopoDS_Edge> edges;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) edges.push_back(TopoDS::Edge(it.Value()));
  const size_t n = edges.size();
  if (n < 2 || projected.size() != n) return;
  // Seams and poles stay where they are: a seam's two pcurves are the period's two ends, a pole
  // has no period to choose. The wire is laid out from a seam when it has one, else from its
  // first pcurve not projected (else its first edge); going round from there, each other pcurve
  // is moved to start where the one before it ends.
  std::vector<bool> fixed(n);
  size_t lead = n, seam = n;
  std::vector<size_t> halves;  // the first place of each half seam
  std::vector<bool> half(n, false);
  for (size_t i = 0; i < n; ++i) {
    const bool closed = BRep_Tool::IsClosed(edges[i], face);
    fixed[i] = closed || BRep_Tool::Degenerated(edges[i]);
    if (closed && seam == n) seam = i;
    if (closed || half[i]) continue;
    for (size_t j = i + 1; j < n; ++j) {
      if (!edges[j].IsSame(edges[i])) continue;
      halves.push_back(i);
      half[i] = half[j] = true;
    }
  }
  // Half seams are laid out with the rest; the wire is not led from them.
  for (size_t i = 0; i < n; ++i) fixed[i] = fixed[i] || half[i];
  for (size_t i = 0; i < n && lead == n; ++i)
    if (!projected[i] && !fixed[i]) lead = i;
  // A pole without a pcurve yet tells nothing of where the edge after it lies: the layout starts
  // there and goes round to end at the pole, whose pcurve is then laid between its neighbours.
  for (size_t i = 0; i < n; ++i) {
    double first = 0.0, last = 0.0;
    const size_t after = (i + 1) % n;
    if (BRep_Tool::Degenerated(edges[i]) && !fixed[after] &&
        BRep_Tool::CurveOnSurface(edges[i], face, first, last).IsNull()) {
      lead = after;
      break;
    }
  }
  if (seam != n) lead = seam;
  if (lead == n) lead = 0;
  if (!halves.empty()) {
    CompleteHalfSeams(face, edges, fixed, lead, halves, u_period, v_period);
  } else {
    MeetAlongWire(face, edges, fixed, lead, u_period, v_period);
  }
}

}  // namespace occt
}  // namespace zilkmil
