// Ps_Coordinate_Sys: an axis system (location, main axis, reference direction) from and to the
// kernel's dual-axis record.
#pragma once

#include "gk/zilkmorph3d.h"
#include "util/ps_pt3.h"

class Ps_Coordinate_Sys {
 public:
  // Both directions are stored normalised; they are not made perpendicular.
  Ps_Coordinate_Sys(const ZILKPoint3D& location, const ZILKPoint3D& axis,
                    const ZILKPoint3D& reference);
  // The reference direction is made perpendicular to the main axis, nothing is normalised.
  explicit Ps_Coordinate_Sys(const ZILKMILDualAxisDef& def);
  Ps_Coordinate_Sys(const Ps_Coordinate_Sys&) = default;
  Ps_Coordinate_Sys& operator=(const Ps_Coordinate_Sys&) = default;

  operator ZILKMILDualAxisDef() const;  // NOLINT: handed straight to kernel calls

  Ps_Pt3& location() { return location_; }
  Ps_Pt3& zAxis() { return axis_; }
  Ps_Pt3& xAxis() { return reference_; }
  // Main axis cross reference direction.
  Ps_Pt3 yAxis() const { return Ps_Pt3(axis_.VectorProduct(reference_)); }

  // Moves the frame: the location as a point, both directions as directions, renormalised.
  void Morph(const ZILKMorph3D& morph);

 private:
  Ps_Pt3 location_;
  Ps_Pt3 axis_;
  Ps_Pt3 reference_;
};
