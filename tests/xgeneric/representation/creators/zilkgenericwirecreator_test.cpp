// The wire creator on scripted sources: the topology descriptions the kernel takes, the curve
// route and the topology routes of wire bodies, the edges of bodies translated as wires (clubbed
// or one body each), the box test, collapsed domains, closure by tolerance, and what is left and
// reported when the kernel refuses a wire, an imprint or an attachment.
#include "representation/creators/zilkgenericwirecreator.h"

#include <map>
#include <memory>
#include <set>

#include "representation/creators/ps_wiredescription.h"
#include "wire_creator_fixture.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/scripted_source.h"

namespace {

using namespace wire_creator;
using zilktest::SourceDescription;
using zilktest::SourceKind;

// ---- Descriptions -------------------------------------------------------------------------------

struct WcRel {
  int parent, child, sense;
  bool operator==(const WcRel& o) const {
    return parent == o.parent && child == o.child && sense == o.sense;
  }
};

std::vector<WcRel> WcRelations(const Ps_WireDescription& d) {
  std::vector<WcRel> out;
  for (int i = 0; i < d.Relations(); ++i) out.push_back({d.parents[i], d.children[i], d.senses[i]});
  return out;
}

TEST(WireDescriptions, OpenWireOfTwoEdgesIsTheExample) {
  const Ps_WireDescription d = Ps_WireChainDescription(2, false);
  EXPECT_EQ(d.classes, (std::vector<int>{306, 307, 308, 309, 309, 311, 311, 311}));
  const std::vector<WcRel> expected = {{0, 1, 2}, {1, 2, 2}, {2, 3, 0}, {2, 4, 0}, {2, 4, 1},
                                       {2, 3, 1}, {3, 5, 2}, {3, 6, 2}, {4, 6, 2}, {4, 7, 2}};
  EXPECT_EQ(WcRelations(d), expected);
}

TEST(WireDescriptions, CountsByFormAndTheClosingVertex) {
  const struct {
    int n;
    bool closed;
    int entities, relations;
  } cases[] = {{1, false, 6, 6}, {2, false, 8, 10}, {3, false, 10, 14},
               {1, true, 6, 6},  {2, true, 8, 11},  {3, true, 10, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + (c.closed ? " closed" : " open"));
    const Ps_WireDescription d = Ps_WireChainDescription(c.n, c.closed);
    EXPECT_EQ(d.Entities(), c.entities);
    EXPECT_EQ(d.Relations(), c.relations);
    if (c.closed && c.n > 1) {
      // The last edge ends at the first vertex.
      EXPECT_EQ(d.parents.back(), Ps_WireFirstEdge(true) + c.n - 1);
      EXPECT_EQ(d.children.back(), Ps_WireFirstVertex(c.n, true));
    }
  }
  const Ps_WireDescription closed3 = Ps_WireChainDescription(3, true);
  EXPECT_EQ(closed3.classes, (std::vector<int>{306, 307, 308, 308, 309, 309, 309, 311, 311, 311}));
  const Ps_WireDescription edge = Ps_EdgeWireDescription();
  EXPECT_EQ(edge.classes, (std::vector<int>{333, 306, 307, 308, 309, 311, 311}));
  EXPECT_EQ(WcRelations(edge),
            (std::vector<WcRel>{
                {0, 1, 2}, {1, 2, 2}, {2, 3, 2}, {3, 4, 0}, {3, 4, 1}, {4, 5, 2}, {4, 6, 2}}));
}

using WireDescriptionKernel = ConnectorSession;

// Every description the routes write is one the kernel makes a wire body of.
TEST_F(WireDescriptionKernel, TheKernelMakesAWireOfEachForm) {
  std::vector<Ps_WireDescription> forms = {Ps_EdgeWireDescription()};
  for (int n = 1; n <= 3; ++n)
    for (bool closed : {false, true}) forms.push_back(Ps_WireChainDescription(n, closed));
  for (const Ps_WireDescription& d : forms) {
    SCOPED_TRACE(d.Entities());
    std::vector<int> tags(d.classes.size(), 0);
    int body = 0, fault = -1, index = -1;
    ASSERT_EQ(ZILKMILBodyCreateWireTplgy(d.Entities(), d.classes.data(), d.Relations(),
                                         d.parents.data(), d.children.data(), d.senses.data(),
                                         &body, tags.data(), &fault, &index),
              zilkmil::kResultOk);
    EXPECT_EQ(fault, zilkmil::kTplgyFaultNone);
    EXPECT_EQ(BodyType(body), zilkmil::kBodyTypeWire);
    for (size_t i = 0; i < tags.size(); ++i)
      if (d.classes[i] == zilkmil::kClassEdge || d.classes[i] == zilkmil::kClassVertex) {
        EXPECT_NE(tags[i], 0) << "entry " << i;
      }
    EXPECT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
  }
}

// ---- The creator on scripted sources ------------------------------------------------------------

// A source exporter whose edges all give one collapsed parameter interval.
class WcCollapsedDomains : public zilktest::ScriptedSourceExporter {
 public:
  using ScriptedSourceExporter::ScriptedSourceExporter;
  ZILPResult GetEdgeDomain(const ZILKIdentifier&, double* domain) override {
    domain[0] = domain[1] = 0.5;
    return zilk_result::kSuccess;
  }
};

class WireCreatorRun : public WireSession {
 protected:
  // Runs the creator on body 0 of the description; the cocoon's bodies come back.
  std::vector<int> Run(const SourceDescription& d, bool asWires, bool collapsed = false) {
    zilktest::ScriptedSourceDocument document(d);
    std::unique_ptr<zilktest::ScriptedSourceExporter> exporter =
        collapsed ? std::make_unique<WcCollapsedDomains>(&document, d)
                  : std::make_unique<zilktest::ScriptedSourceExporter>(&document, d);
    Gk_ImportContext context(nullptr, nullptr);
    ZILKIdentifier body;
    EXPECT_TRUE(exporter->GetBodyAt(0, body).IsSuccess());
    ZILKGenericWireCreator creator(new Ps_CocoonTag(), exporter.get(), &context, nullptr);
    creator.CreateWires(body, asWires);
    return wire_creator::Bodies(*creator.GetCocoonHandle());
  }
  // IsWireClosed of wire 0 of body 0.
  bool Closed(const SourceDescription& d) {
    zilktest::ScriptedSourceDocument document(d);
    zilktest::ScriptedSourceExporter exporter(&document, d);
    Gk_ImportContext context(nullptr, nullptr);
    ZILKGenericWireCreator creator(new Ps_CocoonTag(), &exporter, &context, nullptr);
    ZILKIdentifier body, wire;
    EXPECT_TRUE(exporter.GetBodyAt(0, body).IsSuccess());
    EXPECT_TRUE(exporter.GetWireFromBodyAt(body, 0, wire).IsSuccess());
    return creator.IsWireClosed(wire);
  }
  void Topology(bool on) { SetOption(Ps_OptionDoc::ImportWireUsingTopolRoute, on); }
  void Club(bool on) { SetOption(Ps_OptionDoc::ClubWireBodies, on); }

  Reports reports;
};

// Two open wires: 0-1-2 (lengths 1 and 2) and 3-4 (length 3).
SourceDescription WcTwoWires() {
  SourceDescription d;
  d.bodies.emplace_back();
  d.bodies[0].vertices = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 0, 5}, {3, 0, 5}};
  d.bodies[0].wires = {{0, 1, 2}, {3, 4}};
  return d;
}

// A chain of three edges whose last end lies `gap` from its first start.
SourceDescription WcNearlyClosed(double gap) {
  SourceDescription d;
  d.bodies.emplace_back();
  d.bodies[0].vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {gap, 0, 0}};
  d.bodies[0].wires = {{0, 1, 2, 3}};
  return d;
}

SourceDescription WcSegment(double z) {
  SourceDescription d;
  d.bodies.emplace_back();
  d.bodies[0].vertices = {{0, 0, 0}, {0, 0, z}};
  d.bodies[0].wires = {{0, 1}};
  return d;
}

uintptr_t WcEdge(int e) {
  return zilktest::SourceEntity(SourceKind::kEdge, e);
}
uintptr_t WcVertex(int v) {
  return zilktest::SourceEntity(SourceKind::kVertex, v);
}

// Both routes make one valid wire body of the two wires, with each edge along its source edge
// and each edge and vertex reported once with the entity it came from.
TEST_F(WireCreatorRun, BothRoutesMakeOneWholeBodyOfTwoWires) {
  for (bool topology : {false, true}) {
    SCOPED_TRACE(topology ? "topology route" : "curve route");
    Topology(topology);
    reports.list.clear();
    const std::vector<int> bodies = Run(WcTwoWires(), false);
    ExpectSwitchesBack();
    ASSERT_EQ(bodies.size(), 1u) << "two wires combined into one body, appended once";
    ExpectValid(bodies[0]);
    EXPECT_EQ(BodyType(bodies[0]), zilkmil::kBodyTypeWire);
    const std::vector<int> edges = KernelList(bodies[0], &ZILKMILBodyGetEdges);
    ASSERT_EQ(edges.size(), 3u);
    const std::vector<Report> edgeReports = reports.Of("ZILKBRepTypeEdge");
    ASSERT_EQ(edgeReports.size(), 3u);
    const std::map<uintptr_t, double> lengths = {
        {WcEdge(0), 1.0}, {WcEdge(1), 2.0}, {WcEdge(2), 3.0}};
    std::set<int> reported;
    for (const Report& r : edgeReports) {
      ASSERT_EQ(lengths.count(r.source), 1u);
      EXPECT_NEAR(EdgeLength(r.tag), lengths.at(r.source), 1e-9);
      reported.insert(r.tag);
    }
    EXPECT_EQ(reported, std::set<int>(edges.begin(), edges.end()));
    // Every vertex reported with its source vertex, at its place.
    const SourceDescription d = WcTwoWires();
    std::set<uintptr_t> sources;
    for (const Report& r : reports.Of("ZILKBRepTypeVertex")) {
      const int v = static_cast<int>(r.source - WcVertex(0));
      ASSERT_GE(v, 0);
      ASSERT_LT(v, 5);
      const ZILKMILVector p = VertexPosition(r.tag);
      EXPECT_NEAR(p.x, d.bodies[0].vertices[v][0], 1e-12);
      EXPECT_NEAR(p.y, d.bodies[0].vertices[v][1], 1e-12);
      EXPECT_NEAR(p.z, d.bodies[0].vertices[v][2], 1e-12);
      sources.insert(r.source);
    }
    EXPECT_EQ(sources.size(), 5u);
    EXPECT_EQ(reports.Of("ZILKBRepTypeBody").size(), 1u);
    EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
  }
}

TEST_F(WireCreatorRun, EndsWithin1e10AreOneVertexOfAClosedWire) {
  EXPECT_TRUE(Closed(WcNearlyClosed(1e-11)));
  EXPECT_FALSE(Closed(WcNearlyClosed(1e-9)));
  EXPECT_FALSE(Closed(WcTwoWires()));
  // The topology route makes the closed wire as a ring of three edges on three vertices.
  Topology(true);
  const std::vector<int> bodies = Run(WcNearlyClosed(1e-11), false);
  ASSERT_EQ(bodies.size(), 1u);
  ExpectValid(bodies[0]);
  EXPECT_EQ(KernelList(bodies[0], &ZILKMILBodyGetEdges).size(), 3u);
  EXPECT_EQ(KernelList(bodies[0], &ZILKMILBodyGetVertices).size(), 3u);
  EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
}

// A wire the kernel refuses fails the topology route whole: its first wire's body goes, nothing
// of the attempt is reported, and the curve route makes the body.
TEST_F(WireCreatorRun, ARefusedWireFallsBackToTheCurveRouteLeavingNothing) {
  Topology(true);
  zilkmil::test::InjectResultAfter("ZILKMILBodyCreateWireTplgy", 1, zilkmil::kResultTopologyFault);
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(""));
  const std::vector<int> bodies = Run(WcTwoWires(), false);
  EXPECT_EQ(std::wstring(Ps_OptionDoc::ErrorMsg.observable()->text()), L"")
      << "what the fallback makes is not said to be lost";
  ExpectSwitchesBack();
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILBodyCreateWireTplgy"), 2);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILCreateWireBodyFromCurve_2"), 1);
  ASSERT_EQ(bodies.size(), 1u);
  ExpectValid(bodies[0]);
  const std::vector<Report> edgeReports = reports.Of("ZILKBRepTypeEdge");
  EXPECT_EQ(edgeReports.size(), 3u) << "only the kept edges are reported";
  for (const Report& r : edgeReports) EXPECT_GT(EdgeLength(r.tag), 0.0);
  EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
}

// The box test keeps curves whose ends lie in +-500; one beyond is deleted and said.
TEST_F(WireCreatorRun, CurvesEndingBeyondTheBoxAreDroppedAndSaid) {
  const std::vector<int> inside = Run(WcSegment(500.0), false);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_NEAR(EdgeLength(KernelList(inside[0], &ZILKMILBodyGetEdges).at(0)), 500.0, 1e-9);
  EXPECT_EQ(LooseAfterDeleting(inside), std::make_pair(0, 0));

  const std::vector<int> outside = Run(WcSegment(500.001), false);
  ExpectSwitchesBack();
  EXPECT_TRUE(outside.empty());
  EXPECT_NE(std::wstring(Ps_OptionDoc::ErrorMsg.observable()->text()).find(L"size box"),
            std::wstring::npos);
  EXPECT_EQ(reports.Of("ZILKBRepTypeEdge").size(), 1u) << "only the first run's edge";
  EXPECT_EQ(LooseAfterDeleting(outside), std::make_pair(0, 0));
}

// The box's twelve edges as wires: one body each, or one clubbed body; each edge reported once.
TEST_F(WireCreatorRun, EdgesOfABodyAsWiresOneEachOrClubbed) {
  const SourceDescription box = zilktest::BoxDescription(2, 3, 4);
  const struct {
    const char* name;
    bool topology, club;
    size_t bodies;
  } cases[] = {
      {"one each", false, false, 12}, {"clubbed", false, true, 1}, {"by topology", true, true, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Topology(c.topology);
    Club(c.club);
    reports.list.clear();
    const std::vector<int> bodies = Run(box, true);
    ExpectSwitchesBack();
    ASSERT_EQ(bodies.size(), c.bodies);
    double length = 0.0;
    const std::set<int> edges = CheckedEdges(bodies, length);
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_NEAR(length, 36.0, 1e-9);
    std::set<int> reported;
    for (const Report& r : reports.Of("ZILKBRepTypeEdge")) {
      EXPECT_TRUE(reported.insert(r.tag).second) << "edge " << r.tag << " reported twice";
      EXPECT_EQ(edges.count(r.tag), 1u);
    }
    EXPECT_EQ(reported, edges);
    EXPECT_EQ(reports.Of("ZILKBRepTypeBody").size(), c.bodies);
    EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
  }
}

// Clubbed edges that cross are split there and share a vertex: a face whose loop crosses itself.
TEST_F(WireCreatorRun, ClubbedEdgesThatCrossShareAVertexThere) {
  Club(true);
  SourceDescription d;
  d.bodies.emplace_back();
  d.bodies[0].vertices = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
  d.bodies[0].lumps.emplace_back();
  d.bodies[0].lumps[0].shells.emplace_back();
  d.bodies[0].lumps[0].shells[0].faces.emplace_back();
  d.bodies[0].lumps[0].shells[0].faces[0].loop = {0, 1, 2, 3};
  const std::vector<int> bodies = Run(d, true);
  ASSERT_EQ(bodies.size(), 1u);
  ExpectValid(bodies[0]);
  const std::vector<int> edges = KernelList(bodies[0], &ZILKMILBodyGetEdges);
  EXPECT_EQ(edges.size(), 6u);
  double length = 0.0;
  for (int e : edges) length += EdgeLength(e);
  EXPECT_NEAR(length, 4.0 + 4.0 * std::sqrt(2.0), 1e-9);
  int atCrossing = 0;
  for (int v : KernelList(bodies[0], &ZILKMILBodyGetVertices)) {
    const ZILKMILVector p = VertexPosition(v);
    if (std::hypot(p.x - 1.0, p.y - 1.0, p.z) < 1e-9) ++atCrossing;
  }
  EXPECT_EQ(atCrossing, 1);
  std::set<int> reported;
  for (const Report& r : reports.Of("ZILKBRepTypeEdge")) reported.insert(r.tag);
  EXPECT_EQ(reported, std::set<int>(edges.begin(), edges.end()));
  EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
}

// A curve the kernel will not imprint into the clubbed body becomes a body merged into it.
TEST_F(WireCreatorRun, AFailedImprintKeepsTheEdgeInTheClubbedBody) {
  Club(true);
  zilkmil::test::InjectResult("ZILKMILRegionImprintCurveOn", zilkmil::kResultFailure, 2);
  const std::vector<int> bodies = Run(zilktest::BoxDescription(2, 3, 4), true);
  ExpectSwitchesBack();
  ASSERT_EQ(bodies.size(), 1u);
  ExpectValid(bodies[0]);
  const std::vector<int> edges = KernelList(bodies[0], &ZILKMILBodyGetEdges);
  double length = 0.0;
  for (int e : edges) length += EdgeLength(e);
  EXPECT_NEAR(length, 36.0, 1e-9);
  std::set<int> reported;
  for (const Report& r : reports.Of("ZILKBRepTypeEdge")) reported.insert(r.tag);
  EXPECT_EQ(reported, std::set<int>(edges.begin(), edges.end()));
  EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
}

// When the imprint refuses every curve, the edges end as valid bodies: merged into the clubbed
// body where they touch nothing, bodies of their own where they do; none lost, each reported once.
TEST_F(WireCreatorRun, EdgesNoImprintTakesAreKeptWholeAndValid) {
  Club(true);
  SourceDescription d;
  d.bodies.emplace_back();
  d.bodies[0].vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
  d.bodies[0].lumps.emplace_back();
  d.bodies[0].lumps[0].shells.emplace_back();
  for (std::vector<int> loop : {std::vector<int>{0, 1, 2}, std::vector<int>{3, 4, 5}}) {
    d.bodies[0].lumps[0].shells[0].faces.emplace_back();
    d.bodies[0].lumps[0].shells[0].faces.back().loop = loop;
  }
  zilkmil::test::InjectResult("ZILKMILRegionImprintCurveOn", zilkmil::kResultFailure, 100);
  const std::vector<int> bodies = Run(d, true);
  ExpectSwitchesBack();
  ASSERT_GE(bodies.size(), 2u);
  double length = 0.0;
  const std::set<int> edges = CheckedEdges(bodies, length);
  EXPECT_EQ(edges.size(), 6u);
  EXPECT_NEAR(length, 2.0 * (2.0 + std::sqrt(2.0)), 1e-9);
  std::set<int> reported;
  for (const Report& r : reports.Of("ZILKBRepTypeEdge"))
    EXPECT_TRUE(reported.insert(r.tag).second) << "edge " << r.tag << " reported twice";
  EXPECT_EQ(reported, edges);
  EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
}

// An edge whose curve the kernel will not attach makes no body; the others are made.
TEST_F(WireCreatorRun, AnEdgeWithoutItsCurveLeavesNothing) {
  Topology(true);
  zilkmil::test::InjectResult("ZILKMILEdgeAttachCurves", zilkmil::kResultFailure, 1);
  const std::vector<int> bodies = Run(zilktest::BoxDescription(2, 3, 4), true);
  ExpectSwitchesBack();
  ASSERT_EQ(bodies.size(), 11u);
  EXPECT_EQ(reports.Of("ZILKBRepTypeEdge").size(), 11u);
  for (const Report& r : reports.Of("ZILKBRepTypeEdge")) EXPECT_GT(EdgeLength(r.tag), 0.0);
  EXPECT_NE(std::wstring(Ps_OptionDoc::ErrorMsg.observable()->text()).find(L"curve"),
            std::wstring::npos);
  EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
}

// An edge whose parameter interval collapses to one value is made on (0, 1).
TEST_F(WireCreatorRun, ACollapsedDomainIsMadeOnZeroToOne) {
  Club(false);
  const std::vector<int> bodies = Run(zilktest::BoxDescription(2, 3, 4), true, true);
  ASSERT_EQ(bodies.size(), 12u);
  for (int body : bodies) {
    const std::vector<int> edges = KernelList(body, &ZILKMILBodyGetEdges);
    ASSERT_EQ(edges.size(), 1u);
    ZILKMILDomain d;
    ASSERT_EQ(ZILKMILEdgeGetDomain(edges[0], &d), zilkmil::kResultOk);
    EXPECT_DOUBLE_EQ(d.low, 0.0);
    EXPECT_DOUBLE_EQ(d.high, 1.0);
  }
  EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
}

// The switches come back when an abort is thrown through a route.
TEST_F(WireCreatorRun, TheSwitchesComeBackWhenAnAbortPassesThrough) {
  for (bool topology : {false, true}) {
    Topology(topology);
    Gk_ErrMgr::requestAbort();
    EXPECT_THROW((void)Run(WcTwoWires(), false), Gk_ErrMgr::AbortValue);
    ExpectSwitchesBack();
    Gk_ErrMgr::resetCounters();
  }
}

// Acorn vertices become point bodies at their places under the whole transform, each vertex
// reported; with "Import/Mode/Point" off they make nothing.
TEST_F(WireCreatorRun, AcornVerticesBecomePointBodies) {
  SourceDescription d;
  d.bodies.emplace_back();
  d.bodies[0].vertices = {{1, 2, 3}, {-4, 5, 6}};
  d.bodies[0].acorns = {{0}, {1}};
  const std::vector<int> bodies = Run(d, false);
  ASSERT_EQ(bodies.size(), 2u);
  for (size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_EQ(BodyType(bodies[i]), zilkmil::kBodyTypeMinimum);
    const std::vector<int> vertices = KernelList(bodies[i], &ZILKMILBodyGetVertices);
    ASSERT_EQ(vertices.size(), 1u);
    const ZILKMILVector p = VertexPosition(vertices[0]);
    EXPECT_DOUBLE_EQ(p.x, d.bodies[0].vertices[i][0]);
    EXPECT_DOUBLE_EQ(p.y, d.bodies[0].vertices[i][1]);
    EXPECT_DOUBLE_EQ(p.z, d.bodies[0].vertices[i][2]);
  }
  EXPECT_EQ(reports.Of("ZILKBRepTypeVertex").size(), 2u);
  EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));

  SetOption(Ps_OptionDoc::ImportModePoint, false);
  EXPECT_TRUE(Run(d, false).empty());
}

// Known open fault of the kernel's check: a point body (a minimum body of one vertex) answers
// 190 (an internal error) where it should answer no fault.
TEST_F(WireCreatorRun, PointBodiesPassTheKernelCheck) {
  SourceDescription d;
  d.bodies.emplace_back();
  d.bodies[0].vertices = {{1, 2, 3}};
  d.bodies[0].acorns = {{0}};
  const std::vector<int> bodies = Run(d, false);
  ASSERT_EQ(bodies.size(), 1u);
  ExpectValid(bodies[0]);
  EXPECT_EQ(LooseAfterDeleting(bodies), std::make_pair(0, 0));
}

}  // namespace
