// Projections of 3D curves onto surfaces, measured against the curve.
#include "peer_pcurve_projection.h"

#include <GeomProjLib.hxx>
#include <Precision.hxx>
#include <ShapeConstruct_ProjectCurveOnSurface.hxx>
#include <Standard_Failure.hxx>
#include <algorithm>
#include <limits>

namespace {

// As many intervals as the edge tolerance check of the peer uses.
constexpr int kDistanceIntervals = 36;

// The engine's plain projection to `accuracy`; null when it fails.
Handle(Geom2d_Curve) Plain(const Handle(Geom_Curve) & curve, double first, double last,
                           const Handle(Geom_Surface) & surface, double accuracy) {
  try {
    double tolerance = accuracy;
    return GeomProjLib::Curve2d(curve, first, last, surface, tolerance);
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}

// The shape healing's projection, which follows the curve point by point and recognises lines
// and circles of analytic surfaces; null when it fails.
Handle(Geom2d_Curve) Healing(const Handle(Geom_Curve) & curve, double first, double last,
                             const Handle(Geom_Surface) & surface, double accuracy) {
  try {
    ShapeConstruct_ProjectCurveOnSurface projection;
    projection.Init(surface, accuracy);
    Handle(Geom2d_Curve) made;
    Handle(Geom_Curve) projected = curve;  // the healing takes its curve as one it may change
    if (!projection.Perform(projected, first, last, made)) return nullptr;
    return made;
  } catch (const Standard_Failure&) {
    return nullptr;
  }
}

}  // namespace

double PeerPCurveDistance(const Handle(Geom_Curve) & curve, const Handle(Geom2d_Curve) & pcurve,
                          const Handle(Geom_Surface) & surface, double first, double last) {
  double worst = 0.0;
  for (int i = 0; i <= kDistanceIntervals; ++i) {
    const double t = first + (last - first) * i / kDistanceIntervals;
    const gp_Pnt2d uv = pcurve->Value(t);
    worst = std::max(worst, surface->Value(uv.X(), uv.Y()).Distance(curve->Value(t)));
  }
  return worst;
}

Handle(Geom2d_Curve)
    PeerProjectPCurve(const Handle(Geom_Curve) & curve, double first, double last,
                      const Handle(Geom_Surface) & surface, double tolerance, double& distance) {
  distance = std::numeric_limits<double>::infinity();
  if (curve.IsNull() || surface.IsNull()) return nullptr;
  Handle(Geom2d_Curve) best;
  // Keeps the made curve when it is the closest so far; true once one lies within tolerance.
  const auto closeEnough = [&](const Handle(Geom2d_Curve) & made) {
    if (made.IsNull()) return false;
    try {
      const double measured = PeerPCurveDistance(curve, made, surface, first, last);
      if (measured < distance) best = made, distance = measured;
    } catch (const Standard_Failure&) {
      return false;
    }
    return distance <= tolerance;
  };
  const double accurate = Precision::Confusion();
  if (closeEnough(Plain(curve, first, last, surface, accurate)) ||
      closeEnough(Healing(curve, first, last, surface, accurate))) {
    return best;
  }
  closeEnough(Plain(curve, first, last, surface, std::max(tolerance, accurate)));
  return best;
}
