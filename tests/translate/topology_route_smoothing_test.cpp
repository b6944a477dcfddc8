// A face whose edge curve breaks its tangent by a few degrees at a knot, translated by the
// topology route: the curve importer smooths the break by turning the control points next to it,
// which moves the edge's end (inside the curve's knot domain) off its vertex by far more than
// the vertex's tolerance. The body still comes back clean by the kernel check, its vertex's
// tolerance raised to the moved end, with the faces, edges and vertices of the source.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <cmath>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "gk/gk_optiondoc.h"
#include "topology_route_session.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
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

TEST_F(TopologyRouteSmoothing, ASmoothedEdgeCurveKeepsItsVertexOnIt) {
  const TopoDS_Face face = RsKinkedFace();
  ASSERT_TRUE(BRepCheck_Analyzer(face).IsValid());
  const std::string brep = folder_.File("kinked.brep");
  ASSERT_TRUE(BRepTools::Write(face, brep.c_str()));
  const std::string out = folder_.File("out.x_t");
  topology_route::TranslateToPart(brep, ZILKPeerDocument::kBRep, true, out);
  if (HasFatalFailure()) return;
  const ZILKDocumentHandle back = topology_route::ReadPart(out);
  ASSERT_NE(back.Get(), nullptr);
  const auto bodies = static_cast<Ps_DocumentTag*>(back.Get())->GetSolids();
  ASSERT_EQ(bodies.Count(), 1);
  const int body = Ps_TagValue(bodies[0]);
  EXPECT_EQ(zt::CountOf(ZILKMILBodyGetFaces, body), 1);
  EXPECT_EQ(zt::CountOf(ZILKMILBodyGetEdges, body), 4);
  EXPECT_EQ(zt::CountOf(ZILKMILBodyGetVertices, body), 4);
  EXPECT_EQ(zt::CheckFaults(body), 0u);
}

}  // namespace
