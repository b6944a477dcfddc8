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
// angle: the control points on either side of the joint move (the joint row and all weights kept)
// by the least amount that makes the u derivatives before and after the joint coplanar with the
// derivative along it, at stations all along the joint (Gauss-Newton steps on a band system). The
// tangent planes then agree along the joint. Turning each row's legs onto their bisector is not
// enough: where the rows' legs differ in direction and length ratio the tangent planes still
// break. With weights kept the surface moves no further than its control points: maxMove, the
// largest control-point move, bounds the move of every point. Sharper joints are design creases
// and stay; so do joints of multiplicity above the degree (the surface is not even C0 there).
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
