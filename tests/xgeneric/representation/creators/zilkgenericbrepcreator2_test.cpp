// The topology route through the B-rep importer on a scripted source: lumps made and merged or
// kept apart, a lump that fails leaving nothing of its body, faces that take no surface, vertices
// whose point the source cannot give, the entity events of a made body, and the older creator's
// appenders and fallback.
#include "representation/creators/zilkgenericbrepcreator2.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "gk/gk_importcontext.h"
#include "representation/creators/zilkgenericbrepcreator.h"
#include "representation/exchange/brep_exporter_fixture.h"
#include "representation/exchange/brep_importer_fixture.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"
#include "zilktest/scripted_source.h"

namespace {

using TopologyRoute = BRepExporterSession;
namespace zt = zilkmil::testing;

// Every ErrorMsg text while it lives.
class TrMessages : public Gk_Observer {
 public:
  TrMessages() { Ps_OptionDoc::ErrorMsg.observable()->attach(this); }
  ~TrMessages() override { Ps_OptionDoc::ErrorMsg.observable()->detach(this); }
  void update(const Gk_Observable& source, Event event) override {
    if (event == Event::kText) texts.push_back(source.text());
  }
  int Containing(const std::wstring& part) const {
    int n = 0;
    for (const std::wstring& t : texts) n += t.find(part) != std::wstring::npos;
    return n;
  }
  std::vector<std::wstring> texts;
};

// One solid body of `n` unit boxes side by side and apart, one lump each.
zilktest::SourceDescription TrBoxes(int n) {
  const zilktest::SourceBody box = zilktest::BoxDescription(1, 1, 1).bodies[0];
  zilktest::SourceDescription d;
  zilktest::SourceBody body;
  const int per = static_cast<int>(box.vertices.size());
  for (int i = 0; i < n; ++i) {
    for (const zilktest::SourcePoint& p : box.vertices)
      body.vertices.push_back({p[0] + 3.0 * i, p[1], p[2]});
    zilktest::SourceLump lump = box.lumps[0];
    for (zilktest::SourceFace& f : lump.shells[0].faces) {
      for (int& v : f.loop) v += i * per;
      f.surface.origin[0] += 3.0 * i;  // the box's planes go along with it
    }
    body.lumps.push_back(lump);
  }
  d.bodies.push_back(body);
  return d;
}

int TrPartition() {
  int partition = 0;
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
  return partition;
}

struct TrImport {
  explicit TrImport(const zilktest::SourceDescription& d)
      : source(new zilktest::ScriptedSourceDocument(d)),
        exporter(source.Get(), d),
        importer(&target) {}
  ZILPResult Run() { return importer.DoImport(&exporter); }
  std::vector<int> Bodies() {
    std::vector<int> out;
    for (Ps_BodyTag* b : target.GetSolids()) out.push_back(Ps_TagValue(b));
    return out;
  }
  Ps_DocumentTag target{false, true};
  ZILKDocumentHandle source;
  zilktest::ScriptedSourceExporter exporter;
  ZILKGenericBRepImporter importer;
};

double TrVolume(const std::vector<int>& bodies) {
  double v = 0.0;
  for (int b : bodies) v += zt::MassAmount(b);
  return v;
}

TEST_F(TopologyRoute, LumpsBecomeOneMergedBodyOrOneBodyEach) {
  for (const bool map : {true, false}) {
    SCOPED_TRACE(map ? "merged" : "one body per lump");
    ASSERT_TRUE(Ps_OptionDoc::MapLumpToRegion->SetValue(map).IsSuccess());
    TrImport run(TrBoxes(3));
    brep_import::ImportEvents events;
    ASSERT_EQ(run.Run().Code(), zilk_result::kSuccess);
    const std::vector<int> bodies = run.Bodies();
    ASSERT_EQ(bodies.size(), map ? 1u : 3u);
    int faces = 0;
    for (int b : bodies) {
      EXPECT_EQ(zt::CheckFaults(b), 0u) << zt::DescribeRecords(zt::CheckRecords(b));
      faces += zt::CountOf(ZILKMILBodyGetFaces, b);
    }
    EXPECT_EQ(faces, 18);
    EXPECT_NEAR(TrVolume(bodies), 3.0, 1e-9);
    EXPECT_TRUE(events.warnings.empty());
    // The lumps one after another, after the topology of all of them.
    std::vector<std::string> lumps;
    for (const std::string& e : events.entities)
      if (e.rfind("Lump", 0) == 0) lumps.push_back(e);
    EXPECT_EQ(lumps, (std::vector<std::string>{"Lump 1", "Lump 2", "Lump 3"}));
    EXPECT_EQ(events.Finished("Lump"), 1);
  }
  Ps_OptionDoc::MapLumpToRegion->ResetToDefault();
}

// A body with a lump and a shell of its own beside it, the shells imported as topology: the lump
// becomes one solid and the shell one sheet, neither twice.
TEST_F(TopologyRoute, LumpAndShellOfOneBodyEachComeOnce) {
  zilktest::SourceDescription d = zilktest::BoxDescription(1, 1, 1);
  zilktest::SourceBody& body = d.bodies[0];
  const int first = static_cast<int>(body.vertices.size());
  for (const zilktest::SourcePoint& p :
       {zilktest::SourcePoint{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, zilktest::SourcePoint{0, 2, 5}})
    body.vertices.push_back(p);
  zilktest::SourceFace square;
  square.loop = {first, first + 1, first + 2, first + 3};
  square.surface.origin = {0, 0, 5};
  square.surface.axis = {0, 0, 1};
  square.surface.reference = {1, 0, 0};
  body.shells.push_back({{square}, {}});

  ASSERT_TRUE(Ps_OptionDoc::ImportSingleFace2DShellAsTopology->SetValue(true).IsSuccess());
  TrImport run(d);
  const ZILPResult result = run.Run();
  Ps_OptionDoc::ImportSingleFace2DShellAsTopology->ResetToDefault();
  ASSERT_EQ(result.Code(), zilk_result::kSuccess);
  const std::vector<int> bodies = run.Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  int faces = 0;
  for (int b : bodies) {
    EXPECT_EQ(zt::CheckFaults(b), 0u) << zt::DescribeRecords(zt::CheckRecords(b));
    faces += zt::CountOf(ZILKMILBodyGetFaces, b);
  }
  EXPECT_EQ(faces, 7);
}

// A lump whose body the kernel does not make, or none of whose faces takes a surface: nothing of
// the source body is left, and the one warning names it. The trim route it falls back on makes no
// sheet of this scripted source's faces either: each of the 18 faces is said.
TEST_F(TopologyRoute, AFailedLumpLeavesNothingOfItsBody) {
  const struct {
    const char* name;
    const char* function;
    int passed;
    int calls;
  } cases[] = {
      {"second lump not made", "ZILKMILCreateSolidTplgy", 1, 1},
      {"second lump takes no surface", "ZILKMILFacesAttachSurfaces", 6, 6},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    TrImport run(TrBoxes(3));
    const zilktest::PartitionState before(TrPartition());
    brep_import::ImportEvents events;
    TrMessages messages;
    zilkmil::test::InjectResultAfter(k.function, k.passed, zilkmil::kResultFailure, k.calls);
    EXPECT_EQ(run.Run().Code(), zilk_result::kFailure);
    zilkmil::test::ClearInjections();
    EXPECT_TRUE(run.Bodies().empty());
    EXPECT_TRUE(before.ExactlyAsItWas());
    ASSERT_EQ(events.warnings.size(), 1u);
    EXPECT_NE(events.warnings[0].find("Body 1"), std::string::npos) << events.warnings[0];
    EXPECT_EQ(messages.Containing(L"of 18 of body 1 of the source was not made into a sheet"), 18);
  }
}

// A face that takes no surface in a body that is kept is said, one message for it; the others
// keep theirs. The body fails the kernel check: the import keeps it for the repairs, and the
// judgment of what they leave (the target document's) answers partial success.
TEST_F(TopologyRoute, AFaceWithoutItsSurfaceIsReported) {
  TrImport run(TrBoxes(1));
  TrMessages messages;
  zilkmil::test::InjectResultAfter("ZILKMILFacesAttachSurfaces", 2, zilkmil::kResultFailure, 1);
  EXPECT_EQ(run.Run().Code(), zilk_result::kSuccess);
  zilkmil::test::ClearInjections();
  EXPECT_EQ(run.target.JudgeImportedBodies().Code(), zilk_result::kPartialSuccess);
  ASSERT_EQ(run.Bodies().size(), 1u);
  int withSurface = 0;
  for (int face : zt::ListOf(ZILKMILBodyGetFaces, run.Bodies()[0]))
    withSurface += zt::SurfaceOf(face) != 0;
  EXPECT_EQ(withSurface, 5);
  EXPECT_EQ(messages.Containing(L"has no surface"), 1);
  EXPECT_EQ(messages.Containing(L"has no"), 1) << "edges and vertices got theirs";
}

// A source that cannot give one vertex's point.
class TrPointless : public zilktest::ScriptedSourceExporter {
 public:
  using ScriptedSourceExporter::ScriptedSourceExporter;
  ZILPResult GetVertexPoint(const ZILKIdentifier& v, ZILKIdentifier& id) override {
    if (v.GetEntityValue() == zilktest::SourceEntity(zilktest::SourceKind::kVertex, lost))
      return zilk_result::kNotFound;
    return ScriptedSourceExporter::GetVertexPoint(v, id);
  }
  int lost = 6;
};

// The vertex is given no made-up origin: where no edge at it can give its end, it stays without
// a point and says so; the body and its other vertices are kept, and the judgment of what the
// import leaves answers partial success for a body the kernel check cannot pass.
TEST_F(TopologyRoute, AVertexWithoutASourcePointIsNotPutAtTheOrigin) {
  const zilktest::SourceDescription d = zilktest::BoxDescription(2, 3, 4);
  ZILKDocumentHandle source(new zilktest::ScriptedSourceDocument(d));
  TrPointless exporter(source.Get(), d);
  exporter.lost = 0;  // the box's corner at the origin: a made-up origin would look right
  Ps_DocumentTag target(false, true);
  ZILKGenericBRepImporter importer(&target);
  TrMessages messages;
  ASSERT_EQ(importer.DoImport(&exporter).Code(), zilk_result::kSuccess);
  EXPECT_EQ(target.JudgeImportedBodies().Code(), zilk_result::kPartialSuccess);
  ASSERT_EQ(target.GetNumberOfSolids(), 1);
  const int body = Ps_TagValue(target.GetSolids()[0]);
  int withPoint = 0;
  for (int vertex : zt::ListOf(ZILKMILBodyGetVertices, body)) {
    int point = 0;
    ASSERT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
    withPoint += point != 0;
  }
  // The edges at it are straight lines, whose ends the kernel reads from both their vertices.
  EXPECT_EQ(withPoint, 7);
  EXPECT_EQ(messages.Containing(L"has no point"), 1);
  EXPECT_EQ(messages.Containing(L"has no"), 1);
}

// One end-translate event per made face, loop, edge and vertex and one per body, each naming a
// live kernel entity of its class.
TEST_F(TopologyRoute, EveryMadeEntityIsAnnouncedOnce) {
  TrImport run(TrBoxes(1));
  std::multiset<std::string> classes;
  std::vector<std::pair<std::string, int>> targets;
  ZILKEventSubscription listen(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
    if (auto* e = dynamic_cast<const ZILKEndTranslateEntityEvent*>(&event)) {
      const ZILKIdentifier t = e->GetTargets().At(0);
      classes.insert(t.GetClassName());
      targets.push_back({t.GetClassName(), static_cast<int>(t.GetEntityValue())});
      EXPECT_TRUE(e->GetResult().IsSuccess());
    }
  });
  ASSERT_EQ(run.Run().Code(), zilk_result::kSuccess);
  EXPECT_EQ(classes.count("Ps_BodyTag"), 1u);
  EXPECT_EQ(classes.count("Ps_FaceTag"), 6u);
  EXPECT_EQ(classes.count("Ps_LoopTag"), 6u);
  EXPECT_EQ(classes.count("Ps_EdgeTag"), 12u);
  EXPECT_EQ(classes.count("Ps_VertexTag"), 8u);
  const std::map<std::string, int> expected = {{"Ps_BodyTag", zilkmil::kClassBody},
                                               {"Ps_FaceTag", zilkmil::kClassFace},
                                               {"Ps_LoopTag", zilkmil::kClassLoop},
                                               {"Ps_EdgeTag", zilkmil::kClassEdge},
                                               {"Ps_VertexTag", zilkmil::kClassVertex}};
  for (const auto& [name, tag] : targets) {
    EXPECT_TRUE(zt::Alive(tag)) << name;
    EXPECT_EQ(zt::ClassOf(tag), expected.at(name)) << name;
  }
}

// The geometry pass says "over" on its three phases even when it cannot start.
TEST_F(TopologyRoute, GeometryWithoutAContextEndsItsPhases) {
  const zilktest::SourceDescription d = zilktest::BoxDescription(1, 1, 1);
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter exporter(&document, d);
  Ps_CocoonTag seed;
  ZILKGenericBRepCreator2 creator(&seed, &exporter, nullptr, nullptr, nullptr);
  for (const Gk_ObsWraper* phase :
       {&Ps_OptionDoc::ImportSurfacePhase, &Ps_OptionDoc::ImportCurvePhase,
        &Ps_OptionDoc::ImportVertexPhase})
    phase->setMax(-1);
  EXPECT_FALSE(creator.AttachGeometry());
  for (const Gk_ObsWraper* phase :
       {&Ps_OptionDoc::ImportSurfacePhase, &Ps_OptionDoc::ImportCurvePhase,
        &Ps_OptionDoc::ImportVertexPhase})
    EXPECT_TRUE(phase->observable()->isOver())
        << std::string(phase->name().begin(), phase->name().end());
}

TEST_F(TopologyRoute, TheOlderCreatorAppendsRelationsAndMakesNothingByTrimming) {
  Ps_CocoonTag seed;
  const int box = zt::MakeBox();
  seed.AddBody(Ps_TagPointer<Ps_BodyTag>(box));
  ZILKGenericBRepCreator creator(&seed, nullptr, nullptr, nullptr, nullptr);
  creator.AddRelation(0, 1);
  creator.AddRelation(2, 3, true);
  creator.AddRelation(2, 4, false);
  EXPECT_EQ(std::vector<int>(creator.GetSenses().begin(), creator.GetSenses().end()),
            (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(std::vector<int>(creator.GetChildren().begin(), creator.GetChildren().end()),
            (std::vector<int>{1, 3, 4}));
  EXPECT_FALSE(creator.HasPendingEntities());
  EXPECT_EQ(creator.BuildLoopTopology().Count(), 0);
  EXPECT_FALSE(creator.CreateBody()) << "no importer";
  TrMessages messages;
  const Ps_CocoonTagHandle fallback = creator.TrimFallback();
  ASSERT_TRUE(fallback.IsValid());
  ASSERT_EQ(fallback->GetNumberOfBodies(), 1);
  EXPECT_EQ(Ps_TagValue(fallback->FetchBodies()[0]), box);
  EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
