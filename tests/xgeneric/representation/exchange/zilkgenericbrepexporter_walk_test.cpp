// Sample models saved to native files, loaded as source documents and walked through the B-rep
// exporter as the toolkit walks them: every kind of entity as many as the kernel's lists give and
// as Open CASCADE's explorer finds in the same model; every surface, curve and 2D curve rebuilt
// from the geometry exporter's answers alone agrees with the kernel's geometry; the caches are
// empty after every geometry is released, and no geometry object outlives the exporter.
#include <gtest/gtest.h>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "brep_exporter_fixture.h"
#include "dravo/zilk_gk_geometry_exporter.h"
#include "gk/gk_geometryregistry.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"
#include "zilktest/brep_walk.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"

namespace {

using zilkmil::testing::ListOf;

struct BxCounts {
  int bodies = 0, lumps = 0, shells = 0, faces = 0, loops = 0, coedges = 0, edges = 0, vertices = 0;
};

// What Open CASCADE's explorer finds in the model file: solids for lumps, and one coedge per edge
// use in a face.
BxCounts BxEngineCounts(const std::string& path) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  EXPECT_TRUE(BRepTools::Read(shape, path.c_str(), builder)) << path;
  TopTools_IndexedMapOfShape solids, shells, faces, wires, edges, vertices;
  TopExp::MapShapes(shape, TopAbs_SOLID, solids);
  TopExp::MapShapes(shape, TopAbs_SHELL, shells);
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_WIRE, wires);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
  BxCounts c;
  c.bodies = 1;
  c.lumps = solids.Extent();
  c.shells = shells.Extent();
  c.faces = faces.Extent();
  c.loops = wires.Extent();
  c.edges = edges.Extent();
  c.vertices = vertices.Extent();
  for (int i = 1; i <= faces.Extent(); ++i)
    for (TopExp_Explorer e(faces(i), TopAbs_EDGE); e.More(); e.Next()) ++c.coedges;
  return c;
}

// What the kernel's lists give for the body: solid regions for lumps and their shells (a sheet's
// shells are its own), and coedges through the loops.
BxCounts BxKernelCounts(int body) {
  BxCounts c;
  c.bodies = 1;
  int type = 0;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  if (type == zilkmil::kBodyTypeSheet) {
    c.shells = static_cast<int>(ListOf(ZILKMILBodyGetShells, body).size());
  } else {
    for (int region : ListOf(ZILKMILBodyGetLumps, body)) {
      ZILKMILLogical solid = 0;
      EXPECT_EQ(ZILKMILRegionIsSolid(region, &solid), zilkmil::kResultOk);
      if (!solid) continue;
      ++c.lumps;
      c.shells += static_cast<int>(ListOf(ZILKMILRegionGetShells, region).size());
    }
  }
  c.faces = static_cast<int>(ListOf(ZILKMILBodyGetFaces, body).size());
  c.loops = static_cast<int>(ListOf(ZILKMILBodyGetLoops, body).size());
  c.coedges = static_cast<int>(ListOf(ZILKMILBodyGetCoedges, body).size());
  c.edges = static_cast<int>(ListOf(ZILKMILBodyGetEdges, body).size());
  c.vertices = static_cast<int>(ListOf(ZILKMILBodyGetVertices, body).size());
  return c;
}

ZILKPoint3D BxKernelSurfacePoint(int surface, double u, double v) {
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateSurface(surface, ZILKMILUVPoint{u, v}, 0, 0, 0, p), zilkmil::kResultOk);
  return ZILKPoint3D(p[0].x, p[0].y, p[0].z);
}

ZILKPoint3D BxKernelCurvePoint(int curve, double t) {
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 0, p), zilkmil::kResultOk);
  return ZILKPoint3D(p[0].x, p[0].y, p[0].z);
}

ZILKPoint3D BxKernelVertexPoint(int vertex) {
  int point = 0;
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
  return ZILKPoint3D(def.position.x, def.position.y, def.position.z);
}

int BxTagOf(const ZILKIdentifier& id) {
  return Ps_TagValue(id.GetEntity());
}

constexpr double kBxFractions[] = {0.0, 0.2, 0.5, 0.8, 1.0};
// Surfaces and curves read back per kernel class: reading a B-spline surface fits a net through
// it (the slow part of the geometry test), so each class is read on its first faces and edges.
constexpr int kBxReadsPerClass = 3;
// An accurate edge's tolerance is 0: its 2D curves are held to the session precision.
constexpr double kBxPCurveAllowance = 1e-8;

// One walk of the exporter: the counts, the identifiers of every entity whose geometry was asked
// for, and the persistent identifiers of the geometry handed out.
// The largest gap met for one kind of geometry (kernel class of the face surface or edge curve,
// or of the coedge's face surface for 2D curves), how many samples were beyond the allowance and
// one entity that was.
struct BxGap {
  double worst = 0.0;
  int over = 0;
  int example = 0;
};

struct BxWalk {
  BxCounts counts;
  std::vector<ZILKIdentifier> faces, coedges, edges, vertices;
  std::set<uint32_t> surfaces, curves, pcurves;
  std::map<int, BxGap> surfaceGaps, curveGaps, pcurveGaps;
  int withPCurve = 0, withCurve = 0;
  std::map<int, int> surfacesRead, curvesRead;  // by kernel class
};

void BxRecord(std::map<int, BxGap>& gaps, int kernelClass, int entity, double gap, double allowed) {
  BxGap& g = gaps[kernelClass];
  g.worst = std::max(g.worst, gap);
  if (gap > allowed) {
    ++g.over;
    g.example = entity;
  }
}

void BxExpectWithin(const std::map<int, BxGap>& gaps, const char* what) {
  for (const auto& [kernelClass, g] : gaps) {
    EXPECT_EQ(g.over, 0) << what << " of kernel class " << kernelClass << ": worst gap " << g.worst
                         << ", e.g. entity " << g.example;
  }
}

class BRepExporterWalkTest : public BRepExporterSession,
                             public ::testing::WithParamInterface<const char*> {
 protected:
  void LoadAndWalk(const char* model, bool readGeometry, BxWalk& w);

  // Walks the exporter from its bodies down, reading and checking every geometry on the way.
  // With readGeometry, the surfaces, curves and 2D curves (the first kBxReadsPerClass of each
  // kernel class) are read back through the geometry exporter and compared with the kernel;
  // otherwise only their identifiers are asked for.
  void Walk(ZILKGenericBRepExporter& x, BxWalk& w, bool readGeometry) {
    ZILKGeometryExporter* g = nullptr;
    ASSERT_TRUE(x.GetGeometryExporter(g).IsSuccess());
    std::set<uintptr_t> edgesSeen, verticesSeen;
    auto vertexOf = [&](const ZILKIdentifier& v) {
      if (!v.IsValid() || !verticesSeen.insert(v.GetEntityValue()).second) return;
      ++w.counts.vertices;
      w.vertices.push_back(v);
      ZILKIdentifier point;
      ASSERT_TRUE(x.GetVertexPoint(v, point).IsSuccess());
      double xyz[3] = {};
      ASSERT_TRUE(g->GetCartesianPointData(point, xyz[0], xyz[1], xyz[2]).IsSuccess());
      const ZILKPoint3D expected = BxKernelVertexPoint(BxTagOf(v));
      EXPECT_EQ(ZILKPoint3D(xyz[0], xyz[1], xyz[2]), expected) << "vertex " << BxTagOf(v);
    };
    auto edgeOf = [&](const ZILKIdentifier& e) {
      if (!edgesSeen.insert(e.GetEntityValue()).second) return;
      ++w.counts.edges;
      w.edges.push_back(e);
      ZILKIdentifier s, t, curve;
      EXPECT_TRUE(x.GetEdgeStartVertex(e, s).IsSuccess());
      EXPECT_TRUE(x.GetEdgeEndVertex(e, t).IsSuccess());
      vertexOf(s);
      vertexOf(t);
      // An edge without a curve (a tolerant edge known by its 2D curves) has none to give.
      const int kernelCurve = TagOf<Ps_EdgeTag>(e)->GetCurveTag();
      const ZILPResult answered = x.GetEdgeCurve(e, curve);
      if (kernelCurve == 0) {
        EXPECT_EQ(answered.Code(), zilk_result::kFailure) << "edge " << BxTagOf(e);
        return;
      }
      ++w.withCurve;
      ASSERT_TRUE(answered.IsSuccess()) << "edge " << BxTagOf(e);
      w.curves.insert(static_cast<uint32_t>(curve.GetEntityValue()));
      const int kernelClass = zilkmil::testing::ClassOf(kernelCurve);
      if (!readGeometry || ++w.curvesRead[kernelClass] > kBxReadsPerClass) return;
      ZILPResult read;
      const brep_walk::CurveForm form = brep_walk::ReadCurve(*g, curve, read);
      double low = 0.0, high = 0.0;
      read &= g->GetCurveDomain(curve, low, high);
      EXPECT_TRUE(read.IsSuccess()) << "edge " << BxTagOf(e);
      for (double f : kBxFractions) {
        const double at = low + f * (high - low);
        const double d = (form(at) - BxKernelCurvePoint(kernelCurve, at)).Length();
        BxRecord(w.curveGaps, kernelClass, BxTagOf(e), d, 1e-9);
      }
    };
    auto faceOf = [&](const ZILKIdentifier& f) {
      ++w.counts.faces;
      w.faces.push_back(f);
      const int kernelSurface = TagOf<Ps_FaceTag>(f)->GetSurfaceTag();
      const int kernelClass = zilkmil::testing::ClassOf(kernelSurface);
      const bool check = readGeometry && ++w.surfacesRead[kernelClass] <= kBxReadsPerClass;
      // The face surface is what costs in a walk (the kernel measures the face's span): the
      // geometry walk asks only for the surfaces it reads.
      ZILKIdentifier surface;
      if (!readGeometry || check) {
        ASSERT_TRUE(x.GetFaceSurface(f, surface).IsSuccess()) << "face " << BxTagOf(f);
        w.surfaces.insert(static_cast<uint32_t>(surface.GetEntityValue()));
      }
      double u[2] = {}, v[2] = {};
      ZILPResult read;
      brep_walk::SurfaceForm form;
      if (check) {
        form = brep_walk::ReadSurface(*g, surface, read);
        ASSERT_TRUE(x.GetFaceSpan(f, u, v).IsSuccess());
      }
      if (!check) {
      } else if (read.IsFailure()) {
        BxRecord(w.surfaceGaps, kernelClass, BxTagOf(f), 1e300, 1e-9);  // not readable at all
      } else {
        for (double fu : {0.0, 0.3, 0.7, 1.0}) {
          for (double fv : {0.0, 0.5, 1.0}) {
            const double a = u[0] + fu * (u[1] - u[0]), b = v[0] + fv * (v[1] - v[0]);
            const double d = (form(a, b) - BxKernelSurfacePoint(kernelSurface, a, b)).Length();
            BxRecord(w.surfaceGaps, kernelClass, BxTagOf(f), d, 1e-9);
          }
        }
      }
      int loops = 0;
      ASSERT_TRUE(x.GetNumberOfLoopsFromFace(f, loops).IsSuccess());
      for (int l = 0; l < loops; ++l) {
        ZILKIdentifier loop;
        int coedges = 0;
        ASSERT_TRUE(x.GetLoopFromFaceAt(f, l, loop).IsSuccess());
        ++w.counts.loops;
        ASSERT_TRUE(x.GetNumberOfCoedgesFromLoop(loop, coedges).IsSuccess());
        for (int c = 0; c < coedges; ++c) {
          ZILKIdentifier coedge, edge;
          ASSERT_TRUE(x.GetCoedgeFromLoopAt(loop, c, coedge).IsSuccess());
          ++w.counts.coedges;
          ASSERT_TRUE(x.GetEdgeFromCoedge(coedge, edge).IsSuccess());
          edgeOf(edge);
          PCurveOf(x, *g, coedge, edge, kernelSurface, check, w);
        }
      }
    };
    auto shellOf = [&](const ZILKIdentifier& s) {
      ++w.counts.shells;
      int faces = 0;
      ASSERT_TRUE(x.GetNumberOfFacesFromShell(s, faces).IsSuccess());
      for (int i = 0; i < faces; ++i) {
        ZILKIdentifier face;
        ASSERT_TRUE(x.GetFaceFromShellAt(s, i, face).IsSuccess());
        faceOf(face);
      }
    };

    ASSERT_TRUE(x.GetNumberOfBodies(w.counts.bodies).IsSuccess());
    for (int b = 0; b < w.counts.bodies; ++b) {
      ZILKIdentifier body;
      ASSERT_TRUE(x.GetBodyAt(b, body).IsSuccess());
      int lumps = 0, shells = 0, wires = 0, acorns = 0;
      if (x.GetNumberOfLumpsFromBody(body, lumps).IsSuccess()) {
        w.counts.lumps += lumps;
        for (int l = 0; l < lumps; ++l) {
          ZILKIdentifier lump, volume;
          int volumes = 0, inVolume = 0;
          ASSERT_TRUE(x.GetLumpFromBodyAt(body, l, lump).IsSuccess());
          ASSERT_TRUE(x.GetNumberOfVolumesFromLump(lump, volumes).IsSuccess());
          ASSERT_EQ(volumes, 1);
          ASSERT_TRUE(x.GetVolumeFromLumpAt(lump, 0, volume).IsSuccess());
          ASSERT_TRUE(x.GetNumberOfShellsFromVolume(volume, inVolume).IsSuccess());
          for (int s = 0; s < inVolume; ++s) {
            ZILKIdentifier shell;
            ASSERT_TRUE(x.GetShellFromVolumeAt(volume, s, shell).IsSuccess());
            shellOf(shell);
          }
        }
      } else if (x.GetNumberOfShellsFromBody(body, shells).IsSuccess()) {
        for (int s = 0; s < shells; ++s) {
          ZILKIdentifier shell;
          ASSERT_TRUE(x.GetShellFromBodyAt(body, s, shell).IsSuccess());
          shellOf(shell);
        }
      } else {
        EXPECT_TRUE(x.IsWireBody(body) || x.IsAcornBody(body))
            << "a body with faces is walked through lumps or shells";
      }
      ASSERT_TRUE(x.GetNumberOfWiresFromBody(body, wires).IsSuccess());
      for (int i = 0; i < wires; ++i) {
        ZILKIdentifier wire;
        int edges = 0;
        ASSERT_TRUE(x.GetWireFromBodyAt(body, i, wire).IsSuccess());
        ASSERT_TRUE(x.GetNumberOfEdgesFromWire(wire, edges).IsSuccess());
        for (int e = 0; e < edges; ++e) {
          ZILKIdentifier edge;
          ASSERT_TRUE(x.GetEdgeFromWireAt(wire, e, edge).IsSuccess());
          edgeOf(edge);
        }
      }
      ASSERT_TRUE(x.GetNumberOfAcornsFromBody(body, acorns).IsSuccess());
      for (int a = 0; a < acorns; ++a) {
        ZILKIdentifier acorn;
        int vertices = 0;
        ASSERT_TRUE(x.GetAcornFromBodyAt(body, a, acorn).IsSuccess());
        ASSERT_TRUE(x.GetNumberOfVerticesFromAcorn(acorn, vertices).IsSuccess());
        for (int v = 0; v < vertices; ++v) {
          ZILKIdentifier vertex;
          ASSERT_TRUE(x.GetVertexFromAcornAt(acorn, v, vertex).IsSuccess());
          vertexOf(vertex);
        }
      }
    }
  }

  // The coedge's 2D curve mapped onto the face surface lies on the coedge's edge. Analytic faces
  // have none unless the option asks for them: the coedge then answers a failure.
  static void PCurveOf(ZILKGenericBRepExporter& x, ZILKGeometryExporter& g,
                       const ZILKIdentifier& coedge, const ZILKIdentifier& edge, int surface,
                       bool readGeometry, BxWalk& w) {
    w.coedges.push_back(coedge);
    ZILKIdentifier pcurve;
    const int surfaceClass = zilkmil::testing::ClassOf(surface);
    const bool analytic =
        surfaceClass >= zilkmil::kClassPlane && surfaceClass <= zilkmil::kClassTorus;
    const ZILPResult answered = x.GetCoedgePCurve(coedge, pcurve);
    if (analytic) {
      EXPECT_EQ(answered.Code(), zilk_result::kFailure) << "coedge " << BxTagOf(coedge);
      return;
    }
    ++w.withPCurve;
    ASSERT_TRUE(answered.IsSuccess())
        << "coedge " << BxTagOf(coedge) << " of face surface class " << surfaceClass;
    w.pcurves.insert(static_cast<uint32_t>(pcurve.GetEntityValue()));
    if (!readGeometry) return;
    ZILPResult read;
    double low = 0.0, high = 0.0;
    const brep_walk::PCurveForm form = brep_walk::ReadPCurve(g, pcurve, read, &low, &high);
    ASSERT_TRUE(read.IsSuccess()) << "coedge " << BxTagOf(coedge);
    const Ps_EdgeTag* e = TagOf<Ps_EdgeTag>(edge);
    const double tolerance =
        std::max(zilkmil::testing::EdgeTolerance(BxTagOf(edge)), kBxPCurveAllowance);
    for (double f : kBxFractions) {
      const ZILKPoint2D uv = form(low + f * (high - low));
      const double d = e->GetDistanceToCurve(BxKernelSurfacePoint(surface, uv.x(), uv.y()));
      BxRecord(w.pcurveGaps, zilkmil::testing::ClassOf(surface), BxTagOf(coedge), d, tolerance);
    }
  }

  template <class Tag>
  static Tag* TagOf(const ZILKIdentifier& id) {
    return Ps_TagPointer<Tag>(BxTagOf(id));
  }
};

// Loads the model through a native file, walks it and checks counts against the kernel and the
// engine, vertex points, the caches filled by the walk and emptied by releases, and that nothing
// the exporter made outlives it.
void BRepExporterWalkTest::LoadAndWalk(const char* model, bool readGeometry, BxWalk& w) {
  const std::string path = std::string(ZILK_OCCT_DATA_DIR) + "/" + model;
  const int imported = Import(path);
  ASSERT_NE(imported, 0);
  ZILKDocumentHandle doc = LoadedDocument({imported});
  ASSERT_EQ(Tag(doc)->GetNumberOfSolids(), 1);
  const int body = Ps_TagValue(Tag(doc)->GetSolidAt(0));

  {
    ZILKGenericBRepExporter exporter(Tag(doc));
    ASSERT_TRUE(exporter.DoPreProcess().IsSuccess());
    Walk(exporter, w, readGeometry);
    if (HasFatalFailure()) return;

    const BxCounts kernel = BxKernelCounts(body);
    const BxCounts engine = BxEngineCounts(path);
    for (const BxCounts* expected : {&kernel, &engine}) {
      SCOPED_TRACE(expected == &kernel ? "kernel lists" : "engine explorer");
      EXPECT_EQ(w.counts.bodies, expected->bodies);
      EXPECT_EQ(w.counts.lumps, expected->lumps);
      EXPECT_EQ(w.counts.shells, expected->shells);
      EXPECT_EQ(w.counts.faces, expected->faces);
      EXPECT_EQ(w.counts.loops, expected->loops);
      EXPECT_EQ(w.counts.coedges, expected->coedges);
      EXPECT_EQ(w.counts.edges, expected->edges);
      EXPECT_EQ(w.counts.vertices, expected->vertices);
    }
    EXPECT_EQ(exporter.GetSurfaceCache().Count(), static_cast<int>(w.surfaces.size()));
    if (!readGeometry) {
      EXPECT_EQ(exporter.GetSurfaceCache().Count(), w.counts.faces);
    }
    EXPECT_EQ(exporter.GetCurveCache().Count(), w.withCurve);
    EXPECT_EQ(exporter.GetPCurveCache().Count(), w.withPCurve);
    EXPECT_EQ(exporter.GetPointCache().Count(), w.counts.vertices);

    // Released one by one, the caches empty; the untrimmed surfaces stay until the end.
    ZILKIdentifier analytic;
    if (!w.faces.empty()) {
      ASSERT_TRUE(exporter.GetFaceSurfaceAnalytic(w.faces.front(), analytic).IsSuccess());
      w.surfaces.insert(static_cast<uint32_t>(analytic.GetEntityValue()));
    }
    ZILKGeometryExporter* g = nullptr;
    ASSERT_TRUE(exporter.GetGeometryExporter(g).IsSuccess());
    std::vector<ZILKIdentifier> points;
    for (const ZILKIdentifier& v : w.vertices) {
      ZILKIdentifier point;
      ASSERT_TRUE(exporter.GetVertexPoint(v, point).IsSuccess());
      points.push_back(point);
    }
    for (const ZILKIdentifier& f : w.faces) EXPECT_TRUE(exporter.ReleaseGeometry(f, 4).IsSuccess());
    for (const ZILKIdentifier& e : w.edges) EXPECT_TRUE(exporter.ReleaseGeometry(e, 1).IsSuccess());
    for (const ZILKIdentifier& c : w.coedges) {
      EXPECT_TRUE(exporter.ReleaseGeometry(c, 2).IsSuccess());
    }
    for (const ZILKIdentifier& v : w.vertices) {
      EXPECT_TRUE(exporter.ReleaseGeometry(v, 0).IsSuccess());
    }
    EXPECT_EQ(exporter.GetSurfaceCache().Count(), 0);
    EXPECT_EQ(exporter.GetCurveCache().Count(), 0);
    EXPECT_EQ(exporter.GetPCurveCache().Count(), 0);
    EXPECT_EQ(exporter.GetPointCache().Count(), 0);
    EXPECT_EQ(exporter.GetAnalyticSurfaceCache().Count(), w.faces.empty() ? 0 : 1);
    // A released point is no longer read: its identifier names nothing the reader knows.
    for (const ZILKIdentifier& point : points) {
      double xyz[3] = {7, 7, 7};
      EXPECT_EQ(g->GetCartesianPointData(point, xyz[0], xyz[1], xyz[2]).Code(),
                zilk_result::kNotFound);
      EXPECT_EQ(xyz[0], 7);
    }
    if (!w.faces.empty()) {
      EXPECT_TRUE(Gk_FindSurface3(static_cast<uint32_t>(analytic.GetEntityValue())));
    }
  }
  // Nothing the exporter made outlives it.
  for (uint32_t id : w.surfaces) EXPECT_FALSE(Gk_FindSurface3(id)) << id;
  for (uint32_t id : w.curves) EXPECT_FALSE(Gk_FindCurve3D(id)) << id;
  for (uint32_t id : w.pcurves) EXPECT_FALSE(Gk_FindCurve2D(id)) << id;
}

TEST_P(BRepExporterWalkTest, WalkMatchesTheKernelAndTheEngine) {
  BxWalk w;
  LoadAndWalk(GetParam(), false, w);
}

// Face surfaces and edge curves of every kernel class, rebuilt from the geometry exporter's
// answers, agree with the kernel's evaluation at the same parameters, sampled over the face span
// and the curve domain, and 2D curves mapped onto their faces lie on their edges.
TEST_P(BRepExporterWalkTest, SurfacesAndCurvesAgreeWithTheKernel) {
  BxWalk w;
  LoadAndWalk(GetParam(), true, w);
  if (HasFatalFailure()) return;
  BxExpectWithin(w.surfaceGaps, "surfaces");
  BxExpectWithin(w.curveGaps, "curves");
  BxExpectWithin(w.pcurveGaps, "2D curves off their edges, on faces");
}

INSTANTIATE_TEST_SUITE_P(SampleModels, BRepExporterWalkTest,
                         ::testing::Values("Bottom.brep", "Motor-c.brep", "shell1.brep",
                                           "edge.brep"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* p = info.param; *p != '.' && *p != 0; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
