// The modelling size of the kernel: the cube every model lies in and the longest length a model
// holds. Within it the engine's arithmetic (squared distances, mass moments, projections) stays
// far from overflow and from its own "infinite" values, and a coordinate still resolves the
// session precision; a model in millimetres a kilometre across fits. Values that come from
// outside the library without the checks of the creating calls (native files) are held to it.
#pragma once

#include <cmath>

namespace zilkmil::core {

// Every coordinate of a position lies within +-kModelHalfSize.
constexpr double kModelHalfSize = 1.0e6;
// Lengths (radii, distances, tolerances) and curve parameters stay within +-kModelMaxLength,
// longer than the cube's diagonal.
constexpr double kModelMaxLength = 4.0e6;

inline bool IsModelCoordinate(double v) {
  return std::isfinite(v) && std::fabs(v) <= kModelHalfSize;
}
inline bool IsModelLength(double v) {
  return std::isfinite(v) && std::fabs(v) <= kModelMaxLength;
}

}  // namespace zilkmil::core
