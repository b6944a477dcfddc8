// The projectors kept per surface: the same one comes back while the keep holds it, the keep lets
// the oldest go once their grids fill its memory budget, and a projector a caller still holds
// answers as a fresh one would after the keep has let it go.
#include "occt/geometry/kept_surface_projector.h"

#include <gtest/gtest.h>

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <cmath>
#include <memory>
#include <vector>

namespace zilkmil {
namespace occt {
namespace {

// A wavy bicubic sheet over [0, spans] x [0, 4], `spans` spans in u, lifted by `lift`.
Handle(Geom_BSplineSurface) Sheet(int spans, double lift) {
  const int nu = spans + 3, nv = 7;
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  for (int i = 1; i <= nu; ++i)
    for (int j = 1; j <= nv; ++j) poles(i, j) = gp_Pnt(i, j, lift + 0.3 * std::sin(i + 2.0 * j));
  TColStd_Array1OfReal u_knots(1, spans + 1), v_knots(1, 5);
  TColStd_Array1OfInteger u_mults(1, spans + 1), v_mults(1, 5);
  for (int k = 1; k <= spans + 1; ++k) {
    u_knots(k) = k - 1;
    u_mults(k) = (k == 1 || k == spans + 1) ? 4 : 1;
  }
  for (int k = 1; k <= 5; ++k) {
    v_knots(k) = k - 1;
    v_mults(k) = (k == 1 || k == 5) ? 4 : 1;
  }
  return new Geom_BSplineSurface(poles, u_knots, v_knots, u_mults, v_mults, 3, 3);
}

TEST(KeptSurfaceProjector, AHeldProjectorOutlivesTheKeepAndAnswersAsAFreshOne) {
  const Handle(Geom_Surface) first = Sheet(4, 0.0);
  const std::shared_ptr<GeomAPI_ProjectPointOnSurf> held = KeptSurfaceProjector(first);
  ASSERT_TRUE(held);
  EXPECT_EQ(KeptSurfaceProjector(first), held) << "the same surface gets the same projector";

  // Sheets of many spans: each grid alone about as large as the whole budget.
  std::vector<Handle(Geom_Surface)> others;
  for (int k = 1; k <= 6; ++k) {
    others.push_back(Sheet(60, k));
    EXPECT_GT(SurfaceProjectorGridBytes(others.back()), std::size_t{1} << 20);
    KeptSurfaceProjector(others.back())->Perform(gp_Pnt(10.3, 2.2, k + 1.0));
  }
  const std::shared_ptr<GeomAPI_ProjectPointOnSurf> again = KeptSurfaceProjector(first);
  EXPECT_NE(again, held) << "the grids that came after pushed the first projector out";

  const gp_Pnt point(2.4, 3.1, 1.5);
  held->Perform(point);
  GeomAPI_ProjectPointOnSurf fresh(point, first);
  ASSERT_GT(held->NbPoints(), 0);
  ASSERT_GT(fresh.NbPoints(), 0);
  double u = 0, v = 0, fu = 0, fv = 0;
  held->LowerDistanceParameters(u, v);
  fresh.LowerDistanceParameters(fu, fv);
  EXPECT_EQ(u, fu);
  EXPECT_EQ(v, fv);
  EXPECT_EQ(held->LowerDistance(), fresh.LowerDistance());
}

TEST(KeptSurfaceProjector, SurfacesWithoutAGridCostTheBudgetNothing) {
  // Planes take no grid: as many as the keep's count allows stay, the first one among them.
  const Handle(Geom_Surface) plane = new Geom_Plane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  EXPECT_EQ(SurfaceProjectorGridBytes(plane), 0u);
  const Handle(Geom_Surface) sheet = Sheet(4, 0.0);
  const std::shared_ptr<GeomAPI_ProjectPointOnSurf> kept = KeptSurfaceProjector(sheet);
  std::vector<Handle(Geom_Surface)> planes;
  for (int k = 0; k < 8; ++k) {
    planes.push_back(new Geom_Plane(gp_Pnt(0, 0, k), gp_Dir(0, 0, 1)));
    KeptSurfaceProjector(planes.back());
  }
  EXPECT_EQ(KeptSurfaceProjector(sheet), kept);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
