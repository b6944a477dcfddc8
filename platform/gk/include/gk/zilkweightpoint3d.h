// ZILKWeightPoint3D and ZILKWeightPoint2D: weighted (rational) control points of B-splines, held
// in homogeneous form (w x, w y, w z, w).
#pragma once

#include "gk/gk_export.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"

class GK_API ZILKWeightPoint3D {
 public:
  ZILKWeightPoint3D() = default;  // the origin with weight 1
  // With cartesian true, p is the Cartesian position and the homogeneous coordinates become
  // w * p; with cartesian false, p already holds the homogeneous (weighted) coordinates.
  ZILKWeightPoint3D(const ZILKPoint3D& p, double weight, bool cartesian = true);

  // The Cartesian position (weighted coordinates divided by the weight). A zero weight reports
  // an assertion and answers the weighted coordinates as they are.
  ZILKPoint3D GetCoords() const;
  ZILKPoint3D GetWeightedCoords() const { return h_; }
  double GetWeight() const { return w_; }

  // Sets the weighted coordinates; the weight stays.
  void SetWeightedCoords(const ZILKPoint3D& h) { h_ = h; }
  void SetWeightedCoords(double wx, double wy, double wz) { h_.Set(wx, wy, wz); }
  // Sets the Cartesian position; the weight stays.
  void SetCoords(const ZILKPoint3D& p) { h_ = p * w_; }
  // Sets the weight keeping the Cartesian position.
  void SetWeight(double weight);
  // Sets the weight keeping the weighted coordinates (the Cartesian position moves).
  void SetHomogeneousWeight(double weight) { w_ = weight; }

  // Cartesian distance to other within tol.
  bool IsWithinTolerance(const ZILKWeightPoint3D& other, double tol) const;

 private:
  ZILKPoint3D h_;
  double w_ = 1.0;
};

class GK_API ZILKWeightPoint2D {
 public:
  ZILKWeightPoint2D() = default;
  ZILKWeightPoint2D(const ZILKPoint2D& p, double weight, bool cartesian = true);

  ZILKPoint2D GetCoords() const;
  ZILKPoint2D GetWeightedCoords() const { return h_; }
  double GetWeight() const { return w_; }

  void SetWeightedCoords(const ZILKPoint2D& h) { h_ = h; }
  void SetWeightedCoords(double wx, double wy) { h_.Set(wx, wy); }
  void SetCoords(const ZILKPoint2D& p) { h_ = p * w_; }
  void SetWeight(double weight);
  void SetHomogeneousWeight(double weight) { w_ = weight; }

  bool IsWithinTolerance(const ZILKWeightPoint2D& other, double tol) const;

 private:
  ZILKPoint2D h_;
  double w_ = 1.0;
};
