// Every edit, whatever it touches, is undone exactly by going back to a milestone made before it
// (a store dump before equals a store dump after): no edit bypasses the undo journal.
#include "zilktest/session_fixture.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;
using zilkmil::testing::BoxFaces;
using zilkmil::testing::GridDescription;
using zilkmil::testing::ShellsDescription;
using zilkmil::testing::TopologyDescription;

namespace {

// The model each edit runs on: a two-lump solid and a 3 x 3 sheet.
struct Model {
  int solid = 0, sheet = 0, other_partition = 0;
};

int First(ZILKMILResult (*query)(int, int*, int**), int tag, size_t index = 0) {
  const std::vector<int> list = TagList(query, tag);
  return list.size() > index ? list[index] : 0;
}

struct Edit {
  const char* name;
  void (*run)(const Model&);
};

void ReleaseIfSet(int* list) {
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
}

const Edit kEdits[] = {
    {"MergeVertices",
     [](const Model& m) {
       const int edge = First(ZILKMILBodyGetEdges, m.sheet, 4);
       int v[2];
       ASSERT_EQ(ZILKMILEdgeGetVertices(edge, v), kResultOk);
       ASSERT_EQ(ZILKMILEdgeEulerMergeVertices(edge, v[0]), kResultOk);
     }},
    {"DeleteSheetFace",
     [](const Model& m) {
       ASSERT_EQ(ZILKMILFaceDeleteFromSheetBody(First(ZILKMILBodyGetFaces, m.sheet, 4)), kResultOk);
     }},
    {"OpenSolidAndDeleteFace",
     [](const Model& m) {
       ASSERT_EQ(ZILKMILRegionMakeVoid(First(ZILKMILBodyGetLumps, m.solid, 1)), kResultOk);
       ASSERT_EQ(ZILKMILRegionMakeVoid(First(ZILKMILBodyGetLumps, m.solid, 2)), kResultOk);
       ASSERT_EQ(ZILKMILFaceDeleteFromSheetBody(First(ZILKMILBodyGetFaces, m.solid)), kResultOk);
     }},
    {"Reverse",
     [](const Model& m) {
       ASSERT_EQ(ZILKMILReverseBodyOrientation(m.solid), kResultOk);
       ASSERT_EQ(ZILKMILReverseEdge(First(ZILKMILBodyGetEdges, m.sheet)), kResultOk);
     }},
    {"Tolerances",
     [](const Model& m) {
       int n = 0;
       int* raised = nullptr;
       ASSERT_EQ(ZILKMILEdgeSetTolerance(First(ZILKMILBodyGetEdges, m.solid), 1e-3, &n, &raised),
                 kResultOk);
       ReleaseIfSet(raised);
       ASSERT_EQ(ZILKMILVertexSetTolerance(First(ZILKMILBodyGetVertices, m.sheet), 1e-4),
                 kResultOk);
     }},
    {"Disjoin",
     [](const Model& m) {
       int n = 0;
       int* pieces = nullptr;
       ASSERT_EQ(ZILKMILBodyDisjoin(m.solid, &n, &pieces), kResultOk);
       ASSERT_EQ(n, 2);
       ReleaseIfSet(pieces);
     }},
    {"CopyAndSheetFromFaces",
     [](const Model& m) {
       int copy = 0, sheet = 0;
       ASSERT_EQ(ZILKMILCopyEntity(m.solid, &copy), kResultOk);
       const int face = First(ZILKMILBodyGetFaces, m.sheet);
       ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &face, &sheet), kResultOk);
     }},
    {"Groups",
     [](const Model& m) {
       const int face = First(ZILKMILBodyGetFaces, m.solid);
       int group = 0;
       ASSERT_EQ(ZILKMILGroupCreateFromEntities(m.solid, kClassGroupClass, 1, &face, &group),
                 kResultOk);
     }},
    {"DeleteBodies",
     [](const Model& m) {
       const int both[2] = {m.solid, m.sheet};
       ASSERT_EQ(ZILKMILDeleteEntity(2, both), kResultOk);
     }},
    {"MoveToOtherPartition",
     [](const Model& m) {
       ASSERT_EQ(ZILKMILBodyChangePartition(m.sheet, m.other_partition), kResultOk);
     }},
    {"CombineBodies",
     [](const Model& m) {
       TopologyDescription d = ShellsDescription({BoxFaces(0)});
       int box = 0;
       ASSERT_EQ(d.Make(ZILKMILCreateSolidTplgy, &box, nullptr, nullptr), kResultOk);
       ASSERT_EQ(ZILKMILRegionCombineBodies(First(ZILKMILBodyGetLumps, m.solid), box), kResultOk);
       ASSERT_EQ(ZILKMILRegionCombineBodies(First(ZILKMILBodyGetLumps, m.solid), m.sheet),
                 kResultOk);
     }},
    {"CreateMore",
     [](const Model&) {
       TopologyDescription d = GridDescription(2, 1);
       int body = 0;
       ASSERT_EQ(d.Make(ZILKMILCreateSheetTplgy, &body, nullptr, nullptr), kResultOk);
     }},
};

}  // namespace

class ZilkmilRollbackInvariant : public ZilkmilSession,
                                 public ::testing::WithParamInterface<Edit> {};

TEST_P(ZilkmilRollbackInvariant, GotoGivesBackTheStoreAsItWas) {
  Model m;
  TopologyDescription solid = ShellsDescription({BoxFaces(0), BoxFaces(8)});
  ASSERT_EQ(solid.Make(ZILKMILCreateSolidTplgy, &m.solid, nullptr, nullptr), kResultOk);
  TopologyDescription sheet = GridDescription(3, 3);
  ASSERT_EQ(sheet.Make(ZILKMILCreateSheetTplgy, &m.sheet, nullptr, nullptr), kResultOk);
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&m.other_partition), kResultOk);

  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  GetParam().run(m);
  ASSERT_NE(test::DumpPartition(partition_), before) << "the edit changed the partition";
  int n1 = 0, n2 = 0, n3 = 0;
  int *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, &n1, &a1, &n2, &a2, &n3, &a3), kResultOk);
  for (int* list : {a1, a2, a3}) ReleaseIfSet(list);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  // The edit can run again on the restored model.
  GetParam().run(m);
}

INSTANTIATE_TEST_SUITE_P(Edits, ZilkmilRollbackInvariant, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                           return std::string(info.param.name);
                         });
