// Derivatives by central differences, for the surfaces whose higher derivatives have no closed
// form here: entry (i, j) differentiates entry (i - 1, j) in u (or (0, j - 1) in v) numerically,
// down to the entries the surface gives exactly.
#pragma once

#include "gk/zilkpoint3d.h"

namespace gk_detail {

// exact(u, v, i, j, out) answers true with out set when it knows entry (i, j) exactly.
template <class Exact>
ZILKPoint3D Entry(const Exact& exact, double u, double v, int i, int j, double h) {
  ZILKPoint3D out;
  if (exact(u, v, i, j, out)) return out;
  if (i > 0)
    return (Entry(exact, u + h, v, i - 1, j, h) - Entry(exact, u - h, v, i - 1, j, h)) * (0.5 / h);
  return (Entry(exact, u, v + h, i, j - 1, h) - Entry(exact, u, v - h, i, j - 1, h)) * (0.5 / h);
}

}  // namespace gk_detail
