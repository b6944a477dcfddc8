// ZILKEllipseDef3D and ZILKEllipseDef2D: the definition of an ellipse or circle,
// P(t) = centre + cos(t) * major axis + sin(t) * minor axis, t in radians.
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkcurvederivatives.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"

class ZILKMorph3D;
class ZILKMorph2D;

class GK_API ZILKEllipseDef3D {
 public:
  ZILKEllipseDef3D() = default;  // empty: everything zero
  // The axes are vectors whose lengths are the radii; they are expected to be orthogonal (a
  // circle whose reference direction was not perpendicular is still evaluated by the formula).
  ZILKEllipseDef3D(const ZILKPoint3D& centre, const ZILKPoint3D& majorAxis,
                   const ZILKPoint3D& minorAxis)
      : centre_(centre), major_(majorAxis), minor_(minorAxis) {}

  const ZILKPoint3D& center() const { return centre_; }
  const ZILKPoint3D& majorAxis() const { return major_; }
  const ZILKPoint3D& minorAxis() const { return minor_; }
  double majorRadius() const { return major_.Length(); }
  double minorRadius() const { return minor_.Length(); }
  // Unit normal of the ellipse's plane, major x minor normalised (zero for an empty definition).
  ZILKPoint3D normal() const;
  bool isDefined() const;
  bool isCircle(double tol) const;
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const;
  // The parameter in (-pi, pi] of the point nearest p (exact for a circle, refined by Newton's
  // method for an ellipse).
  double invert(const ZILKPoint3D& p) const;
  void apply(const ZILKMorph3D& morph);

 private:
  ZILKPoint3D centre_;
  ZILKPoint3D major_;
  ZILKPoint3D minor_;
};

class GK_API ZILKEllipseDef2D {
 public:
  ZILKEllipseDef2D() = default;
  ZILKEllipseDef2D(const ZILKPoint2D& centre, const ZILKPoint2D& majorAxis,
                   const ZILKPoint2D& minorAxis)
      : centre_(centre), major_(majorAxis), minor_(minorAxis) {}

  const ZILKPoint2D& center() const { return centre_; }
  const ZILKPoint2D& majorAxis() const { return major_; }
  const ZILKPoint2D& minorAxis() const { return minor_; }
  double majorRadius() const { return major_.Length(); }
  double minorRadius() const { return minor_.Length(); }
  bool isDefined() const;
  bool isCircle(double tol) const;
  ZILKPoint2D eval(double t, ZILKCurveDerivatives2D* ders = nullptr) const;
  double invert(const ZILKPoint2D& p) const;
  void apply(const ZILKMorph2D& morph);

 private:
  ZILKPoint2D centre_;
  ZILKPoint2D major_;
  ZILKPoint2D minor_;
};
