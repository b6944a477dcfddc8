// B-spline curve definitions: conversion to the arithmetic form, evaluation and the parameter
// operations common to 3D and 2D definitions.
#include "gk/zilkbsplinedef.h"

#include <cmath>

#include "detail/gk_netbridge.h"
#include "detail/gk_nurbs.h"
#include "gk/zilkmorph2d.h"
#include "gk/zilkmorph3d.h"

namespace {

template <class Poly>
bool PolesToNurbs(const Gk_Partition& knots, const Poly& poles, bool periodic, int dim,
                  gk_detail::Nurbs& out) {
  out.degree = knots.degree();
  out.dim = dim + 1;
  out.periodic = periodic;
  out.knots = knots.knotList(true);
  out.points.assign(static_cast<size_t>(poles.size()) * (dim + 1), 0.0);
  std::vector<double> xyz(dim);
  for (int i = 0; i < poles.size(); ++i) {
    const auto p = poles[i].GetCoords();
    for (int k = 0; k < dim; ++k) xyz[k] = p[k];
    out.setCartesian(i, xyz.data(), poles[i].GetWeight());
  }
  return gk_detail::IsValid(out);
}

template <class Poly, class Pt, class WPt>
Poly PolesFromNurbs(const gk_detail::Nurbs& c) {
  Poly poles(c.count());
  std::vector<double> xyz(c.space());
  for (int i = 0; i < c.count(); ++i) {
    c.cartesian(i, xyz.data());
    Pt p;
    for (int k = 0; k < c.space(); ++k) p[k] = xyz[k];
    poles[i] = WPt(p, c.weight(i), true);
  }
  return poles;
}

template <class Poly>
bool AnyWeightOff(const Poly& poles) {
  for (int i = 0; i < poles.size(); ++i)
    if (std::fabs(poles[i].GetWeight() - 1.0) > 1e-14) return true;
  return false;
}

template <class Pt, class D>
Pt EvalNurbs(const gk_detail::Nurbs& c, bool valid, double t, D* ders) {
  const int n = ders && ders->size() > 1 ? ders->size() - 1 : 0;
  if (!valid) {
    if (ders)
      for (int i = 0; i < ders->size(); ++i) ders->setDerivative(i, Pt());
    return Pt();
  }
  const int d = c.space();
  std::vector<double> out((n + 1) * d);
  gk_detail::Evaluate(c, t, n, out.data());
  Pt pos;
  for (int i = 0; i <= n; ++i) {
    Pt p;
    for (int k = 0; k < d; ++k) p[k] = out[i * d + k];
    if (i == 0) pos = p;
    if (ders) ders->setDerivative(i, p);
  }
  return pos;
}

}  // namespace

bool ZILKBSplineDef::isValid() const {
  gk_detail::Nurbs c;
  return knots_.isValid() && toNurbs(c);
}

Gk_Domain ZILKBSplineDef::domain() const {
  gk_detail::Nurbs c;
  if (!toNurbs(c)) return Gk_Domain(0.0, 0.0, Gk_Def::FuzzKnot);
  return Gk_Domain(c.lo(), c.hi(), Gk_Def::FuzzKnot);
}

bool ZILKBSplineDef::apply(const Gk_LinMap& map) {
  if (!map.applyFlag()) return true;
  gk_detail::Nurbs c;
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
  const double tol = Gk_Def::FuzzKnot * std::max(1.0, std::fabs(c.hi()) + std::fabs(c.lo()));
  if (!(sub.high() > sub.low()) || sub.low() < c.lo() - tol || sub.high() > c.hi() + tol)
    return false;
  gk_detail::Nurbs piece;
  if (!gk_detail::Subset(c, std::max(sub.low(), c.lo()), std::min(sub.high(), c.hi()), piece))
    return false;
  fromNurbs(piece);
  return true;
}

bool ZILKBSplineDef::insertKnot(double value, int mult) {
  gk_detail::Nurbs c;
  if (!toNurbs(c) || !(value >= c.lo() && value <= c.hi()) || mult < 1) return false;
  gk_detail::InsertKnotTo(c, value, gk_detail::Multiplicity(c.knots, value, 0.0) + mult);
  fromNurbs(c);
  return true;
}

int ZILKBSplineDef::removeKnots(double tol) {
  gk_detail::Nurbs c;
  if (!toNurbs(c)) return 0;
  const int n = gk_detail::RemoveKnots(c, tol);
  if (n > 0) fromNurbs(c);
  return n;
}

bool ZILKBSplineDef::elevateDegree(int times) {
  gk_detail::Nurbs c;
  if (!toNurbs(c) || times < 0) return false;
  const gk_detail::Nurbs e = gk_detail::ElevateDegree(c, times);
  if (e.degree != c.degree + times) return false;
  fromNurbs(e);
  return true;
}

// ---- 3D ----

bool ZILKBSplineDef3D::isRational() const {
  return AnyWeightOff(poles_);
}

ZILPResult ZILKBSplineDef3D::setPoles(const ZILKPolygonWeight3D& poles) {
  if (poles.size() != poles_.size()) return zilk_result::kInvalidValue;
  poles_ = poles;
  return zilk_result::kSuccess;
}

bool ZILKBSplineDef3D::toNurbs(gk_detail::Nurbs& out) const {
  return PolesToNurbs(knots_, poles_, periodic_, 3, out);
}

void ZILKBSplineDef3D::fromNurbs(const gk_detail::Nurbs& in) {
  knots_ = gk_detail::PartitionOf(in.degree, in.knots, Gk_Def::FuzzKnot);
  poles_ = PolesFromNurbs<ZILKPolygonWeight3D, ZILKPoint3D, ZILKWeightPoint3D>(in);
  periodic_ = in.periodic;
}

ZILKPoint3D ZILKBSplineDef3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  gk_detail::Nurbs c;
  const bool valid = toNurbs(c);
  return EvalNurbs<ZILKPoint3D>(c, valid, t, ders);
}

void ZILKBSplineDef3D::transform(const ZILKMorph3D& morph) {
  for (int i = 0; i < poles_.size(); ++i)
    poles_[i] =
        ZILKWeightPoint3D(morph.applyToPoint(poles_[i].GetCoords()), poles_[i].GetWeight(), true);
}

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
  return zilk_result::kSuccess;
}

bool ZILKBSplineDef2D::toNurbs(gk_detail::Nurbs& out) const {
  return PolesToNurbs(knots_, poles_, periodic_, 2, out);
}

void ZILKBSplineDef2D::fromNurbs(const gk_detail::Nurbs& in) {
  knots_ = gk_detail::PartitionOf(in.degree, in.knots, Gk_Def::FuzzKnot);
  poles_ = PolesFromNurbs<ZILKPolygonWeight2D, ZILKPoint2D, ZILKWeightPoint2D>(in);
  periodic_ = in.periodic;
}

ZILKPoint2D ZILKBSplineDef2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  gk_detail::Nurbs c;
  const bool valid = toNurbs(c);
  return EvalNurbs<ZILKPoint2D>(c, valid, t, ders);
}

void ZILKBSplineDef2D::transform(const ZILKMorph2D& morph) {
  for (int i = 0; i < poles_.size(); ++i)
    poles_[i] =
        ZILKWeightPoint2D(morph.applyToPoint(poles_[i].GetCoords()), poles_[i].GetWeight(), true);
}

ZILKBox2D ZILKBSplineDef2D::polygonBox() const {
  ZILKBox2D box;
  for (int i = 0; i < poles_.size(); ++i) box.ExtendTo(poles_[i].GetCoords());
  return box;
}
