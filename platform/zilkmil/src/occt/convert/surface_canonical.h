// Elementary surfaces in the form their definition records describe (right-handed frame, cone
// widening along its axis), so that a record read from a face's surface describes the very
// parametrisation its pcurves use.
#pragma once

#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>

namespace zilkmil {
namespace occt {

// How a surface's parameters map to those of its canonical form: (u, v) -> (su u, sv v).
struct CanonicalMap {
  Handle(Geom_Surface) surface;  // the canonical surface (null: the surface is canonical already)
  double su = 1.0;
  double sv = 1.0;
  // True when the canonical surface's normal is opposite to the original's (faces on it flip).
  bool flips_normal() const { return su * sv < 0.0; }
};

// The canonical form of a plane, cylinder, cone, sphere or torus whose frame is left-handed or
// whose cone narrows along its axis; an empty map for every other surface.
CanonicalMap CanonicalForm(const Handle(Geom_Surface) & surface);

// A pcurve carried over to the canonical surface's parameters.
Handle(Geom2d_Curve) MapPCurve(const Handle(Geom2d_Curve) & pcurve, const CanonicalMap& map);

}  // namespace occt
}  // namespace zilkmil
