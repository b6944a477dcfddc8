// The pieces of a curve's projection onto a surface that the engine's projection leaves to us:
// how far the pcurve made really strays from the curve, and a pcurve made by inverting the
// curve's points where the engine's projection lands elsewhere.
#pragma once

#include <Geom2d_Curve.hxx>

#include "occt/base/record_names.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {

// The largest distance over [low, high] between the curve and the surface's image of the pcurve
// at the same parameter. Sampled on every span of both curves (a few points a span, at least
// 32 in all): an approximation strays most between its knots, where a sparse sample misses it.
// On a blend the image is taken on the blend itself. `worst_at`, when given, takes the curve's
// parameter of the sample that strays most.
[[nodiscard]] Status ProjectionGap(const CurveGeom& curve, const Handle(Geom2d_Curve) & c2d,
                                   double low, double high, const SurfaceGeom& surface,
                                   double& gap, double* worst_at = nullptr);

// The curve over [low, high] as a pcurve on a surface that is not a blend, made by inverting
// points of the curve onto the surface (the nearest foot, carried across a periodic surface's
// seam without a jump; at a pole, where one parameter says nothing of the point, that parameter
// taken from the neighbouring points) and interpolating them at the curve's own parameters; the
// points are doubled until the pcurve keeps within `tolerance` between them. kToleranceNotMet
// when a point of the curve lies farther than `tolerance` from the surface (`off_surface` then:
// no pcurve can keep within it; besides the inverted points, the point where the last pcurve
// strayed most is looked at), or the pcurve never gets within it.
[[nodiscard]] Status PCurveByInversion(const CurveGeom& curve, double low, double high,
                                       const SurfaceGeom& surface, double tolerance,
                                       Handle(Geom2d_Curve) & c2d, bool& off_surface);

}  // namespace occt
}  // namespace zilkmil
