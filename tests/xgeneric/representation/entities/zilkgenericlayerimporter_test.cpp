// The layer list of an import: layers made once and filled from the first entity, layers of the
// store left alone, entities without a layer number, exporters that give numbers only, the layers
// made by entity attributes and for filters, and the store deleting every layer the import made
// at the last stop.
#include "representation/entities/zilkgenericlayerimporter.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connector_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/zilkgenericlayer.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/scripted_source.h"

namespace {

using zilktest::SourceColour;
using zilktest::SourceDescription;
using zilktest::SourceKind;

// The faces of a kernel box, the entities the import "created".
std::vector<int> LayImpKernelFaces() {
  int body = 0;
  const std::string path = tag_walk::KernelSample("box10.brep");
  EXPECT_EQ(zilkmil::ImportBrepFile(path.c_str(), &body), zilkmil::kResultOk);
  int n = 0;
  int* tags = nullptr;
  EXPECT_EQ(ZILKMILBodyGetFaces(body, &n, &tags), zilkmil::kResultOk);
  std::vector<int> faces(tags, tags + n);
  if (tags != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(tags), zilkmil::kResultOk);
  }
  EXPECT_EQ(faces.size(), 6u);
  return faces;
}

// Source face f of the scripted box.
void* LayImpSourceFace(int f) {
  return zilktest::SourceEntityPointer(SourceKind::kFace, f);
}

zilktest::SourceAttributes& LayImpFaceAttributes(SourceDescription& d, int f) {
  return d.bodies[0].lumps[0].shells[0].faces[f].attributes;
}

int LayImpLayerNumberOf(int entity) {
  int number = -1;
  return Ps_AttribTransfer::GetAttLayer(entity, number) ? number : -1;
}

std::optional<std::string> LayImpLayerNameOf(int entity) {
  ZILKString name;
  if (!Ps_AttribTransfer::GetAttLayerName(entity, name) || name.IsEmpty()) return std::nullopt;
  return name.ToUTF8();
}

// A layer's properties as plain values: name ("" for none), colour (-1 for none), current.
struct LayImpProperties {
  int id = -1;
  std::string name;
  float colour[4] = {-1, -1, -1, -1};
  bool current = false;
};

LayImpProperties LayImpRead(const ZILKGenericLayer& layer) {
  LayImpProperties p;
  EXPECT_TRUE(layer.GetLayerId(p.id).IsSuccess());
  wchar_t* name = nullptr;
  if (layer.GetLayerName(name).IsSuccess()) {
    p.name = ZILKString(name).ToUTF8();
    delete[] name;
  }
  (void)layer.GetLayerColorRGBA(p.colour);
  EXPECT_TRUE(layer.IsCurrent(p.current).IsSuccess());
  return p;
}

void LayImpExpectColour(const LayImpProperties& p, const float* rgba) {
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(p.colour[i], rgba[i]) << "component " << i;
}

// The store's layers with the id.
int LayImpStoreLayersNumbered(int id) {
  int count = 0;
  for (ZILKGenericLayer* layer : Ps_DocumentTag::GetLayers()) {
    int layerId = -1;
    count += layer != nullptr && layer->GetLayerId(layerId).IsSuccess() && layerId == id;
  }
  return count;
}

// A started connector with an empty layer store, a kernel box whose faces stand for created
// entities, and a layer list seeded as the B-rep importer seeds it.
class LayImpSession : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    ASSERT_TRUE(Ps_DocumentTag::GetLayers().IsEmpty());
    ASSERT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 0);
    faces_ = LayImpKernelFaces();
    ASSERT_EQ(faces_.size(), 6u);
  }
  // The B-rep importer's seeding: the store's layers and the document's map of filled layers.
  void Seed(ZILKGenericLayerImporter& list) {
    ASSERT_TRUE(list.SetLayers(Ps_DocumentTag::GetLayers()));
    ASSERT_TRUE(list.SetLayerAttMap(Ps_DocumentTag::GetLayerAttMap()));
  }
  // The source's attribute exporter (owned by the exporter).
  ZILKAttributeExporter* Attributes(zilktest::ScriptedSourceExporter& source) {
    ZILKAttributeExporter* exporter = nullptr;
    EXPECT_TRUE(source.GetAttributeExporter(exporter).IsSuccess());
    return exporter;
  }

  std::vector<int> faces_;
};

// The scripted box with faces 0 and 1 on layer 7, "Walls", green and current.
SourceDescription LayImpBoxOnSeven() {
  SourceDescription d = zilktest::BoxDescription(1, 1, 1);
  LayImpFaceAttributes(d, 0).layer = 7;
  LayImpFaceAttributes(d, 1).layer = 7;
  d.layers[7] = {"Walls", SourceColour{0, 1, 0, 1}, true};
  return d;
}

// Two faces on layer 7, which the list does not know: one layer, made and filled from the first
// face and marked filled; the second face gets its attributes and changes nothing.
TEST_F(LayImpSession, TwoFacesOnOneLayerMakeTheLayerOnceAndFillItOnce) {
  SourceDescription d = LayImpBoxOnSeven();
  // The second face names its layer otherwise: that name reaches the face only, not the layer.
  LayImpFaceAttributes(d, 1).layerName = "Second";
  LayImpFaceAttributes(d, 1).layerColour = SourceColour{1, 1, 0, 1};
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter source(&document, d);
  ZILKGenericLayerImporter list;
  Seed(list);

  for (int f : {0, 1}) {
    EXPECT_TRUE(
        list.AddEntityToLayer(LayImpSourceFace(f), faces_[f], Attributes(source)).IsSuccess())
        << "face " << f;
  }

  int count = 0;
  ASSERT_TRUE(list.GetNumberOfLayers(count).IsSuccess());
  ASSERT_EQ(count, 1);
  ZILKGenericLayer* layer = nullptr;
  ASSERT_TRUE(list.GetLayerAt(0, layer).IsSuccess());
  const LayImpProperties p = LayImpRead(*layer);
  EXPECT_EQ(p.id, 7);
  EXPECT_EQ(p.name, "Walls");
  const float green[4] = {0, 1, 0, 1};
  LayImpExpectColour(p, green);
  EXPECT_TRUE(p.current);
  int entities = -1;
  (void)layer->GetNumberOfEntities(entities);
  EXPECT_EQ(entities, 0) << "membership is carried by the entities' attributes";

  bool filled = false;
  EXPECT_TRUE(Ps_DocumentTag::GetLayerAttMap()->Get(layer, filled));
  EXPECT_TRUE(filled);
  // The store lists the layer once and owns it.
  EXPECT_EQ(LayImpStoreLayersNumbered(7), 1);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 1);

  EXPECT_EQ(LayImpLayerNumberOf(faces_[0]), 7);
  EXPECT_EQ(LayImpLayerNumberOf(faces_[1]), 7);
  EXPECT_EQ(LayImpLayerNameOf(faces_[0]), "Walls");
  EXPECT_EQ(LayImpLayerNameOf(faces_[1]), "Second");
  EXPECT_EQ(LayImpLayerNumberOf(faces_[2]), -1);
}

// A layer of the store: left alone unless the document's map holds it as not yet filled, in which
// case the first entity on it fills it, once. Entities on it get their attributes either way.
TEST_F(LayImpSession, AStoreLayerChangesOnlyWhenTheMapHoldsItUnfilled) {
  struct Case {
    const char* what;
    std::optional<bool> mapEntry;
    bool filledFromSource;
  };
  const Case cases[] = {
      {"not in the map", std::nullopt, false},
      {"in the map, filled", true, false},
      {"in the map, not filled", false, true},
  };
  const SourceDescription d = LayImpBoxOnSeven();
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter source(&document, d);
  int face = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The caller's own layer, registered in the store: it stays the caller's.
    const float red[4] = {1, 0, 0, 1};
    auto mine = std::make_unique<ZILKGenericLayer>(7, "Mine", red, false, 0, nullptr);
    Ps_DocumentTag::GetLayers().Clear();
    Ps_DocumentTag::GetLayerAttMap()->Clear();
    ASSERT_TRUE(Ps_DocumentTag::AddLayer(mine.get()));
    if (c.mapEntry) Ps_DocumentTag::GetLayerAttMap()->Add(mine.get(), *c.mapEntry);
    ZILKGenericLayerImporter list;
    Seed(list);

    // Two entities on it: at most the first fills it.
    for (int k = 0; k < 2; ++k, ++face) {
      (void)list.AddEntityToLayer(LayImpSourceFace(k), faces_[face], Attributes(source));
      EXPECT_EQ(LayImpLayerNumberOf(faces_[face]), 7);
      EXPECT_EQ(LayImpLayerNameOf(faces_[face]), "Walls");
    }

    int count = 0;
    ASSERT_TRUE(list.GetNumberOfLayers(count).IsSuccess());
    EXPECT_EQ(count, 1) << "no second layer 7";
    const LayImpProperties p = LayImpRead(*mine);
    EXPECT_EQ(p.name, c.filledFromSource ? "Walls" : "Mine");
    const float green[4] = {0, 1, 0, 1};
    LayImpExpectColour(p, c.filledFromSource ? green : red);
    EXPECT_EQ(p.current, c.filledFromSource);
    EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 0) << "the caller's layer stays its own";
    Ps_DocumentTag::GetLayers().Clear();
    Ps_DocumentTag::GetLayerAttMap()->Clear();
  }
}

// An entity without a layer number (none, or -1): no layer attribute and no layer, but the layer
// name the source gives still reaches the entity.
TEST_F(LayImpSession, AnEntityWithoutALayerNumberGetsItsLayerNameOnly) {
  struct Case {
    const char* what;
    std::optional<int> layer;
    std::optional<std::string> layerName;
    ZILPResult expected;
  };
  const Case cases[] = {
      {"layer -1 with a name", -1, "Loose", zilk_result::kSuccess},
      {"no layer, a name", std::nullopt, "Loose", zilk_result::kSuccess},
      {"layer -1, no name", -1, std::nullopt, zilk_result::kNullArgument},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    SourceDescription d = zilktest::BoxDescription(1, 1, 1);
    LayImpFaceAttributes(d, 0).layer = c.layer;
    LayImpFaceAttributes(d, 0).layerName = c.layerName;
    zilktest::ScriptedSourceDocument document(d);
    zilktest::ScriptedSourceExporter source(&document, d);
    ZILKGenericLayerImporter list;
    Seed(list);

    EXPECT_EQ(list.AddEntityToLayer(LayImpSourceFace(0), faces_[i], Attributes(source)).Code(),
              c.expected.Code());
    EXPECT_EQ(LayImpLayerNumberOf(faces_[i]), -1);
    EXPECT_EQ(LayImpLayerNameOf(faces_[i]), c.layerName);
    int count = -1;
    ASSERT_TRUE(list.GetNumberOfLayers(count).IsSuccess());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Ps_DocumentTag::GetLayers().IsEmpty());
  }
}

// An exporter that is not one of the toolkit's own gives layer numbers only: the new layer has its
// id and the defaults, and the entity no layer name.
TEST_F(LayImpSession, APlainExporterGivesTheNewLayerItsIdOnly) {
  SourceDescription d = LayImpBoxOnSeven();
  LayImpFaceAttributes(d, 0).layerName = "Walls";
  d.toolkitAttributes = false;
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter source(&document, d);
  ASSERT_FALSE(Attributes(source)->IsVantorExporter());
  ZILKGenericLayerImporter list;
  Seed(list);

  EXPECT_EQ(list.AddEntityToLayer(LayImpSourceFace(0), faces_[0], Attributes(source)).Code(),
            zilk_result::kNullArgument);
  ZILKGenericLayer* layer = nullptr;
  ASSERT_TRUE(list.FindLayer(7, layer).IsSuccess());
  const LayImpProperties p = LayImpRead(*layer);
  EXPECT_EQ(p.id, 7);
  EXPECT_EQ(p.name, "");
  const float unset[4] = {-1, -1, -1, -1};
  LayImpExpectColour(p, unset);
  EXPECT_FALSE(p.current);
  EXPECT_EQ(LayImpLayerNumberOf(faces_[0]), 7);
  EXPECT_EQ(LayImpLayerNameOf(faces_[0]), std::nullopt);
  // By number the plain exporter answers nothing either.
  ZILKGenericLayer other;
  EXPECT_TRUE(list.InitLayerFromNumber(&other, Attributes(source), 7).IsFailure());
}

// An attribute the kernel refuses to write makes the answer a failure. A refused layer number
// leaves the entity on no layer, and no layer is made for it (the layer name still goes on); a
// refused layer name leaves the entity without one.
TEST_F(LayImpSession, AnAttributeTheKernelRefusesMakesTheAnswerAFailure) {
  struct Case {
    const char* refused;
    int number;
    std::optional<std::string> name;
    int layersMade;
  };
  const Case cases[] = {
      {"ZILKMILAttribSetIntegers", -1, "Walls", 0},
      {"ZILKMILAttribSetString", 7, std::nullopt, 1},
  };
  const SourceDescription d = LayImpBoxOnSeven();
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter source(&document, d);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.refused);
    ZILKGenericLayerImporter list;
    Seed(list);

    zilkmil::test::InjectResult(c.refused, zilkmil::kResultInternalError, 1);
    EXPECT_EQ(list.AddEntityToLayer(LayImpSourceFace(0), faces_[i], Attributes(source)).Code(),
              zilk_result::kFailure);
    zilkmil::test::ClearInjections();
    EXPECT_EQ(LayImpLayerNumberOf(faces_[i]), c.number);
    EXPECT_EQ(LayImpLayerNameOf(faces_[i]), c.name);
    EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), c.layersMade);
  }

  // The next face on the layer is placed as usual, on the one layer 7.
  ZILKGenericLayerImporter list;
  Seed(list);
  EXPECT_TRUE(
      list.AddEntityToLayer(LayImpSourceFace(1), faces_[2], Attributes(source)).IsSuccess());
  EXPECT_EQ(LayImpLayerNumberOf(faces_[2]), 7);
  EXPECT_EQ(LayImpStoreLayersNumbered(7), 1);
}

// A call without an entity, a source or an exporter does nothing at all.
TEST_F(LayImpSession, AddEntityToLayerWithoutItsArgumentsDoesNothing) {
  const SourceDescription d = LayImpBoxOnSeven();
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter source(&document, d);
  ZILKGenericLayerImporter list;
  Seed(list);
  struct Case {
    void* source;
    int tag;
    ZILKAttributeExporter* exporter;
  };
  const Case cases[] = {{LayImpSourceFace(0), 0, Attributes(source)},
                        {nullptr, faces_[0], Attributes(source)},
                        {LayImpSourceFace(0), faces_[0], nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.AddEntityToLayer(c.source, c.tag, c.exporter).Code(), zilk_result::kAborted);
  }
  EXPECT_EQ(LayImpLayerNumberOf(faces_[0]), -1);
  EXPECT_TRUE(Ps_DocumentTag::GetLayers().IsEmpty());
}

// GetLayerAt hands out only listed layers with an id: a layer still at -1 answers a failure and a
// null layer (so a filter of all layers never gets it); a null entry or an index outside answers
// a failure and leaves the out value alone.
TEST_F(LayImpSession, GetLayerAtHandsOutNumberedLayersOnly) {
  ZILKGenericLayer unnumbered;
  ZILKGenericLayer numbered;
  ASSERT_TRUE(numbered.SetLayerId(3).IsSuccess());
  ZILKDynamicArray<ZILKGenericLayer*> layers;
  layers.Add(&unnumbered);
  layers.Add(nullptr);
  layers.Add(&numbered);
  ZILKGenericLayerImporter list;
  ASSERT_TRUE(list.SetLayers(layers));

  ZILKGenericLayer sentinel;
  struct Case {
    int index;
    bool found;
    ZILKGenericLayer* expected;
  };
  const Case cases[] = {
      {0, false, nullptr},   {1, false, &sentinel},  {2, true, &numbered},
      {3, false, &sentinel}, {-1, false, &sentinel},
  };
  for (const Case& c : cases) {
    ZILKGenericLayer* layer = &sentinel;
    const ZILPResult r = list.GetLayerAt(c.index, layer);
    EXPECT_EQ(r.Code(), c.found ? zilk_result::kSuccess : zilk_result::kFailure) << c.index;
    EXPECT_EQ(layer, c.expected) << c.index;
  }
  // Look-ups skip the null entry and find the first layer with the id.
  ZILKGenericLayer* found = &sentinel;
  EXPECT_TRUE(list.FindLayer(3, found).IsSuccess());
  EXPECT_EQ(found, &numbered);
  EXPECT_TRUE(list.FindLayer(4, found).IsFailure());
  EXPECT_EQ(found, nullptr);
  int current = 42;
  EXPECT_TRUE(list.GetCurrentLayer(current).IsFailure());
  EXPECT_EQ(current, 42);
  EXPECT_TRUE(list.SetCurrentLayer(3).IsSuccess());
  EXPECT_TRUE(list.SetCurrentLayer(5).IsFailure());
  EXPECT_TRUE(list.GetCurrentLayer(current).IsSuccess());
  EXPECT_EQ(current, 3);
}

// The layer an entity's own layer attribute names: made once (and owned by the store), listing
// every entity added to it; an entity without a usable number is refused.
TEST_F(LayImpSession, AddEntityToLayerByAttributeListsTheEntitiesOnTheirLayer) {
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(faces_[0], 5));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(faces_[1], 5));
  ZILKGenericLayerImporter list;
  Seed(list);

  EXPECT_TRUE(list.AddEntityToLayerByAttribute(faces_[0]).IsSuccess());
  EXPECT_TRUE(list.AddEntityToLayerByAttribute(faces_[1]).IsSuccess());
  EXPECT_TRUE(list.AddEntityToLayerByAttribute(0).IsFailure());
  EXPECT_TRUE(list.AddEntityToLayerByAttribute(faces_[2]).IsFailure()) << "no layer attribute";

  ZILKGenericLayer* layer = nullptr;
  ASSERT_TRUE(list.FindLayer(5, layer).IsSuccess());
  int count = 0;
  ASSERT_TRUE(layer->GetNumberOfEntities(count).IsSuccess());
  ASSERT_EQ(count, 2);
  int tag = 0;
  EXPECT_TRUE(layer->GetEntityAt(0, tag).IsSuccess());
  EXPECT_EQ(tag, faces_[0]);
  EXPECT_TRUE(layer->GetEntityAt(1, tag).IsSuccess());
  EXPECT_EQ(tag, faces_[1]);
  ASSERT_TRUE(list.GetNumberOfLayers(count).IsSuccess());
  EXPECT_EQ(count, 1);
  EXPECT_EQ(LayImpStoreLayersNumbered(5), 1);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 1);
}

// A layer a filter names: numbered, listed, filled by number when the source knows the number,
// and recorded in the map as filled or not; an unfilled one is filled by the first entity on it.
TEST_F(LayImpSession, AddLayerForFilterFillsByNumberAndRecordsWhetherItCould) {
  SourceDescription d = LayImpBoxOnSeven();
  d.layers[9] = {"Nine", SourceColour{0, 0, 1, 1}, false};
  LayImpFaceAttributes(d, 0).layer = 4;
  LayImpFaceAttributes(d, 0).layerName = "Four from a face";
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter source(&document, d);
  ZILKGenericLayerImporter list;
  Seed(list);

  auto* nine = new ZILKGenericLayer();  // the filter import's; the store takes it
  auto* four = new ZILKGenericLayer();
  ASSERT_TRUE(list.AddLayerForFilter(nine, 9, Attributes(source)).IsSuccess());
  ASSERT_TRUE(list.AddLayerForFilter(four, 4, Attributes(source)).IsSuccess());
  EXPECT_TRUE(list.AddLayerForFilter(nullptr, 5, Attributes(source)).IsFailure());

  const LayImpProperties p9 = LayImpRead(*nine);
  EXPECT_EQ(p9.id, 9);
  EXPECT_EQ(p9.name, "Nine");
  const float blue[4] = {0, 0, 1, 1};
  LayImpExpectColour(p9, blue);
  bool filled = false;
  EXPECT_TRUE(Ps_DocumentTag::GetLayerAttMap()->Get(nine, filled));
  EXPECT_TRUE(filled);
  EXPECT_TRUE(Ps_DocumentTag::GetLayerAttMap()->Get(four, filled));
  EXPECT_FALSE(filled) << "the source knows nothing of layer 4 by number";
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 2);

  // The first entity on layer 4 fills it.
  EXPECT_TRUE(
      list.AddEntityToLayer(LayImpSourceFace(0), faces_[0], Attributes(source)).IsSuccess());
  EXPECT_EQ(LayImpRead(*four).name, "Four from a face");
  EXPECT_TRUE(Ps_DocumentTag::GetLayerAttMap()->Get(four, filled));
  EXPECT_TRUE(filled);
  int count = 0;
  ASSERT_TRUE(list.GetNumberOfLayers(count).IsSuccess());
  EXPECT_EQ(count, 2);

  // A layer the store lists already keeps its owner: no second adoption, no second listing.
  ASSERT_TRUE(list.AddLayerForFilter(nine, 9, Attributes(source)).IsSuccess());
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 2);
  EXPECT_EQ(LayImpStoreLayersNumbered(9), 1);
}

// Every layer the import made belongs to the store, which deletes it at the session's last stop:
// nothing the import made is left (under the sanitizer, no leak and no second delete either).
TEST_F(LayImpSession, TheLastStopDeletesEveryLayerTheImportMade) {
  const SourceDescription d = LayImpBoxOnSeven();
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter source(&document, d);
  ASSERT_EQ(ConnectorStartup(), 0);  // a nested start: the store lives on until the last stop
  {
    ZILKGenericLayerImporter list;
    Seed(list);
    (void)list.AddEntityToLayer(LayImpSourceFace(0), faces_[0], Attributes(source));
    (void)list.AddEntityToLayer(LayImpSourceFace(1), faces_[1], Attributes(source));
    ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(faces_[2], 5));
    ASSERT_TRUE(list.AddEntityToLayerByAttribute(faces_[2]).IsSuccess());
    ASSERT_TRUE(list.AddLayerForFilter(new ZILKGenericLayer(), 9, Attributes(source)).IsSuccess());
  }
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 3);
  EXPECT_EQ(Ps_DocumentTag::GetLayers().Count(), 3);

  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 3) << "not the last stop";
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 0);
  EXPECT_TRUE(Ps_DocumentTag::GetLayers().IsEmpty());
  EXPECT_EQ(Ps_DocumentTag::GetLayerAttMap()->Count(), 0);
}

}  // namespace
