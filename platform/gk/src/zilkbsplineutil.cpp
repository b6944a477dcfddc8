// B-spline curve utilities: subsets and splits, merges, G1 repairs, coincident control points.
#include "gk/zilkbsplineutil.h"

#include <algorithm>

#include "detail/gk_nurbs.h"

namespace {

// Implements the 2D and 3D spline utilities once, as templates that the public methods at the end
// forward to. Subset and split work on copies that are trimmed in place. The other helpers convert
// the definition to gk_detail::Nurbs, run one algorithm on it and, where it yields a curve,
// convert back. Failure shows in the result: a default spline, false, an empty list, zero or the
// unchanged input.
template <class Spline, class Def>
Spline SubsetOf(const Def& def, const Gk_Domain& domain) {
  Spline s(def);
  if (!s.subset(domain)) return Spline();
  return s;
}

template <class Spline, class Def>
bool SplitOf(const Def& def, double t, Spline& before, Spline& after) {
  const Gk_Domain d = def.domain();
  // The parameter must lie more than FuzzKnot inside both ends, so neither piece is degenerate: on
  // a domain 0 to 1, t = 0 is refused. The negated comparisons also refuse NaN.
  if (!def.isValid() || !(t > d.low() + Gk_Def::FuzzKnot) || !(t < d.high() - Gk_Def::FuzzKnot))
    return false;
  Spline a(def), b(def);
  // Both pieces are cut before either output is assigned, so a failed split leaves `before` and
  // `after` untouched.
  if (!a.subset(Gk_Domain(d.low(), t, Gk_Def::FuzzKnot)) ||
      !b.subset(Gk_Domain(t, d.high(), Gk_Def::FuzzKnot)))
    return false;
  before = a;
  after = b;
  return true;
}

template <class Spline, class Def>
Spline MergeOf(const Def& first, const Def& second, bool removeJoint, double tol) {
  gk_detail::Nurbs a, b, m;
  if (!first.toNurbs(a) || !second.toNurbs(b)) return Spline();
  if (!gk_detail::Merge(a, b, tol, removeJoint, m)) return Spline();
  Spline out;
  out.fromNurbs(m);
  return out;
}

// An empty list can mean that no break was found or that the conversion failed.
template <class Def>
std::vector<double> BreaksOf(const Def& def, double tol) {
  gk_detail::Nurbs c;
  if (!def.toNurbs(c)) return {};
  return gk_detail::G1Breaks(c, tol);
}

template <class Def>
int MakeG1Of(Def& def, double tol, double maxAngle, bool knotRemoval) {
  gk_detail::Nurbs c;
  // A degree 1 curve coincides with its control polygon, so its corners cannot be rounded at that
  // degree.
  if (!def.toNurbs(c) || c.degree < 2) return 0;
  const int n = gk_detail::MakeG1(c, tol, maxAngle, knotRemoval, std::max(tol, Gk_Def::FuzzPos));
  // The definition is rewritten only when MakeG1 reports a change, which spares an untouched curve
  // the round trip through Nurbs.
  if (n > 0) def.fromNurbs(c);
  return n;
}

template <class Def>
Def CoincidentOf(const Def& def, double tol) {
  gk_detail::Nurbs c;
  if (!def.toNurbs(c)) return def;
  if (gk_detail::MergeCoincidentPoles(c, tol) <= 0) return def;
  // Starting from a copy of `def` keeps whatever fromNurbs does not set.
  Def out(def);
  out.fromNurbs(c);
  return out;
}

}  // namespace

ZILKBSpline3D ZILKBSplineSplitUtilWeight3D::subset(const Gk_Domain& domain) const {
  return SubsetOf<ZILKBSpline3D>(spline_, domain);
}
bool ZILKBSplineSplitUtilWeight3D::split(double t, ZILKBSpline3D& before,
                                         ZILKBSpline3D& after) const {
  return SplitOf(spline_, t, before, after);
}
ZILKBSpline2D ZILKBSplineSplitUtilWeight2D::subset(const Gk_Domain& domain) const {
  return SubsetOf<ZILKBSpline2D>(spline_, domain);
}
bool ZILKBSplineSplitUtilWeight2D::split(double t, ZILKBSpline2D& before,
                                         ZILKBSpline2D& after) const {
  return SplitOf(spline_, t, before, after);
}

ZILKBSpline3D ZILKBSplineMergeUtil3D::merge(bool removeJointKnot, double tol) const {
  return MergeOf<ZILKBSpline3D>(first_, second_, removeJointKnot, tol);
}
ZILKBSpline2D ZILKBSplineMergeUtil2D::merge(bool removeJointKnot, double tol) const {
  return MergeOf<ZILKBSpline2D>(first_, second_, removeJointKnot, tol);
}

std::vector<double> ZILKBSplineDiscUtil3D::findG1Breaks() const {
  return BreaksOf(def_, tol_);
}
// The repair is made on def_ itself, so a later findG1Breaks works on the smoothed curve.
int ZILKBSplineDiscUtil3D::makeG1() {
  return MakeG1Of(def_, tol_, kMaxSmoothingAngle, false);
}
int ZILKBSplineDiscUtil3D::makeG1KnotRemoval() {
  return MakeG1Of(def_, tol_, kMaxSmoothingAngle, true);
}
std::vector<double> ZILKBSplineDiscUtil2D::findG1Breaks() const {
  return BreaksOf(def_, tol_);
}
int ZILKBSplineDiscUtil2D::makeG1() {
  return MakeG1Of(def_, tol_, kMaxSmoothingAngle, false);
}
int ZILKBSplineDiscUtil2D::makeG1KnotRemoval() {
  return MakeG1Of(def_, tol_, kMaxSmoothingAngle, true);
}

ZILKBSplineDef3D Gk_SplineUtil::correctCrvCoincidentVertices(const ZILKBSplineDef3D& def,
                                                             double tol) {
  return CoincidentOf(def, tol);
}
ZILKBSplineDef2D Gk_SplineUtil::correctCrvCoincidentVertices(const ZILKBSplineDef2D& def,
                                                             double tol) {
  return CoincidentOf(def, tol);
}
