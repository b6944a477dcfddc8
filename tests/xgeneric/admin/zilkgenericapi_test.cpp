// The public layer interface as a program that loads the connector uses it: layers registered and
// bound to the faces of a real model, registered again, read back; layers built from the layer
// numbers of a body; the filters; the value cell.
#include "xgeneric/zilkgenericapi.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "tplgy/document/ps_documenttag.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attpointer.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/zilkgenericlayer.h"
#include "xgeneric/zilkgenericlayerfilter.h"
#include "xgeneric/zilkgenericlayerutil.h"
#include "xgeneric/zilkgenericuserdata.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

using LayApiTags = std::vector<int>;

// The layer an entity's layer-pointer attribute points at; null when it has none.
ZILKGenericLayer* LayApiBoundLayer(int entity) {
  ZILKGenericLayer* layer = nullptr;
  if (!Ps_AttPointer::Instance().Get(entity, layer)) return nullptr;
  return layer;
}

std::vector<ZILKGenericLayer*> LayApiRegisteredLayers() {
  int count = -1;
  ZILKGenericLayer** layers = nullptr;
  EXPECT_TRUE(ZILKGenericApi::GetLayers(&count, &layers));
  std::vector<ZILKGenericLayer*> list;
  if (layers != nullptr) list.assign(layers, layers + count);
  delete[] layers;
  return list;
}

std::vector<ZILKGenericLayerFilter*> LayApiRegisteredFilters() {
  int count = -1;
  ZILKGenericLayerFilter** filters = nullptr;
  EXPECT_TRUE(ZILKGenericApi::GetLayerFilters(&count, &filters));
  std::vector<ZILKGenericLayerFilter*> list;
  if (filters != nullptr) list.assign(filters, filters + count);
  delete[] filters;
  return list;
}

// A caller's layer with the id listing the tags (none: the layer keeps its empty list).
void LayApiFill(ZILKGenericLayer& layer, int id, const LayApiTags& tags) {
  ASSERT_TRUE(layer.SetLayerId(id).IsSuccess());
  if (tags.empty()) return;
  ASSERT_TRUE(layer.SetEntities(static_cast<int>(tags.size()), tags.data()).IsSuccess());
}

LayApiTags LayApiEntitiesOf(const ZILKGenericLayer& layer) {
  LayApiTags tags;
  int count = 0;
  if (layer.GetNumberOfEntities(count).IsFailure()) return tags;
  for (int i = 0; i < count; ++i) {
    int tag = 0;
    EXPECT_TRUE(layer.GetEntityAt(i, tag).IsSuccess());
    tags.push_back(tag);
  }
  return tags;
}

bool LayApiIsLive(int entity) {
  ZILKMILLogical live = 0;
  return ZILKMILIsEntity(entity, &live) == zilkmil::kResultOk && live != 0;
}

int LayApiNumberOf(int entity) {
  int number = -1;
  return Ps_AttribTransfer::GetAttLayer(entity, number) ? number : -1;
}

class LayApi : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    ASSERT_TRUE(LayApiRegisteredLayers().empty());
    ASSERT_TRUE(LayApiRegisteredFilters().empty());
  }
};

// Two layers of the caller listing faces of the sample model: the faces point at their layers
// and the store hands back the same two objects. A second registration binds its faces anew,
// also those bound before, and replaces the list.
TEST_F(LayApi, RegisteredLayersBindTheirFacesAndARegistrationRebinds) {
  const int body = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
  ASSERT_EQ(faces.size(), 323u);

  ZILKGenericLayer top;
  ZILKGenericLayer side;
  LayApiFill(top, 1, {faces[0], faces[1], faces[2]});
  LayApiFill(side, 2, {faces[10], faces[11]});
  ZILKGenericLayer* first[] = {&top, &side};
  ASSERT_TRUE(ZILKGenericApi::SetLayers(2, first));
  EXPECT_EQ(LayApiRegisteredLayers(), (std::vector<ZILKGenericLayer*>{&top, &side}));
  for (int f : {0, 1, 2}) EXPECT_EQ(LayApiBoundLayer(faces[f]), &top) << "face " << f;
  for (int f : {10, 11}) EXPECT_EQ(LayApiBoundLayer(faces[f]), &side) << "face " << f;
  EXPECT_EQ(LayApiBoundLayer(faces[5]), nullptr);
  EXPECT_EQ(LayApiBoundLayer(body), nullptr);

  // The second registration: faces 2 and 10 move to the new layer (the old binding would point
  // at a layer its caller may have freed); a layer without an id is listed but binds nothing;
  // a null entry is skipped; a tag that can own no binding (0, a surface) stays unbound.
  int surface = 0;
  ASSERT_EQ(ZILKMILFaceGetSurface(faces[2], &surface), zilkmil::kResultOk);
  ZILKGenericLayer moved;
  ZILKGenericLayer unnumbered;
  LayApiFill(moved, 7, {faces[2], 0, surface, faces[10], body});
  LayApiFill(unnumbered, -1, {faces[20]});
  ZILKGenericLayer* second[] = {nullptr, &moved, &unnumbered};
  ASSERT_TRUE(Ps_DocumentTag::GetLayerAttMap()->Insert(&top, true));
  ASSERT_TRUE(ZILKGenericApi::SetLayers(3, second));
  EXPECT_EQ(LayApiRegisteredLayers(), (std::vector<ZILKGenericLayer*>{&moved, &unnumbered}));
  EXPECT_EQ(Ps_DocumentTag::GetLayerAttMap()->Count(), 0) << "the filled-layer map is emptied";
  EXPECT_EQ(LayApiBoundLayer(faces[2]), &moved);
  EXPECT_EQ(LayApiBoundLayer(faces[10]), &moved);
  EXPECT_EQ(LayApiBoundLayer(body), &moved);
  EXPECT_EQ(LayApiBoundLayer(faces[20]), nullptr);
  EXPECT_EQ(LayApiBoundLayer(surface), nullptr);
  // Faces the second registration does not list keep their binding.
  EXPECT_EQ(LayApiBoundLayer(faces[0]), &top);
  EXPECT_EQ(LayApiBoundLayer(faces[11]), &side);

  // The registered objects stay the caller's, untouched.
  EXPECT_EQ(LayApiEntitiesOf(top), (LayApiTags{faces[0], faces[1], faces[2]}));
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 0);
}

// Refused calls answer false and leave the store as it was.
TEST_F(LayApi, RefusedCallsLeaveTheStore) {
  ZILKGenericLayer layer;
  LayApiFill(layer, 3, {});
  ZILKGenericLayer* layers[] = {&layer};
  ZILKGenericLayerFilter filter;
  ZILKGenericLayerFilter* filters[] = {&filter};
  ASSERT_TRUE(ZILKGenericApi::SetLayers(1, layers));
  ASSERT_TRUE(ZILKGenericApi::SetLayerFilters(1, filters));

  ZILKGenericLayer other;
  ZILKGenericLayer* others[] = {&other};
  ZILKGenericLayerFilter otherFilter;
  ZILKGenericLayerFilter* otherFilters[] = {&otherFilter};
  const struct {
    int count;
    bool nullArray;
  } cases[] = {{0, false}, {-1, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count) + (c.nullArray ? ", null array" : ""));
    EXPECT_FALSE(ZILKGenericApi::SetLayers(c.count, c.nullArray ? nullptr : others));
    EXPECT_FALSE(ZILKGenericApi::SetLayerFilters(c.count, c.nullArray ? nullptr : otherFilters));
    EXPECT_EQ(LayApiRegisteredLayers(), std::vector<ZILKGenericLayer*>{&layer});
    EXPECT_EQ(LayApiRegisteredFilters(), std::vector<ZILKGenericLayerFilter*>{&filter});
  }

  int count = 0;
  ZILKGenericLayer** out = nullptr;
  ZILKGenericLayerFilter** outFilters = nullptr;
  EXPECT_FALSE(ZILKGenericApi::GetLayers(nullptr, &out));
  EXPECT_FALSE(ZILKGenericApi::GetLayers(&count, nullptr));
  EXPECT_FALSE(ZILKGenericApi::GetLayerFilters(nullptr, &outFilters));
  EXPECT_FALSE(ZILKGenericApi::GetLayerFilters(&count, nullptr));
}

// Filters are registered as given, null entries included; an empty store reads as count 0 and a
// null array.
TEST_F(LayApi, FiltersKeepTheirNullEntriesAndAnEmptyStoreGivesNoArray) {
  int count = -1;
  ZILKGenericLayerFilter** none = reinterpret_cast<ZILKGenericLayerFilter**>(&count);
  ASSERT_TRUE(ZILKGenericApi::GetLayerFilters(&count, &none));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(none, nullptr);

  ZILKGenericLayerFilter filter;
  ZILKGenericLayerFilter* filters[] = {&filter, nullptr};
  ASSERT_TRUE(ZILKGenericApi::SetLayerFilters(2, filters));
  EXPECT_EQ(LayApiRegisteredFilters(), (std::vector<ZILKGenericLayerFilter*>{&filter, nullptr}));
  ZILKGenericLayerFilter* again[] = {nullptr};
  ASSERT_TRUE(ZILKGenericApi::SetLayerFilters(1, again));
  EXPECT_EQ(LayApiRegisteredFilters(), std::vector<ZILKGenericLayerFilter*>{nullptr});
}

// A body whose faces are on 3, 3 and 8, handed over in either form, with a face beside it (which
// carries no layers of its own here): layers 3 and 8 appended to the store, the body on 3, the
// body alive afterwards, the numbers kept or stripped as asked.
TEST_F(LayApi, LayersFromTheNumbersOfABody) {
  const struct {
    const char* name;
    bool pointerForm;
    bool keep;
  } cases[] = {
      {"reference form, numbers stripped", false, false},
      {"pointer form, numbers kept", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_DocumentTag::ClearLayerStore(true);
    const int body = MakeBox();
    const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
    ASSERT_EQ(faces.size(), 6u);
    const std::pair<int, int> numbers[] = {{0, 3}, {1, 3}, {2, 8}};
    for (const auto& [face, number] : numbers) {
      ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(faces[face], number));
    }
    ZILKGenericLayer caller;
    LayApiFill(caller, 5, {faces[5]});
    ZILKGenericLayer* registered[] = {&caller};
    ASSERT_TRUE(ZILKGenericApi::SetLayers(1, registered));

    int tagArray[] = {body, faces[3]};
    int* tags = tagArray;
    const int count = 2;
    if (c.pointerForm) {
      ZILKGenericLayerUtil::CreateLayers(&count, &tags, &c.keep);
    } else {
      ZILKGenericLayerUtil::CreateLayers(&count, tags, &c.keep);
    }

    EXPECT_TRUE(LayApiIsLive(body)) << "the temporary document must not take the body with it";
    for (int face : faces) EXPECT_TRUE(LayApiIsLive(face));
    const std::vector<ZILKGenericLayer*> layers = LayApiRegisteredLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0], &caller);
    int id = -1;
    ASSERT_TRUE(layers[1]->GetLayerId(id).IsSuccess());
    EXPECT_EQ(id, 3);
    EXPECT_EQ(LayApiEntitiesOf(*layers[1]), (LayApiTags{faces[0], faces[1], body}));
    ASSERT_TRUE(layers[2]->GetLayerId(id).IsSuccess());
    EXPECT_EQ(id, 8);
    EXPECT_EQ(LayApiEntitiesOf(*layers[2]), (LayApiTags{faces[2]}));
    EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 2);
    EXPECT_EQ(LayApiNumberOf(faces[0]), c.keep ? 3 : -1);
    EXPECT_EQ(LayApiNumberOf(faces[2]), c.keep ? 8 : -1);
    EXPECT_EQ(LayApiEntitiesOf(caller), LayApiTags{faces[5]});
  }
}

// Layers the connector made stay the store's when a registration drops them from the list: they
// live on until the store is emptied at the last stop, which leaves the caller's layers alone.
TEST_F(LayApi, ARegistrationDropsTheStoresOwnLayersWithoutDeletingThem) {
  const int body = MakeBox();
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(body, 4));
  int bodyTag = body;
  int* tags = &bodyTag;
  const int count = 1;
  ZILKGenericLayerUtil::CreateLayers(&count, tags, nullptr);
  const std::vector<ZILKGenericLayer*> made = LayApiRegisteredLayers();
  ASSERT_EQ(made.size(), 1u);
  ASSERT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 1);

  ZILKGenericLayer caller;
  LayApiFill(caller, 4, {faces[0]});
  ASSERT_TRUE(caller.SetLayerName(L"Kept").IsSuccess());
  ZILKGenericLayer* registered[] = {&caller};
  ASSERT_TRUE(ZILKGenericApi::SetLayers(1, registered));
  EXPECT_EQ(LayApiRegisteredLayers(), std::vector<ZILKGenericLayer*>{&caller});
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 1);
  EXPECT_EQ(LayApiEntitiesOf(*made[0]), LayApiTags{body}) << "the dropped layer is still alive";

  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 0);
  EXPECT_TRUE(LayApiRegisteredLayers().empty());
  wchar_t* name = nullptr;
  ASSERT_TRUE(caller.GetLayerName(name).IsSuccess());
  EXPECT_STREQ(name, L"Kept");
  delete[] name;
}

// Nothing to build from: no count, no array, a count below 1. The store stays empty and no
// entity is touched.
TEST_F(LayApi, CreateLayersWithoutEntitiesDoesNothing) {
  const int body = MakeBox();
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(body, 2));
  int bodyTag = body;
  int* tags = &bodyTag;
  int* noTags = nullptr;
  const int one = 1;
  const int zero = 0;
  const bool keep = false;
  ZILKGenericLayerUtil::CreateLayers(nullptr, tags, &keep);
  ZILKGenericLayerUtil::CreateLayers(&one, noTags, &keep);
  ZILKGenericLayerUtil::CreateLayers(&one, static_cast<int* const*>(nullptr), &keep);
  ZILKGenericLayerUtil::CreateLayers(&zero, tags, &keep);
  EXPECT_TRUE(LayApiRegisteredLayers().empty());
  EXPECT_EQ(LayApiNumberOf(body), 2);
}

// The value cell: a fresh one reads 0 and null, whatever its memory held before; each form
// reads back what was stored; a copy takes all 8 bytes.
TEST(LayApiUserData, FreshCellReadsZeroAndValuesRoundTrip) {
  alignas(ZILKGenericUserData) unsigned char storage[sizeof(ZILKGenericUserData)];
  for (unsigned char& byte : storage) byte = 0xA5;
  ZILKGenericUserData* fresh = new (storage) ZILKGenericUserData();
  int asInt = -1;
  void* asPointer = storage;
  fresh->GetValue(asInt);
  fresh->GetValue(asPointer);
  EXPECT_EQ(asInt, 0);
  EXPECT_EQ(asPointer, nullptr);
  fresh->~ZILKGenericUserData();

  ZILKGenericUserData cell;
  int target = 0;
  cell.SetValue(static_cast<void*>(&target));
  ZILKGenericUserData copy;
  copy = cell;
  copy.GetValue(asPointer);
  EXPECT_EQ(asPointer, &target);
  cell.SetValue(-42);
  cell.GetValue(asInt);
  EXPECT_EQ(asInt, -42);
}

}  // namespace
