// The source's own 2D curves on the topology route. A planar face bounded by a B-spline side whose
// 2D curve the source holds with one knot more than its 3D curve (the same shape: eight poles to
// the 3D curve's seven, which a projection of the 3D curve onto the plane would give back): where
// that 2D curve lies on its edge the body keeps it; where it lies off (shifted by a thousand times
// the edge's tolerance), where the kernel refuses to make or attach it, or where the body checks
// with faults, the side's 2D curve is projected as for a source without one. Either way the body
// comes back clean by the kernel check with the source's area. Solids with seams, poles and an
// apex (sphere, cone, torus, cylinder) come back clean with their volumes.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>
#include <algorithm>
#include <string>
#include <vector>

#include "topology_route_session.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

namespace {

namespace zt = zilkmil::testing;

constexpr int kSourcePoles = 8;  // the 2D curve's; its 3D curve has seven

// The planar face in z = 0: a cubic B-spline side from (0, 0) to (10, 0) waving in y, closed by
// three lines through (10, -5) and (0, -5). The side's 2D curve is stored as the same curve with
// a knot inserted at 2.5, moved by `shift` in v.
TopoDS_Face PcFace(double shift) {
  TColgp_Array1OfPnt poles(1, 7);
  TColgp_Array1OfPnt2d flat(1, 7);
  const double xy[7][2] = {{0, 0}, {2, 1}, {4, -1}, {5, 1}, {6, -1}, {8, 1}, {10, 0}};
  for (int i = 0; i < 7; ++i) {
    poles(i + 1) = gp_Pnt(xy[i][0], xy[i][1], 0.0);
    flat(i + 1) = gp_Pnt2d(xy[i][0], xy[i][1] + shift);
  }
  TColStd_Array1OfReal knots(1, 5);
  TColStd_Array1OfInteger mults(1, 5);
  for (int i = 1; i <= 5; ++i) knots(i) = i - 1, mults(i) = 1;
  mults(1) = mults(5) = 4;
  const Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, knots, mults, 3);
  const Handle(Geom2d_BSplineCurve) pcurve = new Geom2d_BSplineCurve(flat, knots, mults, 3);
  pcurve->InsertKnot(2.5);
  const TopoDS_Edge side = BRepBuilderAPI_MakeEdge(curve).Edge();
  BRepBuilderAPI_MakeWire wire;
  wire.Add(side);
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, -5, 0)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, -5, 0), gp_Pnt(0, -5, 0)).Edge());
  wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, -5, 0), gp_Pnt(0, 0, 0)).Edge());
  TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), wire.Wire(), true).Face();
  BRep_Builder().UpdateEdge(side, pcurve, face, BRep_Tool::Tolerance(side));
  return face;
}

// The largest pole count among the B-spline 2D curves the body's coedges hold; -1 when a coedge
// of an edge with a curve holds none (a pole's follows from its neighbours').
int PcMostPoles(int body) {
  int most = 0;
  for (int coedge : TagList(ZILKMILBodyGetCoedges, body)) {
    int edge = 0, curve = 0;
    EXPECT_EQ(ZILKMILCoedgeGetEdge(coedge, &edge), zilkmil::kResultOk);
    if (zt::CurveOf(edge) == 0) continue;
    if (ZILKMILCoedgeGetCurve(coedge, &curve) != zilkmil::kResultOk || curve == 0) return -1;
    if (zt::ClassOf(curve) == zilkmil::kClassPCurve) {
      ZILKMILPCurveDef def;
      EXPECT_EQ(ZILKMILPCurveGetData(curve, &def), zilkmil::kResultOk);
      curve = def.curve_2d;
    }
    ZILKMILBSplCrvDef def;
    if (ZILKMILGetBSplineCurve(curve, &def) != zilkmil::kResultOk) continue;  // a line
    most = std::max(most, def.n_vertices);
    EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), zilkmil::kResultOk);
  }
  return most;
}

using TopologyRoutePCurves = topology_route::Session<>;

// The shape translated by the route (a lone face as a sheet) and read back: its one body, clean by
// the kernel check, with the source's area or volume; 0 on a failure.
int PcTranslated(const TopoDS_Shape& shape, const zt::TempFolder& folder,
                 ZILKDocumentHandle& back) {
  const int body = topology_route::TranslatedBody(shape, folder, "source.brep", back);
  if (body == 0) return 0;
  EXPECT_EQ(zt::CheckFaults(body), 0u) << zt::DescribeRecords(zt::CheckRecords(body));
  GProp_GProps props;
  if (shape.ShapeType() == TopAbs_FACE) {
    BRepGProp::SurfaceProperties(shape, props, 1e-9);
  } else {
    BRepGProp::VolumeProperties(shape, props, 1e-9);
  }
  EXPECT_NEAR(zt::MassAmount(body), props.Mass(), 1e-6 * props.Mass());
  return body;
}

struct PcCase {
  const char* name;
  double shift;       // of the source's 2D curve, in v
  void (*inject)();   // a kernel answer forced on the import
  bool kept;          // whether the source's 2D curve stays
};

TEST_F(TopologyRoutePCurves, TheSourcesCurveStaysOnlyWhereItLiesOnItsEdge) {
  const PcCase cases[] = {
      {"on its edge", 0.0, nullptr, true},
      {"off its edge", 1e-4, nullptr, false},
      {"pcurve refused", 0.0,
       [] { zilkmil::test::InjectResult("ZILKMILPCurveCreate", zilkmil::kResultFailure, 100); },
       false},
      {"attach refused", 0.0,
       [] {
         zilkmil::test::InjectResult("ZILKMILCoedgesAttachCurves", zilkmil::kResultFailure, 100);
       },
       false},
      // The first check of the body is the one made with the source's curves on it.
      {"body with faults", 0.0,
       [] {
         ZILKMILCheckError fault;
         fault.code = zilkmil::kFaultEdgeOffPCurves;
         zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault}, 1);
       },
       false},
  };
  for (const PcCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TopoDS_Face face = PcFace(c.shift);
    EXPECT_EQ(BRepCheck_Analyzer(face).IsValid(), c.shift == 0.0);
    zilkmil::test::ClearInjections();
    if (c.inject != nullptr) c.inject();
    ZILKDocumentHandle back;
    const int body = PcTranslated(face, folder_, back);
    zilkmil::test::ClearInjections();
    ASSERT_NE(body, 0);
    const int most = PcMostPoles(body);
    EXPECT_GT(most, 0) << "every coedge holds a 2D curve";
    EXPECT_EQ(most == kSourcePoles, c.kept) << most << " poles";
  }
}

TEST_F(TopologyRoutePCurves, SolidsWithSeamsPolesAndApexesComeBackClean) {
  const struct {
    const char* name;
    TopoDS_Shape shape;
  } solids[] = {
      {"sphere", BRepPrimAPI_MakeSphere(7.0).Shape()},
      {"cone to an apex", BRepPrimAPI_MakeCone(5.0, 0.0, 8.0).Shape()},
      {"torus", BRepPrimAPI_MakeTorus(10.0, 3.0).Shape()},
      {"cylinder", BRepPrimAPI_MakeCylinder(4.0, 9.0).Shape()},
  };
  for (const auto& s : solids) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(BRepCheck_Analyzer(s.shape).IsValid());
    ZILKDocumentHandle back;
    const int body = PcTranslated(s.shape, folder_, back);
    ASSERT_NE(body, 0);
    EXPECT_GT(PcMostPoles(body), -1) << "every coedge of an edge with a curve holds a 2D curve";
  }
}

}  // namespace
