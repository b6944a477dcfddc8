// Immutable surface geometry held by the store: an engine surface handle, or our own
// constant-radius blend record (the engine has no such surface) with its evaluator.
#pragma once

#include <optional>

#include <Geom_Surface.hxx>

#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// A rolling-ball blend between two support surfaces along a spine curve. The ball centre lies
// at the signed distances radius1 from support1 and radius2 from support2 (positive along the
// supports' normals), in the plane normal to the spine at the spine parameter u. The surface's
// u runs along the spine's domain [u_low, u_high]; v in [0, 1] runs along the ball's arc from the
// contact on support1 (v = 0) to the contact on support2 (v = 1).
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
  const Handle(Geom_Surface)& Surface() const { return surface_; }
  bool IsBlend() const { return blend_.has_value(); }
  const BlendRecord* Blend() const { return blend_ ? &*blend_ : nullptr; }
  // Largest distance of the engine surface from the true surface (0 unless a blend).
  double ApproximationError() const { return approximation_error_; }

  static SurfaceRef Make(const Handle(Geom_Surface)& surface);

 private:
  Handle(Geom_Surface) surface_;
  std::optional<BlendRecord> blend_;
  double approximation_error_ = 0.0;
};

}  // namespace occt
}  // namespace zilkmil
