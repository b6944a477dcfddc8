// Document layers from layer attributes: the layers made from the numbers of a box's body, faces,
// edges and vertices, the body's place by the votes of its faces, the attributes kept or
// deleted, the store's ownership of the layers made, the bodies of assembly trees and the refresh
// of the entity lists.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/zilkgenericlayer.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_brep.h"

namespace {

using LayBuildList = std::vector<int>;

// The tags of a kernel list of the body (faces, edges or vertices).
LayBuildList LayBuildKernelList(ZILKMILResult (*query)(int, int*, int**), int body) {
  int n = 0;
  int* tags = nullptr;
  EXPECT_EQ(query(body, &n, &tags), zilkmil::kResultOk);
  LayBuildList list(tags, tags + n);
  if (tags != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(tags), zilkmil::kResultOk);
  }
  return list;
}

// A box of six faces, twelve edges and eight vertices with its entities in kernel order.
struct LayBuildBox {
  LayBuildBox() {
    const std::string path = tag_walk::KernelSample("box10.brep");
    EXPECT_EQ(zilkmil::ImportBrepFile(path.c_str(), &body), zilkmil::kResultOk);
    faces = LayBuildKernelList(ZILKMILBodyGetFaces, body);
    edges = LayBuildKernelList(ZILKMILBodyGetEdges, body);
    vertices = LayBuildKernelList(ZILKMILBodyGetVertices, body);
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(vertices.size(), 8u);
  }
  int body = 0;
  LayBuildList faces;
  LayBuildList edges;
  LayBuildList vertices;
};

// The store's layers with the number (null entries skipped).
std::vector<ZILKGenericLayer*> LayBuildLayersNumbered(int number) {
  std::vector<ZILKGenericLayer*> found;
  for (ZILKGenericLayer* layer : Ps_DocumentTag::GetLayers()) {
    int id = -1;
    if (layer != nullptr && layer->GetLayerId(id).IsSuccess() && id == number) {
      found.push_back(layer);
    }
  }
  return found;
}

LayBuildList LayBuildEntitiesOf(const ZILKGenericLayer& layer) {
  LayBuildList list;
  int count = 0;
  if (layer.GetNumberOfEntities(count).IsFailure()) return list;
  for (int i = 0; i < count; ++i) {
    int tag = 0;
    EXPECT_TRUE(layer.GetEntityAt(i, tag).IsSuccess());
    list.push_back(tag);
  }
  return list;
}

// The entities of the one layer with the number; a missing or doubled layer fails the test.
LayBuildList LayBuildEntitiesOn(int number) {
  const std::vector<ZILKGenericLayer*> layers = LayBuildLayersNumbered(number);
  EXPECT_EQ(layers.size(), 1u) << "layers numbered " << number;
  return layers.empty() ? LayBuildList() : LayBuildEntitiesOf(*layers.front());
}

int LayBuildNumberOf(int entity) {
  int number = -1;
  return Ps_AttribTransfer::GetAttLayer(entity, number) ? number : -1;
}

void LayBuildSetNumber(int entity, int number) {
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(entity, number)) << "entity " << entity;
}

// Moves an entity to another layer number.
void LayBuildRenumber(int entity, int number) {
  int definition = 0;
  ASSERT_EQ(ZILKMILGetAttribDefByName("ATTRIB_XGENERIC_LAYER", &definition), zilkmil::kResultOk);
  int deleted = 0;
  ASSERT_EQ(ZILKMILEntityDeleteAttribs(entity, definition, &deleted), zilkmil::kResultOk);
  LayBuildSetNumber(entity, number);
}

void LayBuildSetOption(const wchar_t* key, bool on) {
  Gk_Option* option = Gk_OptionDoc::fetchOption(key);
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(option->SetValue(on).IsSuccess());
}

class LayBuildDocument : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    ASSERT_TRUE(Ps_DocumentTag::GetLayers().IsEmpty());
    ASSERT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 0);
  }
  // A document holding the box, not owning its entities.
  void AddBox(const LayBuildBox& box) { ASSERT_TRUE(document_.AddEntity(box.body)); }

  Ps_DocumentTag document_;
};

// The box's faces on 3, 3 and 8, the body on none: layers 3 and 8 made, the body on 3, the
// attributes gone, and the layers gone with the last stop.
TEST_F(LayBuildDocument, FaceVotesPlaceTheBodyAndTheLastStopDeletesTheLayers) {
  LayBuildBox box;
  LayBuildSetNumber(box.faces[0], 3);
  LayBuildSetNumber(box.faces[1], 3);
  LayBuildSetNumber(box.faces[2], 8);
  AddBox(box);

  const bool keep = false;
  ASSERT_TRUE(document_.CreateLayers(&keep).IsSuccess());
  EXPECT_EQ(Ps_DocumentTag::GetLayers().Count(), 2);
  EXPECT_EQ(LayBuildEntitiesOn(3), (LayBuildList{box.faces[0], box.faces[1], box.body}));
  EXPECT_EQ(LayBuildEntitiesOn(8), (LayBuildList{box.faces[2]}));
  for (int face : box.faces) EXPECT_EQ(LayBuildNumberOf(face), -1) << "face " << face;
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 2);

  // With the attributes gone a second run finds nothing to add.
  ASSERT_TRUE(document_.CreateLayers(&keep).IsSuccess());
  EXPECT_EQ(Ps_DocumentTag::GetLayers().Count(), 2);
  EXPECT_EQ(LayBuildEntitiesOn(3), (LayBuildList{box.faces[0], box.faces[1], box.body}));
  EXPECT_EQ(LayBuildEntitiesOn(8), (LayBuildList{box.faces[2]}));

  // A nested stop keeps them; the last stop deletes every layer the document made.
  ASSERT_EQ(ConnectorStartup(), 0);
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 2);
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 0);
  EXPECT_TRUE(Ps_DocumentTag::GetLayers().IsEmpty());
}

// Which entities carry which number, and what each layer lists afterwards. Entities are named
// by kind and index into the box's kernel lists.
enum class LayBuildKind { kBody, kFace, kEdge, kVertex };
using LayBuildRef = std::pair<LayBuildKind, int>;

struct LayBuildCase {
  const char* name;
  std::vector<std::pair<LayBuildRef, int>> numbers;
  std::vector<std::pair<int, std::vector<LayBuildRef>>> layers;  // every layer of the store
};

int LayBuildTag(const LayBuildBox& box, const LayBuildRef& ref) {
  switch (ref.first) {
    case LayBuildKind::kBody:
      return box.body;
    case LayBuildKind::kFace:
      return box.faces[ref.second];
    case LayBuildKind::kEdge:
      return box.edges[ref.second];
    case LayBuildKind::kVertex:
      return box.vertices[ref.second];
  }
  return 0;
}

constexpr LayBuildRef kLayBuildBody{LayBuildKind::kBody, 0};
LayBuildRef LayBuildFace(int i) {
  return {LayBuildKind::kFace, i};
}
LayBuildRef LayBuildEdge(int i) {
  return {LayBuildKind::kEdge, i};
}
LayBuildRef LayBuildVertex(int i) {
  return {LayBuildKind::kVertex, i};
}

TEST_F(LayBuildDocument, EntitiesListedOnTheirLayersUnlessOnTheBodys) {
  const LayBuildCase cases[] = {
      {"body on 5, faces on 5 5 7: the body stands for its faces on 5",
       {{kLayBuildBody, 5}, {LayBuildFace(0), 5}, {LayBuildFace(1), 5}, {LayBuildFace(2), 7}},
       {{5, {kLayBuildBody}}, {7, {LayBuildFace(2)}}}},
      {"body on 5, an edge and a vertex on 5 and on others",
       {{kLayBuildBody, 5},
        {LayBuildEdge(0), 5},
        {LayBuildEdge(3), 6},
        {LayBuildVertex(1), 5},
        {LayBuildVertex(7), 6},
        {LayBuildVertex(2), 9}},
       {{5, {kLayBuildBody}}, {6, {LayBuildEdge(3), LayBuildVertex(7)}}, {9, {LayBuildVertex(2)}}}},
      {"edges and vertices do not vote: one face on 3 outweighs three edges on 8",
       {{LayBuildFace(4), 3},
        {LayBuildEdge(0), 8},
        {LayBuildEdge(1), 8},
        {LayBuildEdge(2), 8},
        {LayBuildVertex(0), 8}},
       {{3, {LayBuildFace(4), kLayBuildBody}},
        {8, {LayBuildEdge(0), LayBuildEdge(1), LayBuildEdge(2), LayBuildVertex(0)}}}},
      {"negative numbers count as none, on the body and on the faces",
       {{kLayBuildBody, -4}, {LayBuildFace(0), -1}, {LayBuildFace(1), 6}, {LayBuildEdge(5), -2}},
       {{6, {LayBuildFace(1), kLayBuildBody}}}},
      {"no numbers: no layers", {}, {}},
      {"layer 0 is a layer",
       {{kLayBuildBody, 0}, {LayBuildFace(5), 0}, {LayBuildFace(3), 2}},
       {{0, {kLayBuildBody}}, {2, {LayBuildFace(3)}}}},
  };
  for (const LayBuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_DocumentTag::ClearLayerStore(true);
    LayBuildBox box;
    for (const auto& [ref, number] : c.numbers) LayBuildSetNumber(LayBuildTag(box, ref), number);
    Ps_DocumentTag document;
    ASSERT_TRUE(document.AddEntity(box.body));
    const bool keep = false;
    ASSERT_TRUE(document.CreateLayers(&keep).IsSuccess());

    EXPECT_EQ(Ps_DocumentTag::GetLayers().Count(), static_cast<int>(c.layers.size()));
    for (const auto& [number, refs] : c.layers) {
      LayBuildList expected;
      for (const LayBuildRef& ref : refs) expected.push_back(LayBuildTag(box, ref));
      EXPECT_EQ(LayBuildEntitiesOn(number), expected) << "layer " << number;
    }
    // Numbers read are deleted; negative ones are not read as layers and stay.
    for (const auto& [ref, number] : c.numbers) {
      EXPECT_EQ(LayBuildNumberOf(LayBuildTag(box, ref)), number < 0 ? number : -1);
    }
  }
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), Ps_DocumentTag::GetLayers().Count());
}

// The first number of a vote table holding one vote for each of a and b, inserted in that order.
int LayBuildFirstInVoteOrder(int a, int b) {
  ZILKHashMap<int, int> votes(17);
  votes.Add(a, 1);
  votes.Add(b, 1);
  int number = -1;
  int count = 0;
  votes.ResetCursor();
  EXPECT_TRUE(votes.GetNext(number, count));
  return number;
}

// Two faces with one vote each: the body goes with the number first in the vote table's order,
// which need not be the first face's. Both orders are tried.
TEST_F(LayBuildDocument, TiedVotesGoToTheFirstInTheVoteTablesOrder) {
  std::pair<int, int> agreeing{-1, -1};
  std::pair<int, int> crossing{-1, -1};
  for (int a = 1; a < 40 && (agreeing.first < 0 || crossing.first < 0); ++a) {
    for (int b = a + 1; b < 40; ++b) {
      std::pair<int, int>& slot = LayBuildFirstInVoteOrder(a, b) == a ? agreeing : crossing;
      if (slot.first < 0) slot = {a, b};
    }
  }
  ASSERT_GE(agreeing.first, 0);
  ASSERT_GE(crossing.first, 0);
  for (const auto& [a, b] : {agreeing, crossing}) {
    SCOPED_TRACE(std::to_string(a) + " then " + std::to_string(b));
    Ps_DocumentTag::ClearLayerStore(true);
    LayBuildBox box;
    LayBuildSetNumber(box.faces[0], a);
    LayBuildSetNumber(box.faces[1], b);
    Ps_DocumentTag document;
    ASSERT_TRUE(document.AddEntity(box.body));
    const bool keep = false;
    ASSERT_TRUE(document.CreateLayers(&keep).IsSuccess());
    const int winner = LayBuildFirstInVoteOrder(a, b);
    const int loser = winner == a ? b : a;
    const int winnerFace = winner == a ? box.faces[0] : box.faces[1];
    const int loserFace = winner == a ? box.faces[1] : box.faces[0];
    EXPECT_EQ(LayBuildEntitiesOn(winner), (LayBuildList{winnerFace, box.body}));
    EXPECT_EQ(LayBuildEntitiesOn(loser), (LayBuildList{loserFace}));
  }
}

// keep given, or taken from the option when not: the attributes stay or go.
TEST_F(LayBuildDocument, KeepFromTheArgumentOrTheOption) {
  const bool yes = true;
  const bool no = false;
  const struct {
    const char* name;
    const bool* keep;
    bool option;
    bool kept;
  } cases[] = {
      {"no argument, option off", nullptr, false, false},
      {"no argument, option on", nullptr, true, true},
      {"keep, option off", &yes, false, true},
      {"do not keep, option on", &no, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ps_DocumentTag::ClearLayerStore(true);
    LayBuildSetOption(ZILKOptionName::XGeneric_TransferAttribute, c.option);
    LayBuildBox box;
    LayBuildSetNumber(box.body, 2);
    LayBuildSetNumber(box.faces[0], 4);
    LayBuildSetNumber(box.edges[0], 4);
    Ps_DocumentTag document;
    ASSERT_TRUE(document.AddEntity(box.body));
    ASSERT_TRUE(document.CreateLayers(c.keep).IsSuccess());
    EXPECT_EQ(LayBuildEntitiesOn(2), (LayBuildList{box.body}));
    EXPECT_EQ(LayBuildEntitiesOn(4), (LayBuildList{box.faces[0], box.edges[0]}));
    EXPECT_EQ(LayBuildNumberOf(box.body), c.kept ? 2 : -1);
    EXPECT_EQ(LayBuildNumberOf(box.faces[0]), c.kept ? 4 : -1);
    EXPECT_EQ(LayBuildNumberOf(box.edges[0]), c.kept ? 4 : -1);
  }
}

// Kept attributes are read again: a second run lists every entity a second time on the layers
// the first run made, and makes no layer.
TEST_F(LayBuildDocument, TwiceWithKeepListsEveryEntityTwice) {
  LayBuildBox box;
  LayBuildSetNumber(box.faces[0], 3);
  LayBuildSetNumber(box.faces[1], 3);
  LayBuildSetNumber(box.faces[2], 8);
  LayBuildSetNumber(box.vertices[0], 8);
  AddBox(box);
  const bool keep = true;
  ASSERT_TRUE(document_.CreateLayers(&keep).IsSuccess());
  ASSERT_TRUE(document_.CreateLayers(&keep).IsSuccess());
  EXPECT_EQ(Ps_DocumentTag::GetLayers().Count(), 2);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 2);
  EXPECT_EQ(LayBuildEntitiesOn(3), (LayBuildList{box.faces[0], box.faces[1], box.body, box.faces[0],
                                                 box.faces[1], box.body}));
  EXPECT_EQ(LayBuildEntitiesOn(8),
            (LayBuildList{box.faces[2], box.vertices[0], box.faces[2], box.vertices[0]}));
  EXPECT_EQ(LayBuildNumberOf(box.faces[2]), 8);
}

// A layer a caller registered is filled, not replaced, and stays the caller's: the store deletes
// only the layers it made.
TEST_F(LayBuildDocument, CallersLayerIsFilledAndStaysTheCallers) {
  ZILKGenericLayer caller;
  ASSERT_TRUE(caller.SetLayerId(3).IsSuccess());
  ASSERT_TRUE(caller.SetLayerName(L"Caller").IsSuccess());
  ASSERT_TRUE(caller.AddEntity(42).IsSuccess());
  Ps_DocumentTag::GetLayers().Add(nullptr);  // an empty slot is skipped
  Ps_DocumentTag::GetLayers().Add(&caller);

  LayBuildBox box;
  LayBuildSetNumber(box.faces[0], 3);
  LayBuildSetNumber(box.faces[1], 8);
  LayBuildSetNumber(box.faces[2], 3);
  AddBox(box);
  const bool keep = false;
  ASSERT_TRUE(document_.CreateLayers(&keep).IsSuccess());

  EXPECT_EQ(Ps_DocumentTag::GetLayers().Count(), 3);
  EXPECT_EQ(LayBuildLayersNumbered(3), std::vector<ZILKGenericLayer*>{&caller});
  EXPECT_EQ(LayBuildEntitiesOf(caller), (LayBuildList{42, box.faces[0], box.faces[2], box.body}));
  EXPECT_EQ(LayBuildEntitiesOn(8), (LayBuildList{box.faces[1]}));
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 1);

  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_DocumentTag::GetNumberOfOwnedLayers(), 0);
  wchar_t* name = nullptr;
  ASSERT_TRUE(caller.GetLayerName(name).IsSuccess());
  EXPECT_STREQ(name, L"Caller");
  delete[] name;
  EXPECT_EQ(LayBuildEntitiesOf(caller).size(), 4u);
}

// A face list the kernel cannot make leaves the faces out; the edges still count.
TEST_F(LayBuildDocument, FailedFaceListLeavesTheFacesOut) {
  LayBuildBox box;
  LayBuildSetNumber(box.faces[0], 3);
  LayBuildSetNumber(box.edges[0], 8);
  zilkmil::test::InjectResult("ZILKMILBodyGetFaces", 1);
  EXPECT_TRUE(Ps_DocumentTag::CreateLayersForBody(box.body, 0).IsSuccess());
  EXPECT_TRUE(LayBuildLayersNumbered(3).empty());
  EXPECT_EQ(LayBuildEntitiesOn(8), (LayBuildList{box.edges[0]}));
}

// top places A twice and sub twice; sub places B and A. The tree's bodies are A then B, once.
class LayBuildAssembly : public LayBuildDocument {
 protected:
  void SetUp() override {
    LayBuildDocument::SetUp();
    // The boxes are read once the session runs.
    a_.emplace();
    b_.emplace();
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub_), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top_), zilkmil::kResultOk);
    Place(sub_, b_->body);
    Place(sub_, a_->body);
    Place(top_, a_->body);
    Place(top_, sub_);
    Place(top_, a_->body);
    Place(top_, sub_);
  }
  void Place(int assembly, int part) {
    ZILKMILInstanceDef definition;
    definition.assembly = assembly;
    definition.part = part;
    int instance = 0;
    ASSERT_EQ(ZILKMILInstanceCreate(&definition, &instance), zilkmil::kResultOk);
  }

  std::optional<LayBuildBox> a_;
  std::optional<LayBuildBox> b_;
  int sub_ = 0;
  int top_ = 0;
};

TEST_F(LayBuildAssembly, TreeBodiesEachOnceAfterWhatTheListHeld) {
  ZILKDynamicArray<int> bodies;
  ASSERT_TRUE(Ps_DocumentTag::CollectAssemblyBodies(top_, bodies));
  EXPECT_EQ(LayBuildList(bodies.begin(), bodies.end()), (LayBuildList{a_->body, b_->body}));

  ZILKDynamicArray<int> held;
  held.Add(b_->body);
  ASSERT_TRUE(Ps_DocumentTag::CollectAssemblyBodies(sub_, held));
  EXPECT_EQ(LayBuildList(held.begin(), held.end()), (LayBuildList{b_->body, a_->body}));

  // No parts to list: an empty assembly, a body.
  int empty = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&empty), zilkmil::kResultOk);
  ZILKDynamicArray<int> none;
  EXPECT_FALSE(Ps_DocumentTag::CollectAssemblyBodies(empty, none));
  EXPECT_FALSE(Ps_DocumentTag::CollectAssemblyBodies(a_->body, none));
  EXPECT_TRUE(none.IsEmpty());
}

TEST_F(LayBuildAssembly, LayersFromTheBodiesOfTheDocumentsAssemblies) {
  LayBuildSetNumber(a_->body, 1);
  LayBuildSetNumber(a_->faces[0], 2);
  LayBuildSetNumber(b_->faces[0], 2);
  LayBuildSetNumber(b_->faces[1], 2);
  EXPECT_EQ(document_.CreateLayersForBodies(0).Code(), zilk_result::kFailure);
  EXPECT_EQ(document_.CreateLayersForAssemblies(0).Code(), zilk_result::kFailure);
  EXPECT_TRUE(Ps_DocumentTag::GetLayers().IsEmpty());

  ASSERT_TRUE(document_.AddEntity(top_));
  const bool keep = false;
  ASSERT_TRUE(document_.CreateLayers(&keep).IsSuccess());
  EXPECT_EQ(LayBuildEntitiesOn(1), (LayBuildList{a_->body}));
  EXPECT_EQ(LayBuildEntitiesOn(2),
            (LayBuildList{a_->faces[0], b_->faces[0], b_->faces[1], b_->body}));
  EXPECT_EQ(Ps_DocumentTag::GetLayers().Count(), 2);
  EXPECT_EQ(LayBuildNumberOf(b_->faces[1]), -1);
}

// After entities moved between layers, a refresh rebuilds the lists of the layers named by some
// entity; a layer that none names keeps its list, and no layer is made.
TEST_F(LayBuildDocument, RefreshRebuildsTheListsOfNamedLayers) {
  LayBuildBox box;
  LayBuildSetNumber(box.faces[0], 3);
  LayBuildSetNumber(box.faces[1], 3);
  LayBuildSetNumber(box.faces[2], 8);
  AddBox(box);
  const bool keep = true;
  ASSERT_TRUE(document_.CreateLayers(&keep).IsSuccess());
  ZILKGenericLayer untouched;
  ASSERT_TRUE(untouched.SetLayerId(11).IsSuccess());
  ASSERT_TRUE(untouched.AddEntity(42).IsSuccess());
  Ps_DocumentTag::GetLayers().Add(&untouched);

  LayBuildRenumber(box.faces[0], 8);
  LayBuildRenumber(box.faces[2], 3);
  LayBuildSetNumber(box.edges[0], 8);
  LayBuildSetNumber(box.vertices[0], 20);  // no layer numbered 20

  // Off: nothing changes.
  ASSERT_TRUE(document_.RefreshLayers().IsSuccess());
  EXPECT_EQ(LayBuildEntitiesOn(3), (LayBuildList{box.faces[0], box.faces[1], box.body}));
  EXPECT_EQ(LayBuildEntitiesOn(8), (LayBuildList{box.faces[2]}));

  LayBuildSetOption(ZILKOptionName::XGeneric_TransferLayer, true);
  ASSERT_TRUE(document_.RefreshLayers().IsSuccess());
  EXPECT_EQ(LayBuildEntitiesOn(3), (LayBuildList{box.faces[1], box.faces[2]}));
  EXPECT_EQ(LayBuildEntitiesOn(8), (LayBuildList{box.faces[0], box.edges[0]}));
  EXPECT_EQ(LayBuildEntitiesOf(untouched), (LayBuildList{42}));
  EXPECT_TRUE(LayBuildLayersNumbered(20).empty());
  EXPECT_EQ(Ps_DocumentTag::GetLayers().Count(), 3);
  EXPECT_EQ(LayBuildNumberOf(box.faces[0]), 8);

  // A body on a layer: its entities on that number are not listed.
  ZILKHashMap<int, int> seen(17);
  LayBuildSetNumber(box.body, 3);
  ASSERT_TRUE(Ps_DocumentTag::RefreshLayersForBody(box.body, seen).IsSuccess());
  EXPECT_EQ(LayBuildEntitiesOn(3), (LayBuildList{box.body}));
  EXPECT_EQ(LayBuildEntitiesOn(8), (LayBuildList{box.faces[0], box.edges[0]}));
}

}  // namespace
