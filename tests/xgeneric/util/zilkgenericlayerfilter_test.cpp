// The layer-filter value class and its layer list: defaults, type, layers, names, copies.
#include "xgeneric/zilkgenericlayerfilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xgeneric/zilkgenericlayer.h"

namespace {

constexpr uint32_t kLayerFilterOk = zilk_result::kSuccess;
constexpr uint32_t kLayerFilterFail = zilk_result::kFailure;
using LayerFilterType = ZILKGenericLayerFilter::ZILKGenericLayerFilterType;

// The filter's layers through GetLayerAt; empty when it has no list.
std::vector<ZILKGenericLayer*> LayerFilterLayers(const ZILKGenericLayerFilter& filter) {
  // This vector also comes back when the filter has no list, so an empty result alone cannot tell
  // a missing list from an empty one; LayerFilterHasList makes that distinction.
  std::vector<ZILKGenericLayer*> layers;
  int count = 0;
  if (filter.GetNumLayers(count) != kLayerFilterOk) return layers;
  for (int i = 0; i < count; ++i) {
    ZILKGenericLayer* layer = nullptr;
    // A failed read is recorded but does not stop the loop, so a null layer then reaches the
    // caller's comparison.
    EXPECT_EQ(filter.GetLayerAt(i, layer).Code(), kLayerFilterOk);
    layers.push_back(layer);
  }
  return layers;
}

// Tells a filter without a list, where GetNumLayers fails, from one with a list of zero layers,
// where it succeeds and gives 0.
bool LayerFilterHasList(const ZILKGenericLayerFilter& filter) {
  int count = -1;
  return filter.GetNumLayers(count) == kLayerFilterOk;
}

std::wstring LayerFilterName(const ZILKGenericLayerFilter& filter) {
  wchar_t* name = nullptr;
  // The wchar_t pointer selects the wide overload of GetName. The string it yields still belongs
  // to the filter, so nothing is deleted here, and returning it builds a separate std::wstring.
  if (filter.GetName(name) != kLayerFilterOk) {
    EXPECT_EQ(name, nullptr);
    return L"<none>";
  }
  return name;
}

// Three layers the filters below point at.
class LayerFilterFixture : public ::testing::Test {
 protected:
  ZILKGenericLayer a_, b_, c_;
  // Tests pass this array with a count, so count 2 means a_ and b_, while &abc_[2] with count 1
  // means c_ alone.
  ZILKGenericLayer* abc_[3] = {&a_, &b_, &c_};
};

// A default filter differs from one constructed with no layers: it already has an empty list, so
// GetNumLayers succeeds with 0 rather than failing.
TEST_F(LayerFilterFixture, DefaultFilterIsUnnamedListedWithAnEmptyList) {
  const ZILKGenericLayerFilter filter;
  EXPECT_EQ(LayerFilterName(filter), L"<none>");
  char* narrow = nullptr;
  EXPECT_EQ(filter.GetName(narrow).Code(), kLayerFilterFail);
  EXPECT_EQ(narrow, nullptr);
  // These out variables start with values other than the expected ones, so a getter that reported
  // success without writing would be caught.
  bool current = true, zero = true;
  LayerFilterType type = ZILKGenericLayerFilter::LayerFilterType_AllLayers;
  EXPECT_EQ(filter.IsCurrent(current).Code(), kLayerFilterOk);
  EXPECT_EQ(filter.GetLayerFilterType(type).Code(), kLayerFilterOk);
  EXPECT_EQ(filter.IsFilterTypeZero(zero).Code(), kLayerFilterOk);
  EXPECT_FALSE(current);
  EXPECT_EQ(type, 2);
  EXPECT_FALSE(zero);
  int count = -1;
  EXPECT_EQ(filter.GetNumLayers(count).Code(), kLayerFilterOk);
  EXPECT_EQ(count, 0);
}

// A list comes into being only if the array is non-null and the count is positive. AllLayers with
// count 3 but a null array gives no list, and neither do counts 0 and -1 with a real array; the
// type has no say in it.
TEST_F(LayerFilterFixture, ConstructorStoresTypeAndMakesAListOnlyForGivenLayers) {
  const struct {
    LayerFilterType type;
    int count;
    bool withLayers;
    bool zero;
    std::vector<ZILKGenericLayer*> expected;
  } cases[] = {
      {ZILKGenericLayerFilter::LayerFilterType_AllLayers, 3, true, true, {&a_, &b_, &c_}},
      {ZILKGenericLayerFilter::LayerFilterType_Excluded, 2, true, false, {&a_, &b_}},
      {ZILKGenericLayerFilter::LayerFilterType_Listed, 1, true, false, {&a_}},
      {ZILKGenericLayerFilter::LayerFilterType_Listed, 0, true, false, {}},
      {ZILKGenericLayerFilter::LayerFilterType_Listed, -1, true, false, {}},
      {ZILKGenericLayerFilter::LayerFilterType_AllLayers, 3, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.count);
    const ZILKGenericLayerFilter filter("Plan", true, c.type, c.count,
                                        c.withLayers ? abc_ : nullptr);
    EXPECT_EQ(LayerFilterHasList(filter), !c.expected.empty());
    EXPECT_EQ(LayerFilterLayers(filter), c.expected);
    bool zero = !c.zero, current = false;
    LayerFilterType type = ZILKGenericLayerFilter::LayerFilterType_Listed;
    EXPECT_EQ(filter.IsFilterTypeZero(zero).Code(), kLayerFilterOk);
    EXPECT_EQ(filter.GetLayerFilterType(type).Code(), kLayerFilterOk);
    EXPECT_EQ(filter.IsCurrent(current).Code(), kLayerFilterOk);
    EXPECT_EQ(zero, c.zero);
    EXPECT_EQ(type, c.type);
    EXPECT_TRUE(current);
    EXPECT_EQ(LayerFilterName(filter), L"Plan");
  }
}

TEST_F(LayerFilterFixture, ListlessFilterFailsUntilALayerIsAdded) {
  ZILKGenericLayerFilter filter(nullptr, false, ZILKGenericLayerFilter::LayerFilterType_Listed, 0,
                                nullptr);
  // Even the failing GetNumLayers writes its out value: -1 becomes 0, so a caller that ignores the
  // code sees zero layers.
  int count = -1;
  EXPECT_EQ(filter.GetNumLayers(count).Code(), kLayerFilterFail);
  EXPECT_EQ(count, 0);
  ZILKGenericLayer* layer = &a_;
  EXPECT_EQ(filter.GetLayerAt(0, layer).Code(), kLayerFilterFail);
  EXPECT_EQ(layer, &a_) << "the out pointer is left alone";

  // The first AddLayer creates the missing list and the second appends the same pointer again,
  // since duplicates are kept: the list is b_, b_ with valid indexes 0 and 1.
  EXPECT_EQ(filter.AddLayer(&b_).Code(), kLayerFilterOk);
  EXPECT_EQ(filter.AddLayer(&b_).Code(), kLayerFilterOk);
  EXPECT_EQ(LayerFilterLayers(filter), (std::vector<ZILKGenericLayer*>{&b_, &b_}));
  for (int index : {2, -1}) {
    EXPECT_EQ(filter.GetLayerAt(index, layer).Code(), kLayerFilterFail) << index;
    EXPECT_EQ(layer, &a_) << index;
  }
}

TEST_F(LayerFilterFixture, SetLayersReplacesTheListOrRefusesAndKeepsIt) {
  ZILKGenericLayerFilter filter;
  ASSERT_EQ(filter.AddLayer(&c_).Code(), kLayerFilterOk);
  EXPECT_EQ(filter.SetLayers(0, abc_).Code(), kLayerFilterFail);
  EXPECT_EQ(filter.SetLayers(-3, abc_).Code(), kLayerFilterFail);
  // A positive count without an array is refused just like a count of 0 or -3, and c_ is still in
  // the list after all three calls.
  EXPECT_EQ(filter.SetLayers(2, nullptr).Code(), kLayerFilterFail);
  EXPECT_EQ(LayerFilterLayers(filter), (std::vector<ZILKGenericLayer*>{&c_}));
  // Success replaces the contents instead of appending: the result is a_, b_ and not c_, a_, b_.
  EXPECT_EQ(filter.SetLayers(2, abc_).Code(), kLayerFilterOk);
  EXPECT_EQ(LayerFilterLayers(filter), (std::vector<ZILKGenericLayer*>{&a_, &b_}));
}

TEST_F(LayerFilterFixture, TypeAndFlagRoundTrip) {
  ZILKGenericLayerFilter filter;
  for (LayerFilterType type : {ZILKGenericLayerFilter::LayerFilterType_AllLayers,
                               ZILKGenericLayerFilter::LayerFilterType_Excluded,
                               ZILKGenericLayerFilter::LayerFilterType_Listed}) {
    ASSERT_EQ(filter.SetLayerFilterType(type).Code(), kLayerFilterOk);
    LayerFilterType got = ZILKGenericLayerFilter::LayerFilterType_Listed;
    bool zero = false;
    EXPECT_EQ(filter.GetLayerFilterType(got).Code(), kLayerFilterOk);
    EXPECT_EQ(filter.IsFilterTypeZero(zero).Code(), kLayerFilterOk);
    EXPECT_EQ(got, type);
    // Only AllLayers has the value zero, so the flag must be true on the first pass and false on
    // the other two.
    EXPECT_EQ(zero, type == 0);
  }
  bool current = false;
  ASSERT_EQ(filter.SetCurrent(true).Code(), kLayerFilterOk);
  EXPECT_EQ(filter.IsCurrent(current).Code(), kLayerFilterOk);
  EXPECT_TRUE(current);
}

TEST_F(LayerFilterFixture, WideNameIsTheFiltersOwnAndNarrowNameIsACopy) {
  ZILKGenericLayerFilter filter;
  std::wstring source = L"Section";
  ASSERT_EQ(filter.SetName(source.c_str()).Code(), kLayerFilterOk);
  // Altering the caller's string after the call shows that SetName took its own copy; otherwise
  // the name would now read Xection.
  source[0] = L'X';
  wchar_t* first = nullptr;
  wchar_t* second = nullptr;
  ASSERT_EQ(filter.GetName(first).Code(), kLayerFilterOk);
  ASSERT_EQ(filter.GetName(second).Code(), kLayerFilterOk);
  EXPECT_EQ(first, second) << "the stored name itself, not a copy";
  EXPECT_STREQ(first, L"Section");

  char* narrowFirst = nullptr;
  char* narrowSecond = nullptr;
  ASSERT_EQ(filter.GetName(narrowFirst).Code(), kLayerFilterOk);
  ASSERT_EQ(filter.GetName(narrowSecond).Code(), kLayerFilterOk);
  EXPECT_NE(narrowFirst, narrowSecond) << "each narrow call hands out a new buffer";
  EXPECT_STREQ(narrowFirst, "Section");
  // Narrow names are allocated with new[] and belong to the caller, whereas first and second point
  // at the filter's own string and must not be deleted.
  delete[] narrowFirst;
  delete[] narrowSecond;

  // The casts choose the overload, as a bare nullptr would fit both the wide and the narrow
  // SetName and not compile. A null name is refused without clearing the old one.
  EXPECT_EQ(filter.SetName(static_cast<const wchar_t*>(nullptr)).Code(), kLayerFilterFail);
  EXPECT_EQ(filter.SetName(static_cast<const char*>(nullptr)).Code(), kLayerFilterFail);
  EXPECT_EQ(LayerFilterName(filter), L"Section");
  ASSERT_EQ(filter.SetName("Elevation").Code(), kLayerFilterOk);
  EXPECT_EQ(LayerFilterName(filter), L"Elevation");
}

TEST_F(LayerFilterFixture, CopyHoldsTheSameLayersInAListOfItsOwn) {
  ZILKGenericLayerFilter source("Plan", true, ZILKGenericLayerFilter::LayerFilterType_Excluded, 2,
                                abc_);
  ZILKGenericLayerFilter copy(source);
  EXPECT_EQ(LayerFilterLayers(copy), (std::vector<ZILKGenericLayer*>{&a_, &b_}));
  EXPECT_EQ(LayerFilterName(copy), L"Plan");
  wchar_t* sourceName = nullptr;
  wchar_t* copyName = nullptr;
  ASSERT_EQ(source.GetName(sourceName).Code(), kLayerFilterOk);
  ASSERT_EQ(copy.GetName(copyName).Code(), kLayerFilterOk);
  EXPECT_NE(sourceName, copyName) << "the name is copied";
  LayerFilterType type = ZILKGenericLayerFilter::LayerFilterType_Listed;
  EXPECT_EQ(copy.GetLayerFilterType(type).Code(), kLayerFilterOk);
  EXPECT_EQ(type, ZILKGenericLayerFilter::LayerFilterType_Excluded);

  // With a shared list, this addition would show up in the source too. The layers themselves are
  // the same objects in both lists, as only the pointers are copied.
  ASSERT_EQ(copy.AddLayer(&c_).Code(), kLayerFilterOk);
  EXPECT_EQ(LayerFilterLayers(source), (std::vector<ZILKGenericLayer*>{&a_, &b_}));

  const ZILKGenericLayerFilter listless(nullptr, false,
                                        ZILKGenericLayerFilter::LayerFilterType_Listed, 0, nullptr);
  const ZILKGenericLayerFilter listlessCopy(listless);
  EXPECT_FALSE(LayerFilterHasList(listlessCopy));
  EXPECT_EQ(LayerFilterName(listlessCopy), L"<none>");
}

// Name and list are overwritten only if the source has them, while the type and the current flag
// are taken over in each case. An unnamed, listless source thus leaves Target and c_ in place but
// still changes the flag and the type.
TEST_F(LayerFilterFixture, AssignmentKeepsTheTargetsOwnWhereTheSourceHasNone) {
  const struct {
    const char* sourceName;
    bool sourceList;
    std::wstring name;
    std::vector<ZILKGenericLayer*> layers;
  } cases[] = {
      {nullptr, false, L"Target", {&c_}},
      {nullptr, true, L"Target", {&a_, &b_}},
      {"Source", false, L"Source", {&c_}},
      {"Source", true, L"Source", {&a_, &b_}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.sourceName ? c.sourceName : "unnamed") << " "
                                    << (c.sourceList ? "with" : "without") << " list");
    // Count 0 makes the constructor skip the list although abc_ is not null, which gives the
    // listless source.
    const ZILKGenericLayerFilter source(c.sourceName, true,
                                        ZILKGenericLayerFilter::LayerFilterType_AllLayers,
                                        c.sourceList ? 2 : 0, abc_);
    ZILKGenericLayerFilter target("Target", false, ZILKGenericLayerFilter::LayerFilterType_Listed,
                                  1, &abc_[2]);
    target = source;
    EXPECT_EQ(LayerFilterName(target), c.name);
    EXPECT_EQ(LayerFilterLayers(target), c.layers);
    bool current = false, zero = false;
    EXPECT_EQ(target.IsCurrent(current).Code(), kLayerFilterOk);
    EXPECT_EQ(target.IsFilterTypeZero(zero).Code(), kLayerFilterOk);
    EXPECT_TRUE(current);
    EXPECT_TRUE(zero);
  }

  ZILKGenericLayerFilter self("Self", false, ZILKGenericLayerFilter::LayerFilterType_Listed, 1,
                              abc_);
  // The reference keeps self-assignment from being written as self = self, which some compilers
  // warn about. Name and list must survive, so assignment cannot free them before reading the
  // source.
  ZILKGenericLayerFilter& alias = self;
  self = alias;
  EXPECT_EQ(LayerFilterName(self), L"Self");
  EXPECT_EQ(LayerFilterLayers(self), (std::vector<ZILKGenericLayer*>{&a_}));
}

TEST_F(LayerFilterFixture, FilterGoesWithoutItsLayers) {
  auto layer = std::make_unique<ZILKGenericLayer>();
  ASSERT_EQ(layer->SetLayerName(L"Kept").Code(), kLayerFilterOk);
  {
    // The unique_ptr outside the block remains the owner. When the block ends, the filter's
    // destructor must leave the layer alone, or the later name read would touch freed memory.
    ZILKGenericLayer* one = layer.get();
    ZILKGenericLayerFilter filter("Gone", false, ZILKGenericLayerFilter::LayerFilterType_Listed, 1,
                                  &one);
  }
  wchar_t* name = nullptr;
  ASSERT_EQ(layer->GetLayerName(name).Code(), kLayerFilterOk);
  EXPECT_STREQ(name, L"Kept");
  // Unlike the filter's wide name, the wide name from a layer is a buffer for the caller to
  // delete.
  delete[] name;
}

TEST_F(LayerFilterFixture, HolderAccessRemovalAndCopies) {
  ZILKGenericLayerFilterEntitiesHolder holder;
  EXPECT_EQ(holder.Size(), 0);
  for (ZILKGenericLayer* layer : abc_) holder.Add(layer);
  ZILKGenericLayer* out = nullptr;
  EXPECT_FALSE(holder.GetEntityAt(3, out));
  EXPECT_EQ(out, nullptr) << "left alone";
  EXPECT_TRUE(holder.GetEntityAt(2, out));
  EXPECT_EQ(out, &c_);
  // Removing index 1 closes the gap: a_, b_, c_ becomes a_, c_, so c_ moves from index 2 to 1.
  // Index 5 is out of range and is refused without change.
  EXPECT_TRUE(holder.RemoveAt(1));
  EXPECT_FALSE(holder.RemoveAt(5));
  EXPECT_EQ(holder.GetArray()[1], &c_);

  ZILKGenericLayerFilterEntitiesHolder copy(holder);
  ZILKGenericLayerFilterEntitiesHolder assigned;
  assigned = holder;
  // Copy and assignment each get an array of their own. From the two remaining layers, copy grows
  // to 3, assigned shrinks to 1 and holder stays at 2.
  copy.Add(&b_);
  ASSERT_TRUE(assigned.RemoveAt(0));
  EXPECT_EQ(holder.Size(), 2);
  EXPECT_EQ(copy.Size(), 3);
  EXPECT_EQ(assigned.Size(), 1);
  EXPECT_EQ(holder.GetArray()[0], &a_);
}

}  // namespace
