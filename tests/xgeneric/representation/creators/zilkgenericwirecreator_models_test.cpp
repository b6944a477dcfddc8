// The wire routes on the sample models, read by the peer connector and imported into a document
// in metres: the free edges of asahi.brep and edge.brep by the curve route and by the topology
// route, and Bottom.brep's solid translated as wires, one body per edge or all edges clubbed. Every
// source edge becomes one kernel edge along it, every new edge and vertex is reported with its
// source entity, every body is valid, and nothing else is left in the partition.
#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <algorithm>
#include <set>

#include "dravo/zilk_rep_type.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "wire_creator_fixture.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"

namespace {

using namespace wire_creator;

const std::string kWmData = "/usr/share/opencascade/data/occ/";
// The target's metres against the model's millimetres.
constexpr double kWmScale = 1e-3;

// The model's edges that have a curve, each once, with their boxes (millimetres).
struct WmModel {
  TopoDS_Shape shape;
  std::vector<TopoDS_Edge> edges;
  std::vector<Bnd_Box> boxes;
  double length = 0.0;  // of the edges, each once
  double size = 0.0;    // the diagonal of the model's box
};

WmModel WmRead(const std::string& name) {
  WmModel m;
  BRep_Builder builder;
  EXPECT_TRUE(BRepTools::Read(m.shape, (kWmData + name).c_str(), builder));
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(m.shape, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(edge)) continue;
    m.edges.push_back(edge);
    Bnd_Box box;
    BRepBndLib::Add(edge, box);
    box.Enlarge(1e-6);
    m.boxes.push_back(box);
    GProp_GProps props;
    BRepGProp::LinearProperties(edge, props);
    m.length += props.Mass();
  }
  Bnd_Box all;
  BRepBndLib::Add(m.shape, all);
  m.size = std::sqrt(all.SquareExtent());
  return m;
}

// The kernel edge's points at nine parameters, in millimetres.
std::vector<gp_Pnt> WmSamples(int edge) {
  std::vector<gp_Pnt> out;
  int curve = 0;
  ZILKMILDomain d;
  EXPECT_EQ(ZILKMILEdgeGetCurve(edge, &curve), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILEdgeGetDomain(edge, &d), zilkmil::kResultOk);
  for (int i = 0; i <= 8; ++i) {
    ZILKMILVector p[1];
    EXPECT_EQ(ZILKMILEvaluateCurve(curve, d.low + (d.high - d.low) * i / 8.0, 0, p),
              zilkmil::kResultOk);
    out.emplace_back(p[0].x / kWmScale, p[0].y / kWmScale, p[0].z / kWmScale);
  }
  return out;
}

// The largest distance of the samples from the model edge whose box holds them and that lies
// nearest them.
double WmDeviation(const WmModel& m, const std::vector<gp_Pnt>& samples) {
  double best = 1e300;
  const ShapeAnalysis_Curve project;
  for (size_t e = 0; e < m.edges.size(); ++e) {
    if (m.boxes[e].IsOut(samples[4]) || m.boxes[e].IsOut(samples[0])) continue;
    const BRepAdaptor_Curve curve(m.edges[e]);
    double worst = 0.0;
    for (const gp_Pnt& p : samples) {
      gp_Pnt on;
      double t = 0.0;
      worst = std::max(worst, project.Project(curve, p, 1e-12, on, t));
      if (worst >= best) break;
    }
    best = std::min(best, worst);
  }
  return best;
}

// The kernel length of a body's edges, through the engine's measure of the body's shape.
double WmLength(int body) {
  GProp_GProps props;
  BRepGProp::LinearProperties(zilktest::KernelBodyShape(body), props);
  return props.Mass();
}

class WireRouteModels : public WireSession {
 protected:
  // The model imported through the B-rep importer; the document's bodies come back.
  std::vector<int> Import(const std::string& name) {
    const zilktest::EngineAllocations reading;
    ZILKDocumentHandle source(new ZILKPeerDocument(true, false, ZILKPeerDocument::kBRep));
    EXPECT_TRUE(
        source->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath((kWmData + name).c_str()))))
            .IsSuccess());
    EXPECT_TRUE(source->DoLoad().IsSuccess());
    ZILKExportRepresentation* made = nullptr;
    EXPECT_TRUE(source->GetVantorExportRep(ZILKRepType(zilk_rep_type::kBRep), made).IsSuccess());
    ZILKHandle<ZILKExportRepresentation> held(made);
    auto* exporter = dynamic_cast<ZILKBRepExporter*>(made);
    EXPECT_NE(exporter, nullptr);
    std::vector<int> bodies;
    if (exporter == nullptr) return bodies;
    Ps_DocumentTag target(false, true);
    EXPECT_TRUE(target.SetUnit(ZILKUnitMeter).IsSuccess());
    ZILKGenericBRepImporter importer(&target);
    EXPECT_TRUE(importer.DoImport(exporter).IsSuccess());
    for (int i = 0; i < target.GetNumberOfSolids(); ++i)
      bodies.push_back(Ps_TagValue(target.GetSolidAt(i)));
    return bodies;
  }

  // Every model edge is one kernel edge along it, reported once; every kernel vertex reported.
  // `vertices`: the route reports the vertices too (the routes of wire bodies do).
  void ExpectEdgesAlong(const WmModel& m, const std::vector<int>& bodies, bool vertexReports) {
    const bool lengthWhole = true;
    std::set<int> edges, vertices;
    double length = 0.0;
    for (int body : bodies) {
      // A lone vertex of the source is a point body (judged by the acorn case of the unit tests).
      if (BodyType(body) == zilkmil::kBodyTypeMinimum) {
        EXPECT_EQ(KernelList(body, &ZILKMILBodyGetVertices).size(), 1u);
      } else {
        ExpectValid(body);
      }
      for (int e : KernelList(body, &ZILKMILBodyGetEdges)) edges.insert(e);
      for (int v : KernelList(body, &ZILKMILBodyGetVertices)) vertices.insert(v);
      length += WmLength(body);
    }
    EXPECT_EQ(edges.size(), m.edges.size());
    EXPECT_NEAR(length, m.length * kWmScale, (lengthWhole ? 1e-9 : 1e-6) * m.length * kWmScale);
    std::set<int> reported;
    std::set<uintptr_t> sources;
    double worst = 0.0;
    for (const Report& r : reports.Of("ZILKBRepTypeEdge")) {
      EXPECT_TRUE(reported.insert(r.tag).second) << "edge " << r.tag << " reported twice";
      sources.insert(r.source);
      if (lengthWhole) worst = std::max(worst, WmDeviation(m, WmSamples(r.tag)));
    }
    EXPECT_EQ(reported, edges);
    if (lengthWhole) {
      EXPECT_EQ(sources.size(), m.edges.size());
      EXPECT_LE(worst, 1e-9 * m.size);
      std::set<int> reportedVertices;
      for (const Report& r : reports.Of("ZILKBRepTypeVertex")) reportedVertices.insert(r.tag);
      if (vertexReports) {
        EXPECT_EQ(reportedVertices, vertices);
      }
    }
  }

  Reports reports;
};

// The free edges of asahi.brep (2,828) and edge.brep by the curve route and the topology route.
TEST_F(WireRouteModels, FreeEdgesByBothRoutes) {
  for (const char* name : {"edge.brep", "asahi.brep"}) {
    const WmModel m = WmRead(name);
    for (bool topology : {false, true}) {
      SCOPED_TRACE(std::string(name) + (topology ? " topology route" : " curve route"));
      SetOption(Ps_OptionDoc::ImportWireUsingTopolRoute, topology);
      reports.list.clear();
      const std::vector<int> bodies = Import(name);
      ExpectSwitchesBack();
      ASSERT_FALSE(bodies.empty());
      if (std::string(name) == "asahi.brep") {
        EXPECT_EQ(m.edges.size(), 2828u);
      }
      ExpectEdgesAlong(m, bodies, true);
      EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
    }
  }
}

// Bottom.brep's solid as wires: a body per distinct edge, or one body of all edges.
TEST_F(WireRouteModels, ASolidAsWiresOneBodyPerEdgeOrClubbed) {
  const WmModel m = WmRead("Bottom.brep");
  // Of the explorer's 751 edges, 30 are degenerate (at poles): without a curve they make no
  // wire; each is said on the error channel.
  ASSERT_EQ(m.edges.size(), 721u);
  for (bool club : {false, true}) {
    SCOPED_TRACE(club ? "clubbed" : "one body per edge");
    SetOption(Gk_OptionDoc::fetchOption(L"/XGeneric/Import/Mode/Solid/Tplgy"), false);
    SetOption(Gk_OptionDoc::fetchOption(L"/XGeneric/Import/Mode/Solid/Tplgy.false/Wire"), true);
    SetOption(Ps_OptionDoc::ClubWireBodies, club);
    reports.list.clear();
    const std::vector<int> bodies = Import("Bottom.brep");
    ExpectSwitchesBack();
    ASSERT_EQ(bodies.size(), club ? 1u : 721u);
    if (club) {
      EXPECT_NEAR(WmLength(bodies[0]), m.length * kWmScale, 1e-6 * m.length * kWmScale);
      ExpectValid(bodies[0]);
    } else {
      ExpectEdgesAlong(m, bodies, false);
    }
    EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
  }
}

}  // namespace
