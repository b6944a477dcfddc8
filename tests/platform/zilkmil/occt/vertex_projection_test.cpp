// A vertex's parameter on its edge's curve when the record gives none: the nearest point of the
// curve, its ends included. A vertex lying a little beyond a bounded curve's end (within its
// tolerance, as at a surface's pole) has no perpendicular foot there; the end is its place.
#include <gtest/gtest.h>

#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <gp_Circ.hxx>

#include "occt/convert/curve_geom.h"
#include "occt/convert/shape_convert_projection.h"

namespace zilkmil {
namespace occt {
namespace {

struct VpCase {
  const char* what;
  Handle(Geom_Curve) curve;
  Point3 point;
  bool atLast;  // the expected parameter: the curve's last (true) or first end
};

TEST(VertexProjection, APointJustBeyondABoundedCurvesEndTakesThatEnd) {
  const Handle(Geom_Curve) segment(GC_MakeSegment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Value());
  // A quarter circle, and the same as a B-spline: the points lie beyond an end along its tangent.
  const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5.0);
  const Handle(Geom_Curve) arc(GC_MakeArcOfCircle(circle, 0.0, M_PI / 2.0, true).Value());
  const Handle(Geom_Curve) spline(GeomConvert::CurveToBSplineCurve(arc));
  const VpCase cases[] = {
      {"segment, beyond its end", segment, {10.0 + 2e-5, 1e-6, 0.0}, true},
      {"segment, before its start", segment, {-2e-5, 0.0, 1e-6}, false},
      {"arc, beyond its end", arc, {-2e-5, 5.0, 0.0}, true},
      {"B-spline arc, beyond its start", spline, {5.0, -2e-5, 0.0}, false},
  };
  for (const VpCase& c : cases) {
    SCOPED_TRACE(c.what);
    double t = -1.0;
    ASSERT_TRUE(ProjectOnCurve(CurveGeom::Make(c.curve), c.point, t));
    const double expected = c.atLast ? c.curve->LastParameter() : c.curve->FirstParameter();
    EXPECT_NEAR(t, expected, 1e-9);
  }
}

TEST(VertexProjection, APointAlongTheCurveTakesItsFoot) {
  const Handle(Geom_Curve) segment(GC_MakeSegment(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Value());
  double t = -1.0;
  ASSERT_TRUE(ProjectOnCurve(CurveGeom::Make(segment), Point3{4.0, 1.0, 0.0}, t));
  EXPECT_NEAR(t, 4.0, 1e-9);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
