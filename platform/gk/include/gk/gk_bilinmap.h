// Gk_LinMapExt: one row (a, b, c) of a plane affine parameter map, value a u + b v + c;
// Gk_BiLinMap: a u row and a v row, mapping (u, v) to (a1 u + b1 v + c1, a2 u + b2 v + c2).
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_linmap.h"
#include "gk/zilkpoint2d.h"

class GK_API Gk_LinMapExt {
 public:
  // The identity row of u (uRow true: (1, 0, 0)) or of v (false: (0, 1, 0)).
  explicit Gk_LinMapExt(bool uRow = true);
  // A one-parameter map acting on u (uRow true: (scale, 0, shift)) or on v ((0, scale, shift)).
  Gk_LinMapExt(const Gk_LinMap& map, bool uRow);
  Gk_LinMapExt(double a, double b, double c) : c_{a, b, c} {}

  // Coefficient 0 (of u), 1 (of v) or 2 (constant); an index out of range reports an assertion
  // and answers 0.
  double coefficient(int i) const;
  double operator[](int i) const { return coefficient(i); }
  void setCoefficient(int i, double value);
  double apply(double u, double v) const { return c_[0] * u + c_[1] * v + c_[2]; }

 private:
  double c_[3];
};

class GK_API Gk_BiLinMap {
 public:
  Gk_BiLinMap();  // identity
  Gk_BiLinMap(const Gk_LinMapExt& uMap, const Gk_LinMapExt& vMap) : u_(uMap), v_(vMap) {}

  const Gk_LinMapExt& uMap() const { return u_; }
  const Gk_LinMapExt& vMap() const { return v_; }
  Gk_LinMapExt& uMap() { return u_; }
  Gk_LinMapExt& vMap() { return v_; }

  ZILKPoint2D apply(const ZILKPoint2D& uv) const;
  // The linear part only (for derivatives and directions).
  ZILKPoint2D applyLinear(const ZILKPoint2D& d) const;
  double determinant() const;
  // True when the map keeps the orientation of the parameter plane (determinant above 0).
  bool isForward() const;
  bool isInvertible() const;
  bool isIdentity(double tol = 1.0e-12) const;

  // The inverse map. A singular map reports an assertion and answers itself unchanged; test
  // isInvertible or use tryInverse.
  Gk_BiLinMap inverse() const;
  [[nodiscard]] bool tryInverse(Gk_BiLinMap& out) const;
  // Replaces the map by its inverse; false and unchanged when singular.
  [[nodiscard]] bool invert();
  // Maps a point by the inverse map (the same inversion as inverse(), applied to uv).
  ZILKPoint2D invert(const ZILKPoint2D& uv) const;

  // Composition with other, as Gk_LinMap::compose: with otherFirst false the result applies
  // this map first and then other.
  Gk_BiLinMap& compose(const Gk_BiLinMap& other, bool otherFirst = false);

 private:
  Gk_LinMapExt u_;
  Gk_LinMapExt v_;
};
