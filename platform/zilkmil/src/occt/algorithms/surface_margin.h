// A B-surface carried a little past its boundaries, so that the edges of a face it replaces,
// lying within their tolerances beyond the face's span, still project into it.
#pragma once

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// `surface` (a B-spline surface) extended by `length` past each of its four boundaries, smoothly
// (C1), keeping its parameters where it was; other surfaces, and a length not above the session
// precision, are given back as they are. A direction in which the surface is periodic, or closes
// round (its first and last iso lines within `length` of one another), is not widened: it has no
// boundary there, and carried past one it would lie over itself.
Status WidenBSurface(const SurfaceRef& surface, double length, SurfaceRef& widened);

}  // namespace occt
}  // namespace zilkmil
