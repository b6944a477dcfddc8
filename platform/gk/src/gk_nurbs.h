// gk_detail::Nurbs: the B-spline curve arithmetic behind the toolkit's B-spline definitions
// (evaluation, knot insertion and removal, subsets, reversal, merging, degree elevation,
// coincident poles and G1 smoothing), on a full knot vector and weighted poles.
#pragma once

#include <vector>

namespace gk_detail {

// A B-spline curve of any dimension. Poles are stored weighted (homogeneous): for dimension d
// each pole takes d + 1 values, w·x1 .. w·xd, w. Every operation here is linear in these values,
// which is why the arithmetic keeps them weighted; the public definitions convert at the edge.
struct Nurbs {
  int degree = 0;
  int dim = 3;
  std::vector<double> knots;   // full knot vector, count() + degree + 1 values
  std::vector<double> hpoles;  // count() * (dim + 1) weighted values
  bool periodic = false;       // the poles wrap (the last `degree` repeat the first ones)

  int stride() const { return dim + 1; }
  int count() const { return static_cast<int>(hpoles.size()) / stride(); }
  double lo() const { return knots[degree]; }
  double hi() const { return knots[count()]; }
  double weight(int i) const { return hpoles[i * stride() + dim]; }
  // Cartesian coordinates of pole i into out[0 .. dim-1].
  void cartesian(int i, double* out) const;
  // Sets pole i from Cartesian coordinates and a weight.
  void setCartesian(int i, const double* xyz, double w);
};

// The structure is usable: degree >= 1, at least degree + 1 poles, knot count matching,
// knots non-decreasing, positive weights and a domain of positive length.
bool IsValid(const Nurbs& c);
bool IsRational(const Nurbs& c);

// Position and derivatives at u: out receives (nd + 1) * dim values, derivative k at k * dim.
// Parameters outside the domain extrapolate the end spans.
void Evaluate(const Nurbs& c, double u, int nd, double* out);

// Multiplicity of the knot value u (knots within tol of u count).
int Multiplicity(const Nurbs& c, double u, double tol);
// Inserts u until its multiplicity reaches `target` (never above degree).
void InsertKnotTo(Nurbs& c, double u, int target);

// The piece over [a, b] (lo <= a < b <= hi), clamped at both ends; not periodic.
Nurbs Subset(const Nurbs& c, double a, double b);
// The same point set run backwards over the mirrored knots a + b - u.
Nurbs Reverse(const Nurbs& c);
// Knots mapped by u -> s·u + t (s != 0); a negative s reverses the curve.
void MapKnots(Nurbs& c, double s, double t);
// Raises the degree by `times`; the curve is unchanged (it becomes clamped).
Nurbs ElevateDegree(const Nurbs& c, int times);

// Joins b after a when a's end and b's start agree within tol; b's knots are shifted to follow
// a's. Degrees are raised to the higher one. With removeJoint the joint knot is removed when that
// keeps the curve within tol. False (out untouched) when the ends do not meet.
bool Merge(const Nurbs& a, const Nurbs& b, double tol, bool removeJoint, Nurbs& out);

// Removes one copy of the interior knot u when the curve moves by at most tol (checked at
// sample points of every span the removal touches). True when removed.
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
