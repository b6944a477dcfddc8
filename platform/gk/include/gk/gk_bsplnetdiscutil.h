// Gk_BSplNetDiscUtil: G1 discontinuities of a B-spline net, found and smoothed in place.
#pragma once

#include <vector>

#include "gk/gk_export.h"
#include "gk/zilkbsplinenetdef3d.h"

// A joint is an interior knot of multiplicity == degree in one direction: the surface may turn
// there. A joint is a break when the normals of the patches on either side differ, somewhere along
// the joint line, by more than the tolerance (radians); where a side has no normal (a pole) it is
// not measured. Each row (u joints) or column (v joints) of the net has a joint point and its two
// neighbours, the legs; rows whose legs are not collinear still join G1 when the tangent planes
// agree, and such a joint is left alone.
//
// makeG1 smooths each break of at most kMaxSmoothingAngle whose rows all turn by at most that
// angle: the legs of every row, in homogeneous coordinates, become the nearest pair (least
// squares) that is proportional with one ratio for all rows, the joint row kept. The one-sided
// derivatives are then parallel all along the joint, so the surface is G1 there (turning legs
// onto their bisector row by row is not enough: with leg ratios that differ between rows the
// tangent planes still break). maxMove bounds how far the surface moved: the largest control-point
// move, or, where weights changed too, the larger of that and the sampled deviation of the
// surface. Sharper joints are design creases and stay; so do joints of multiplicity above the
// degree (the surface is not even C0 there).
class GK_API Gk_BSplNetDiscUtil {
 public:
  static constexpr double kMaxSmoothingAngle = 0.0872664625997164788;  // 5 degrees

  Gk_BSplNetDiscUtil(ZILKBSplineNetDef3D& net, double tolerance) : net_(net), tol_(tolerance) {}

  // Parameters of the breaks in u and in v.
  void findG1Breaks(std::vector<double>& uBreaks, std::vector<double>& vBreaks) const;
  // Smooths the breaks it may; returns the number of joints changed. An invalid net is left
  // alone (0).
  int makeG1();
  // Largest control-point move of the last makeG1.
  double maxMove() const { return maxMove_; }

 private:
  ZILKBSplineNetDef3D& net_;
  double tol_;
  double maxMove_ = 0.0;
};
