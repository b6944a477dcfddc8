// Gk_OffsetSurface3Def: a surface moved along its unit normal, S(u, v) = B(u, v) + d N(u, v),
// in the base surface's parameters (its map and sense included: the normal is the base
// Gk_Surface3's normal).
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/gk_surface3.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"

class GK_API Gk_OffsetSurface3Def {
 public:
  Gk_OffsetSurface3Def() = default;  // empty: no base
  Gk_OffsetSurface3Def(const Gk_Surface3Handle& base, double distance)
      : base_(base), distance_(distance) {}
  // Over a base surface seen through the identity map, forward.
  Gk_OffsetSurface3Def(const Gk_BaseSurface3Handle& base, double distance);

  const Gk_Surface3Handle& ReferenceSurface() const { return base_; }
  double distance() const { return distance_; }
  bool isDefined() const { return base_.IsValid(); }
  // The base's span.
  Gk_Span span() const;
  // Position and derivatives. Orders up to 1 in each direction come from the base's first and
  // second derivatives (the normal's derivatives by Weingarten's equations); higher entries are
  // central differences of those, accurate to about 1e-6 of their size. Where the base normal is
  // not defined (a pole) the point is the base point.
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  // Moves a copy of the base (the caller's base is left alone); the distance scales.
  void apply(const ZILKMorph3D& morph);
  Gk_OffsetSurface3Def Copy() const;

 private:
  Gk_Surface3Handle base_;
  double distance_ = 0.0;
};
