// The store's opaque geometry references. The store declares them in store/geometry_ref.h; this
// header takes that declaration when it is present and otherwise repeats it word for word, so the
// adapter builds on its own too.
#pragma once

#if __has_include("store/geometry_ref.h")
#include "store/geometry_ref.h"
#else
#include <memory>

namespace zilkmil {
namespace occt {
class CurveGeom;
class PCurveGeom;
class SurfaceGeom;
}  // namespace occt
using CurveRef = std::shared_ptr<const occt::CurveGeom>;
using PCurveRef = std::shared_ptr<const occt::PCurveGeom>;
using SurfaceRef = std::shared_ptr<const occt::SurfaceGeom>;
}  // namespace zilkmil
#endif
