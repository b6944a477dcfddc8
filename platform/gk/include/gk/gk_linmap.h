// Gk_LinMap: the one-parameter map t -> scale * t + shift, with its apply and reversal flags.
#pragma once

#include "gk/gk_export.h"

class GK_API Gk_LinMap {
 public:
  Gk_LinMap() = default;  // identity: scale 1, shift 0, apply flag true, reversal flag false
  // The reversal flag follows the sign of the scale.
  Gk_LinMap(double scale, double shift);
  Gk_LinMap(double scale, double shift, bool applyFlag, bool reversed);

  double scale() const { return scale_; }
  double shift() const { return shift_; }
  // Whether the map is to be applied at all; an owner of a map may keep a map it ignores.
  bool applyFlag() const { return apply_; }
  // Whether the map reverses the direction of the parameter.
  bool isReversed() const { return reversed_; }
  void setScale(double scale) { scale_ = scale; }
  void setShift(double shift) { shift_ = shift; }
  void setApplyFlag(bool on) { apply_ = on; }
  void setReversed(bool on) { reversed_ = on; }

  double apply(double t) const { return scale_ * t + shift_; }
  double operator()(double t) const { return apply(t); }
  bool isIdentity(double tol = 1.0e-12) const;
  bool isInvertible() const;

  // The inverse map t -> (t - shift) / scale, flags kept. A map of scale 0 has none: that
  // reports an assertion and answers the map unchanged; test isInvertible or use tryInverse.
  Gk_LinMap inverse() const;
  [[nodiscard]] bool tryInverse(Gk_LinMap& out) const;
  // Replaces the map by its inverse; false and unchanged when it has none.
  [[nodiscard]] bool invert();

  // Composition with other. With otherFirst false the result applies this map first and then
  // other (other(this(t))); with true, other first (this(other(t))). The reversal flags combine.
  Gk_LinMap& compose(const Gk_LinMap& other, bool otherFirst = false);

 private:
  double scale_ = 1.0;
  double shift_ = 0.0;
  bool apply_ = true;
  bool reversed_ = false;
};
