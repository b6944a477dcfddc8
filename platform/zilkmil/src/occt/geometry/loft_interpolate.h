// A loft that passes through its sections: curves sharing one basis are interpolated pole by pole.
#pragma once

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <vector>

namespace zilkmil {
namespace occt {

// The surface through `sections` (at least two, all of one degree, knot vector and periodicity),
// u along the sections, v across them at `parameters` (one per section, increasing) or, when
// that is empty, in [0, 1] at the sections' mean chord lengths; degree in v at most `degree`. Null
// when the sections do not share a basis, two neighbours coincide, the parameters do not increase,
// or the interpolation has no solution.
Handle(Geom_BSplineSurface)
    InterpolateSections(const std::vector<Handle(Geom_BSplineCurve)>& sections,
                        const std::vector<double>& parameters, int degree);

}  // namespace occt
}  // namespace zilkmil
