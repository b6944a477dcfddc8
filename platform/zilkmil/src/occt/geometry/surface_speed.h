// How fast a free-form surface moves at least along each parameter, over a parameter box: what
// rules out, without sampling, that an iso line collapses or comes back onto itself there.
#pragma once

#include <Geom_Surface.hxx>

namespace zilkmil {
namespace occt {

// How far, relative to a surface's size, a point or derivative from its evaluation cache (the
// B-spline's polynomial pieces, GeomAdaptor_Surface) may be trusted to stand from the exact
// evaluation's: far above the rounding between the two. A quick look through the cache that
// clears a threshold by this much clears it exactly too.
constexpr double kCachedEvaluationSlack = 1.0e-8;

struct ParameterSpeed {
  // Lower bounds on |dS/du| and |dS/dv| over the box; 0 where no bound is known.
  double u = 0.0;
  double v = 0.0;
  // The largest coordinate of the surface's control points (every point of the surface lies
  // within): the scale of its points' rounding. Known for every B-spline surface.
  double size = 0.0;
};

// The bounds for a B-spline surface over [u0, u1] x [v0, v1], that box inside its parameter
// range. Along u, known where every u iso line is a polynomial spline of its own control points
// (the weights do not change along u) and the control net moves forward in one direction d
// between every two neighbouring columns: then dS/du . d is a convex combination of those steps,
// scaled by the degree over the knot spans, so the least of them bounds it. Likewise along v.
// Periodic B-spline surfaces and boxes beyond the range get no bound, other kinds of surface
// nothing.
ParameterSpeed MinimumSpeed(const Handle(Geom_Surface) & surface, double u0, double u1, double v0,
                            double v1);

}  // namespace occt
}  // namespace zilkmil
