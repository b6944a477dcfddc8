// Gk_Torus3Def: a torus around the spine circle `base` (centre, major axis M, minor axis
// N x M with N the unit axis), with the tube radius r and a type:
//   type 0 (R >= 0): S(u, v) = centre + (|M| + r cos v)(cos u M^ + sin u N x M^) + r sin v N,
//   type 1 (R < 0):  S(u, v) = centre + (|M| - r cos v)(cos u M^ + sin u N x M^) + r sin v N,
// the second being the kernel's torus of major radius -|M| (reference direction -M), whose tube
// runs the other way round. u and v in [0, 2 pi], both periodic.
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"

class GK_API Gk_Torus3Def {
 public:
  Gk_Torus3Def() = default;  // empty
  // majorAxis: the vector from the centre to the spine circle at u = 0 (its length |R|);
  // nonNegativeMajor: true for a torus of major radius R >= 0 (type 0), false for R < 0
  // (type 1).
  Gk_Torus3Def(const ZILKPoint3D& centre, const ZILKPoint3D& axis, const ZILKPoint3D& majorAxis,
               double minorRadius, bool nonNegativeMajor);

  // The spine circle.
  const ZILKEllipseDef3D& base() const { return base_; }
  double minorRadius() const { return r_; }
  // 0 for R >= 0, 1 for R < 0.
  int type() const { return type_; }
  // The signed major radius R: |M| for type 0, -|M| for type 1.
  double majorRadius() const;
  // Unit axis N.
  ZILKPoint3D axis() const { return base_.normal(); }
  bool isDefined() const;
  Gk_Span span() const;
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  void apply(const ZILKMorph3D& morph);

 private:
  ZILKEllipseDef3D base_;
  double r_ = 0.0;
  int type_ = 0;
};
