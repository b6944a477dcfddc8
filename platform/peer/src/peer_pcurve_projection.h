// An edge's 2D curve on a face's surface, projected from its 3D curve where the source gave none.
#pragma once

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

// The largest distance, over an even grid of [first, last], between the 3D curve and the 2D curve
// carried onto the surface at the same parameter.
double PeerPCurveDistance(const Handle(Geom_Curve) & curve, const Handle(Geom2d_Curve) & pcurve,
                          const Handle(Geom_Surface) & surface, double first, double last);

// The 2D curve of the 3D curve over [first, last] on the surface, running with it on the same
// parameter; null when no projection can be made. The engine's projections are tried from the
// most accurate: the first that lies within `tolerance` (the edge's) of the curve is taken, else
// the closest of them; `distance` is the PeerPCurveDistance of the one answered. The engine's
// plain projection can land a whole half turn away on a torus or miss a tolerant edge that lies
// off its surface, which is why its answer is measured rather than trusted.
Handle(Geom2d_Curve)
    PeerProjectPCurve(const Handle(Geom_Curve) & curve, double first, double last,
                      const Handle(Geom_Surface) & surface, double tolerance, double& distance);
