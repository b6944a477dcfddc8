// Small bodies whose geometry the kernel parametrises in ways its records do not show, read back
// through the B-rep exporter's geometry exporter and compared with the kernel at the same
// parameters: cones whose v runs towards the apex or whose frame is left-handed, left-handed
// cylinders, spheres and tori, a B-spline face (its exact net, not a fit) and its 2D curves, and
// trimmed lines and conics as edge curves.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "brep_exporter_fixture.h"
#include "brep_exporter_shapes.h"
#include "dravo/zilk_gk_geometry_exporter.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"
#include "zilktest/brep_walk.h"
#include "zilktest/kernel_queries.h"

namespace {

int GdTagOf(const ZILKIdentifier& id) {
  return Ps_TagValue(id.GetEntity());
}

ZILKPoint3D GdKernelSurfacePoint(int surface, double u, double v) {
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, p), zilkmil::kResultOk);
  return ZILKPoint3D(p[0].x, p[0].y, p[0].z);
}

ZILKPoint3D GdKernelCurvePoint(int curve, double t) {
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 0, p), zilkmil::kResultOk);
  return ZILKPoint3D(p[0].x, p[0].y, p[0].z);
}

// A sheet of one face on the surface over the parameter box; with trimmed, on the surface's
// piece over the box (which the kernel keeps as the engine gives it, where it would rebuild a
// whole analytic surface from its record).
TopoDS_Shape GdFace(const Handle(Geom_Surface) & surface, double u0, double u1, double v0,
                    double v1, bool trimmed) {
  if (trimmed) {
    const Handle(Geom_Surface) piece = new Geom_RectangularTrimmedSurface(surface, u0, u1, v0, v1);
    return BRepBuilderAPI_MakeFace(piece, 1e-7).Shape();
  }
  return BRepBuilderAPI_MakeFace(surface, u0, u1, v0, v1, 1e-7).Shape();
}

gp_Ax3 GdLeftHanded() {
  gp_Ax3 frame(gp_Pnt(1.0, 2.0, 3.0), gp_Dir(0.0, 0.6, 0.8), gp_Dir(1.0, 0.0, 0.0));
  frame.YReverse();
  return frame;
}

gp_Ax3 GdRightHanded() {
  return gp_Ax3(gp_Pnt(1.0, 2.0, 3.0), gp_Dir(0.0, 0.6, 0.8), gp_Dir(1.0, 0.0, 0.0));
}

// A bicubic B-spline patch with an uneven bump, on non-uniform knots: no fit of a point grid
// reproduces it exactly.
Handle(Geom_BSplineSurface) GdBumpySurface() {
  TColgp_Array2OfPnt poles(1, 5, 1, 4);
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 4; ++j)
      poles(i, j) = gp_Pnt(i * 1.0, j * 1.5, std::sin(1.3 * i) * std::cos(0.7 * j) + 0.1 * i * j);
  TColStd_Array1OfReal uKnots(1, 3), vKnots(1, 2);
  TColStd_Array1OfInteger uMults(1, 3), vMults(1, 2);
  uKnots(1) = 0.0, uKnots(2) = 0.3, uKnots(3) = 2.0;
  uMults(1) = 4, uMults(2) = 1, uMults(3) = 4;
  vKnots(1) = -1.0, vKnots(2) = 1.5;
  vMults(1) = 4, vMults(2) = 4;
  return new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 3, 3);
}

// An edge on the trimmed curve itself (the makers would put it on the basis) over its whole
// range, as a wire body's only edge.
TopoDS_Shape GdTrimmedEdge(const Handle(Geom_Curve) & basis, double low, double high) {
  Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(basis, low, high);
  BRep_Builder builder;
  TopoDS_Edge edge;
  TopoDS_Vertex start, end;
  builder.MakeEdge(edge, trimmed, 1e-7);
  builder.MakeVertex(start, trimmed->StartPoint(), 1e-7);
  builder.MakeVertex(end, trimmed->EndPoint(), 1e-7);
  builder.Add(edge, start.Oriented(TopAbs_FORWARD));
  builder.Add(edge, end.Oriented(TopAbs_REVERSED));
  builder.Range(edge, low, high);
  return BRepBuilderAPI_MakeWire(edge).Shape();
}

class BRepExporterGeometryDataTest : public BRepExporterSession {
 protected:
  // Every face, coedge and edge of the exporter's bodies.
  struct Entities {
    std::vector<ZILKIdentifier> faces, coedges, coedgeEdges, edges;
  };

  static void Collect(ZILKGenericBRepExporter& x, Entities& out) {
    int bodies = 0;
    ASSERT_TRUE(x.GetNumberOfBodies(bodies).IsSuccess());
    std::vector<ZILKIdentifier> shells;
    for (int b = 0; b < bodies; ++b) {
      ZILKIdentifier body;
      ASSERT_TRUE(x.GetBodyAt(b, body).IsSuccess());
      int lumps = 0, count = 0, wires = 0;
      if (x.GetNumberOfLumpsFromBody(body, lumps).IsSuccess()) {
        for (int l = 0; l < lumps; ++l) {
          ZILKIdentifier lump, volume;
          ASSERT_TRUE(x.GetLumpFromBodyAt(body, l, lump).IsSuccess());
          ASSERT_TRUE(x.GetVolumeFromLumpAt(lump, 0, volume).IsSuccess());
          ASSERT_TRUE(x.GetNumberOfShellsFromVolume(volume, count).IsSuccess());
          for (int s = 0; s < count; ++s) {
            ZILKIdentifier shell;
            ASSERT_TRUE(x.GetShellFromVolumeAt(volume, s, shell).IsSuccess());
            shells.push_back(shell);
          }
        }
      } else if (x.GetNumberOfShellsFromBody(body, count).IsSuccess()) {
        for (int s = 0; s < count; ++s) {
          ZILKIdentifier shell;
          ASSERT_TRUE(x.GetShellFromBodyAt(body, s, shell).IsSuccess());
          shells.push_back(shell);
        }
      }
      ASSERT_TRUE(x.GetNumberOfWiresFromBody(body, wires).IsSuccess());
      for (int w = 0; w < wires; ++w) {
        ZILKIdentifier wire;
        int edges = 0;
        ASSERT_TRUE(x.GetWireFromBodyAt(body, w, wire).IsSuccess());
        ASSERT_TRUE(x.GetNumberOfEdgesFromWire(wire, edges).IsSuccess());
        for (int e = 0; e < edges; ++e) {
          ZILKIdentifier edge;
          ASSERT_TRUE(x.GetEdgeFromWireAt(wire, e, edge).IsSuccess());
          out.edges.push_back(edge);
        }
      }
    }
    for (const ZILKIdentifier& shell : shells) {
      int faces = 0;
      ASSERT_TRUE(x.GetNumberOfFacesFromShell(shell, faces).IsSuccess());
      for (int i = 0; i < faces; ++i) {
        ZILKIdentifier face;
        ASSERT_TRUE(x.GetFaceFromShellAt(shell, i, face).IsSuccess());
        out.faces.push_back(face);
        int loops = 0;
        ASSERT_TRUE(x.GetNumberOfLoopsFromFace(face, loops).IsSuccess());
        for (int l = 0; l < loops; ++l) {
          ZILKIdentifier loop;
          int coedges = 0;
          ASSERT_TRUE(x.GetLoopFromFaceAt(face, l, loop).IsSuccess());
          ASSERT_TRUE(x.GetNumberOfCoedgesFromLoop(loop, coedges).IsSuccess());
          for (int c = 0; c < coedges; ++c) {
            ZILKIdentifier coedge, edge;
            ASSERT_TRUE(x.GetCoedgeFromLoopAt(loop, c, coedge).IsSuccess());
            ASSERT_TRUE(x.GetEdgeFromCoedge(coedge, edge).IsSuccess());
            out.coedges.push_back(coedge);
            out.coedgeEdges.push_back(edge);
            out.edges.push_back(edge);
          }
        }
      }
    }
  }

  // The largest distance between the face surface rebuilt from the geometry exporter's answers
  // and the kernel's, over a grid of the face's span.
  static double SurfaceGap(ZILKGenericBRepExporter& x, ZILKGeometryExporter& g,
                           const ZILKIdentifier& face) {
    ZILKIdentifier surface;
    EXPECT_TRUE(x.GetFaceSurface(face, surface).IsSuccess());
    ZILPResult read;
    const brep_walk::SurfaceForm form = brep_walk::ReadSurface(g, surface, read);
    EXPECT_TRUE(read.IsSuccess());
    if (read.IsFailure()) return 1e300;
    double u[2] = {}, v[2] = {};
    EXPECT_TRUE(x.GetFaceSpan(face, u, v).IsSuccess());
    const int kernelSurface = Ps_TagPointer<Ps_FaceTag>(GdTagOf(face))->GetSurfaceTag();
    double worst = 0.0;
    for (double fu : {0.0, 0.3, 0.7, 1.0}) {
      for (double fv : {0.0, 0.4, 1.0}) {
        const double a = u[0] + fu * (u[1] - u[0]), b = v[0] + fv * (v[1] - v[0]);
        worst = std::max(worst, (form(a, b) - GdKernelSurfacePoint(kernelSurface, a, b)).Length());
      }
    }
    return worst;
  }

  // The same for an edge curve over its domain.
  static double CurveGap(ZILKGenericBRepExporter& x, ZILKGeometryExporter& g,
                         const ZILKIdentifier& edge) {
    ZILKIdentifier curve;
    EXPECT_TRUE(x.GetEdgeCurve(edge, curve).IsSuccess());
    ZILPResult read;
    const brep_walk::CurveForm form = brep_walk::ReadCurve(g, curve, read);
    double low = 0.0, high = 0.0;
    read &= g.GetCurveDomain(curve, low, high);
    EXPECT_TRUE(read.IsSuccess());
    if (read.IsFailure()) return 1e300;
    const int kernelCurve = Ps_TagPointer<Ps_EdgeTag>(GdTagOf(edge))->GetCurveTag();
    double worst = 0.0;
    for (double f : {0.0, 0.2, 0.5, 0.8, 1.0}) {
      const double t = low + f * (high - low);
      worst = std::max(worst, (form(t) - GdKernelCurvePoint(kernelCurve, t)).Length());
    }
    return worst;
  }

  // The largest distance of the coedge's 2D curve, mapped onto the face surface, from its edge.
  static double PCurveGap(ZILKGenericBRepExporter& x, ZILKGeometryExporter& g,
                          const ZILKIdentifier& coedge, const ZILKIdentifier& edge, int surface) {
    ZILKIdentifier pcurve;
    EXPECT_TRUE(x.GetCoedgePCurve(coedge, pcurve).IsSuccess());
    ZILPResult read;
    double low = 0.0, high = 0.0;
    const brep_walk::PCurveForm form = brep_walk::ReadPCurve(g, pcurve, read, &low, &high);
    EXPECT_TRUE(read.IsSuccess());
    if (read.IsFailure()) return 1e300;
    const Ps_EdgeTag* e = Ps_TagPointer<Ps_EdgeTag>(GdTagOf(edge));
    double worst = 0.0;
    for (double f : {0.0, 0.2, 0.5, 0.8, 1.0}) {
      const ZILKPoint2D uv = form(low + f * (high - low));
      worst = std::max(worst, e->GetDistanceToCurve(GdKernelSurfacePoint(surface, uv.x(), uv.y())));
    }
    return worst;
  }

  // Runs the check on an exporter over the body.
  void WithExporter(int body,
                    const std::function<void(ZILKGenericBRepExporter&, ZILKGeometryExporter&,
                                             const Entities&)>& check) {
    ASSERT_NE(body, 0);
    ZILKDocumentHandle doc = LoadedDocument({body});
    ZILKGenericBRepExporter exporter(Tag(doc));
    ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
    ZILKGeometryExporter* g = nullptr;
    ASSERT_TRUE(exporter.GetGeometryExporter(g).IsSuccess());
    Entities entities;
    Collect(exporter, entities);
    if (HasFatalFailure()) return;
    check(exporter, *g, entities);
  }
};

// Analytic faces whose kernel parametrisation runs against the normalised record: the cone
// record's axis points the way the cone widens and its frames are right-handed, while the
// kernel's v may run towards the apex and its u turn the other way.
TEST_F(BRepExporterGeometryDataTest, AnalyticFacesAgreeWithTheKernelWhateverWayTheirFramesRun) {
  struct Case {
    const char* name;
    Handle(Geom_Surface) surface;
    double u0, u1, v0, v1;
    bool trimmed;
  };
  const Handle(Geom_Surface) cone = new Geom_ConicalSurface(GdRightHanded(), 0.3, 2.0);
  const Handle(Geom_Surface) backCone = new Geom_ConicalSurface(GdRightHanded(), -0.3, 2.0);
  const Handle(Geom_Surface) leftCone = new Geom_ConicalSurface(GdLeftHanded(), 0.3, 2.0);
  const Handle(Geom_Surface) leftBackCone = new Geom_ConicalSurface(GdLeftHanded(), -0.3, 2.0);
  const Handle(Geom_Surface) apexCone = new Geom_ConicalSurface(GdRightHanded(), -0.3, 0.0);
  const Handle(Geom_Surface) cylinder = new Geom_CylindricalSurface(GdLeftHanded(), 1.5);
  const Handle(Geom_Surface) sphere = new Geom_SphericalSurface(GdLeftHanded(), 1.5);
  const Handle(Geom_Surface) torus = new Geom_ToroidalSurface(GdLeftHanded(), 3.0, 1.0);
  const Case cases[] = {
      {"cone", cone, 0.2, 4.0, -1.0, 3.0, false},
      {"cone piece", cone, 0.2, 4.0, -1.0, 3.0, true},
      {"cone whose v runs towards its apex", backCone, 0.2, 4.0, -1.0, 3.0, false},
      {"piece of a cone whose v runs towards its apex", backCone, 0.2, 4.0, 1.0, 3.0, true},
      {"cone piece on a left-handed frame", leftCone, 3.5, 5.0, -1.0, 3.0, true},
      {"cone piece on a left-handed frame running towards its apex", leftBackCone, 0.2, 4.0, 0.5,
       3.0, true},
      {"piece of a cone through its apex running towards it", apexCone, 0.2, 4.0, -3.0, -0.5, true},
      {"cylinder piece on a left-handed frame", cylinder, 0.2, 4.0, -1.0, 3.0, true},
      {"sphere piece on a left-handed frame", sphere, 0.2, 4.0, -1.0, 1.2, true},
      {"torus piece on a left-handed frame", torus, 0.2, 4.0, 2.0, 4.0, true},
      {"left-handed torus", torus, 0.2, 4.0, 2.0, 4.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithExporter(brep_shapes::Body(GdFace(c.surface, c.u0, c.u1, c.v0, c.v1, c.trimmed)),
                 [&](ZILKGenericBRepExporter& x, ZILKGeometryExporter& g, const Entities& all) {
                   ASSERT_EQ(all.faces.size(), 1u);
                   EXPECT_LT(SurfaceGap(x, g, all.faces.front()), 1e-9);
                 });
  }
}

// A B-spline face hands out the kernel's own net (as many control points, the surface itself,
// not a fit through it), and its coedges' 2D curves lie on their edges.
TEST_F(BRepExporterGeometryDataTest, BSplineFaceGivesTheKernelsExactNetAndItsCurvesLieOnIt) {
  const Handle(Geom_BSplineSurface) patch = GdBumpySurface();
  WithExporter(
      brep_shapes::Body(BRepBuilderAPI_MakeFace(patch, 1e-7).Shape()),
      [&](ZILKGenericBRepExporter& x, ZILKGeometryExporter& g, const Entities& all) {
        ASSERT_EQ(all.faces.size(), 1u);
        const ZILKIdentifier& face = all.faces.front();
        EXPECT_LT(SurfaceGap(x, g, face), 1e-12);
        ZILKIdentifier surface;
        ASSERT_TRUE(x.GetFaceSurface(face, surface).IsSuccess());
        int uDegree = 0, vDegree = 0, rows = 0, perRow = 0, uKnots = 0, vKnots = 0;
        int uClosure = 0, vClosure = 0;
        double *points = nullptr, *weights = nullptr, *uValues = nullptr, *vValues = nullptr;
        int *uMults = nullptr, *vMults = nullptr;
        ASSERT_TRUE(g.GetNurbsSurfaceData(surface, uDegree, vDegree, rows, perRow, points, weights,
                                          uKnots, uValues, uMults, vKnots, vValues, vMults,
                                          uClosure, vClosure)
                        .IsSuccess());
        EXPECT_EQ(rows * perRow, patch->NbUPoles() * patch->NbVPoles());
        EXPECT_EQ(std::min(uDegree, vDegree), 3);
        const int kernelSurface = Ps_TagPointer<Ps_FaceTag>(GdTagOf(face))->GetSurfaceTag();
        ASSERT_EQ(all.coedges.size(), 4u);
        for (size_t i = 0; i < all.coedges.size(); ++i) {
          EXPECT_LT(PCurveGap(x, g, all.coedges[i], all.coedgeEdges[i], kernelSurface), 1e-8)
              << "coedge " << i;
        }
      });
}

// Trimmed curves run on their basis's parameters: the edge curves read back agree with the
// kernel at the same parameters, conics included (whose B-spline form would not keep them).
TEST_F(BRepExporterGeometryDataTest, TrimmedEdgeCurvesKeepTheKernelsParameters) {
  const gp_Ax2 frame(gp_Pnt(1.0, -2.0, 0.5), gp_Dir(0.0, 0.6, 0.8), gp_Dir(1.0, 0.0, 0.0));
  TColgp_Array1OfPnt poles(1, 4);
  poles(1) = gp_Pnt(0, 0, 0), poles(2) = gp_Pnt(1, 2, 0), poles(3) = gp_Pnt(2, -1, 1),
  poles(4) = gp_Pnt(3, 0, 2);
  TColStd_Array1OfReal knots(1, 2);
  TColStd_Array1OfInteger mults(1, 2);
  knots(1) = 0.0, knots(2) = 2.0;
  mults(1) = 4, mults(2) = 4;
  struct Case {
    const char* name;
    Handle(Geom_Curve) basis;
    double low, high;
  };
  const Case cases[] = {
      {"trimmed circle", new Geom_Circle(frame, 2.5), 0.3, 2.9},
      {"trimmed ellipse", new Geom_Ellipse(frame, 3.0, 1.2), 4.0, 6.0},
      {"trimmed line", new Geom_Line(gp_Pnt(1, 2, 3), gp_Dir(0.0, 0.6, 0.8)), -2.0, 5.0},
      {"trimmed B-spline", new Geom_BSplineCurve(poles, knots, mults, 3), 0.4, 1.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithExporter(brep_shapes::Body(GdTrimmedEdge(c.basis, c.low, c.high)),
                 [&](ZILKGenericBRepExporter& x, ZILKGeometryExporter& g, const Entities& all) {
                   ASSERT_EQ(all.edges.size(), 1u);
                   const int kernelCurve =
                       Ps_TagPointer<Ps_EdgeTag>(GdTagOf(all.edges.front()))->GetCurveTag();
                   EXPECT_EQ(zilkmil::testing::ClassOf(kernelCurve), zilkmil::kClassTrimmedCurve);
                   EXPECT_LT(CurveGap(x, g, all.edges.front()), 1e-9);
                 });
  }
}

}  // namespace
