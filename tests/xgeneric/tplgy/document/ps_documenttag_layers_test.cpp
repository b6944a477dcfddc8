// The document's layer store: its own objects deleted when it is emptied, the callers' objects
// dropped and left usable, emptied at the first start and the last stop of the session.
#include <gtest/gtest.h>

#include <memory>

#include "connector_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"

namespace {

bool LayerStoreIsEmpty() {
  return Ps_DocumentTag::GetLayers().IsEmpty() && Ps_DocumentTag::GetLayerFilters().IsEmpty() &&
         Ps_DocumentTag::GetLayerAttMap()->Count() == 0;
}

// A caller's layer with a name and entities, and a caller's filter listing it.
struct LayerStoreCallerObjects {
  LayerStoreCallerObjects() {
    EXPECT_EQ(layer.SetLayerName(L"Caller").Code(), zilk_result::kSuccess);
    EXPECT_EQ(layer.AddEntity(17).Code(), zilk_result::kSuccess);
    EXPECT_EQ(filter.AddLayer(&layer).Code(), zilk_result::kSuccess);
  }
  void Register() {
    Ps_DocumentTag::GetLayers().Add(&layer);
    Ps_DocumentTag::GetLayerFilters().Add(&filter);
  }
  // The objects answer as they did before they were registered.
  void ExpectIntact() const {
    wchar_t* name = nullptr;
    ASSERT_EQ(layer.GetLayerName(name).Code(), zilk_result::kSuccess);
    EXPECT_STREQ(name, L"Caller");
    delete[] name;
    int tag = 0;
    EXPECT_EQ(layer.GetEntityAt(0, tag).Code(), zilk_result::kSuccess);
    EXPECT_EQ(tag, 17);
    ZILKGenericLayer* listed = nullptr;
    EXPECT_EQ(filter.GetLayerAt(0, listed).Code(), zilk_result::kSuccess);
    EXPECT_EQ(listed, &layer);
  }
  ZILKGenericLayer layer;
  ZILKGenericLayerFilter filter;
};

// The store is process-wide: every test starts and ends with it empty.
class LayerStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Ps_DocumentTag::ClearLayerStore(true);
    ASSERT_TRUE(LayerStoreIsEmpty());
  }
  void TearDown() override { Ps_DocumentTag::ClearLayerStore(true); }
};

TEST_F(LayerStore, EmptyingDeletesTheStoresOwnAndDropsTheCallers) {
  LayerStoreCallerObjects caller;
  caller.Register();
  auto* owned = new ZILKGenericLayer();
  ASSERT_EQ(owned->SetLayerName(L"Owned").Code(), zilk_result::kSuccess);
  auto* ownedFilter = new ZILKGenericLayerFilter();
  ASSERT_EQ(ownedFilter->AddLayer(owned).Code(), zilk_result::kSuccess);
  ASSERT_EQ(ownedFilter->AddLayer(&caller.layer).Code(), zilk_result::kSuccess);
  Ps_DocumentTag::AddOwnedLayer(owned);
  Ps_DocumentTag::AddOwnedLayer(owned);  // listed twice, deleted once
  Ps_DocumentTag::AddOwnedLayerFilter(ownedFilter);
  Ps_DocumentTag::AddOwnedLayer(nullptr);
  Ps_DocumentTag::AddOwnedLayerFilter(nullptr);
  ASSERT_TRUE(Ps_DocumentTag::GetLayerAttMap()->Insert(owned, true));

  ASSERT_EQ(Ps_DocumentTag::GetLayers().Count(), 3);
  EXPECT_EQ(Ps_DocumentTag::GetLayers()[1], owned);
  EXPECT_EQ(Ps_DocumentTag::GetLayers()[2], owned);
  ASSERT_EQ(Ps_DocumentTag::GetLayerFilters().Count(), 2);
  EXPECT_EQ(Ps_DocumentTag::GetLayerFilters()[1], ownedFilter);

  // The map is reset because it holds an entry, even when not asked to reset it always.
  Ps_DocumentTag::ClearLayerStore(false);
  EXPECT_TRUE(LayerStoreIsEmpty());
  caller.ExpectIntact();

  // Emptying again deletes nothing a second time, and the callers can register once more.
  Ps_DocumentTag::ClearLayerStore(true);
  caller.Register();
  EXPECT_EQ(Ps_DocumentTag::GetLayers()[0], &caller.layer);
  Ps_DocumentTag::ClearLayerStore(false);
  caller.ExpectIntact();
}

TEST_F(LayerStore, OwnedObjectDroppedFromTheListIsStillDeleted) {
  // Registering callers' layers empties the list; the store's own layer must not leak for it.
  Ps_DocumentTag::AddOwnedLayer(new ZILKGenericLayer());
  Ps_DocumentTag::AddOwnedLayerFilter(new ZILKGenericLayerFilter());
  Ps_DocumentTag::GetLayers().Clear();
  Ps_DocumentTag::GetLayerFilters().Clear();
  LayerStoreCallerObjects caller;
  caller.Register();
  Ps_DocumentTag::ClearLayerStore(false);
  EXPECT_TRUE(LayerStoreIsEmpty());
  caller.ExpectIntact();
}

TEST_F(LayerStore, AccessorsAppendAnythingAndAnswerNullOutsideTheLists) {
  ZILKGenericLayer layer;
  ZILKGenericLayerFilter filter;
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfLayers(), 0);
  EXPECT_EQ(Ps_DocumentTag::GetLayerAt(0), nullptr);
  EXPECT_TRUE(Ps_DocumentTag::AddLayer(&layer));
  EXPECT_TRUE(Ps_DocumentTag::AddLayer(nullptr));
  EXPECT_TRUE(Ps_DocumentTag::AddLayer(&layer));
  EXPECT_TRUE(Ps_DocumentTag::AddLayerFilter(nullptr));
  EXPECT_TRUE(Ps_DocumentTag::AddLayerFilter(&filter));
  ASSERT_EQ(Ps_DocumentTag::GetNumberOfLayers(), 3);
  ASSERT_EQ(Ps_DocumentTag::GetNumberOfLayerFilters(), 2);
  const struct {
    int index;
    ZILKGenericLayer* layer;
    ZILKGenericLayerFilter* filter;
  } cases[] = {{-1, nullptr, nullptr},
               {0, &layer, nullptr},
               {1, nullptr, &filter},
               {2, &layer, nullptr},
               {3, nullptr, nullptr}};
  for (const auto& c : cases) {
    EXPECT_EQ(Ps_DocumentTag::GetLayerAt(c.index), c.layer) << c.index;
    EXPECT_EQ(Ps_DocumentTag::GetLayerFilterAt(c.index), c.filter) << c.index;
  }
}

// The first listed layer with the id; null entries are passed over.
TEST_F(LayerStore, GetLayerByIdFindsTheFirstMatch) {
  const float colour[4] = {0.1F, 0.2F, 0.3F, 1.0F};
  ZILKGenericLayer first(4, "first", colour, false, 0, nullptr);
  ZILKGenericLayer seven(7, "seven", colour, false, 0, nullptr);
  ZILKGenericLayer second(4, "second", colour, true, 0, nullptr);
  ZILKGenericLayer unset;  // id -1

  ZILKGenericLayer* found = &first;
  EXPECT_EQ(Ps_DocumentTag::GetLayerById(4, found).Code(), zilk_result::kFailure);
  EXPECT_EQ(found, nullptr) << "an empty store";

  for (ZILKGenericLayer* layer : {static_cast<ZILKGenericLayer*>(nullptr), &seven, &first,
                                  static_cast<ZILKGenericLayer*>(nullptr), &second, &unset})
    ASSERT_TRUE(Ps_DocumentTag::AddLayer(layer));
  const struct {
    int id;
    ZILKGenericLayer* expected;
  } cases[] = {{4, &first}, {7, &seven}, {-1, &unset}, {5, nullptr}, {0, nullptr}};
  for (const auto& c : cases) {
    found = &seven;
    const ZILPResult result = Ps_DocumentTag::GetLayerById(c.id, found);
    EXPECT_EQ(result.Code(), c.expected != nullptr ? zilk_result::kSuccess : zilk_result::kFailure)
        << c.id;
    EXPECT_EQ(found, c.expected) << c.id;
  }
}

using LayerStoreSession = ConnectorSession;

TEST_F(LayerStoreSession, OnlyTheLastStopEmptiesTheStore) {
  LayerStoreCallerObjects caller;
  caller.Register();
  Ps_DocumentTag::AddOwnedLayer(new ZILKGenericLayer());
  Ps_DocumentTag::AddOwnedLayerFilter(new ZILKGenericLayerFilter());

  ASSERT_EQ(ConnectorStartup(), 0);  // a nested start empties nothing
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_DocumentTag::GetLayers().Count(), 2);
  EXPECT_EQ(Ps_DocumentTag::GetLayerFilters().Count(), 2);

  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_TRUE(LayerStoreIsEmpty());
  caller.ExpectIntact();
}

TEST_F(LayerStoreSession, FirstStartEmptiesWhatWasLeftBetweenSessions) {
  ASSERT_EQ(ConnectorShutdown(), 0);
  LayerStoreCallerObjects caller;
  caller.Register();
  Ps_DocumentTag::AddOwnedLayer(new ZILKGenericLayer());
  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_TRUE(LayerStoreIsEmpty());
  caller.ExpectIntact();
}

}  // namespace
