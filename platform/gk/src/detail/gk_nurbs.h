// gk_detail::Nurbs: the rational B-spline curves of the toolkit's B-spline definitions on the
// block core (gk_bsplinemath.h), with what only rational curves need: the Cartesian view of the
// poles, periodic evaluation, knot removal checked on the curve, merging, degree elevation of
// whole curves, coincident poles and G1 smoothing.
#pragma once

#include <vector>

#include "detail/gk_bsplinemath.h"

namespace gk_detail {

// A rational curve of Cartesian dimension space() is a block curve of dimension space() + 1:
// every pole is held weighted (homogeneous), w·x1 .. w·xd, w. Every core operation is linear in
// these values, which is why the arithmetic keeps them weighted; the public definitions convert
// at the edge.
struct Nurbs : BlockCurve {
  bool periodic = false;  // the poles wrap (the last `degree` repeat the first ones)

  int space() const { return dim - 1; }
  double weight(int i) const { return point(i)[dim - 1]; }
  // Cartesian coordinates of pole i into out[0 .. space()-1].
  void cartesian(int i, double* out) const;
  // Sets pole i from Cartesian coordinates and a weight.
  void setCartesian(int i, const double* xyz, double w);
};

// The structure is usable: degree >= 1, at least degree + 1 poles, knot count matching,
// knots non-decreasing, positive weights and a domain of positive length.
bool IsValid(const Nurbs& c);
bool IsRational(const Nurbs& c);

// Position and derivatives at u: out receives (nd + 1) * space() values, derivative k at
// k * space(). A periodic curve wraps u into its domain; otherwise parameters outside the domain
// extend the end spans.
void Evaluate(const Nurbs& c, double u, int nd, double* out);

// Inserts u (snapped to a knot within the knot tolerance) until its multiplicity reaches
// `target` (never above degree); u must lie in the domain.
void InsertKnotTo(Nurbs& c, double u, int target);

// The piece over [a, b] (lo <= a < b <= hi within the knot tolerance), clamped at both ends; not
// periodic. False (out untouched) when there is no such piece.
bool Subset(const Nurbs& c, double a, double b, Nurbs& out);
// Knots mapped by u -> s·u + t (s != 0); a negative s reverses the curve.
void MapKnots(Nurbs& c, double s, double t);
// Knots mapped affinely so that lo goes to `from` and hi to `to` exactly (from != to; from > to
// reverses the curve).
void Reparametrise(Nurbs& c, double from, double to);
// Raises the degree by `times`; the curve is unchanged (it becomes clamped). A curve with a gap
// (an interior knot above the degree) comes back with its degree.
Nurbs ElevateDegree(const Nurbs& c, int times);

// Joins b after a when a's end and b's start agree within tol; b's knots are shifted to follow
// a's. Degrees are raised to the higher one. With removeJoint the joint knot is removed when that
// keeps the curve within tol. False (out untouched) when the ends do not meet.
bool Merge(const Nurbs& a, const Nurbs& b, double tol, bool removeJoint, Nurbs& out);

// Removes one copy of the interior knot u when the curve moves by at most tol (checked at
// sample points of every span). True when removed.
bool RemoveKnotOnce(Nurbs& c, double u, double tol);
// Removes every interior knot copy that can go within tol; returns the number removed.
int RemoveKnots(Nurbs& c, double tol);

// Drops poles that lie within tol of the pole before them, one knot per dropped pole; returns
// the number dropped, or -1 (curve untouched) when dropping would leave too few poles.
int MergeCoincidentPoles(Nurbs& c, double tol);

// Parameters of the interior knots where the curve's tangent direction turns by more than
// angleTol radians (joints of multiplicity >= degree; a gap counts as a break).
std::vector<double> G1Breaks(const Nurbs& c, double angleTol);
// Makes the joints that turn by at most maxAngle tangent-continuous by turning the two poles
// next to the joint onto the bisector (the joint point stays). With knotRemoval, a joint knot
// that can be removed within removalTol is removed instead. Returns the joints changed.
int MakeG1(Nurbs& c, double angleTol, double maxAngle, bool knotRemoval, double removalTol);

// Largest distance between a and b at the same parameters, sampled over a's domain.
double MaxDeviation(const Nurbs& a, const Nurbs& b, int samplesPerSpan = 8);

}  // namespace gk_detail
