// The document-feature importer made by the document's factory: the active coordinate system as
// every body's and assembly's work coordinate system with the origin scaled by the translation,
// the layer filters with their layers in the layer store (deleted at the last stop), and the
// notes as groups on the document's point body that travel through the document's file.
#include "representation/exchange/zilkgenericdocfeatureimporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_document.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attgrouptype.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attwcs.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/ps_attpmi.h"
#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/scripted_docfeature.h"

namespace {

using zilktest::DocFeatureScript;
using zilktest::ScriptedDocFeatureExporter;

class DocFeatureImport : public TopologySession {
 protected:
  // Imports through the importer the document's factory makes, as the framework does.
  static void RunImport(Ps_DocumentTag& target, ZILKExportRepresentation& exporter) {
    ZILKImportRepresentation* made = nullptr;
    ASSERT_TRUE(target.GetVantorImportRep(ZILKRepType("DocumentFeature"), made).IsSuccess());
    ZILKHandle<ZILKImportRepresentation> importer(made);
    ASSERT_NE(dynamic_cast<ZILKGenericDocFeatureImporter*>(made), nullptr);
    EXPECT_TRUE(importer->Import(&exporter).IsSuccess());
  }
};

// ---- Work coordinate systems --------------------------------------------------------------------

// Three systems of which the second is active: every body and every assembly gets the second's
// axes and its origin times the translation's scale factor; without a translation context the
// origin keeps its length (a factor of 0 would put every origin at zero).
TEST_F(DocFeatureImport, ActiveSystemBecomesEveryWorkCoordinateSystemWithTheOriginScaled) {
  DocFeatureScript script;
  script.systems.push_back({zilktest::Translation(7, 7, 7), false});
  // A quarter turn about z, at (1, 2, 3).
  script.systems.push_back({{0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3}, true});
  script.systems.push_back({zilktest::Translation(9, 9, 9), false});
  const struct {
    const char* name;
    bool context;
    double factor;
  } cases[] = {{"doubled", true, 2.0}, {"kept", true, 1.0}, {"no context", false, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZILKConverter converter;
    zilktest::ScriptedSourceDocument source{zilktest::SourceDescription()};
    if (c.context) {
      ASSERT_TRUE(converter.SetScaleFactor(c.factor).IsSuccess());
      ASSERT_TRUE(source.SetTranslationContext(&converter).IsSuccess());
    }
    ScriptedDocFeatureExporter exporter(&source, script);
    Ps_DocumentTag target(false, true);
    target.SetNativeDocumentCaptive(false);
    const int bodies[] = {MakeBox(), MakeBox()};
    int assembly = 0;
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
    for (int entity : {bodies[0], bodies[1], assembly}) ASSERT_TRUE(target.AddEntity(entity));

    RunImport(target, exporter);

    const double scale = c.context ? c.factor : 1.0;
    const int def = Ps_AttWcs::Instance().GetAttribDef();
    for (int entity : {bodies[0], bodies[1], assembly}) {
      SCOPED_TRACE(entity);
      std::vector<ZILKMILVector> vectors;
      ASSERT_TRUE(Ps_AttribRead::Vectors(entity, def, 0, vectors));
      ASSERT_EQ(vectors.size(), 4u);
      EXPECT_EQ(vectors[0], (ZILKMILVector{1 * scale, 2 * scale, 3 * scale}));
      EXPECT_EQ(vectors[1], (ZILKMILVector{0, 1, 0}));
      EXPECT_EQ(vectors[2], (ZILKMILVector{-1, 0, 0}));
      EXPECT_EQ(vectors[3], (ZILKMILVector{0, 0, 1}));
    }
    const int all[] = {bodies[0], bodies[1], assembly};
    ASSERT_EQ(ZILKMILDeleteEntity(3, all), zilkmil::kResultOk);
  }
}

// Several active systems are each set in turn; an entity holds one work coordinate system, so the
// later ones are refused and the first active one stays, and the import still answers success.
TEST_F(DocFeatureImport, WithSeveralActiveSystemsTheFirstStays) {
  DocFeatureScript script;
  script.systems.push_back({zilktest::Translation(4, 5, 6), true});
  script.systems.push_back({zilktest::Translation(7, 8, 9), true});
  ScriptedDocFeatureExporter exporter(nullptr, script);
  Ps_DocumentTag target(false, true);
  target.SetNativeDocumentCaptive(false);
  const int body = MakeBox();
  ASSERT_TRUE(target.AddEntity(body));
  RunImport(target, exporter);
  const int def = Ps_AttWcs::Instance().GetAttribDef();
  Ps_KernelArray<int> attribs;
  ASSERT_EQ(ZILKMILEntityGetAttribs(body, def, attribs.count(), attribs.out()), zilkmil::kResultOk);
  EXPECT_EQ(attribs.Count(), 1);
  std::vector<ZILKMILVector> vectors;
  ASSERT_TRUE(Ps_AttribRead::Vectors(body, def, 0, vectors));
  ASSERT_EQ(vectors.size(), 4u);
  EXPECT_EQ(vectors[0], (ZILKMILVector{4, 5, 6}));
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), zilkmil::kResultOk);
}

// ---- Layer filters ------------------------------------------------------------------------------

// A filter of type 0 takes every layer with an id (not the one still at -1); a filter listing a
// layer nobody has makes it, named and coloured by number; both filters and the made layer are in
// the store, which deletes what the import made at the last stop, once.
TEST_F(DocFeatureImport, FiltersTakeTheirLayersAndTheStoreDeletesWhatTheImportMade) {
  ZILKGenericLayer one, two, five, unnumbered;
  ASSERT_TRUE(one.SetLayerId(1).IsSuccess());
  ASSERT_TRUE(two.SetLayerId(2).IsSuccess());
  ASSERT_TRUE(five.SetLayerId(5).IsSuccess());
  for (ZILKGenericLayer* layer : {&one, &unnumbered, &two, &five}) {
    ASSERT_TRUE(Ps_DocumentTag::AddLayer(layer));
  }

  DocFeatureScript script;
  script.filters.push_back({"All", ZILK_LayerFilterType_AllLayers, true, {2}});
  script.filters.push_back({"Nine and two", ZILK_LayerFilterType_Listed, false, {9, 2}});
  script.layers[9] = {"Nine", {{0.25, 0.5, 0.75, 1.0}}, false};
  ScriptedDocFeatureExporter exporter(nullptr, script);
  Ps_DocumentTag target(false, true);
  RunImport(target, exporter);

  const ZILKDynamicArray<ZILKGenericLayerFilter*>& filters = Ps_DocumentTag::GetLayerFilters();
  ASSERT_EQ(filters.Count(), 2);
  auto layersOf = [](const ZILKGenericLayerFilter* filter) {
    std::vector<ZILKGenericLayer*> layers;
    int count = 0;
    EXPECT_TRUE(filter->GetNumLayers(count).IsSuccess());
    for (int i = 0; i < count; ++i) {
      ZILKGenericLayer* layer = nullptr;
      EXPECT_TRUE(filter->GetLayerAt(i, layer).IsSuccess());
      layers.push_back(layer);
    }
    return layers;
  };
  wchar_t* name = nullptr;
  ASSERT_TRUE(filters[0]->GetName(name).IsSuccess());
  EXPECT_EQ(std::wstring(name), L"All");
  bool current = false;
  ASSERT_TRUE(filters[0]->IsCurrent(current).IsSuccess());
  EXPECT_TRUE(current);

  const std::vector<ZILKGenericLayer*> listed = layersOf(filters[1]);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1], &two) << "a layer the document has is taken, not made again";
  ZILKGenericLayer* nine = listed[0];
  // All layers once the filters are read: the document's with an id, then the one made for the
  // listing filter; the source's own list (layer 2) is not read for it.
  EXPECT_EQ(layersOf(filters[0]), (std::vector<ZILKGenericLayer*>{&one, &two, &five, nine}));
  int id = -1;
  ASSERT_TRUE(nine->GetLayerId(id).IsSuccess());
  EXPECT_EQ(id, 9);
  wchar_t* nineName = nullptr;
  ASSERT_TRUE(nine->GetLayerName(nineName).IsSuccess());
  EXPECT_EQ(std::wstring(nineName), L"Nine");
  delete[] nineName;
  float colour[4] = {};
  ASSERT_TRUE(nine->GetLayerColorRGBA(colour).IsSuccess());
  EXPECT_FLOAT_EQ(colour[0], 0.25f);
  EXPECT_FLOAT_EQ(colour[2], 0.75f);
  EXPECT_TRUE(Ps_DocumentTag::GetLayers().Contains(nine));
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 1);

  // The last stop empties the store and deletes the made layer and both filters (under the
  // sanitizer: no leak and no second delete).
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 0);
  EXPECT_TRUE(Ps_DocumentTag::GetLayers().IsEmpty());
  EXPECT_TRUE(Ps_DocumentTag::GetLayerFilters().IsEmpty());
}

// ---- Notes --------------------------------------------------------------------------------------

DocFeatureScript DocFeatNotes() {
  DocFeatureScript script;
  script.notes.push_back({"Hole", {{"Depth", "12.5", 2}, {"Thread", "M6", 5}}});
  script.notes.push_back({"Empty", {}});  // no parameter: no group
  script.notes.push_back({"Slot", {{"Width", "4", 3}}});
  return script;
}

// One parameter note as read from the kernel: name, value, value type.
struct DocFeatNote {
  std::string name;
  std::string value;
  int type = 0;
  bool operator==(const DocFeatNote& o) const {
    return name == o.name && value == o.value && type == o.type;
  }
};

std::string DocFeatText(int attrib, int field) {
  char16_t* text = nullptr;
  EXPECT_EQ(ZILKMILAttribGetUniCodeString(attrib, field, &text), zilkmil::kResultOk);
  const std::string utf8 = text != nullptr ? ZILKString(text).ToUTF8() : std::string();
  if (text != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(text), zilkmil::kResultOk);
  }
  return utf8;
}

// Every note attribute of a group, in the kernel's order.
std::vector<DocFeatNote> DocFeatNotesOf(int group) {
  Ps_KernelArray<int> attribs;
  EXPECT_EQ(ZILKMILEntityGetAttribs(group, Ps_AttNote::Instance().GetAttribDef(), attribs.count(),
                                    attribs.out()),
            zilkmil::kResultOk);
  std::vector<DocFeatNote> notes;
  for (int i = 0; i < attribs.Count(); ++i) {
    const int attrib = attribs.Data()[i];
    DocFeatNote note{DocFeatText(attrib, 0), DocFeatText(attrib, 1), -1};
    EXPECT_EQ(ZILKMILAttribGetIthInteger(attrib, 2, 0, &note.type), zilkmil::kResultOk);
    notes.push_back(note);
  }
  return notes;
}

TEST_F(DocFeatureImport, NotesComeOnlyWhenAttributesAreTransferred) {
  ScriptedDocFeatureExporter exporter(nullptr, DocFeatNotes());
  Ps_DocumentTag target(false, true);
  const std::string before = zilkmil::test::DumpPartition(partition_);
  RunImport(target, exporter);
  EXPECT_EQ(target.GetNumberOfSolids(), 0);
  EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
}

// Each note with parameters is one group on the document's one point body, with a note
// attribute per parameter, group type 9 and the note's name; saved and read back, they remain.
TEST_F(DocFeatureImport, EachNoteIsOneGroupOnThePointBodyAndSurvivesTheFile) {
  ASSERT_TRUE(Ps_OptionDoc::TransferAttribute->SetValue(true).IsSuccess());
  zilkmil::testing::TempFolder folder;
  const std::string path = folder.File("notes.x_t");
  auto document = [&path](bool source) {
    ZILKDocumentHandle doc(new Ps_DocumentTag(source, !source));
    EXPECT_TRUE(
        doc->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
    return doc;
  };
  const struct {
    std::wstring note;
    std::vector<DocFeatNote> parameters;
  } expected[] = {{L"Hole", {{"Depth", "12.5", 2}, {"Thread", "M6", 5}}},
                  {L"Slot", {{"Width", "4", 3}}}};
  auto check = [&](Ps_DocumentTag& doc) {
    ASSERT_EQ(doc.GetNumberOfSolids(), 1) << "one point body for both notes";
    const std::vector<int> groups = GroupsOf(doc.GetSolidAt(0)->GetTag());
    ASSERT_EQ(groups.size(), std::size(expected));
    for (size_t g = 0; g < groups.size(); ++g) {
      SCOPED_TRACE(g);
      int type = -1;
      EXPECT_TRUE(Ps_AttGroupType::Instance().Get(groups[g], type));
      EXPECT_EQ(type, 9);
      ZILKString name;
      EXPECT_TRUE(ZILKGenericAttUnicodeName::Instance().Get(groups[g], name));
      EXPECT_EQ(name, ZILKString(expected[g].note.c_str()));
      EXPECT_EQ(DocFeatNotesOf(groups[g]), expected[g].parameters);
    }
  };
  {
    ZILKDocumentHandle target = document(false);
    ScriptedDocFeatureExporter exporter(nullptr, DocFeatNotes());
    RunImport(*static_cast<Ps_DocumentTag*>(target.Get()), exporter);
    check(*static_cast<Ps_DocumentTag*>(target.Get()));
    ASSERT_TRUE(target->DoSave().IsSuccess());
  }
  ZILKDocumentHandle source = document(true);
  ASSERT_TRUE(source->DoLoadHeader().IsSuccess());
  check(*static_cast<Ps_DocumentTag*>(source.Get()));
}

}  // namespace
