// The layer value class and its entity list: defaults, colour, entities, names, copies.
#include "xgeneric/zilkgenericlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Fixes the contract of ZILKGenericLayer and of the entity holder behind its list. A layer may
// have a list, even an empty one, or no list at all, and several tests turn on that difference,
// because the entity getters fail only in the second case or for a bad index. The helpers read a
// layer through its public getters, so the tests can compare whole lists and names. The rest
// covers who owns the returned names, what a refused call leaves untouched, and how copying
// differs from assignment.
constexpr uint32_t kLayerOk = zilk_result::kSuccess;
constexpr uint32_t kLayerFail = zilk_result::kFailure;

// The layer's tags through GetEntityAt; empty when it has no list.
std::vector<int> LayerTags(const ZILKGenericLayer& layer) {
  // An empty result can mean an empty list or none; LayerHasList tells the two apart.
  std::vector<int> tags;
  int count = 0;
  if (layer.GetNumberOfEntities(count) != kLayerOk) return tags;
  for (int i = 0; i < count; ++i) {
    int tag = -1;
    EXPECT_EQ(layer.GetEntityAt(i, tag).Code(), kLayerOk);
    tags.push_back(tag);
  }
  return tags;
}

// Goes by the result code and not by the count, since the count is 0 both for an empty list and
// for a missing one.
bool LayerHasList(const ZILKGenericLayer& layer) {
  int count = -1;
  return layer.GetNumberOfEntities(count) == kLayerOk;
}

// The wide name, or "<none>" when the layer answers failure.
std::wstring LayerWideName(const ZILKGenericLayer& layer) {
  wchar_t* name = nullptr;
  if (layer.GetLayerName(name) != kLayerOk) {
    EXPECT_EQ(name, nullptr);
    return L"<none>";
  }
  std::wstring copy(name);
  // The layer hands out an array made with new[], which the caller must delete, so the text is
  // copied into a string first.
  delete[] name;
  return copy;
}

TEST(Layer, DefaultLayerIsUnsetWithAnEmptyList) {
  const ZILKGenericLayer layer;
  // Starts at a value other than the expected -1, so the check shows that the getter wrote it.
  int id = 0;
  EXPECT_EQ(layer.GetLayerId(id).Code(), kLayerOk);
  EXPECT_EQ(id, -1);
  bool current = true;
  EXPECT_EQ(layer.IsCurrent(current).Code(), kLayerOk);
  EXPECT_FALSE(current);

  float color[4] = {7, 7, 7, 7};
  EXPECT_EQ(layer.GetLayerColorRGBA(color).Code(), kLayerFail);
  EXPECT_EQ(color[0], 7.0f) << "nothing written on failure";

  int count = -1;
  EXPECT_EQ(layer.GetNumberOfEntities(count).Code(), kLayerOk);
  EXPECT_EQ(count, 0);
  int* tags = nullptr;
  EXPECT_EQ(layer.GetEntities(tags).Code(), kLayerOk) << "an empty list still has storage";

  wchar_t wideSentinel[1] = {};
  char narrowSentinel[1] = {};
  // Both pointers start out non-null, so finding null afterwards proves that the failing call
  // cleared them.
  wchar_t* wide = wideSentinel;
  char* narrow = narrowSentinel;
  EXPECT_EQ(layer.GetLayerName(wide).Code(), kLayerFail);
  EXPECT_EQ(layer.GetLayerName(narrow).Code(), kLayerFail);
  EXPECT_EQ(wide, nullptr);
  EXPECT_EQ(narrow, nullptr);
}

// A list needs a positive count and a tag array together. A count of 0 or -2 with tags, or a count
// of 3 without them, gives a layer with no list, unlike the default constructor, which makes an
// empty one. Id, colour and name are taken over in every case.
TEST(Layer, ConstructorMakesAListOnlyForGivenTags) {
  const int tags[] = {11, 12, 13};
  const float color[4] = {0.1f, 0.2f, 0.3f, 1.0f};
  const struct {
    int count;
    const int* tags;
    bool hasList;
    std::vector<int> expected;
  } cases[] = {
      {3, tags, true, {11, 12, 13}}, {2, tags, true, {11, 12}}, {1, tags, true, {11}},
      {0, tags, false, {}},          {-2, tags, false, {}},     {3, nullptr, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << (c.tags ? "" : " without tags"));
    const ZILKGenericLayer layer(4, "Walls", color, true, c.count, c.tags);
    EXPECT_EQ(LayerHasList(layer), c.hasList);
    EXPECT_EQ(LayerTags(layer), c.expected);
    int id = 0;
    bool current = false;
    float got[4] = {};
    EXPECT_EQ(layer.GetLayerId(id).Code(), kLayerOk);
    EXPECT_EQ(layer.IsCurrent(current).Code(), kLayerOk);
    EXPECT_EQ(layer.GetLayerColorRGBA(got).Code(), kLayerOk);
    EXPECT_EQ(id, 4);
    EXPECT_TRUE(current);
    EXPECT_EQ(got[2], 0.3f);
    EXPECT_EQ(LayerWideName(layer), L"Walls");
  }
}

TEST(Layer, ListlessLayerFailsUntilAnEntityIsAdded) {
  ZILKGenericLayer layer(1, nullptr, nullptr, false, 0, nullptr);
  EXPECT_EQ(LayerWideName(layer), L"<none>");
  float color[4] = {};
  EXPECT_EQ(layer.GetLayerColorRGBA(color).Code(), kLayerFail) << "a null colour stays unset";

  int count = -1;
  EXPECT_EQ(layer.GetNumberOfEntities(count).Code(), kLayerFail);
  EXPECT_EQ(count, 0);
  // Points at something valid so that the null after the failed call must have come from the
  // layer.
  int* tags = &count;
  EXPECT_EQ(layer.GetEntities(tags).Code(), kLayerFail);
  EXPECT_EQ(tags, nullptr);
  int tag = 99;
  EXPECT_EQ(layer.GetEntityAt(0, tag).Code(), kLayerFail);
  EXPECT_EQ(tag, 99) << "without a list the tag is left alone";

  // The first entity added creates the missing list, after which the getters that failed above
  // succeed.
  EXPECT_EQ(layer.AddEntity(5).Code(), kLayerOk);
  EXPECT_EQ(layer.AddEntity(5).Code(), kLayerOk);
  EXPECT_EQ(LayerTags(layer), (std::vector<int>{5, 5})) << "duplicates are kept";
  ASSERT_EQ(layer.GetEntities(tags).Code(), kLayerOk);
  EXPECT_EQ(tags[1], 5);
}

// Setting accepts any four numbers; whether they make a colour is decided when it is read. NaN in
// red, green or blue fails because no comparison with NaN is true, so the condition has to ask for
// values of at least 0 rather than reject those below 0.
TEST(Layer, ColourIsSetOnlyWhenRedGreenAndBlueAreNotNegative) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float color[4];
    uint32_t expected;
  } cases[] = {
      {{0.2f, 0.4f, 0.6f, -1.0f}, kLayerOk},  // alpha is not tested
      {{0.0f, 0.0f, 0.0f, 0.0f}, kLayerOk},     {{1.0f, 1.0f, 1.0f, nan}, kLayerOk},
      {{-0.1f, 0.4f, 0.6f, 1.0f}, kLayerFail},  {{0.2f, -1.0f, 0.6f, 1.0f}, kLayerFail},
      {{0.2f, 0.4f, -1e-9f, 1.0f}, kLayerFail}, {{nan, 0.4f, 0.6f, 1.0f}, kLayerFail},
      {{0.2f, 0.4f, nan, 1.0f}, kLayerFail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.color[0] << " " << c.color[1] << " " << c.color[2] << " " << c.color[3]);
    ZILKGenericLayer layer;
    ASSERT_EQ(layer.SetLayerColorRGBA(c.color).Code(), kLayerOk);
    float got[4] = {5, 5, 5, 5};
    EXPECT_EQ(layer.GetLayerColorRGBA(got).Code(), c.expected);
    for (int i = 0; i < 4; ++i) {
      // On success the stored component is expected, on failure the 5 that was there before the
      // call.
      const float want = c.expected == kLayerOk ? c.color[i] : 5.0f;
      // NaN is unequal even to itself, so EXPECT_EQ would fail on a correctly returned NaN alpha.
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got[i]));
      } else {
        EXPECT_EQ(got[i], want) << "component " << i;
      }
    }
  }
  ZILKGenericLayer layer;
  // A null pointer is the one input refused already when setting.
  EXPECT_EQ(layer.SetLayerColorRGBA(nullptr).Code(), kLayerFail);
}

TEST(Layer, EntityIndexOutsideFailsAndWritesZero) {
  const int tags[] = {21, 22};
  const ZILKGenericLayer layer(0, nullptr, nullptr, false, 2, tags);
  // With two entities the valid indices are 0 and 1, so 2 is the first one past the end. A bad
  // index in an existing list writes 0, whereas a layer without a list leaves the tag alone.
  for (int index : {2, 3, -1}) {
    int tag = 99;
    EXPECT_EQ(layer.GetEntityAt(index, tag).Code(), kLayerFail) << index;
    EXPECT_EQ(tag, 0) << index;
  }
  int tag = 0;
  EXPECT_EQ(layer.GetEntityAt(1, tag).Code(), kLayerOk);
  EXPECT_EQ(tag, 22);
}

TEST(Layer, SetEntitiesReplacesTheListOrRefusesAndKeepsIt) {
  const int first[] = {1, 2, 3};
  const int second[] = {7, 8};
  ZILKGenericLayer layer(0, nullptr, nullptr, false, 3, first);
  // The three refusals run before the good call, so the check after them shows that the old list
  // was not cleared on the way.
  EXPECT_EQ(layer.SetEntities(0, second).Code(), kLayerFail);
  EXPECT_EQ(layer.SetEntities(-1, second).Code(), kLayerFail);
  EXPECT_EQ(layer.SetEntities(2, nullptr).Code(), kLayerFail);
  EXPECT_EQ(LayerTags(layer), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(layer.SetEntities(2, second).Code(), kLayerOk);
  EXPECT_EQ(LayerTags(layer), (std::vector<int>{7, 8}));
}

TEST(Layer, WideNameIsCopiedInAndOut) {
  ZILKGenericLayer layer;
  std::wstring source = L"Doors";
  ASSERT_EQ(layer.SetLayerName(source.c_str()).Code(), kLayerOk);
  source[0] = L'X';  // the layer holds its own copy
  wchar_t* first = nullptr;
  wchar_t* second = nullptr;
  ASSERT_EQ(layer.GetLayerName(first).Code(), kLayerOk);
  ASSERT_EQ(layer.GetLayerName(second).Code(), kLayerOk);
  EXPECT_NE(first, second) << "each call hands out a new copy";
  EXPECT_STREQ(first, L"Doors");
  first[0] = L'Y';  // the caller's copy is the caller's
  EXPECT_EQ(LayerWideName(layer), L"Doors");
  delete[] first;
  delete[] second;

  // The casts pick the overload; a bare nullptr would fit the wide and the narrow version equally
  // well and not compile.
  EXPECT_EQ(layer.SetLayerName(static_cast<const wchar_t*>(nullptr)).Code(), kLayerFail);
  EXPECT_EQ(layer.SetLayerName(static_cast<const char*>(nullptr)).Code(), kLayerFail);
  EXPECT_EQ(LayerWideName(layer), L"Doors") << "a refused name keeps the old one";
  // There is one name behind both character types: set as narrow text, it replaces the wide one
  // and can be read either way.
  ASSERT_EQ(layer.SetLayerName("Roof").Code(), kLayerOk);
  EXPECT_EQ(LayerWideName(layer), L"Roof");
  char* narrow = nullptr;
  ASSERT_EQ(layer.GetLayerName(narrow).Code(), kLayerOk);
  EXPECT_STREQ(narrow, "Roof");
  delete[] narrow;
}

TEST(Layer, CopyIsDeepAndIndependent) {
  const int tags[] = {1, 2};
  const float color[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  ZILKGenericLayer source(3, "Stairs", color, true, 2, tags);
  ZILKGenericLayer copy(source);
  EXPECT_EQ(LayerWideName(copy), L"Stairs");
  EXPECT_EQ(LayerTags(copy), (std::vector<int>{1, 2}));
  int id = 0;
  EXPECT_EQ(copy.GetLayerId(id).Code(), kLayerOk);
  EXPECT_EQ(id, 3);

  // A change on either side stays on that side: the copy has a list and a name of its own.
  ASSERT_EQ(copy.AddEntity(9).Code(), kLayerOk);
  // Both sides add a different tag. With a shared list each would read 1, 2, 9, 8 instead of its
  // own three entries.
  ASSERT_EQ(source.AddEntity(8).Code(), kLayerOk);
  ASSERT_EQ(copy.SetLayerName(L"Copy").Code(), kLayerOk);
  EXPECT_EQ(LayerTags(source), (std::vector<int>{1, 2, 8}));
  EXPECT_EQ(LayerTags(copy), (std::vector<int>{1, 2, 9}));
  EXPECT_EQ(LayerWideName(source), L"Stairs");

  // Neither a list nor a name exists here, and the copy must not make up an empty one for either.
  const ZILKGenericLayer listless(0, nullptr, nullptr, false, 0, nullptr);
  const ZILKGenericLayer listlessCopy(listless);
  EXPECT_FALSE(LayerHasList(listlessCopy));
  EXPECT_EQ(LayerWideName(listlessCopy), L"<none>");
}

// Name and list follow different rules. A source without a name leaves the target's name standing,
// but a source without a list takes the target's list away: in the second case the target stays
// "Target", loses tag 41 and ends with no list at all. Id, colour and current flag are taken over
// each time.
TEST(Layer, AssignmentKeepsTheTargetsNameButAlwaysReplacesTheList) {
  const int sourceTags[] = {31, 32};
  const int targetTags[] = {41};
  const struct {
    const char* sourceName;
    bool sourceList;
    std::wstring name;
    bool hasList;
    std::vector<int> tags;
  } cases[] = {
      {nullptr, true, L"Target", true, {31, 32}},
      {nullptr, false, L"Target", false, {}},
      {"Source", true, L"Source", true, {31, 32}},
      {"Source", false, L"Source", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.sourceName ? c.sourceName : "unnamed") << " "
                                    << (c.sourceList ? "with" : "without") << " list");
    const float sourceColor[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // The tags are passed in every case; a count of 0 is what makes the source listless.
    const ZILKGenericLayer source(7, c.sourceName, sourceColor, true, c.sourceList ? 2 : 0,
                                  sourceTags);
    // Has no colour of its own, so the alpha of 0.4 checked below can only come from the source.
    ZILKGenericLayer target(1, "Target", nullptr, false, 1, targetTags);
    target = source;
    EXPECT_EQ(LayerWideName(target), c.name);
    EXPECT_EQ(LayerHasList(target), c.hasList);
    EXPECT_EQ(LayerTags(target), c.tags);
    int id = 0;
    bool current = false;
    float color[4] = {};
    EXPECT_EQ(target.GetLayerId(id).Code(), kLayerOk);
    EXPECT_EQ(target.IsCurrent(current).Code(), kLayerOk);
    EXPECT_EQ(target.GetLayerColorRGBA(color).Code(), kLayerOk);
    EXPECT_EQ(id, 7);
    EXPECT_TRUE(current);
    EXPECT_EQ(color[3], 0.4f);
  }

  ZILKGenericLayer self(2, "Self", nullptr, false, 1, targetTags);
  ZILKGenericLayer& alias = self;
  // An assignment that released its own name or list before copying from the source would lose
  // both here.
  self = alias;
  EXPECT_EQ(LayerWideName(self), L"Self");
  EXPECT_EQ(LayerTags(self), (std::vector<int>{41}));
}

TEST(LayerEntitiesHolder, ElementAccessAndRemoval) {
  ZILKGenericLayerEntitiesHolder holder;
  EXPECT_EQ(holder.Size(), 0);
  EXPECT_NE(holder.GetArray(), nullptr);
  for (int tag : {4, 5, 6}) holder.Add(tag);
  EXPECT_EQ(holder[1], 5);
  // An index out of range answers 0, which a caller cannot tell from a stored 0; GetEntityAt also
  // returns false.
  EXPECT_EQ(holder[3], 0);
  EXPECT_EQ(holder[-1], 0);
  int tag = 99;
  EXPECT_FALSE(holder.GetEntityAt(3, tag));
  EXPECT_EQ(tag, 0);

  EXPECT_TRUE(holder.RemoveAt(0));
  // The first removal moved the rest down, leaving 5 and 6, so index 2, valid a moment ago, is now
  // past the end.
  EXPECT_FALSE(holder.RemoveAt(2));
  EXPECT_EQ(holder.Size(), 2);
  EXPECT_EQ(holder.GetArray()[0], 5);

  // Copies, made or assigned, are lists of their own.
  ZILKGenericLayerEntitiesHolder copy(holder);
  ZILKGenericLayerEntitiesHolder assigned;
  // Gives the target an entry beforehand, so the checks show that assignment replaces the list and
  // does not append to it.
  assigned.Add(1);
  assigned = holder;
  copy.Add(7);
  assigned.Add(8);
  // Takes the list from 5, 6, 8 to 6, 8, while the holder it was assigned from must still begin
  // with 5.
  ASSERT_TRUE(assigned.RemoveAt(0));
  EXPECT_EQ(holder.Size(), 2);
  EXPECT_EQ(holder[0], 5);
  EXPECT_EQ(copy.Size(), 3);
  EXPECT_EQ(copy[2], 7);
  EXPECT_EQ(assigned.Size(), 2);
  EXPECT_EQ(assigned[1], 8);
}

}  // namespace
