// B-spline curve definitions: conversion to the arithmetic form, evaluation and the parameter
// operations common to 3D and 2D definitions.
#include "gk/zilkbsplinedef.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "detail/gk_netbridge.h"
#include "detail/gk_nurbs.h"
#include "detail/gk_scratch.h"
#include "gk/zilkmorph2d.h"
#include "gk/zilkmorph3d.h"

namespace {

// Pole i as the arithmetic form holds it: Cartesian coordinates times the weight, then the
// weight (the rounding of PolesToNurbs).
void Homogeneous(const ZILKWeightPoint3D& pole, double* q) {
  // Point (1, 2, 3) with weight 2 becomes (2, 4, 6, 2).
  const double w = pole.GetWeight();
  const ZILKPoint3D c = pole.GetCoords();
  q[0] = c.x() * w;
  q[1] = c.y() * w;
  q[2] = c.z() * w;
  q[3] = w;
}

// Writes three values where the 3D overload writes four, so q needs room for the dimension plus
// one.
void Homogeneous(const ZILKWeightPoint2D& pole, double* q) {
  const double w = pole.GetWeight();
  const ZILKPoint2D c = pole.GetCoords();
  q[0] = c.x() * w;
  q[1] = c.y() * w;
  q[2] = w;
}

template <class Pt>
Pt PointOf(const double* v);
template <>
ZILKPoint3D PointOf<ZILKPoint3D>(const double* v) {
  return ZILKPoint3D(v[0], v[1], v[2]);
}
template <>
ZILKPoint2D PointOf<ZILKPoint2D>(const double* v) {
  return ZILKPoint2D(v[0], v[1]);
}

// The arithmetic form of the definition. `usable` is the definition's kept check of that form
// and its expanded knots (null when the form is not usable, which is checked again here).
template <class Poly>
bool PolesToNurbs(const Gk_Partition& knots, const Poly& poles, bool periodic, int dim,
                  const std::vector<double>* usable, gk_detail::Nurbs& out) {
  out.degree = knots.degree();
  // The arithmetic form counts the weight as a dimension: 4 for 3D curves, 3 for 2D.
  out.dim = dim + 1;
  out.periodic = periodic;
  out.knots = usable ? *usable : knots.knotList(true);
  out.points.resize(static_cast<size_t>(poles.size()) * (dim + 1));
  for (int i = 0; i < poles.size(); ++i) Homogeneous(poles[i], out.point(i));
  // out is filled even when the result is false, so callers must test the result before using it.
  return usable || gk_detail::IsValid(out);
}

// Reverses PolesToNurbs, going from weighted coordinates back to Cartesian ones with a separate
// weight.
template <class Poly, class Pt, class WPt>
Poly PolesFromNurbs(const gk_detail::Nurbs& c) {
  Poly poles(c.count());
  // Coordinates beyond the point's own are dropped, missing ones are zero.
  double small[3] = {0.0, 0.0, 0.0};
  std::vector<double> wide(c.space() > 3 ? c.space() : 0);
  double* xyz = c.space() > 3 ? wide.data() : small;
  for (int i = 0; i < c.count(); ++i) {
    c.cartesian(i, xyz);
    poles[i] = WPt(PointOf<Pt>(xyz), c.weight(i), true);
  }
  return poles;
}

// Weights are compared with 1, not with each other, so a curve whose weights are all 2 counts as
// rational.
template <class Poly>
bool AnyWeightOff(const Poly& poles) {
  for (int i = 0; i < poles.size(); ++i)
    if (std::fabs(poles[i].GetWeight() - 1.0) > 1e-14) return true;
  return false;
}

// The knot and pole checks of the arithmetic form (IsValid of a converted curve) without
// building it; flat receives the expanded knots. False when the form would not be usable.
template <class Poly>
bool UsableForm(const Gk_Partition& knots, const Poly& poles, int space,
                std::vector<double>& flat) {
  // An early false can leave flat partly filled, so it may be read only when the result is true.
  flat.clear();
  const int p = knots.degree();
  const int n = poles.size();
  if (p < 1 || n < p + 1) return false;
  // A negative multiplicity is raised to 0, since as an unsigned count it would become huge.
  for (int i = 0; i < knots.numKnots(); ++i)
    flat.insert(flat.end(), static_cast<std::size_t>(std::max(0, knots.multiplicity(i))),
                knots.knot(i));
  // A cubic with 5 poles needs 9 knots, for example multiplicities 4, 1 and 4.
  if (static_cast<int>(flat.size()) != n + p + 1) return false;
  for (std::size_t k = 0; k < flat.size(); ++k)
    if (!std::isfinite(flat[k]) || (k > 0 && !(flat[k] >= flat[k - 1]))) return false;
  // The domain runs from flat[p] to flat[n] and must have a positive length.
  if (!(flat[n] > flat[p])) return false;
  double q[4];
  for (int i = 0; i < n; ++i) {
    Homogeneous(poles[i], q);
    // The weight sits after the coordinates and later serves as a divisor, so zero, negative and
    // NaN weights are refused.
    if (!(q[space] > 0.0)) return false;
    for (int k = 0; k <= space; ++k)
      if (!std::isfinite(q[k])) return false;
  }
  return true;
}

// Evaluates the curve at t from the knots and poles of the one span that holds it, with the
// values the whole arithmetic form gives: the same periodic wrapping, span search and
// homogeneous evaluation of the core. `usable` and `flat` are the form's validity and expanded
// knots.
template <class Pt, class D, class Poly>
Pt EvalLocal(bool usable, const std::vector<double>& flat, int p, const Poly& poles, bool periodic,
             int space, double t, D* ders) {
  // Slot 0 of ders is the point itself, so a size of 3 asks for two derivatives; null or size 1
  // asks for the point alone.
  const int nd = ders && ders->size() > 1 ? ders->size() - 1 : 0;
  // An unusable form yields a default point and fills every slot with one, leaving no stale values
  // in ders. The return value does not tell this apart from a real point.
  if (!usable) {
    if (ders)
      for (int i = 0; i < ders->size(); ++i) ders->setDerivative(i, Pt());
    return Pt();
  }
  const int n = poles.size();
  const int s = space + 1;
  const double* U = flat.data();
  if (periodic) t = gk_detail::WrapPeriodic(t, U[p], U[n]);
  const int span = gk_detail::FindSpan(n, p, t, U);
  gk_detail::Scratch<64> local(static_cast<std::size_t>(p + 1) * s);
  // Only p + 1 poles act on a span: for a cubic in span 5 these are poles 2 to 5.
  for (int r = 0; r <= p; ++r) {
    Homogeneous(poles[span - p + r], local.data() + static_cast<std::size_t>(r) * s);
  }
  gk_detail::Scratch<64> hom(static_cast<std::size_t>(nd + 1) * s);
  // The knots are passed from the first one the span's basis functions need, U[3] for a cubic in
  // span 5.
  gk_detail::EvaluateSpan(U + span - p + 1, local.data(), p, s, t, nd, hom.data());
  gk_detail::Scratch<64> out(static_cast<std::size_t>(nd + 1) * space);
  // The derivatives so far are of weighted coordinates and of the weight; the quotient rule turns
  // them into Cartesian ones, which drops the weight column.
  gk_detail::RationalDerivatives(hom.data(), space, nd, out.data());
  if (ders)
    for (int i = 0; i <= nd; ++i) ders->setDerivative(i, PointOf<Pt>(out.data() + i * space));
  return PointOf<Pt>(out.data());
}

}  // namespace

bool ZILKBSplineDef::isValid() const {
  gk_detail::Nurbs c;
  return knots_.isValid() && toNurbs(c);
}

Gk_Domain ZILKBSplineDef::domain() const {
  gk_detail::Nurbs c;
  // An unusable definition reports a domain of zero length at 0.
  if (!toNurbs(c)) return Gk_Domain(0.0, 0.0, Gk_Def::FuzzKnot);
  return Gk_Domain(c.lo(), c.hi(), Gk_Def::FuzzKnot);
}

// Like the other parameter operations below, works on a converted copy and writes it back on
// success, so a false result leaves the definition unchanged.
bool ZILKBSplineDef::apply(const Gk_LinMap& map) {
  if (!map.applyFlag()) return true;
  gk_detail::Nurbs c;
  // A zero scale would collapse all knots into one value.
  if (map.scale() == 0.0 || !std::isfinite(map.scale()) || !std::isfinite(map.shift()) ||
      !toNurbs(c))
    return false;
  gk_detail::MapKnots(c, map.scale(), map.shift());
  fromNurbs(c);
  return true;
}

bool ZILKBSplineDef::reparametrize(const Gk_Domain& target) {
  gk_detail::Nurbs c;
  if (!toNurbs(c) || target.length() == 0.0 || !target.isFinite()) return false;
  gk_detail::Reparametrise(c, target.low(), target.high());
  fromNurbs(c);
  return true;
}

bool ZILKBSplineDef::reverse() {
  gk_detail::Nurbs c;
  if (!toNurbs(c)) return false;
  gk_detail::ReverseCurve(c);
  fromNurbs(c);
  return true;
}

bool ZILKBSplineDef::subset(const Gk_Domain& sub) {
  gk_detail::Nurbs c;
  if (!toNurbs(c)) return false;
  // The slack grows with the size of the parameters: a domain of 0..1000 allows 1000 times
  // FuzzKnot.
  const double tol = Gk_Def::FuzzKnot * std::max(1.0, std::fabs(c.hi()) + std::fabs(c.lo()));
  if (!(sub.high() > sub.low()) || sub.low() < c.lo() - tol || sub.high() > c.hi() + tol)
    return false;
  gk_detail::Nurbs piece;
  // Ends that overshoot within the slack are pulled back onto the domain before cutting.
  if (!gk_detail::Subset(c, std::max(sub.low(), c.lo()), std::min(sub.high(), c.hi()), piece))
    return false;
  fromNurbs(piece);
  return true;
}

bool ZILKBSplineDef::insertKnot(double value, int mult) {
  gk_detail::Nurbs c;
  // The negated range test also refuses a NaN value.
  if (!toNurbs(c) || !(value >= c.lo() && value <= c.hi()) || mult < 1) return false;
  // InsertKnotTo takes the multiplicity to reach, not the number to add: a knot present once with
  // mult 2 asks for 3.
  gk_detail::InsertKnotTo(c, value, gk_detail::Multiplicity(c.knots, value, 0.0) + mult);
  fromNurbs(c);
  return true;
}

int ZILKBSplineDef::removeKnots(double tol) {
  gk_detail::Nurbs c;
  if (!toNurbs(c)) return 0;
  const int n = gk_detail::RemoveKnots(c, tol);
  // Without a removal the poles stay as they are, sparing them the rounding of multiplying and
  // dividing by the weights.
  if (n > 0) fromNurbs(c);
  return n;
}

bool ZILKBSplineDef::elevateDegree(int times) {
  gk_detail::Nurbs c;
  if (!toNurbs(c) || times < 0) return false;
  const gk_detail::Nurbs e = gk_detail::ElevateDegree(c, times);
  // An unraised degree marks a failed elevation, and the result is dropped.
  if (e.degree != c.degree + times) return false;
  fromNurbs(e);
  return true;
}

// ---- 3D ----

bool ZILKBSplineDef3D::isRational() const {
  return AnyWeightOff(poles_);
}

ZILPResult ZILKBSplineDef3D::setPoles(const ZILKPolygonWeight3D& poles) {
  // The knots stay, so the number of poles must stay as well.
  if (poles.size() != poles_.size()) return zilk_result::kInvalidValue;
  poles_ = poles;
  // Success covers the count alone; whether the new poles are usable is recorded here.
  refresh();
  return zilk_result::kSuccess;
}

// Rebuilds the kept validity flag and expanded knots that eval reads. It must follow each change
// of knots or poles, or eval would mix old knots with new poles.
void ZILKBSplineDef3D::refresh() {
  usable_ = UsableForm(knots_, poles_, 3, flatKnots_);
}

bool ZILKBSplineDef3D::toNurbs(gk_detail::Nurbs& out) const {
  return PolesToNurbs(knots_, poles_, periodic_, 3, usable_ ? &flatKnots_ : nullptr, out);
}

void ZILKBSplineDef3D::fromNurbs(const gk_detail::Nurbs& in) {
  knots_ = gk_detail::PartitionOf(in.degree, in.knots, Gk_Def::FuzzKnot);
  poles_ = PolesFromNurbs<ZILKPolygonWeight3D, ZILKPoint3D, ZILKWeightPoint3D>(in);
  periodic_ = in.periodic;
  refresh();
}

ZILKPoint3D ZILKBSplineDef3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  return EvalLocal<ZILKPoint3D>(usable_, flatKnots_, knots_.degree(), poles_, periodic_, 3, t,
                                ders);
}

void ZILKBSplineDef3D::transform(const ZILKMorph3D& morph) {
  // Moves the Cartesian positions and keeps the weights.
  for (int i = 0; i < poles_.size(); ++i)
    poles_[i] =
        ZILKWeightPoint3D(morph.applyToPoint(poles_[i].GetCoords()), poles_[i].GetWeight(), true);
  refresh();
}

// Bounds the control points, not the curve itself. With positive weights the curve lies inside
// their convex hull and so inside this box, which may be larger than needed.
ZILKBox3D ZILKBSplineDef3D::polygonBox() const {
  ZILKBox3D box;
  for (int i = 0; i < poles_.size(); ++i) box.ExtendTo(poles_[i].GetCoords());
  return box;
}

// ---- 2D ----

bool ZILKBSplineDef2D::isRational() const {
  return AnyWeightOff(poles_);
}

ZILPResult ZILKBSplineDef2D::setPoles(const ZILKPolygonWeight2D& poles) {
  if (poles.size() != poles_.size()) return zilk_result::kInvalidValue;
  poles_ = poles;
  refresh();
  return zilk_result::kSuccess;
}

// The space of 2 puts the weight at index 2 in the checks; a mismatch with toNurbs or eval would
// read the wrong column.
void ZILKBSplineDef2D::refresh() {
  usable_ = UsableForm(knots_, poles_, 2, flatKnots_);
}

bool ZILKBSplineDef2D::toNurbs(gk_detail::Nurbs& out) const {
  return PolesToNurbs(knots_, poles_, periodic_, 2, usable_ ? &flatKnots_ : nullptr, out);
}

void ZILKBSplineDef2D::fromNurbs(const gk_detail::Nurbs& in) {
  knots_ = gk_detail::PartitionOf(in.degree, in.knots, Gk_Def::FuzzKnot);
  poles_ = PolesFromNurbs<ZILKPolygonWeight2D, ZILKPoint2D, ZILKWeightPoint2D>(in);
  periodic_ = in.periodic;
  // Needed after the three members are replaced, since the kept flat knots still belong to the old
  // curve.
  refresh();
}

ZILKPoint2D ZILKBSplineDef2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  return EvalLocal<ZILKPoint2D>(usable_, flatKnots_, knots_.degree(), poles_, periodic_, 2, t,
                                ders);
}

void ZILKBSplineDef2D::transform(const ZILKMorph2D& morph) {
  for (int i = 0; i < poles_.size(); ++i)
    poles_[i] =
        ZILKWeightPoint2D(morph.applyToPoint(poles_[i].GetCoords()), poles_[i].GetWeight(), true);
  // The moved poles may no longer be finite, so their usability is checked again.
  refresh();
}

ZILKBox2D ZILKBSplineDef2D::polygonBox() const {
  ZILKBox2D box;
  // ExtendTo refuses a non-finite pole, which is then left out of the box.
  for (int i = 0; i < poles_.size(); ++i) box.ExtendTo(poles_[i].GetCoords());
  return box;
}
