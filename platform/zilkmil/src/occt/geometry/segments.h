// Closest points of two straight segments, shared by the checks that compare polylines.
#pragma once

#include <algorithm>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

namespace zilkmil {
namespace occt {

// Closest points of segments [a0, a1] and [b0, b1], as fractions along each.
inline void ClosestOnSegments(const gp_Pnt& a0, const gp_Pnt& a1, const gp_Pnt& b0,
                              const gp_Pnt& b1, double& s, double& t) {
  const gp_Vec d1(a0, a1), d2(b0, b1), r(b0, a0);
  const double a = d1.Dot(d1), e = d2.Dot(d2), f = d2.Dot(r);
  s = 0.0;
  t = 0.0;
  if (a <= 1e-30 && e <= 1e-30) return;
  if (a <= 1e-30) {
    t = std::clamp(f / e, 0.0, 1.0);
    return;
  }
  const double c = d1.Dot(r);
  if (e <= 1e-30) {
    s = std::clamp(-c / a, 0.0, 1.0);
    return;
  }
  const double b = d1.Dot(d2), denom = a * e - b * b;
  s = denom > 1e-30 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
  t = (b * s + f) / e;
  if (t < 0.0) {
    t = 0.0;
    s = std::clamp(-c / a, 0.0, 1.0);
  } else if (t > 1.0) {
    t = 1.0;
    s = std::clamp((b - c) / a, 0.0, 1.0);
  }
}

}  // namespace occt
}  // namespace zilkmil
