// The base of a swept, spun or offset surface as an entity of its own. Surfaces made by the
// creation functions record their base when they are made; surfaces written back by modelling
// operations or read from files carry it in their shape only. The first question for it makes
// its record, in the surface's partition, and keeps it as the surface's base, so that every later
// question answers the same tag.
#pragma once

#include "store/geometry_ref.h"

namespace zilkmil::api {

// The recorded base of the surface, made from the shape's own profile (curve) or base surface
// when there is none yet; 0 when the surface is not live or the shape has no base.
[[nodiscard]] int RecordCurveBase(int surface, const CurveRef& profile);
[[nodiscard]] int RecordSurfaceBase(int surface, const SurfaceRef& base);

}  // namespace zilkmil::api
