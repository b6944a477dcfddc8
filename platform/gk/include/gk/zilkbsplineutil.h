// B-spline curve utilities: ZILKBSpline3D/2D (a definition as a working value),
// ZILKBSplineSplitUtilWeight3D/2D (subsets and splits), ZILKBSplineMergeUtil3D/2D (joining two
// curves end to start), ZILKBSplineDiscUtil3D/2D (G1 discontinuities: smoothing and knot
// removal) and Gk_SplineUtil (coincident control points).
//
// Each utility keeps the geometry it is given, within the bound its comment states.
#pragma once

#include <vector>

#include "gk/gk_export.h"
#include "gk/zilkbsplinedef.h"

class GK_API ZILKBSpline3D : public ZILKBSplineDef3D {
 public:
  ZILKBSpline3D() = default;
  explicit ZILKBSpline3D(const ZILKBSplineDef3D& def) : ZILKBSplineDef3D(def) {}
};

class GK_API ZILKBSpline2D : public ZILKBSplineDef2D {
 public:
  ZILKBSpline2D() = default;
  explicit ZILKBSpline2D(const ZILKBSplineDef2D& def) : ZILKBSplineDef2D(def) {}
};

// Subsets and splits. Both are exact: the pieces agree with the curve at every parameter (up to
// rounding), since they only insert knots.
class GK_API ZILKBSplineSplitUtilWeight3D {
 public:
  explicit ZILKBSplineSplitUtilWeight3D(const ZILKBSplineDef3D& spline) : spline_(spline) {}
  // The piece over domain (an empty spline when domain is not inside the curve's domain or has
  // zero length).
  ZILKBSpline3D subset(const Gk_Domain& domain) const;
  // The pieces before and after t; false (outputs untouched) when t is not strictly inside.
  bool split(double t, ZILKBSpline3D& before, ZILKBSpline3D& after) const;

 private:
  ZILKBSpline3D spline_;
};

class GK_API ZILKBSplineSplitUtilWeight2D {
 public:
  explicit ZILKBSplineSplitUtilWeight2D(const ZILKBSplineDef2D& spline) : spline_(spline) {}
  ZILKBSpline2D subset(const Gk_Domain& domain) const;
  bool split(double t, ZILKBSpline2D& before, ZILKBSpline2D& after) const;

 private:
  ZILKBSpline2D spline_;
};

// Joins `second` after `first`. The ends must meet within tol; second's knots are shifted to
// follow first's domain, the lower degree is raised, and the shared control point becomes the
// mean of the two ends, so the result stays within tol / 2 of the inputs (exactly on them when
// the ends coincide). With removeJointKnot the joint knot is removed when that moves the curve by
// at most tol. A failed merge answers an empty spline.
class GK_API ZILKBSplineMergeUtil3D {
 public:
  ZILKBSplineMergeUtil3D(const ZILKBSplineDef3D& first, const ZILKBSplineDef3D& second)
      : first_(first), second_(second) {}
  ZILKBSpline3D merge(bool removeJointKnot, double tol) const;

 private:
  ZILKBSpline3D first_;
  ZILKBSpline3D second_;
};

class GK_API ZILKBSplineMergeUtil2D {
 public:
  ZILKBSplineMergeUtil2D(const ZILKBSplineDef2D& first, const ZILKBSplineDef2D& second)
      : first_(first), second_(second) {}
  ZILKBSpline2D merge(bool removeJointKnot, double tol) const;

 private:
  ZILKBSpline2D first_;
  ZILKBSpline2D second_;
};

// G1 discontinuities of a definition, worked on in place. A joint is a G1 break when the
// tangent turns by more than the utility's tolerance (radians) across an interior knot of
// multiplicity >= degree.
//
// makeG1 turns the two control points next to each break of at most kMaxSmoothingAngle onto
// the bisector of the two tangents, keeping their distances to the joint point; the joint point
// stays. A control point moves by 2 d sin(a / 4) for a turn a and a distance d to the joint, and
// the curve moves by no more than the largest control-point move. Sharper corners are design
// corners and stay. Degree-1 definitions are left alone.
//
// makeG1KnotRemoval first removes a copy of each break's knot when that moves the curve by at
// most max(tolerance, Gk_Def::FuzzPos); a break that cannot be removed is smoothed as by makeG1.
class GK_API ZILKBSplineDiscUtil3D {
 public:
  static constexpr double kMaxSmoothingAngle = 0.0872664625997164788;  // 5 degrees
  ZILKBSplineDiscUtil3D(ZILKBSplineDef3D& def, double tolerance) : def_(def), tol_(tolerance) {}
  std::vector<double> findG1Breaks() const;
  // Returns the number of joints changed.
  int makeG1();
  int makeG1KnotRemoval();

 private:
  ZILKBSplineDef3D& def_;
  double tol_;
};

class GK_API ZILKBSplineDiscUtil2D {
 public:
  static constexpr double kMaxSmoothingAngle = ZILKBSplineDiscUtil3D::kMaxSmoothingAngle;
  ZILKBSplineDiscUtil2D(ZILKBSplineDef2D& def, double tolerance) : def_(def), tol_(tolerance) {}
  std::vector<double> findG1Breaks() const;
  int makeG1();
  int makeG1KnotRemoval();

 private:
  ZILKBSplineDef2D& def_;
  double tol_;
};

class ZILKBSplineNetDef3D;

class GK_API Gk_SplineUtil {
 public:
  // A copy of def in which every control point that lies within tol of the control point before
  // it is dropped, with one knot per dropped point. For degree 1 the point set is kept exactly
  // (only the parametrisation changes); for higher degrees the change stays within the spans
  // that used the dropped points. A definition that would be left with too few control points,
  // or an invalid one, comes back unchanged.
  static ZILKBSplineDef3D correctCrvCoincidentVertices(const ZILKBSplineDef3D& def, double tol);
  static ZILKBSplineDef2D correctCrvCoincidentVertices(const ZILKBSplineDef2D& def, double tol);
  // A copy of the net in which control points within tol of a neighbour (next in u or in v)
  // become one point, the mean of their group (Gk_BSplNetUtil::mergeCoincidentPoles): a net
  // keeps its rows and columns, so points are merged, not dropped. The surface moves by at most
  // the largest point move. An invalid net comes back unchanged.
  static ZILKBSplineNetDef3D correctSrfCoincidentVertices(const ZILKBSplineNetDef3D& def,
                                                          double tol);
};
