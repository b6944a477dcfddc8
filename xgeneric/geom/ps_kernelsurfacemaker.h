// Ps_KernelSurfaceMaker: the kernel surface of each kind, made from its frame, lengths and
// sub-geometry. The surface translator (toolkit definitions) and the surface importer (a source
// connector's geometry data) both make their kernel surfaces here, so that a surface of one
// kind is the same kernel surface whichever road it came by.
//
// Frames are a location, a main axis and a reference direction in source coordinates, moved by
// the morph (location as a point, both axes as directions, renormalised). Lengths are handed in
// kernel units (already multiplied by the morph's scale factor). Each maker answers the new
// surface's tag, 0 when the kernel made none; the caller owns what is made.
//
// The kernel's parameters, which the callers' parameter maps follow (Y = axis x reference):
//   plane     origin + p X + q Y
//   sphere    centre + r cos q (cos p X + sin p Y) + r sin q Z
//   cylinder  origin + r (cos p X + sin p Y) + q Z
//   cone      origin + (r + q sin(angle)) (cos p X + sin p Y) + q cos(angle) Z
//   torus     centre + (R + r cos q)(cos p X + sin p Y) + r sin q Z
//   swept     profile(p) + q D                   (D unit)
//   spun      profile(q) turned by p right-handed about the axis
//   offset    base(p, q) + d N_base(p, q)        (N_base the kernel base's own normal)
#pragma once

#include "gk/gk_span.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint3d.h"

class Gk_OffsetSurface3Def;

class Ps_KernelSurfaceMaker {
 public:
  static int Plane(const ZILKPoint3D& origin, const ZILKPoint3D& normal,
                   const ZILKPoint3D& reference, const ZILKMorph3D& morph);
  static int Sphere(const ZILKPoint3D& centre, const ZILKPoint3D& axis,
                    const ZILKPoint3D& reference, double radius, const ZILKMorph3D& morph);
  static int Cylinder(const ZILKPoint3D& origin, const ZILKPoint3D& axis,
                      const ZILKPoint3D& reference, double radius, const ZILKMorph3D& morph);
  static int Cone(const ZILKPoint3D& origin, const ZILKPoint3D& axis, const ZILKPoint3D& reference,
                  double radius, double halfAngle, const ZILKMorph3D& morph);
  // A major radius within 1e-8 of zero makes the sphere of the tube (same frame, same
  // parameters). The kernel holds no torus of negative major radius: such a torus is handed
  // over as it is and refused there.
  static int Torus(const ZILKPoint3D& centre, const ZILKPoint3D& axis, const ZILKPoint3D& reference,
                   double majorRadius, double minorRadius, const ZILKMorph3D& morph);
  // The kernel profile curve swept along a unit direction in kernel coordinates.
  static int Swept(const ZILKPoint3D& direction, int profile);
  // The kernel profile curve spun about the axis through point along the unit direction (kernel
  // coordinates). A spun surface the kernel refuses is made by spinning the profile between its
  // first two crossings with the axis about the reversed axis: turned is then true, and the
  // surface's p runs against the angle about the given axis (p = 2 pi - angle). The axis line
  // made for that is deleted; the profile stays the caller's.
  static int Spun(const ZILKPoint3D& point, const ZILKPoint3D& direction, int profile,
                  bool& turned);
  // The offset of a kernel base surface along its own normal: the kernel's offset surface; the
  // base itself when the distance is within 1e-8 of zero; else, for a B-spline base with G1
  // breaks, the offset of a smoothed copy of the base, which then replaces base (the old base is
  // deleted). 0 when none of these is made; base (possibly replaced) stays the caller's.
  static int Offset(int& base, double distance);
  // The B-spline surface fitted within the tolerance (the definition's units) to an offset over
  // a finite span of its parameters, moved by the morph; 0 when the span is not finite or no
  // fit or surface was made.
  static int ApproximateOffset(const Gk_OffsetSurface3Def& def, const Gk_Span& span,
                               double tolerance, const ZILKMorph3D& morph);
};
