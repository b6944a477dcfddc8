// The curve-geometry repair of wire and mixed bodies, chosen by their first check fault: the
// stage-1 healer's curve repair, and what the post-processing's split of a wire into its edges
// runs on each piece.
#pragma once

#include "tplgy/healing/shared/ps_postprocessutil.h"

class Ps_BodyTag;

// By the first fault of the body's check (default options), for a wire or general body and with
// XGeneric_FixCurveGeomErrors on or not registered: a vertex off its curve remakes the wire as a
// B-spline, a wire crossing itself is split into its edges, a curve crossing itself is cut at the
// fault's position, a tangent break cuts the edge there (gap 1e-4); the pieces carry the body's
// attributes. A curve outside the size box gives an empty list; every other case the body itself.
[[nodiscard]] Ps_PostProcessUtil::BodyList Ps_FixCurveGeomErrors(Ps_BodyTag* body);
