// Derivatives of the circle functions: the k-th derivative of cos and sin at x.
#pragma once

#include <cmath>

namespace gk_detail {

inline double CosDer(double x, int k) {
  switch (k & 3) {
    case 0:
      return std::cos(x);
    case 1:
      return -std::sin(x);
    case 2:
      return -std::cos(x);
    default:
      return std::sin(x);
  }
}

inline double SinDer(double x, int k) {
  switch (k & 3) {
    case 0:
      return std::sin(x);
    case 1:
      return std::cos(x);
    case 2:
      return -std::sin(x);
    default:
      return -std::cos(x);
  }
}

}  // namespace gk_detail
