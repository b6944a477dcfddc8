// A 3D curve's 2D curve on a surface it lies on or close to, made from its points projected one
// by one and checked between them.
#pragma once

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

namespace zilkmil {
namespace occt {

// A 2D B-spline overshooting the surface's parameter range by a rounding error, where its edge runs
// along the surface's boundary, brought into the range (its poles moved in: the curve lies in
// their hull, so it follows them); other curves, and a B-spline keeping inside the range whatever
// its poles do, as they are.
Handle(Geom2d_Curve)
    CurveWithinBounds(const Handle(Geom2d_Curve) & c2d, const Handle(Geom_Surface) & surface);

// How far a 2D curve's image on `surface` strays from `curve` over [first, last] (both curves on
// the same parameters) beyond the curve's own distance from the surface, the largest of both
// over `samples` evenly spaced parameters; `apart` is the largest plain distance between them.
// Negative when the 2D curve cannot be evaluated there, or the surface fails.
double ProjectionExcess(const Handle(Geom_Curve) & curve, double first, double last,
                        const Handle(Geom_Surface) & surface, const Handle(Geom2d_Curve) & c2d,
                        int samples, double& apart);

// The 2D curve on `surface` of `curve` over [first, last], on the curve's own parameters: points
// of the curve projected onto the surface (each from `guess`'s point at that parameter when
// given, else from the previous one's), a B-spline through them, more points taken until its
// image keeps within `tolerance` of the curve beyond the curve's own distance from the surface
// at the parameters between them; the closest one made when none does. Null when none was made.
Handle(Geom2d_Curve) ProjectBySamples(const Handle(Geom_Curve) & curve, double first, double last,
                                      const Handle(Geom_Surface) & surface,
                                      const Handle(Geom2d_Curve) & guess, double tolerance);

}  // namespace occt
}  // namespace zilkmil
