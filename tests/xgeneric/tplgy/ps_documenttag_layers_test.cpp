// The document's layer store: its own objects deleted when it is emptied, the callers' objects
// dropped and left usable, emptied at the first start and the last stop of the session.
#include <gtest/gtest.h>

#include <memory>

#include "connector_fixture.h"
#include "tplgy/ps_documenttag.h"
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
