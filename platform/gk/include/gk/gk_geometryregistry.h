// Gk_GeometryRegistry: finds a live toolkit curve, 2D curve or surface by its persistent
// identifier. Every Gk_Surface3, ZILKCurve3D and ZILKCurve2D is entered when it is made and
// leaves when it is destroyed, so an identifier handed out for an object resolves exactly as long
// as someone (an exporter's geometry cache) holds the object. A lookup answers a new handle (one
// more reference) or an empty handle when no such object lives. Lookups and entries are guarded
// by one lock each kind.
#pragma once

#include <cstdint>

#include "gk/gk_export.h"
#include "gk/gk_surface3.h"
#include "gk/zilkcurve2d.h"
#include "gk/zilkcurve3d.h"

GK_API Gk_Surface3Handle Gk_FindSurface3(uint32_t persistentIdentifier);
GK_API ZILKCurve3DHandle Gk_FindCurve3D(uint32_t persistentIdentifier);
GK_API ZILKCurve2DHandle Gk_FindCurve2D(uint32_t persistentIdentifier);

namespace gk_registry {
// Entry and exit, called by the three classes' constructors and destructors only.
GK_API void Enter(uint32_t id, Gk_Surface3* surface);
GK_API void Enter(uint32_t id, ZILKCurve3D* curve);
GK_API void Enter(uint32_t id, ZILKCurve2D* curve);
GK_API void Leave(uint32_t id, const Gk_Surface3* surface);
GK_API void Leave(uint32_t id, const ZILKCurve3D* curve);
GK_API void Leave(uint32_t id, const ZILKCurve2D* curve);
}  // namespace gk_registry
