// Opaque references to geometry held by the numerical adapter (src/occt defines the classes).
#pragma once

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
