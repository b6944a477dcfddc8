// PSSimpGeom: recognises a surface that is a cylinder within 1e-6 from sampled points and normals
// and makes the kernel cylinder for it; with the small vector operations it is built from.
#pragma once

#include "zilkmil/zilkmil_records.h"

class PSSimpGeom {
 public:
  // Built on the surface to recognise; the object owns no kernel entity.
  explicit PSSimpGeom(int surface) : surface_(surface) {}
  PSSimpGeom(const PSSimpGeom&) = default;
  PSSimpGeom& operator=(const PSSimpGeom&) = default;
  ~PSSimpGeom() = default;

  // The surface held: the one built on, or the cylinder MakeCylinder made.
  int GetSurface() const { return surface_; }

  static ZILKMILVector CrossProd(ZILKMILVector a, ZILKMILVector b);
  static double DotProdWithzeroCosine(ZILKMILVector a, ZILKMILVector b);
  // b - a.
  static ZILKMILVector Displacement(ZILKMILVector a, ZILKMILVector b);
  static double Length(ZILKMILVector a);
  // Scales a to unit length in place and answers its former length. A zero vector has no
  // direction: it is left as it is and the answer is 0.
  static double Normalize(ZILKMILVector& a);
  // The distance of p from the axis through q along the unit direction d.
  static double DistanceToAxis(ZILKMILVector p, ZILKMILVector q, ZILKMILVector d);

  // True when the held surface is a cylinder within 1e-6 over its whole span: the two normal
  // lines at two sample points give the axis, and a 10 x 10 grid over the span, corners included,
  // lies at the radius from it. The outputs: a point of the axis, the unit axis direction, the
  // radius vector from that point to the first sample, and whether the surface's normal points
  // away from the axis (as a kernel cylinder's does). A surface whose points or normals cannot be
  // evaluated, or whose radius exceeds 1e6, is no cylinder.
  [[nodiscard]] bool IsCylinder(ZILKMILVector& axisPoint, ZILKMILVector& axisDirection,
                                ZILKMILVector& radiusVector, bool& sense) const;
  // Makes the kernel cylinder about the axis with the radius vector's length; the held surface
  // becomes it. A cylinder the kernel makes but its geometry check faults is deleted and the held
  // surface stays. The sense is not used: a kernel cylinder's normal always points away from
  // its axis.
  [[nodiscard]] bool MakeCylinder(ZILKMILVector axisPoint, ZILKMILVector axisDirection,
                                  ZILKMILVector radiusVector, bool& sense);
  // IsCylinder, then MakeCylinder: on true the new cylinder's tag is written to `cylinder`;
  // otherwise it is left as it was. The surface built on is never deleted.
  [[nodiscard]] bool SimplifyToCylinder(int& cylinder);

 private:
  int surface_ = 0;
};
