// Whether a face covers its whole surface: its parameter span against the surface's, as both
// loft repairs judge it.
#pragma once

#include <cmath>

#include "zilkmil/zilkmil_records.h"

// A face covers its whole surface when its span lies this close to the surface's.
constexpr double kPs_SpanMatch = 1e-8;

inline bool Ps_SpansMatch(const ZILKMILSpan& a, const ZILKMILSpan& b) {
  return std::fabs(a.u_low - b.u_low) <= kPs_SpanMatch &&
         std::fabs(a.v_low - b.v_low) <= kPs_SpanMatch &&
         std::fabs(a.u_high - b.u_high) <= kPs_SpanMatch &&
         std::fabs(a.v_high - b.v_high) <= kPs_SpanMatch;
}
