// The document-feature exporter: layer filters registered in the layer store come out with their
// names, types, flags and layer ids; pointers the store does not hold, indexes outside and filters
// whose own accessors fail answer 0x1000001 without reading anything or writing an output; the
// features this connector does not offer are refused.
#include "representation/exchange/zilkgenericdocfeatureexporter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connector_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/zilkgenericapi.h"
#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"

namespace {

constexpr uint32_t kDfeFailure = zilk_result::kFailure;

// Layers and filters of the tests, registered in the store by the fixture; the store holds their
// pointers only, so they live in the fixture.
class DocFeatureExport : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    if (HasFatalFailure()) return;
    ZILKGenericLayer* both[] = {&layer3_, &layer9_};
    listed_ = std::make_unique<ZILKGenericLayerFilter>(
        "Visible", true, ZILKGenericLayerFilter::LayerFilterType_Listed, 2, both);
    ZILKGenericLayer* one[] = {&layer9_};
    excluded_ = std::make_unique<ZILKGenericLayerFilter>(
        "Hidden", false, ZILKGenericLayerFilter::LayerFilterType_Excluded, 1, one);
    ZILKGenericLayerFilter* filters[] = {listed_.get(), excluded_.get()};
    ASSERT_TRUE(ZILKGenericApi::SetLayerFilters(2, filters));
  }

  ZILKGenericLayer layer3_{3, "three", nullptr, false, 0, nullptr};
  ZILKGenericLayer layer9_{9, "nine", nullptr, true, 0, nullptr};
  std::unique_ptr<ZILKGenericLayerFilter> listed_;
  std::unique_ptr<ZILKGenericLayerFilter> excluded_;
  Ps_DocumentTag document_{true, false};
  ZILKGenericDocFeatureExporter exporter_{&document_};
};

struct DfeFilterView {
  std::string name;
  ZILK_LayerFilterType type = ZILK_LayerFilterType_AllLayers;
  bool current = false;
  std::vector<int> layers;
};

// Everything the toolkit reads of the store's filters, in the order it reads it.
std::vector<DfeFilterView> DfeReadFilters(ZILKGenericDocFeatureExporter& exporter) {
  std::vector<DfeFilterView> views;
  int count = -1;
  EXPECT_TRUE(exporter.GetNumberLayerFilters(count).IsSuccess());
  for (int i = 0; i < count; ++i) {
    void* filter = nullptr;
    EXPECT_TRUE(exporter.GetIthLayerFilter(i, filter).IsSuccess()) << i;
    DfeFilterView view;
    ZILKString name;
    EXPECT_TRUE(exporter.GetLayerFilterName(filter, name).IsSuccess()) << i;
    view.name = name.ToUTF8();
    EXPECT_TRUE(exporter.GetLayerFilterType(filter, view.type).IsSuccess()) << i;
    EXPECT_TRUE(exporter.GetIsLayerFilterCurrent(filter, view.current).IsSuccess()) << i;
    int layers = -1;
    EXPECT_TRUE(exporter.GetNumberOfLayersInLayerFilter(filter, layers).IsSuccess()) << i;
    for (int j = 0; j < layers; ++j) {
      int id = -1;
      EXPECT_TRUE(exporter.GetIthLayerInLayerFilter(filter, j, id).IsSuccess()) << i << " " << j;
      view.layers.push_back(id);
    }
    views.push_back(view);
  }
  return views;
}

TEST_F(DocFeatureExport, RegisteredFiltersComeOutWithNamesTypesFlagsAndLayerIds) {
  const std::vector<DfeFilterView> views = DfeReadFilters(exporter_);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].name, "Visible");
  EXPECT_EQ(views[0].type, ZILK_LayerFilterType_Listed);
  EXPECT_TRUE(views[0].current);
  EXPECT_EQ(views[0].layers, (std::vector<int>{3, 9}));
  EXPECT_EQ(views[1].name, "Hidden");
  EXPECT_EQ(views[1].type, ZILK_LayerFilterType_Excluded);
  EXPECT_FALSE(views[1].current);
  EXPECT_EQ(views[1].layers, (std::vector<int>{9}));

  void* second = nullptr;
  ASSERT_TRUE(exporter_.GetIthLayerFilter(1, second).IsSuccess());
  EXPECT_EQ(second, excluded_.get());
  // The filter handed in by reference is left as it is.
  void* filter = second;
  int layers = 0;
  ASSERT_TRUE(exporter_.GetNumberOfLayersInLayerFilter(filter, layers).IsSuccess());
  EXPECT_EQ(filter, second);

  // A copy reads the same document and the same store.
  ZILKGenericDocFeatureExporter copy(exporter_);
  EXPECT_EQ(copy.GetSourceDocument(), &document_);
  EXPECT_EQ(copy.GetDocument(), &document_);
  EXPECT_EQ(DfeReadFilters(copy).size(), 2u);
}

TEST_F(DocFeatureExport, ADefaultFilterIsListedAndNotCurrent) {
  ZILKGenericLayerFilter plain;
  ZILKGenericLayerFilter* filters[] = {&plain};
  ASSERT_TRUE(ZILKGenericApi::SetLayerFilters(1, filters));
  void* filter = nullptr;
  ASSERT_TRUE(exporter_.GetIthLayerFilter(0, filter).IsSuccess());
  ZILK_LayerFilterType type = ZILK_LayerFilterType_AllLayers;
  bool current = true;
  EXPECT_TRUE(exporter_.GetLayerFilterType(filter, type).IsSuccess());
  EXPECT_TRUE(exporter_.GetIsLayerFilterCurrent(filter, current).IsSuccess());
  EXPECT_EQ(type, ZILK_LayerFilterType_Listed);
  EXPECT_FALSE(current);
  int layers = -1;
  EXPECT_TRUE(exporter_.GetNumberOfLayersInLayerFilter(filter, layers).IsSuccess());
  EXPECT_EQ(layers, 0);
}

// The per-filter questions of the toolkit, each asked of one pointer; the answer's code. The
// outputs start at sentinel values and must keep them on a failure.
struct DfeQuestion {
  const char* what;
  std::function<uint32_t(ZILKGenericDocFeatureExporter&, void*, int index)> ask;
};

const DfeQuestion kDfeQuestions[] = {
    {"layer count",
     [](ZILKGenericDocFeatureExporter& x, void* f, int) {
       int count = -7;
       const ZILPResult result = x.GetNumberOfLayersInLayerFilter(f, count);
       EXPECT_TRUE(result.IsSuccess() || count == -7) << "count written on a failure";
       return result.Code();
     }},
    {"layer id",
     [](ZILKGenericDocFeatureExporter& x, void* f, int index) {
       int id = -7;
       const ZILPResult result = x.GetIthLayerInLayerFilter(f, index, id);
       EXPECT_TRUE(result.IsSuccess() || id == -7) << "id written on a failure";
       return result.Code();
     }},
    {"type",
     [](ZILKGenericDocFeatureExporter& x, void* f, int) {
       ZILK_LayerFilterType type = ZILK_LayerFilterType_Excluded;
       const ZILPResult result = x.GetLayerFilterType(f, type);
       EXPECT_TRUE(result.IsSuccess() || type == ZILK_LayerFilterType_Excluded)
           << "type written on a failure";
       return result.Code();
     }},
    {"name",
     [](ZILKGenericDocFeatureExporter& x, void* f, int) {
       ZILKString name("untouched");
       const ZILPResult result = x.GetLayerFilterName(f, name);
       EXPECT_TRUE(result.IsSuccess() || name == ZILKString("untouched"))
           << "name written on a failure";
       return result.Code();
     }},
    {"current",
     [](ZILKGenericDocFeatureExporter& x, void* f, int) {
       bool current = true;
       const ZILPResult result = x.GetIsLayerFilterCurrent(f, current);
       EXPECT_TRUE(result.IsSuccess() || current) << "flag written on a failure";
       return result.Code();
     }},
};

// Pointers that are not filters of the store are refused before anything is read through them:
// under the sanitizer build a read through the made-up addresses would stop the test.
TEST_F(DocFeatureExport, PointersTheStoreDoesNotHoldAreRefusedUnread) {
  ZILKGenericLayerFilter outsider("Outsider", true, ZILKGenericLayerFilter::LayerFilterType_Listed,
                                  0, nullptr);
  int notAFilter = 0;
  void* freed = nullptr;
  {
    auto gone = std::make_unique<ZILKGenericLayerFilter>();
    freed = gone.get();
  }
  const struct {
    const char* what;
    void* pointer;
  } pointers[] = {
      {"null", nullptr},
      {"a filter the store does not list", &outsider},
      {"an int", &notAFilter},
      {"a layer", &layer3_},
      {"a made-up address", reinterpret_cast<void*>(uintptr_t{0x10})},
      {"a filter already deleted", freed},
  };
  for (const auto& p : pointers) {
    for (const DfeQuestion& q : kDfeQuestions) {
      SCOPED_TRACE(std::string(p.what) + ", " + q.what);
      EXPECT_EQ(q.ask(exporter_, p.pointer, 0), kDfeFailure);
    }
  }
}

// Filters held by the store whose own accessors fail, and indexes outside a filter's layers.
TEST_F(DocFeatureExport, FailingFilterAccessorsAndIndexesOutsideAnswerFailure) {
  ZILKGenericLayerFilter unnamed;  // no name; an empty layer list
  ZILKGenericLayerFilter noList("NoList", false, ZILKGenericLayerFilter::LayerFilterType_AllLayers,
                                0, nullptr);
  ZILKGenericLayer* withNull[] = {&layer3_, nullptr};
  ZILKGenericLayerFilter nullEntry("NullEntry", false,
                                   ZILKGenericLayerFilter::LayerFilterType_Listed, 2, withNull);
  ZILKGenericLayerFilter* filters[] = {listed_.get(), &unnamed, &noList, &nullEntry};
  ASSERT_TRUE(ZILKGenericApi::SetLayerFilters(4, filters));

  const struct {
    const char* what;
    ZILKGenericLayerFilter* filter;
    int index;
    const char* question;
    bool ok;
  } cases[] = {
      {"unnamed", &unnamed, 0, "name", false},
      {"unnamed", &unnamed, 0, "type", true},
      {"no layer list", &noList, 0, "layer count", false},
      {"no layer list", &noList, 0, "layer id", false},
      {"no layer list", &noList, 0, "name", true},
      {"null layer entry", &nullEntry, 0, "layer id", true},
      {"null layer entry", &nullEntry, 1, "layer id", false},
      {"index -1", listed_.get(), -1, "layer id", false},
      {"index at the count", listed_.get(), 2, "layer id", false},
      {"index far outside", listed_.get(), 1 << 30, "layer id", false},
      {"last index", listed_.get(), 1, "layer id", true},
  };
  for (const auto& c : cases) {
    for (const DfeQuestion& q : kDfeQuestions) {
      if (std::string(q.what) != c.question) continue;
      SCOPED_TRACE(std::string(c.what) + ", " + q.what);
      EXPECT_EQ(q.ask(exporter_, c.filter, c.index), c.ok ? zilk_result::kSuccess : kDfeFailure);
    }
  }
}

TEST_F(DocFeatureExport, StoreIndexesOutsideNullEntriesAndNoDocumentAnswerFailure) {
  ASSERT_TRUE(Ps_DocumentTag::AddLayerFilter(nullptr));  // the third entry is null
  for (int index : {-1, 2, 3, 1 << 30}) {
    SCOPED_TRACE(index);
    void* filter = &layer3_;
    EXPECT_EQ(exporter_.GetIthLayerFilter(index, filter).Code(), kDfeFailure);
    EXPECT_EQ(filter, nullptr);
  }

  ZILKGenericDocFeatureExporter orphan(nullptr);
  int count = -7;
  EXPECT_EQ(orphan.GetNumberLayerFilters(count).Code(), kDfeFailure);
  EXPECT_EQ(count, -7);
  void* filter = &layer3_;
  EXPECT_EQ(orphan.GetIthLayerFilter(0, filter).Code(), kDfeFailure);
  EXPECT_EQ(filter, nullptr);
}

// Local coordinate systems, selection sets and the current layer are not available here, even
// with a layer marked current; nothing is written.
TEST_F(DocFeatureExport, FeaturesNotOfferedAreRefusedWithoutOutput) {
  ASSERT_TRUE(Ps_DocumentTag::AddLayer(&layer9_));  // current
  int count = -7;
  int layer = -7;
  bool flag = true;
  ZILKIdentifier id;
  ZILKMorph3D morph;
  const struct {
    const char* what;
    ZILPResult result;
  } cases[] = {
      {"coordinate systems", exporter_.GetNumberOfLocalCoordinateSystems(count)},
      {"coordinate system", exporter_.GetLocalCoordinateSystemAt(0, id)},
      {"coordinate system morph", exporter_.GetMorphFromLocalCoordinateSystem(id, morph)},
      {"coordinate system state", exporter_.GetStateFromLocalCoordinateSystem(id, flag)},
      {"selection sets", exporter_.GetNumberOfSelectionSets(count)},
      {"selection set", exporter_.GetIthSelectionSet(0, id)},
      {"selection set size", exporter_.GetNoEntitiesForSelectionSet(id, count)},
      {"selection set entity", exporter_.GetIthEntityFromSelectionSet(id, 0, id)},
      {"current layer", exporter_.GetCurrentLayer(layer)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result.Code(), kDfeFailure) << c.what;
  EXPECT_EQ(count, -7);
  EXPECT_EQ(layer, -7);
  EXPECT_TRUE(flag);
  EXPECT_FALSE(id.IsValid());
}

TEST_F(DocFeatureExport, PreProcessHasNothingToDoOnEveryCall) {
  for (int call = 0; call < 3; ++call) EXPECT_EQ(exporter_.DoPreProcess().Code(), 2u) << call;
  EXPECT_EQ(DfeReadFilters(exporter_).size(), 2u);
}

}  // namespace
