// Line definitions: evaluation, inversion and transformation.
#include "gk/zilklinedef.h"

#include "gk/zilkmorph2d.h"
#include "gk/zilkmorph3d.h"

namespace {
// Shared by the 2D and 3D definitions. Slot 0 receives the position, slot 1 the direction, and
// higher slots zero, since the position is linear in t.
template <class P, class D>
P EvalLine(const P& root, const P& dir, double t, D* ders) {
  const P pos = root + dir * t;
  if (ders) {
    for (int i = 0; i < ders->size(); ++i)
      ders->setDerivative(i, i == 0 ? pos : i == 1 ? dir : P());
  }
  return pos;
}
template <class P>
double InvertLine(const P& root, const P& dir, const P& p) {
  // Projects p onto the line: root (1, 0), direction (2, 0) and p (5, 3) give 8 / 4 = 2. A zero
  // direction gives 0, avoiding the division.
  const double l2 = dir * dir;
  return l2 > 0.0 ? ((p - root) * dir) / l2 : 0.0;
}
}  // namespace

ZILKPoint3D ZILKLineDef3D::eval(double t, ZILKCurveDerivatives3D* ders) const {
  return EvalLine(root_, dir_, t, ders);
}
double ZILKLineDef3D::invert(const ZILKPoint3D& p) const {
  return InvertLine(root_, dir_, p);
}
void ZILKLineDef3D::apply(const ZILKMorph3D& morph) {
  root_ = morph.applyToPoint(root_);
  // Moved as a vector, so translation does not bend it, and a scaling changes its length so that
  // parameters stay valid.
  dir_ = morph.applyToVector(dir_);
}

ZILKPoint2D ZILKLineDef2D::eval(double t, ZILKCurveDerivatives2D* ders) const {
  return EvalLine(root_, dir_, t, ders);
}
double ZILKLineDef2D::invert(const ZILKPoint2D& p) const {
  return InvertLine(root_, dir_, p);
}
void ZILKLineDef2D::apply(const ZILKMorph2D& morph) {
  root_ = morph.applyToPoint(root_);
  dir_ = morph.applyToVector(dir_);
}
