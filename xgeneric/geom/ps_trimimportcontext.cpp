// Trim import context: construction before and after the face's surface is made.
#include "geom/ps_trimimportcontext.h"

#include <utility>

// Stores what it is handed and makes no kernel call; the surface and import context are plain
// pointers that must outlive the object and its copies.
Ps_TrimImportContext::Ps_TrimImportContext(Gk_ImportContext* importContext)
    : map_(Gk_LinMapExt(true), Gk_LinMapExt(false)),
      surface_(nullptr),
      importContext_(importContext) {}

// The map is copied; the handle comes by value and is moved in.
Ps_TrimImportContext::Ps_TrimImportContext(Ps_SurfaceTag* surface, const Gk_BiLinMap& map,
                                           Gk_SurfApproxInfoHandle approxInfo,
                                           Gk_ImportContext* importContext)
    : map_(map),
      approxInfo_(std::move(approxInfo)),
      surface_(surface),
      importContext_(importContext) {}
