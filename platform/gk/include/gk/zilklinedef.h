// ZILKLineDef3D and ZILKLineDef2D: the definition of a line, P(t) = root + t * direction.
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkcurvederivatives.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"

class ZILKMorph3D;
class ZILKMorph2D;

class GK_API ZILKLineDef3D {
 public:
  ZILKLineDef3D() = default;  // empty: root and direction zero
  ZILKLineDef3D(const ZILKPoint3D& root, const ZILKPoint3D& direction)
      : root_(root), dir_(direction) {}

  const ZILKPoint3D& rootPoint() const { return root_; }
  const ZILKPoint3D& direction() const { return dir_; }
  // A zero direction defines no line.
  bool isDefined() const { return dir_.Length() > 0.0; }
  // Position (and derivatives: the direction, then zero) at t.
  ZILKPoint3D eval(double t, ZILKCurveDerivatives3D* ders = nullptr) const;
  // The parameter of the point of the line nearest p (0 for an empty definition).
  double invert(const ZILKPoint3D& p) const;
  // Moves the line by the morph; the parametrisation follows (direction transformed as a vector).
  void apply(const ZILKMorph3D& morph);

 private:
  ZILKPoint3D root_;
  ZILKPoint3D dir_;
};

class GK_API ZILKLineDef2D {
 public:
  ZILKLineDef2D() = default;
  ZILKLineDef2D(const ZILKPoint2D& root, const ZILKPoint2D& direction)
      : root_(root), dir_(direction) {}

  const ZILKPoint2D& rootPoint() const { return root_; }
  const ZILKPoint2D& direction() const { return dir_; }
  bool isDefined() const { return dir_.Length() > 0.0; }
  ZILKPoint2D eval(double t, ZILKCurveDerivatives2D* ders = nullptr) const;
  double invert(const ZILKPoint2D& p) const;
  void apply(const ZILKMorph2D& morph);

 private:
  ZILKPoint2D root_;
  ZILKPoint2D dir_;
};
