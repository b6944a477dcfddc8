// Gk_Cone3Def: a cone or a cylinder over a base ellipse, with the cosine c and the sine s of its
// half angle. With A, B the base ellipse's axes, N its unit normal and k the slant scale:
//   S(u, v) = centre + (1 + v s k / |A|) (cos u A + sin u B) - v c k N,
// so v runs along -N (the cone's axis direction) at k length units per unit along the slant, and
// the base ellipse is v = 0. A cylinder has s = 0 and c = 1. u in [0, 2 pi] is periodic; v is
// unbounded for a cylinder and starts at the apex, v = -|A| / (s k), for a cone.
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_span.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkpolygon.h"

class GK_API Gk_Cone3Def {
 public:
  Gk_Cone3Def() = default;  // empty
  Gk_Cone3Def(const ZILKEllipseDef3D& base, double cosine, double sine, double slantScale = 1.0)
      : base_(base), cos_(cosine), sin_(sine), k_(slantScale) {}

  const ZILKEllipseDef3D& base() const { return base_; }
  double cosine() const { return cos_; }
  double sine() const { return sin_; }
  double slantScale() const { return k_; }
  bool isCylinder(double tol = Gk_Def::FuzzReal) const { return sin_ <= tol && sin_ >= -tol; }
  // The half angle atan2(s, c).
  double halfAngle() const;
  // Unit axis direction, -N.
  ZILKPoint3D axis() const;
  // The apex (the base centre for a cylinder, which has none).
  ZILKPoint3D apex() const;
  // The v of the apex (-infinity for a cylinder).
  double apexParameter() const;
  // Radius of the section at v (of a circular base; the major radius scaled for an ellipse).
  double radiusAt(double v) const;
  bool isDefined() const;
  Gk_Span span() const;
  ZILKPoint3D eval(const ZILKPoint2D& uv, ZILKMatrixOfZILKPoint3D* ders = nullptr) const;
  void apply(const ZILKMorph3D& morph);

 private:
  ZILKEllipseDef3D base_;
  double cos_ = 0.0;
  double sin_ = 0.0;
  double k_ = 1.0;
};
