// Ellipse definitions: evaluation, inversion and transformation.
#include "gk/zilkellipsedef.h"

#include <cmath>

#include "gk/zilkmorph2d.h"
#include "gk/zilkmorph3d.h"

namespace {

// Derivative i of cos is cos(t + i pi / 2), likewise for sin.
template <class P, class D>
P EvalEllipse(const P& c, const P& a, const P& b, double t, D* ders) {
  const P pos = c + a * std::cos(t) + b * std::sin(t);
  if (ders) {
    for (int i = 0; i < ders->size(); ++i) {
      const double s = t + i * 0.5 * M_PI;
      ders->setDerivative(i, i == 0 ? pos : a * std::cos(s) + b * std::sin(s));
    }
  }
  return pos;
}

// Nearest point on c + a cos t + b sin t: start from the angle of p in the (a, b) frame, then
// Newton on the derivative of the squared distance.
template <class P>
double InvertEllipse(const P& c, const P& a, const P& b, const P& p) {
  const double la = a * a, lb = b * b;
  if (la == 0.0 || lb == 0.0) return 0.0;
  const P d = p - c;
  double t = std::atan2((d * b) / lb, (d * a) / la);
  for (int it = 0; it < 50; ++it) {
    const P e = c + a * std::cos(t) + b * std::sin(t) - p;
    const P d1 = b * std::cos(t) - a * std::sin(t);
    const P d2 = (a * std::cos(t) + b * std::sin(t)) * -1.0;
    const double f = e * d1;
    const double fp = d1 * d1 + e * d2;
    if (fp <= 0.0) break;
    const double step = f / fp;
    t -= step;
    if (std::fabs(step) < 1e-15) break;
  }
  return std::remainder(t, 2.0 * M_PI);
}

// Equal axis lengths within tol.
template <class P>
bool AxesEqual(const P& a, const P& b, double tol) {
  return std::fabs(a.Length() - b.Length()) <= tol;
}

// The centre moves as a point, the axes as vectors.
template <class P, class Morph>
void MoveEllipse(P& c, P& a, P& b, const Morph& morph) {
  c = morph.applyToPoint(c);
  a = morph.applyToVector(a);
  b = morph.applyToVector(b);
}

}  // namespace

ZILKPoint3D ZILKEllipseDef3D::normal() const {
  ZILKPoint3D n = major_.VectorProduct(minor_);
  const double l = n.Length();
  return l > 0.0 ? n * (1.0 / l) : ZILKPoint3D();
}
bool ZILKEllipseDef3D::isDefined() const {
  return major_.Length() > 0.0 && minor_.Length() > 0.0 &&
         major_.VectorProduct(minor_).Length() > 0.0;
}
bool ZILKEllipseDef3D::isCircle(double tol) const {
  return AxesEqual(major_, minor_, tol);
}
ZILKPoint3D ZILKEllipseDef3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  return EvalEllipse(centre_, major_, minor_, t, ders);
}
double ZILKEllipseDef3D::invert(const ZILKPoint3D& p) const {
  return InvertEllipse(centre_, major_, minor_, p);
}
void ZILKEllipseDef3D::apply(const ZILKMorph3D& morph) {
  MoveEllipse(centre_, major_, minor_, morph);
}

bool ZILKEllipseDef2D::isDefined() const {
  return major_.Length() > 0.0 && minor_.Length() > 0.0 && major_.VectorProduct(minor_) != 0.0;
}
bool ZILKEllipseDef2D::isCircle(double tol) const {
  return AxesEqual(major_, minor_, tol);
}
ZILKPoint2D ZILKEllipseDef2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  return EvalEllipse(centre_, major_, minor_, t, ders);
}
double ZILKEllipseDef2D::invert(const ZILKPoint2D& p) const {
  return InvertEllipse(centre_, major_, minor_, p);
}
void ZILKEllipseDef2D::apply(const ZILKMorph2D& morph) {
  MoveEllipse(centre_, major_, minor_, morph);
}
