// Gk_BSplNetDiscUtil: G1 discontinuities of a B-spline net, found and smoothed in place.
#pragma once

#include <vector>

#include "gk/gk_export.h"
#include "gk/zilkbsplinenetdef3d.h"

// A joint is an interior knot of multiplicity >= degree in one direction: the surface may turn
// there. Across a joint, each row (u joints) or column (v joints) of the net has a joint point
// and its two neighbours; the row is G1 when the two legs are collinear, and the turn of the row
// is the angle between them. A joint is a break when some row turns by more than the tolerance
// (radians); legs shorter than Gk_Def::FuzzPos (a pole) have no direction and are not measured.
//
// makeG1 smooths each break whose rows all turn by at most kMaxSmoothingAngle: in every row the
// two neighbours turn onto the bisector of the legs, keeping their distances to the joint point,
// which stays. A neighbour moves by 2 d sin(a / 4) for a turn a and a leg d, and the surface moves
// by no more than the largest control-point move (maxMove). Sharper joints are design creases and
// stay; so do joints of multiplicity above the degree (the surface is not even C0 there).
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
