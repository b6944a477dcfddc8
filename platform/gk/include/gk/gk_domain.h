// Gk_Domain: a parameter interval [low, high] with its own fuzz and end condition.
#pragma once

#include "gk/gk_def.h"
#include "gk/gk_export.h"
#include "gk/gk_linmap.h"

class GK_API Gk_Domain {
 public:
  // Which ends of the interval are limits of the geometry (bit 1: low end, bit 2: high end).
  enum EndCondn : int { kNoEnd = 0, kLowEnd = 1, kHighEnd = 2, kBothEnds = 3 };

  Gk_Domain() = default;  // [0, 0], fuzz Gk_Def::FuzzReal, no end limited
  // The bounds are kept as given, also when low > high.
  Gk_Domain(double low, double high, double fuzz = Gk_Def::FuzzReal, EndCondn end = kNoEnd);

  double low() const { return low_; }
  double high() const { return high_; }
  double fuzz() const { return fuzz_; }
  EndCondn endCondition() const { return end_; }
  void set(double low, double high);
  void setFuzz(double fuzz) { fuzz_ = fuzz; }
  void setEndCondition(EndCondn end) { end_ = end; }
  // Folds two limit flags into the end condition: (low limited) + 2 * (high limited).
  void setEndCondition(bool lowLimited, bool highLimited);

  double length() const { return high_ - low_; }
  double mid() const { return 0.5 * (low_ + high_); }
  // The parameter at fraction f of the interval: low + f * (high - low).
  double locate(double fraction) const { return low_ + fraction * (high_ - low_); }
  // Both bounds are finite numbers of magnitude below Gk_Def::Infinity.
  bool isFinite() const;
  // Length within the tolerance (tol < 0 stands for this domain's fuzz).
  bool isDegenerate(double tol = -1.0) const;

  // Containment, each bound allowed the tolerance (tol < 0 stands for this domain's fuzz):
  // whether the value, or the whole of other, lies inside this domain.
  bool isContained(double t, double tol = -1.0) const;
  bool isContained(const Gk_Domain& other, double tol = -1.0) const;
  // Both bounds equal within the tolerance (tol < 0 stands for this domain's fuzz).
  bool isSame(const Gk_Domain& other, double tol = -1.0) const;

  // Maps the bounds by map in place; a reversing map swaps them and their end limits so that
  // the domain stays ordered as before.
  Gk_Domain& apply(const Gk_LinMap& map);
  // The linear map that takes this domain onto target (low to low, high to high). A domain of
  // zero length has none: that reports an assertion and answers the shift from low to
  // target.low() with scale 1.
  Gk_LinMap mapTo(const Gk_Domain& target) const;
  // Grows the interval to hold the value or the other interval.
  Gk_Domain& extend(double t);
  Gk_Domain& extend(const Gk_Domain& other);

  // [-high, -low], end limits swapped: the domain of the reversed parameter.
  Gk_Domain operator-() const;

 private:
  double low_ = 0.0;
  double high_ = 0.0;
  double fuzz_ = Gk_Def::FuzzReal;
  EndCondn end_ = kNoEnd;
};
