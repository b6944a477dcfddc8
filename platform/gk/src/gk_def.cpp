// Fuzzy comparisons of reals.
#include "gk/gk_def.h"

#include <cmath>

// Compares reals with an absolute tolerance: a difference of exactly tol counts as equal, and less
// demands a gap larger than tol.
bool Gk_Func::equal(double a, double b, double tol) {
  return std::fabs(a - b) <= tol;
}

bool Gk_Func::lesseq(double a, double b, double tol) {
  return a <= b + tol;
}

bool Gk_Func::less(double a, double b, double tol) {
  return a < b - tol;
}

bool Gk_Func::isZero(double a, double tol) {
  return std::fabs(a) <= tol;
}

double Gk_Func::atan2(double y, double x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  return std::atan2(y, x);
}
