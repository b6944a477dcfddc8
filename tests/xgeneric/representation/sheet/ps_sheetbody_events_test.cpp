// The end-translate events of a kept sheet, on the plate sheet whose edges carry SP-curves: an edge
// is found by its SP-curve being the copy recorded for a listed pcurve; one event per source edge
// (also with no target), the first edge in edge order taking an SP-curve two edges carry, the
// edges marked with their own tags, and the source edge's attributes and layers transferred as the
// options say, with no attribute exporter when there is no exporter.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "connector_fixture.h"
#include "dravo/zilk_document.h"
#include "gk/gk_importcontext.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericmfgattributetransfer.h"
#include "zilktest/partition_state.h"
#include "zilktest/scripted_source.h"

namespace {

// The tags recorded on an edge (its own when marked).
std::vector<int> SeTagsOn(int edge) {
  int tag = 0;
  if (!ZILKGenericMfgAttributeTransfer::GetAttTag(edge, tag)) return {};
  return {tag};
}

std::string SeNameOf(int edge) {
  ZILKString name;
  if (!Ps_AttribTransfer::GetAttName(edge, name)) return "";
  return name.ToUTF8();
}

int SeLayerOf(int edge) {
  int layer = -1;
  return Ps_AttribTransfer::GetAttLayer(edge, layer) ? layer : -1;
}

// The source square of side 10; edge 0 (its first side) has a name and a layer.
zilktest::SourceDescription SeSourceSquare() {
  zilktest::SourceDescription d = sheetbody_test::SourceSquare(10.0);
  zilktest::SourceAttributes rim;
  rim.name = "rim";
  rim.layer = 7;
  d.bodies[0].edgeAttributes[{0, 1}] = rim;
  return d;
}

ZILKIdentifier SeSourceEdge(int index) {
  return ZILKIdentifier(zilktest::SourceEntityPointer(zilktest::SourceKind::kEdge, index),
                        ZILKBRepExporter::ZILKBRepTypeEdge, nullptr, "SourceEdge");
}

class SheetEvents : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    plate_ = sheetbody_test::MakePlate(true);
    ASSERT_EQ(plate_.spcurves.size(), 8u);
    document_ = new zilktest::ScriptedSourceDocument(source_);
  }

  // Source edge 0 made pcurves 101 and 102, whose sheet copies are the SP-curves of plate edges
  // 0 and 1; source edge 1 made pcurve 103, copied onto edge 4 (on the hole); source edge 2 made
  // pcurve 104, of which no copy was made (0), and 105, which is no key; source edge 3 made
  // none.
  void MapSourceEdges(Ps_SheetBody& body) {
    sheetbody_test::Access::MapEdge(body, SeSourceEdge(0), {101, 102});
    sheetbody_test::Access::MapEdge(body, SeSourceEdge(1), {103});
    sheetbody_test::Access::MapEdge(body, SeSourceEdge(2), {104, 105});
    sheetbody_test::Access::MapEdge(body, SeSourceEdge(3), {});
    sheetbody_test::Access::MapCopy(body, 101, plate_.spcurves[0]);
    sheetbody_test::Access::MapCopy(body, 102, plate_.spcurves[1]);
    sheetbody_test::Access::MapCopy(body, 103, plate_.spcurves[4]);
    sheetbody_test::Access::MapCopy(body, 104, 0);
  }

  // Checks the four events against the map above; the targets are identified as the sheet's
  // edges ("ZILKBRepTypeEdge", "Ps_EdgeTag") and fired with success.
  void ExpectEvents(const sheetbody_test::EventRecorder& events) {
    ASSERT_EQ(events.Events().size(), 4u);
    EXPECT_EQ(events.TargetsOf(zilktest::SourceEntity(zilktest::SourceKind::kEdge, 0)),
              (std::vector<int>{plate_.edges[0], plate_.edges[1]}));
    EXPECT_EQ(events.TargetsOf(zilktest::SourceEntity(zilktest::SourceKind::kEdge, 1)),
              (std::vector<int>{plate_.edges[4]}));
    EXPECT_TRUE(events.TargetsOf(zilktest::SourceEntity(zilktest::SourceKind::kEdge, 2)).empty());
    EXPECT_TRUE(events.TargetsOf(zilktest::SourceEntity(zilktest::SourceKind::kEdge, 3)).empty());
    for (const sheetbody_test::EventRecorder::Event& e : events.Events()) {
      EXPECT_TRUE(e.result.IsSuccess());
      for (size_t i = 0; i < e.targets.size(); ++i) {
        EXPECT_EQ(e.types[i], "ZILKBRepTypeEdge");
        EXPECT_EQ(e.classes[i], "Ps_EdgeTag");
      }
    }
  }

  Gk_ImportContext import_{nullptr, nullptr};
  sheetbody_test::Plate plate_;
  zilktest::SourceDescription source_ = SeSourceSquare();
  ZILKDocumentHandle document_;
};

// Every combination of the two options, with an exporter: the events and the edges' own tags
// always; the name with the attributes; the layer only with both.
TEST_F(SheetEvents, EventsTagsAttributesAndLayersFollowTheOptions) {
  const struct {
    bool attributes, layers;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "attributes " << c.attributes << ", layers " << c.layers);
    // Each case on a fresh plate: attributes once written stay.
    plate_ = sheetbody_test::MakePlate(true);
    ASSERT_EQ(Ps_OptionDoc::TransferAttribute->SetValue(c.attributes).IsSuccess(), true);
    ASSERT_EQ(Ps_OptionDoc::TransferLayer->SetValue(c.layers).IsSuccess(), true);
    zilktest::ScriptedSourceExporter exporter(document_.Get(), source_);
    Ps_SheetBody body(&import_);
    body.SetBRepExporter(&exporter);
    MapSourceEdges(body);
    const zilktest::PartitionState before(partition_);
    sheetbody_test::EventRecorder events;
    sheetbody_test::Access::FireTranslateEntityEvent(body, plate_.body);
    ExpectEvents(events);

    for (const int edge : {plate_.edges[0], plate_.edges[1], plate_.edges[4]})
      EXPECT_EQ(SeTagsOn(edge), std::vector<int>{edge});
    for (const int edge : {plate_.edges[2], plate_.edges[3], plate_.edges[5]})
      EXPECT_TRUE(SeTagsOn(edge).empty()) << "edge " << edge << " came from no source edge";
    EXPECT_EQ(SeNameOf(plate_.edges[0]), c.attributes ? "rim" : "");
    EXPECT_EQ(SeNameOf(plate_.edges[1]), c.attributes ? "rim" : "");
    EXPECT_EQ(SeNameOf(plate_.edges[4]), "") << "source edge 1 has no name";
    EXPECT_EQ(SeLayerOf(plate_.edges[0]), c.attributes && c.layers ? 7 : -1);
    EXPECT_EQ(before.NewAllocations(), 0);
    EXPECT_EQ(testbody::CheckFaults(plate_.body), 0);
  }
}

// Without an exporter the transfer has no attribute exporter: the events and tags as ever, and
// no attribute comes from anywhere.
TEST_F(SheetEvents, WithoutAnExporterThereIsNoAttributeExporter) {
  ASSERT_TRUE(Ps_OptionDoc::TransferAttribute->SetValue(true).IsSuccess());
  ASSERT_TRUE(Ps_OptionDoc::TransferLayer->SetValue(true).IsSuccess());
  Ps_SheetBody body(&import_);
  MapSourceEdges(body);
  sheetbody_test::EventRecorder events;
  sheetbody_test::Access::FireTranslateEntityEvent(body, plate_.body);
  ExpectEvents(events);
  EXPECT_EQ(SeTagsOn(plate_.edges[0]), std::vector<int>{plate_.edges[0]});
  EXPECT_EQ(SeNameOf(plate_.edges[0]), "");
  EXPECT_EQ(SeLayerOf(plate_.edges[0]), -1);
}

// A sheet whose edges carry plain curves: one event per entry, every one without targets, and no
// edge marked.
TEST_F(SheetEvents, ASheetWithoutSPCurveEdgesFiresEmptyEvents) {
  const sheetbody_test::Plate plain = sheetbody_test::MakePlate(false);
  Ps_SheetBody body(&import_);
  MapSourceEdges(body);
  sheetbody_test::EventRecorder events;
  sheetbody_test::Access::FireTranslateEntityEvent(body, plain.body);
  ASSERT_EQ(events.Events().size(), 4u);
  for (const sheetbody_test::EventRecorder::Event& e : events.Events())
    EXPECT_TRUE(e.targets.empty());
  for (const int edge : plain.edges) EXPECT_TRUE(SeTagsOn(edge).empty());
  // And an object with no source edges fires nothing.
  Ps_SheetBody none(&import_);
  sheetbody_test::EventRecorder quiet;
  sheetbody_test::Access::FireTranslateEntityEvent(none, plate_.body);
  EXPECT_TRUE(quiet.Events().empty());
}

// Two faces side by side, (0,0)-(1,1) and (1,0)-(2,1), whose two bottom edges lie on one line
// and carry one SP-curve of that line from x = 0 to x = 2; the kernel's edges in their order.
struct SeSharedStrip {
  int body = 0;
  std::vector<int> edges;
  int shared = 0;
  int first = 0, second = 0;  // the kernel edges of the two bottom sides
};

SeSharedStrip SeMakeSharedStrip() {
  const ZILKMILVector corners[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                    {2, 1, 0}, {1, 1, 0}, {0, 1, 0}};
  testbody::SourceModel model;
  const int sides[7][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {1, 4}};
  for (const auto& side : sides) model.AddEdge(side[0], side[1]);
  model.shells.push_back({model.AddFace({{{0, true}, {6, true}, {4, true}, {5, true}}}),
                          model.AddFace({{{1, true}, {2, true}, {3, true}, {6, false}}})});
  testbody::TestBodyCreator creator(model);
  creator.WriteAll();
  SeSharedStrip strip;
  EXPECT_TRUE(creator.Create());
  for (int v = 0; v < 6; ++v)
    EXPECT_EQ(testbody::AttachPoint(creator.VertexTag(v), testbody::Point(corners[v])), 0);
  for (int e = 0; e < 7; ++e)
    EXPECT_EQ(testbody::AttachCurve(creator.EdgeTag(e),
                                    testbody::Line(corners[sides[e][0]], corners[sides[e][1]])),
              0);
  const int plane = testbody::Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  for (int f = 0; f < 2; ++f) EXPECT_EQ(testbody::AttachSurface(creator.FaceTag(f), plane), 0);
  int bounded = 0;
  EXPECT_EQ(ZILKMILCreateTrimCurve(testbody::Line(corners[0], corners[2]), 0.0, 2.0, &bounded),
            zilkmil::kResultOk);
  Ps_KernelArray<int> made;
  EXPECT_EQ(ZILKMILCurveEmbedOnSurface(bounded, plane, made.count(), made.out()),
            zilkmil::kResultOk);
  EXPECT_EQ(made.Count(), 1);
  strip.shared = made.Count() > 0 ? made[0] : 0;
  strip.first = creator.EdgeTag(0);
  strip.second = creator.EdgeTag(1);
  for (const int edge : {strip.first, strip.second})
    EXPECT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &strip.shared), zilkmil::kResultOk);
  strip.body = creator.Body();
  strip.edges = testbody::List(ZILKMILBodyGetEdges, strip.body);
  return strip;
}

// Two edges carry the same SP-curve: the first in the kernel's edge order takes it.
TEST_F(SheetEvents, TheFirstEdgeInEdgeOrderTakesASharedSPCurve) {
  const SeSharedStrip strip = SeMakeSharedStrip();
  ASSERT_NE(strip.shared, 0);
  EXPECT_EQ(testbody::CheckFaults(strip.body), 0) << "both edges lie on the shared curve";
  const auto at = [&](int edge) {
    return std::find(strip.edges.begin(), strip.edges.end(), edge) - strip.edges.begin();
  };
  ASSERT_LT(at(strip.first), static_cast<long>(strip.edges.size()));
  ASSERT_LT(at(strip.second), static_cast<long>(strip.edges.size()));
  const int first = at(strip.first) < at(strip.second) ? strip.first : strip.second;
  const int second = first == strip.first ? strip.second : strip.first;

  Ps_SheetBody body(&import_);
  sheetbody_test::Access::MapEdge(body, SeSourceEdge(0), {201});
  sheetbody_test::Access::MapCopy(body, 201, strip.shared);
  sheetbody_test::EventRecorder events;
  sheetbody_test::Access::FireTranslateEntityEvent(body, strip.body);
  EXPECT_EQ(events.TargetsOf(zilktest::SourceEntity(zilktest::SourceKind::kEdge, 0)),
            std::vector<int>{first});
  EXPECT_EQ(SeTagsOn(first), std::vector<int>{first});
  EXPECT_TRUE(SeTagsOn(second).empty());
}

}  // namespace
