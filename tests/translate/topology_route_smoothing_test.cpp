// A face whose edge curve breaks its tangent by a few degrees at a knot, translated by the
// topology route: the curve importer smooths the break by turning the control points next to it,
// which moves the edge's end (inside the curve's knot domain) off its vertex by far more than
// the vertex's tolerance. The body still comes back clean by the kernel check, its vertex's
// tolerance raised to the moved end, with the faces, edges and vertices of the source. Likewise a
// face whose B-spline surface breaks its tangent plane at a knot: the surface importer smooths it,
// and the face's edges are still on the smoothed surface.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <cmath>
#include <string>

#include "topology_route_session.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/file_test_support.h"

namespace {

namespace zt = zilkmil::testing;

// A planar face bounded by a quadratic B-spline that turns by 3 degrees at its middle knot (C0
// there), from its parameter 0.3 (not a knot: its point moves with the control point next to the
// break) to its end, closed by three lines.
TopoDS_Face RsKinkedFace() {
  const double turn = 3.0 * M_PI / 180.0;
  TColgp_Array1OfPnt poles(1, 5);
  poles(1) = gp_Pnt(0, 0, 0);
  poles(2) = gp_Pnt(5, 0, 0);
  poles(3) = gp_Pnt(10, 0, 0);
  poles(4) = gp_Pnt(10 + 5 * std::cos(turn), 5 * std::sin(turn), 0);
  poles(5) = gp_Pnt(10 + 10 * std::cos(turn), 10 * std::sin(turn), 0);
  TColStd_Array1OfReal knots(1, 3);
  knots(1) = 0.0, knots(2) = 1.0, knots(3) = 2.0;
  TColStd_Array1OfInteger mults(1, 3);
  mults(1) = 3, mults(2) = 2, mults(3) = 3;
  const Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, knots, mults, 2);
  const gp_Pnt start = curve->Value(0.3), end = curve->Value(2.0);
  const gp_Pnt corner(end.X(), -10, 0), back(start.X(), -10, 0);
  BRepBuilderAPI_MakeWire wire;
  wire.Add(BRepBuilderAPI_MakeEdge(curve, 0.3, 2.0).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(end, corner).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(corner, back).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(back, start).Edge());
  return BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
}

using TopologyRouteSmoothing = topology_route::Session<>;

// The one-face sheet of `face` translated by the route into a part file in `folder` and read
// back into `back`: its body, with the face, four edges and four vertices checked; 0 on a failure.
int RsTranslatedSheet(const TopoDS_Face& face, const zt::TempFolder& folder,
                      ZILKDocumentHandle& back) {
  EXPECT_TRUE(BRepCheck_Analyzer(face).IsValid());
  const int body = topology_route::TranslatedBody(face, folder, "kinked.brep", back);
  if (body == 0) return 0;
  EXPECT_EQ(zt::CountOf(ZILKMILBodyGetFaces, body), 1);
  EXPECT_EQ(zt::CountOf(ZILKMILBodyGetEdges, body), 4);
  EXPECT_EQ(zt::CountOf(ZILKMILBodyGetVertices, body), 4);
  return body;
}

TEST_F(TopologyRouteSmoothing, ASmoothedEdgeCurveKeepsItsVertexOnIt) {
  ZILKDocumentHandle back;
  const int body = RsTranslatedSheet(RsKinkedFace(), folder_, back);
  ASSERT_NE(body, 0);
  EXPECT_EQ(zt::CheckFaults(body), 0u);
}

// A face over the whole of a bicubic B-spline surface whose u knot 0.5 is C0 (multiplicity 3) and
// whose patches meet there with normals `turn` radians apart: the rows of the net lean on one
// another (a twisted, curved patch) and their legs after the joint are 1 + 0.3 j times those before
// it, turned out of the tangent plane. Its edges keep the engine's tight default tolerance.
TopoDS_Face RsKinkedSurfaceFace(double turn) {
  TColgp_Array2OfPnt poles(1, 7, 1, 4);
  for (int j = 0; j < 4; ++j) {
    const gp_Vec joint(0.0, 3.0 * j, 0.3 * j * j);
    const gp_Vec left(2.0, 0.0, 0.2 * j);
    const gp_Vec right = left.Rotated(gp::OY(), -turn) * (1.0 + 0.3 * j);
    for (int i = 0; i < 7; ++i) {
      const gp_Vec p = i <= 3 ? joint - left * (3.0 - i) : joint + right * (i - 3.0);
      poles(i + 1, j + 1) = gp_Pnt(p.XYZ());
    }
  }
  TColStd_Array1OfReal uKnots(1, 3), vKnots(1, 2);
  uKnots(1) = 0.0, uKnots(2) = 0.5, uKnots(3) = 1.0;
  vKnots(1) = 0.0, vKnots(2) = 1.0;
  TColStd_Array1OfInteger uMults(1, 3), vMults(1, 2);
  uMults(1) = 4, uMults(2) = 3, uMults(3) = 4;
  vMults(1) = 4, vMults(2) = 4;
  const Handle(Geom_BSplineSurface) surface =
      new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 3, 3);
  return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

// The surface importer smooths a tangent break of a B-spline surface by moving its control
// points; the face's edges, which lay on the source surface within their tolerance, must still
// be on the smoothed one. The face comes back G1 and clean by the kernel check, its area kept.
TEST_F(TopologyRouteSmoothing, ASmoothedSurfaceKeepsItsEdgesOnIt) {
  for (const double turn : {5e-5, 2e-3}) {
    SCOPED_TRACE(turn);
    const TopoDS_Face face = RsKinkedSurfaceFace(turn);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props, 1e-9);
    ZILKDocumentHandle back;
    const int body = RsTranslatedSheet(face, folder_, back);
    ASSERT_NE(body, 0);
    EXPECT_EQ(zt::CheckFaults(body), 0u);
    // The smoothing moves the surface by some 1e-4 to 4e-3 (the break times legs of about 2),
    // across a strip along the joint only: the area stays within 1e-4 of itself.
    EXPECT_NEAR(zt::MassAmount(body), props.Mass(), 1e-4 * props.Mass());
  }
}

}  // namespace
