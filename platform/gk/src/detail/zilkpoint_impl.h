// Coordinate rules shared by ZILKPoint3D and ZILKPoint2D, over their fixed coordinate arrays.
#pragma once

#include <cmath>
#include <cstddef>

#include "gk/gk_errmgr.h"

namespace gk_detail {

// Whether i indexes a coordinate of an N-dimensional point; an index out of range is reported
// as an assertion, so that the caller can answer its scratch value instead.
template <std::size_t N>
bool CoordinateIndexValid(int i, const char* file, int line) {
  if (i >= 0 && static_cast<std::size_t>(i) < N) return true;
  Gk_ErrMgr::doAssert("point index out of range", file, line);
  return false;
}

template <std::size_t N>
double Dot(const double (&a)[N], const double (&b)[N]) {
  double sum = a[0] * b[0];
  for (std::size_t i = 1; i < N; ++i) sum += a[i] * b[i];
  return sum;
}

// Scales the coordinates to unit length and answers the former length; a zero vector is
// reported as an assertion and left as it is.
template <std::size_t N>
double NormalizeCoordinates(double (&c)[N], double len, const char* file, int line) {
  if (len == 0.0) {
    Gk_ErrMgr::doAssert("normalising a zero vector", file, line);
    return 0.0;
  }
  for (std::size_t i = 0; i < N; ++i) c[i] /= len;
  return len;
}

}  // namespace gk_detail
