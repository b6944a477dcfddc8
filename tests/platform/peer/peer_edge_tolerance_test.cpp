// An edge's tolerance made to cover how far its 2D curves leave its 3D curve: a straight edge on
// a plane whose 2D curves bow away from it by a known height in the middle of the edge.
#include "peer_edge_tolerance.h"

#include <gtest/gtest.h>

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <gp_Ax3.hxx>

namespace {

constexpr double kEtLength = 10.0;

// The 2D curve of the edge from (0, 0) to (10, 0) on the plane z = 0, on the edge's range and at
// its parameter, bowing to `height` off the line at the middle (a parabola).
Handle(Geom2d_Curve) EtBow(double height) {
  TColgp_Array1OfPnt2d poles(1, 3);
  poles(1) = gp_Pnt2d(0, 0), poles(2) = gp_Pnt2d(kEtLength / 2, 2 * height);
  poles(3) = gp_Pnt2d(kEtLength, 0);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0, knots(2) = kEtLength;
  TColStd_Array1OfInteger mults(1, 2);
  mults(1) = mults(2) = 3;
  return new Geom2d_BSplineCurve(poles, knots, mults, 2);
}

struct EtCase {
  const char* what;
  double tolerance;
  double bow, seamBow;  // seamBow < 0: one 2D curve only
  bool sameParameter;
  bool grows;
};

const EtCase kEtCases[] = {
    {"on the edge", 1e-7, 0.0, -1.0, true, false},
    {"within the tolerance", 1e-5, 1e-6, -1.0, true, false},
    {"off by more than the tolerance", 1e-7, 1e-4, -1.0, true, true},
    {"the second of two 2D curves off", 1e-7, 0.0, 3e-4, true, true},
    {"not same-parameter", 1e-7, 1e-4, -1.0, false, false},
};

TEST(PeerEdgeTolerance, TheToleranceCoversTheFarthestTwoDCurve) {
  for (const EtCase& c : kEtCases) {
    SCOPED_TRACE(c.what);
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge, new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), c.tolerance);
    TopoDS_Vertex start, end;
    builder.MakeVertex(start, gp_Pnt(0, 0, 0), c.tolerance);
    builder.MakeVertex(end, gp_Pnt(kEtLength, 0, 0), c.tolerance);
    builder.Add(edge, start.Oriented(TopAbs_FORWARD));
    builder.Add(edge, end.Oriented(TopAbs_REVERSED));
    builder.Range(edge, 0.0, kEtLength);
    const Handle(Geom_Plane) plane = new Geom_Plane(gp_Ax3());
    if (c.seamBow < 0.0) {
      builder.UpdateEdge(edge, EtBow(c.bow), plane, TopLoc_Location(), c.tolerance);
    } else {
      builder.UpdateEdge(edge, EtBow(c.bow), EtBow(c.seamBow), plane, TopLoc_Location(),
                         c.tolerance);
    }
    builder.Range(edge, 0.0, kEtLength);
    builder.SameParameter(edge, c.sameParameter);

    const double expected = c.sameParameter ? std::max(c.bow, c.seamBow) : 0.0;
    EXPECT_NEAR(PeerPCurveDeviation(edge), expected, 1e-12);
    EXPECT_EQ(PeerCoverPCurveDeviation(builder, edge), c.grows);
    const double tolerance = BRep_Tool::Tolerance(edge);
    if (c.grows) {
      EXPECT_GE(tolerance, expected);
      EXPECT_LE(tolerance, 1.1 * expected);
      // Covered once, the edge needs nothing more.
      EXPECT_FALSE(PeerCoverPCurveDeviation(builder, edge));
    } else {
      EXPECT_EQ(tolerance, c.tolerance);
    }
    EXPECT_GE(BRep_Tool::Tolerance(TopExp::FirstVertex(edge)), tolerance);
    EXPECT_GE(BRep_Tool::Tolerance(TopExp::LastVertex(edge)), tolerance);
  }
}

}  // namespace
