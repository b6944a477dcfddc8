// Fitting a B-spline surface through a point grid with GeomAPI_PointsToBSplineSurface.
#include "occt/gk_occtfit.h"

#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

namespace gk_occt {

// Approximates a point grid by one B-spline surface and copies its degrees, knots and poles into
// plain vectors. The net is built in a local and moved to the output at the end, so a failure
// leaves the caller's net unchanged.
bool FitGrid(const std::vector<double>& grid, int nu, int nv, double tol, FittedNet& out) {
  // The cast keeps the product out of int range limits; a 4 x 3 grid needs 36 doubles.
  if (nu < 2 || nv < 2 || grid.size() != 3 * static_cast<std::size_t>(nu) * nv) return false;
  try {
    TColgp_Array2OfPnt pts(1, nu, 1, nv);
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j) {
        const double* p = &grid[3 * (static_cast<std::size_t>(i) * nv + j)];
        // Open CASCADE arrays here count from 1, the grid from 0.
        pts.SetValue(i + 1, j + 1, gp_Pnt(p[0], p[1], p[2]));
      }
    GeomAPI_PointsToBSplineSurface fit;
    // Allows degrees 3 to 8 and asks for C2 continuity.
    fit.Init(pts, Approx_IsoParametric, 3, 8, GeomAbs_C2, tol);
    if (!fit.IsDone()) return false;
    const Handle(Geom_BSplineSurface) s = fit.Surface();
    // FittedNet has no field for weights, so a rational surface is refused.
    if (s.IsNull() || s->IsURational() || s->IsVRational()) return false;
    FittedNet f;
    f.uDegree = s->UDegree();
    f.vDegree = s->VDegree();
    f.nu = s->NbUPoles();
    f.nv = s->NbVPoles();
    // A flat knot sequence holds poles + degree + 1 values: 6 poles of degree 3 take 10.
    TColStd_Array1OfReal uk(1, s->NbUPoles() + s->UDegree() + 1);
    TColStd_Array1OfReal vk(1, s->NbVPoles() + s->VDegree() + 1);
    s->UKnotSequence(uk);
    s->VKnotSequence(vk);
    for (int k = uk.Lower(); k <= uk.Upper(); ++k) f.uKnots.push_back(uk(k));
    for (int k = vk.Lower(); k <= vk.Upper(); ++k) f.vKnots.push_back(vk(k));
    f.points.reserve(3 * static_cast<std::size_t>(f.nu) * f.nv);
    for (int i = 1; i <= f.nu; ++i)
      for (int j = 1; j <= f.nv; ++j) {
        const gp_Pnt& p = s->Pole(i, j);
        f.points.insert(f.points.end(), {p.X(), p.Y(), p.Z()});
      }
    out = std::move(f);
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

}  // namespace gk_occt
