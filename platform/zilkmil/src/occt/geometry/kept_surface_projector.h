// The engine's point-on-surface projector kept per surface: its first projection samples the
// surface on a grid (most of its cost on a B-spline), which later projections onto the same
// surface reuse. The healers measure each vertex against every face that meets there, so the
// same surfaces are projected onto again and again.
#pragma once

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <memory>

namespace zilkmil {
namespace occt {

// A projector set up on the whole of `surface` (its bounds, the engine's default tolerance), ready
// for Perform; the same surface handle gets the same projector while it is kept (the handle is
// held, so the surface cannot be replaced by another at the same address). Store surfaces never
// change in place, so a kept grid stays true. Each thread keeps its own few, within a memory
// budget; a projector handed out stays whole while its holder keeps it, kept or not.
std::shared_ptr<GeomAPI_ProjectPointOnSurf> KeptSurfaceProjector(
    const Handle(Geom_Surface) & surface);

// Forgets the projector of `surface` (one whose projection threw may be half set up).
void DropSurfaceProjector(const Handle(Geom_Surface) & surface);

// The bytes the projector's search grid on `surface` takes once built (an estimate from the
// surface's kind, spans and degrees; 0 for the kinds the engine solves without a grid).
std::size_t SurfaceProjectorGridBytes(const Handle(Geom_Surface) & surface);

}  // namespace occt
}  // namespace zilkmil
