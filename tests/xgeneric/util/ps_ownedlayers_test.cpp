// The store's own layers and filters: each deleted exactly once, filters before layers.
#include "util/ps_ownedlayers.h"

#include <gtest/gtest.h>

#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"

namespace {

// Under the sanitizers, an object deleted twice or not at all fails the run; here the owner's
// counts show what it still holds.
TEST(LayerOwnership, EachObjectIsHeldOnceAndDeletedOnce) {
  Ps_OwnedLayers owner;
  auto* layer = new ZILKGenericLayer();
  auto* filter = new ZILKGenericLayerFilter();
  ASSERT_EQ(filter->AddLayer(layer).Code(), zilk_result::kSuccess);
  owner.Adopt(layer);
  owner.Adopt(layer);
  owner.Adopt(filter);
  owner.Adopt(filter);
  owner.Adopt(static_cast<ZILKGenericLayer*>(nullptr));
  owner.Adopt(static_cast<ZILKGenericLayerFilter*>(nullptr));
  EXPECT_EQ(owner.NumberOfLayers(), 1);
  EXPECT_EQ(owner.NumberOfFilters(), 1);
  EXPECT_TRUE(owner.Owns(layer));
  EXPECT_TRUE(owner.Owns(filter));

  owner.DeleteAll();
  EXPECT_EQ(owner.NumberOfLayers(), 0);
  EXPECT_EQ(owner.NumberOfFilters(), 0);
  owner.DeleteAll();  // nothing left to delete a second time
}

TEST(LayerOwnership, WhatIsStillHeldGoesWithTheOwner) {
  ZILKGenericLayer kept;
  {
    Ps_OwnedLayers owner;
    for (int i = 0; i < 40; ++i) owner.Adopt(new ZILKGenericLayer());  // past the first buckets
    auto* filter = new ZILKGenericLayerFilter();
    ASSERT_EQ(filter->AddLayer(&kept).Code(), zilk_result::kSuccess);
    owner.Adopt(filter);
    EXPECT_EQ(owner.NumberOfLayers(), 40);
    EXPECT_FALSE(owner.Owns(&kept));
  }
  EXPECT_EQ(kept.AddEntity(3).Code(), zilk_result::kSuccess) << "a listed layer is not owned";
}

}  // namespace
