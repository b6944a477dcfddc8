// Whether a surface folds over onto itself: an iso line of a parameter box that crosses itself.
#pragma once

#include <Geom_Surface.hxx>
#include <gp_Pnt.hxx>

namespace zilkmil {
namespace occt {

// Samples five u and five v iso lines across [u0, u1] x [v0, v1] and answers true when one of
// them comes back onto itself within `tolerance` (non-neighbouring stretches that meet; a closed
// line's ends and stretches collapsed to a point do not count). `where` is then a point of the
// crossing. Measures free-form surfaces, whose shape alone does not rule a fold out.
bool IsoLineCrosses(const Handle(Geom_Surface) & surface, double u0, double u1, double v0,
                    double v1, double tolerance, gp_Pnt& where);

}  // namespace occt
}  // namespace zilkmil
