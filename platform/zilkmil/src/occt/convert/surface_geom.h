// Immutable surface geometry held by the store: an engine surface handle, or our own
// constant-radius blend record (the engine has no such surface) with its evaluator.
#pragma once

#include <Geom_Surface.hxx>
#include <optional>

#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// A rolling-ball blend between two support surfaces (geometry/blend_surface.h evaluates it). The
// spine is the path of the ball's centre; the ball's radius is |radius1| at its contact with
// support1 and |radius2| at support2 (the signs say on which side of each support the ball rolls).
// The surface's u runs along the spine over [u_low, u_high]; v in [0, 1] runs along the ball's arc
// from the contact on support1 (v = 0) to the contact on support2 (v = 1).
struct BlendRecord {
  SurfaceRef support1;
  SurfaceRef support2;
  CurveRef spine;
  double radius1 = 0.0;
  double radius2 = 0.0;
  double u_low = 0.0;
  double u_high = 0.0;
};

class SurfaceGeom {
 public:
  explicit SurfaceGeom(Handle(Geom_Surface) surface) : surface_(std::move(surface)) {}
  // A blend: `approximation` is a B-spline stored beside the record for the engine's algorithms
  // (booleans, sewing); evaluations of the surface itself use the record.
  SurfaceGeom(BlendRecord blend, Handle(Geom_Surface) approximation, double approximation_error)
      : surface_(std::move(approximation)),
        blend_(std::move(blend)),
        approximation_error_(approximation_error) {}
  SurfaceGeom(const SurfaceGeom&) = delete;
  SurfaceGeom& operator=(const SurfaceGeom&) = delete;

  // The engine surface: the surface itself, or for a blend its stored approximation.
  const Handle(Geom_Surface) & Surface() const { return surface_; }
  bool IsBlend() const { return blend_.has_value(); }
  const BlendRecord* Blend() const { return blend_ ? &*blend_ : nullptr; }
  // Largest distance of the engine surface from the true surface (0 unless a blend).
  double ApproximationError() const { return approximation_error_; }

  static SurfaceRef Make(const Handle(Geom_Surface) & surface);

 private:
  Handle(Geom_Surface) surface_;
  std::optional<BlendRecord> blend_;
  double approximation_error_ = 0.0;
};

}  // namespace occt
}  // namespace zilkmil
