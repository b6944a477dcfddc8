// Fitting a B-spline surface through a grid of points with Open CASCADE's approximation, in
// plain types so that no Open CASCADE type leaves this folder.
#pragma once

#include <vector>

namespace gk_occt {

struct FittedNet {
  int uDegree = 0, vDegree = 0;
  int nu = 0, nv = 0;
  std::vector<double> uKnots, vKnots;  // expanded, over [0, 1]
  std::vector<double> points;          // Cartesian x, y, z of pole (i, j) at 3 * (i * nv + j)
};

// Points of an nu x nv grid at uniform parameters, x y z of (i, j) at 3 * (i * nv + j); the fit
// keeps them within tol at the grid and is parametrised over [0, 1] x [0, 1] uniformly. False
// when the approximation fails (Open CASCADE errors are caught here).
bool FitGrid(const std::vector<double>& grid, int nu, int nv, double tol, FittedNet& out);

}  // namespace gk_occt
