// 2D curves of edges lying on or just off a B-surface, projected point by point: their images
// keep to the edge as closely as the edge keeps to the surface; a widened B-surface keeps its
// shape and parameters and takes in edges lying just past its boundary.
#include "occt/algorithms/curve_projection.h"

#include <gtest/gtest.h>

#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <algorithm>
#include <cmath>
#include <string>

#include "occt/algorithms/surface_margin.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// A wavy non-rational B-surface over [0, 20] x [0, 20] in space.
Handle(Geom_BSplineSurface) CpWavySurface() {
  TColgp_Array2OfPnt grid(1, 11, 1, 11);
  for (int i = 1; i <= 11; ++i)
    for (int j = 1; j <= 11; ++j) {
      const double x = 2.0 * (i - 1), y = 2.0 * (j - 1);
      grid.SetValue(i, j, gp_Pnt(x, y, 2.0 * std::sin(x / 4.0) * std::cos(y / 5.0)));
    }
  GeomAPI_PointsToBSplineSurface fit(grid, 3, 8, GeomAbs_C2, 1e-9);
  return fit.Surface();
}

// A 3D curve through the surface's points along a path in its parameters, each moved `off`
// along the surface's normal there.
Handle(Geom_Curve)
    CpCurveNear(const Handle(Geom_Surface) & s, gp_Pnt2d from, gp_Pnt2d to, double off) {
  const int n = 41;
  Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, n);
  for (int i = 0; i < n; ++i) {
    const double f = double(i) / (n - 1);
    const double u = from.X() + f * (to.X() - from.X()), v = from.Y() + f * (to.Y() - from.Y());
    GeomLProp_SLProps props(s, u, v, 1, 1e-9);
    points->SetValue(i + 1, props.Value().Translated(off * gp_Vec(props.Normal())));
  }
  GeomAPI_Interpolate interpolate(points, Standard_False, 1e-9);
  interpolate.Perform();
  return Handle(Geom_Curve)(interpolate.Curve());
}

// The largest amount by which the 2D curve's image strays from the 3D curve beyond the curve's
// own distance from the surface, over many parameters.
double CpStray(const Handle(Geom_Curve) & c, const Handle(Geom_Surface) & s,
               const Handle(Geom2d_Curve) & c2d) {
  double worst = 0.0;
  const double f = c->FirstParameter(), l = c->LastParameter();
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  GeomAPI_ProjectPointOnSurf foot;
  foot.Init(s, u0, u1, v0, v1);
  for (int i = 0; i <= 60; ++i) {
    const double t = f + (l - f) * i / 60.0;
    const gp_Pnt p = c->Value(t);
    const gp_Pnt2d uv = c2d->Value(t);
    foot.Perform(p);
    const double own = foot.NbPoints() > 0 ? foot.LowerDistance() : 0.0;
    worst = std::max(worst, p.Distance(s->Value(uv.X(), uv.Y())) - own);
  }
  return worst;
}

struct CpCase {
  std::string name;
  gp_Pnt2d from, to;  // the path in the surface's parameters
  double off;         // how far the curve lies off the surface
};

TEST(CurveProjection, ImagesKeepToEdgesLyingOnOrJustOffTheSurface) {
  const Handle(Geom_BSplineSurface) surface = CpWavySurface();
  double u0, u1, v0, v1;
  surface->Bounds(u0, u1, v0, v1);
  const double du = u1 - u0, dv = v1 - v0;
  const CpCase cases[] = {
      {"diagonal, on", {u0 + 0.1 * du, v0 + 0.1 * dv}, {u0 + 0.9 * du, v0 + 0.8 * dv}, 0.0},
      {"diagonal, 2e-6 off", {u0 + 0.1 * du, v0 + 0.1 * dv}, {u0 + 0.9 * du, v0 + 0.8 * dv}, 2e-6},
      {"diagonal, 3e-5 off", {u0 + 0.1 * du, v0 + 0.1 * dv}, {u0 + 0.9 * du, v0 + 0.8 * dv}, 3e-5},
      {"across the waves, 1e-5 off", {u0, v0 + 0.5 * dv}, {u1, v0 + 0.3 * dv}, 1e-5},
      {"along the boundary, 4e-5 off", {u0, v0}, {u1, v0}, 4e-5},
  };
  for (const CpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle(Geom_Curve) curve = CpCurveNear(surface, c.from, c.to, c.off);
    const double f = curve->FirstParameter(), l = curve->LastParameter();
    const Handle(Geom2d_Curve) c2d =
        ProjectBySamples(curve, f, l, surface, Handle(Geom2d_Curve)(), 1e-6);
    ASSERT_FALSE(c2d.IsNull());
    EXPECT_LE(CpStray(curve, surface, c2d), 1e-6);
    double apart = 0.0;
    const double excess = ProjectionExcess(curve, f, l, surface, c2d, 101, apart);
    EXPECT_GE(excess, 0.0);
    EXPECT_LE(excess, 1e-6);
    EXPECT_GE(apart, c.off - 1e-9);  // the curve runs through points that far off
    // Started from the straight path in the parameters instead, the same closeness.
    TColgp_Array1OfPnt2d poles(1, 2);
    poles.SetValue(1, c.from);
    poles.SetValue(2, c.to);
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, f);
    knots.SetValue(2, l);
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(2);
    const Handle(Geom2d_Curve) path = new Geom2d_BSplineCurve(poles, knots, mults, 1);
    const Handle(Geom2d_Curve) from_guess = ProjectBySamples(curve, f, l, surface, path, 1e-6);
    ASSERT_FALSE(from_guess.IsNull());
    EXPECT_LE(CpStray(curve, surface, from_guess), 1e-6);
  }
}

// A curve running straight into the surface has all its points on one foot: no 2D curve, and no
// failure thrown at the caller.
TEST(CurveProjection, ACurveRunningIntoTheSurfaceHasNo2DCurve) {
  const Handle(Geom_BSplineSurface) surface = CpWavySurface();
  GeomLProp_SLProps props(surface, 0.4, 0.6, 1, 1e-9);
  const Handle(Geom_Curve) into =
      new Geom_TrimmedCurve(new Geom_Line(props.Value(), gp_Dir(props.Normal())), 1.0, 3.0);
  Handle(Geom2d_Curve) c2d;
  EXPECT_NO_THROW(c2d = ProjectBySamples(into, 1.0, 3.0, surface, Handle(Geom2d_Curve)(), 1e-6));
  EXPECT_TRUE(c2d.IsNull());
}

// A 2D B-spline bending close to the surface's boundary with a pole past it stays as it is (its
// poles moved, it would run elsewhere); one running past the boundary is brought inside.
TEST(CurveProjection, OnlyACurveLeavingTheRangeIsBroughtIn) {
  const Handle(Geom_BSplineSurface) surface = CpWavySurface();
  double u0, u1, v0, v1;
  surface->Bounds(u0, u1, v0, v1);
  struct Case {
    const char* name;
    double bulge;  // the middle pole's v past the upper boundary, in parts of the v range
    bool moved;
  };
  for (const Case& c : {Case{"bending close", 0.3, false}, Case{"running past", 0.7, true}}) {
    SCOPED_TRACE(c.name);
    // A quadratic from (u0 + 20%, v1 - 40%) to (u1 - 20%, v1 - 40%): its highest point lies
    // halfway between its ends' v and the middle pole's.
    TColgp_Array1OfPnt2d poles(1, 3);
    const double low = v1 - 0.4 * (v1 - v0);
    poles.SetValue(1, gp_Pnt2d(u0 + 0.2 * (u1 - u0), low));
    poles.SetValue(2, gp_Pnt2d(0.5 * (u0 + u1), v1 + c.bulge * (v1 - v0)));
    poles.SetValue(3, gp_Pnt2d(u1 - 0.2 * (u1 - u0), low));
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(3);
    const Handle(Geom2d_Curve) curve = new Geom2d_BSplineCurve(poles, knots, mults, 2);
    const Handle(Geom2d_Curve) within = CurveWithinBounds(curve, surface);
    ASSERT_FALSE(within.IsNull());
    EXPECT_EQ(within != curve, c.moved);
    double highest = -1e300;
    for (int i = 0; i <= 100; ++i) highest = std::max(highest, within->Value(i / 100.0).Y());
    EXPECT_LE(highest, v1);
    if (!c.moved) {
      EXPECT_LT(highest, v1 - 1e-3 * (v1 - v0));
    }
  }
}

TEST(CurveProjection, AWidenedSurfaceKeepsItsShapeAndTakesInEdgesPastItsBoundary) {
  const Handle(Geom_BSplineSurface) surface = CpWavySurface();
  double u0, u1, v0, v1;
  surface->Bounds(u0, u1, v0, v1);
  SurfaceRef widened;
  ASSERT_EQ(WidenBSurface(SurfaceGeom::Make(surface), 1e-3, widened), Status::kOk);
  const Handle(Geom_Surface) wide = widened->Surface();
  double w0, w1, x0, x1;
  wide->Bounds(w0, w1, x0, x1);
  EXPECT_LT(w0, u0);
  EXPECT_GT(w1, u1);
  EXPECT_LT(x0, v0);
  EXPECT_GT(x1, v1);
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) {
      const double u = u0 + (u1 - u0) * i / 10.0, v = v0 + (v1 - v0) * j / 10.0;
      EXPECT_LE(surface->Value(u, v).Distance(wide->Value(u, v)), 1e-9) << u << " " << v;
    }
  // An edge along the boundary, lying just past it in the surface's own continuation: on the
  // widened surface its image is the edge itself; on the surface as it was, it cannot be.
  const Handle(Geom_Curve) edge = wide->VIso(0.5 * (x0 + v0));
  const double f = u0, l = u1;
  double apart = 0.0;
  const Handle(Geom2d_Curve) c2d = ProjectBySamples(edge, f, l, wide, Handle(Geom2d_Curve)(), 1e-6);
  ASSERT_FALSE(c2d.IsNull());
  EXPECT_LE(ProjectionExcess(edge, f, l, wide, c2d, 101, apart), 1e-6);
  EXPECT_LE(apart, 1e-6);
  const Handle(Geom2d_Curve) narrow =
      ProjectBySamples(edge, f, l, surface, Handle(Geom2d_Curve)(), 1e-6);
  ASSERT_FALSE(narrow.IsNull());
  EXPECT_LE(ProjectionExcess(edge, f, l, surface, narrow, 101, apart), 1e-6);
  EXPECT_GT(apart, 1e-4);
  // Other surfaces and margins within the session precision come back as they are.
  SurfaceRef same;
  ASSERT_EQ(WidenBSurface(SurfaceGeom::Make(surface), 0.0, same), Status::kOk);
  EXPECT_EQ(same->Surface(), Handle(Geom_Surface)(surface));
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
