// Curves the library's definition records do not name (hyperbolas, parabolas, offset curves), as
// edge curves and as pcurves, saved in native files and read back: the body keeps its length or
// area, its counts and its check. A real model holding trimmed hyperbolas is in the sample walk.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax22d.hxx>

#include "kernel_round_trip.h"

namespace zilkmil {
namespace {

const gp_Ax2 kFrame(gp_Pnt(1, 2, 3), gp_Dir(0, 0.6, 0.8), gp_Dir(1, 0, 0));

class NativeCurveForms : public testing::KernelSession {
 protected:
  void ExpectRoundTrip(const TopoDS_Shape& shape, const char* what) {
    const int body = Import(shape);
    ASSERT_NE(body, 0) << what;
    const testing::BodyFacts saved = testing::FactsOf(body);
    for (int format : {kFormatText, kFormatBinary}) {
      ZILKMILResult result = kResultOk;
      const int back = RoundTrip(body, format, &result);
      ASSERT_EQ(result, kResultOk) << what << " in form " << format;
      testing::ExpectSameFacts(saved, testing::FactsOf(back), what);
    }
  }
};

TEST_F(NativeCurveForms, EdgesOnHyperbolasParabolasAndOffsetCurves) {
  const Handle(Geom_Curve) circle = new Geom_Circle(kFrame, 2.0);
  struct Case {
    const char* what;
    Handle(Geom_Curve) curve;
    double low, high;
  } cases[] = {
      {"hyperbola", new Geom_Hyperbola(kFrame, 3.0, 1.5), -1.2, 0.9},
      {"parabola", new Geom_Parabola(kFrame, 0.7), -2.0, 3.0},
      {"offset circle", new Geom_OffsetCurve(circle, 0.5, kFrame.Direction()), 0.3, 2.5},
      {"offset hyperbola",
       new Geom_OffsetCurve(new Geom_Hyperbola(kFrame, 3.0, 1.5), -0.25, kFrame.Direction()), -1.0,
       1.0},
  };
  for (const Case& c : cases)
    ExpectRoundTrip(BRepBuilderAPI_MakeEdge(c.curve, c.low, c.high).Edge(), c.what);
}

// A planar face bounded by an arc of the 2D curve and the chord between its ends.
TopoDS_Face FaceOn(const Handle(Geom2d_Curve) & arc, double low, double high) {
  const Handle(Geom_Plane) plane = new Geom_Plane(gp_Ax3(kFrame));
  const gp_Pnt2d a = arc->Value(low), b = arc->Value(high);
  BRepBuilderAPI_MakeWire wire(
      BRepBuilderAPI_MakeEdge(arc, plane, low, high).Edge(),
      BRepBuilderAPI_MakeEdge(GCE2d_MakeSegment(b, a).Value(), plane).Edge());
  TopoDS_Face face = BRepBuilderAPI_MakeFace(plane, wire.Wire()).Face();
  BRepLib::BuildCurves3d(face);
  return face;
}

TEST_F(NativeCurveForms, FacesBoundedByPCurvesOfEachForm) {
  const gp_Ax22d direct(gp_Pnt2d(0.5, -0.5), gp_Dir2d(1, 0), gp_Dir2d(0, 1));
  const gp_Ax22d indirect(gp_Pnt2d(0.5, -0.5), gp_Dir2d(0, 1), gp_Dir2d(1, 0));
  struct Case {
    const char* what;
    Handle(Geom2d_Curve) arc;
    double low, high;
  } cases[] = {
      {"hyperbola", new Geom2d_Hyperbola(direct, 2.0, 1.0), -1.0, 1.0},
      {"hyperbola running clockwise", new Geom2d_Hyperbola(indirect, 2.0, 1.0), -1.0, 1.0},
      {"parabola", new Geom2d_Parabola(direct, 0.5), -2.0, 2.0},
      {"offset circle", new Geom2d_OffsetCurve(new Geom2d_Circle(direct, 2.0), 0.5), 0.2, 2.8},
  };
  for (const Case& c : cases) ExpectRoundTrip(FaceOn(c.arc, c.low, c.high), c.what);
}

}  // namespace
}  // namespace zilkmil
