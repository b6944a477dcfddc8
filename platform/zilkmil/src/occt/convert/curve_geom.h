// Immutable 3D curve geometry held by the store: one engine curve handle, never changed in place.
#pragma once

#include <Geom_Curve.hxx>

#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

class CurveGeom {
 public:
  explicit CurveGeom(Handle(Geom_Curve) curve) : curve_(std::move(curve)) {}
  CurveGeom(const CurveGeom&) = delete;
  CurveGeom& operator=(const CurveGeom&) = delete;

  // The engine curve; callers must not modify it (a change makes a new CurveGeom).
  const Handle(Geom_Curve) & Curve() const { return curve_; }

  // A reference holding curve, or null for a null handle.
  static CurveRef Make(const Handle(Geom_Curve) & curve);

 private:
  Handle(Geom_Curve) curve_;
};

}  // namespace occt
}  // namespace zilkmil
