// Ps_TrimImportContext: what travels with one trimmed face while it is built into a kernel sheet:
// the map from the source surface's parameters to those of the kernel surface made for it, the
// toolkit's approximation information of that surface, the surface itself and the import context
// of the translation.
#pragma once

#include "gk/gk_bilinmap.h"
#include "gk/gk_importcontext.h"
#include "gk/gk_surfapproxinfo.h"

class Ps_SurfaceTag;

class Ps_TrimImportContext {
 public:
  // Before the face's surface exists: the identity map, no approximation, no surface.
  explicit Ps_TrimImportContext(Gk_ImportContext* importContext);
  Ps_TrimImportContext(Ps_SurfaceTag* surface, const Gk_BiLinMap& map,
                       Gk_SurfApproxInfoHandle approxInfo, Gk_ImportContext* importContext);
  Ps_TrimImportContext(const Ps_TrimImportContext&) = default;
  Ps_TrimImportContext& operator=(const Ps_TrimImportContext&) = default;
  ~Ps_TrimImportContext() = default;

  const Gk_BiLinMap& GetParamMap() const { return map_; }
  // A new reference to the approximation information (empty when the surface is exact).
  Gk_SurfApproxInfoHandle GetApproxInfo() const { return approxInfo_; }
  // The kernel surface made for the face (not owned).
  Ps_SurfaceTag* GetSurface() const { return surface_; }
  // The toolkit's import context (not owned).
  Gk_ImportContext* GetImportContext() const { return importContext_; }

 private:
  Gk_BiLinMap map_;
  Gk_SurfApproxInfoHandle approxInfo_;
  Ps_SurfaceTag* surface_;
  Gk_ImportContext* importContext_;
};
