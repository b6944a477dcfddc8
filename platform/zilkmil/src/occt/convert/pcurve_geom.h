// Immutable parameter-space curve (a curve in a surface's (u, v) plane) held by the store.
#pragma once

#include <Geom2d_Curve.hxx>

#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

class PCurveGeom {
 public:
  explicit PCurveGeom(Handle(Geom2d_Curve) curve) : curve_(std::move(curve)) {}
  PCurveGeom(const PCurveGeom&) = delete;
  PCurveGeom& operator=(const PCurveGeom&) = delete;

  const Handle(Geom2d_Curve) & Curve() const { return curve_; }

  static PCurveRef Make(const Handle(Geom2d_Curve) & curve);

 private:
  Handle(Geom2d_Curve) curve_;
};

}  // namespace occt
}  // namespace zilkmil
