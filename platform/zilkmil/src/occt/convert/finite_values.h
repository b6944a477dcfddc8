// Finiteness of the kernel's vectors and 2D points, checked before they reach Open CASCADE.
#pragma once

#include <cmath>

#include "zilkmil/zilkmil_records.h"

namespace zilkmil {
namespace occt {

inline bool Finite(const ZILKMILVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool Finite2d(const double v[2]) {
  return std::isfinite(v[0]) && std::isfinite(v[1]);
}

}  // namespace occt
}  // namespace zilkmil
