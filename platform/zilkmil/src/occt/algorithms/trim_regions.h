// The regions a set of trimming loops bounds: which loops make one face together.
#pragma once

#include <Geom_Surface.hxx>
#include <vector>

#include "occt/algorithms/trimmed_sheet.h"

namespace zilkmil {
namespace occt {

using TrimLoop = std::vector<const TrimCurve*>;

// A loop's signed area in the surface's parameters, from samples of its curves: positive when it
// runs anticlockwise.
double LoopArea(const TrimLoop& loop);

// The loops of one set sorted into the faces they bound, as indices into `loops`. A loop that
// runs the way the set's outer loop runs (the one enclosing the most of the parameter plane)
// bounds a region of its own from outside; a loop running the other way is a hole of the smallest
// such region that encloses it. A set of loops that bound one region, or that the parameters
// cannot sort (a loop winding round a periodic surface, a hole in no region, loops that do not
// lie apart), is one face of every loop, in the given order.
std::vector<std::vector<size_t>> SortLoopsIntoRegions(const Handle(Geom_Surface) & surface,
                                                      const std::vector<const TrimLoop*>& loops);

}  // namespace occt
}  // namespace zilkmil
