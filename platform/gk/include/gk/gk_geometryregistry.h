// Gk_GeometryRegistry: finds a live toolkit curve, 2D curve or surface by its persistent
// identifier. Every Gk_Surface3, ZILKCurve3D and ZILKCurve2D is entered when it is made and
// leaves when it is destroyed, so an identifier handed out for an object resolves exactly as long
// as someone (an exporter's geometry cache) holds the object. A lookup answers a new handle (one
// more reference) or an empty handle when no such object lives. Lookups and entries are guarded
// by one lock each kind.
#pragma once

#include <cstdint>

#include "gk/gk_surface3.h"
#include "gk/zilkcurve2d.h"
#include "gk/zilkcurve3d.h"

Gk_Surface3Handle Gk_FindSurface3(uint32_t persistentIdentifier);
ZILKCurve3DHandle Gk_FindCurve3D(uint32_t persistentIdentifier);
ZILKCurve2DHandle Gk_FindCurve2D(uint32_t persistentIdentifier);

namespace gk_registry {
// Entry and exit, called by the three classes' constructors and destructors only.
void Enter(uint32_t id, Gk_Surface3* surface);
void Enter(uint32_t id, ZILKCurve3D* curve);
void Enter(uint32_t id, ZILKCurve2D* curve);
void Leave(uint32_t id, const Gk_Surface3* surface);
void Leave(uint32_t id, const ZILKCurve3D* curve);
void Leave(uint32_t id, const ZILKCurve2D* curve);
}  // namespace gk_registry
