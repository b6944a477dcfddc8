// The pcurve a pole gets from its neighbours on a half cone whose apex is the pole: along the
// surface's singular boundary line, also where the neighbours' pcurves end a little off that
// line and apart across it (as projections near a pole do), within the vertex's tolerance.
#include <gtest/gtest.h>

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <cmath>

#include "occt/convert/shape_convert_pole.h"

namespace zilkmil {
namespace occt {
namespace {

struct PpCase {
  const char* what;
  double before, after;  // how far the neighbours' pcurves end above the apex line, in v
};

// An edge with only a pcurve on `face`: the straight line from `a` to `b`.
TopoDS_Edge PpEdge(const TopoDS_Face& face, gp_Pnt2d a, gp_Pnt2d b, const TopoDS_Vertex& from,
                   const TopoDS_Vertex& to) {
  BRep_Builder builder;
  TopoDS_Edge edge;
  builder.MakeEdge(edge);
  const Handle(Geom2d_Line) line = new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, b)));
  builder.UpdateEdge(edge, line, face, 1e-7);
  builder.Range(edge, face, 0.0, a.Distance(b));
  builder.Add(edge, from.Oriented(TopAbs_FORWARD));
  builder.Add(edge, to.Oriented(TopAbs_REVERSED));
  return edge;
}

TEST(PolePCurve, LiesOnTheSingularLineBetweenItsNeighbours) {
  // A cone of half angle 30 degrees and radius 1 at v = 0: its apex is at v = -2. As a B-spline
  // over u in [0, pi], v in [-2, 0], its boundary line v = -2 collapses onto the apex.
  const Handle(Geom_ConicalSurface) cone = new Geom_ConicalSurface(gp_Ax3(), M_PI / 6.0, 1.0);
  const Handle(Geom_BSplineSurface) surface = GeomConvert::SurfaceToBSplineSurface(
      new Geom_RectangularTrimmedSurface(cone, 0.0, M_PI, -2.0, 0.0));
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  surface->Bounds(u0, u1, v0, v1);
  const gp_Pnt apex = surface->Value(u0, v0);
  const PpCase cases[] = {
      {"ends on the line", 0.0, 0.0},
      {"ends off the line, apart across it", 8e-6, 4e-6},
  };
  for (const PpCase& c : cases) {
    SCOPED_TRACE(c.what);
    BRep_Builder builder;
    TopoDS_Face face;
    builder.MakeFace(face, surface, 1e-7);
    TopoDS_Vertex top0, top1, tip;
    builder.MakeVertex(top0, surface->Value(u0, v1), 1e-7);
    builder.MakeVertex(top1, surface->Value(u1, v1), 1e-7);
    builder.MakeVertex(tip, apex, 1e-5);
    // Round the half cone: down its u1 side to the apex, the pole, up its u0 side, the rim back.
    const TopoDS_Edge down = PpEdge(face, {u1, v1}, {u1, v0 + c.before}, top1, tip);
    TopoDS_Edge pole;
    builder.MakeEdge(pole);
    builder.Degenerated(pole, Standard_True);
    builder.Add(pole, tip.Oriented(TopAbs_FORWARD));
    builder.Add(pole, tip.Oriented(TopAbs_REVERSED));
    const TopoDS_Edge up = PpEdge(face, {u0, v0 + c.after}, {u0, v1}, tip, top0);
    const TopoDS_Edge rim = PpEdge(face, {u0, v1}, {u1, v1}, top0, top1);
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (const TopoDS_Edge& e : {down, pole, up, rim}) builder.Add(wire, e);
    builder.Add(face, wire);

    AddPolePCurves(face, wire);
    double first = 0.0, last = 0.0;
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(pole, face, first, last);
    ASSERT_FALSE(pcurve.IsNull());
    const gp_Pnt2d a = pcurve->Value(first), b = pcurve->Value(last);
    EXPECT_NEAR(a.X(), u1, 1e-9);
    EXPECT_NEAR(b.X(), u0, 1e-9);
    EXPECT_NEAR(a.Y(), v0, 1e-9);
    EXPECT_NEAR(b.Y(), v0, 1e-9);
  }
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
