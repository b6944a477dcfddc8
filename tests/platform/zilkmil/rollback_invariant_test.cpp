// Every edit, whatever it touches, is undone exactly by going back to a milestone made before it
// (a store dump before equals a store dump after): no edit bypasses the undo journal.
#include "zilktest/session_fixture.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;
using zilkmil::testing::BoxDescription;
using zilkmil::testing::BoxFaces;
using zilkmil::testing::GridDescription;
using zilkmil::testing::ShellsDescription;
using zilkmil::testing::TopologyDescription;

namespace {

// The model each edit runs on: a two-lump solid and a 3 x 3 sheet.
struct Model {
  // Tags, filled in by the test before the milestone is made. The edits get them by const
  // reference and look up everything else from them. The other partition exists only as a target
  // for moving the sheet.
  int solid = 0, sheet = 0, other_partition = 0;
};

// Gives the entry at `index` of a body's list, or 0 when the list is too short, so an edit can
// pick an entity without checking sizes itself.
int First(ZILKMILResult (*query)(int, int*, int**), int tag, size_t index = 0) {
  const std::vector<int> list = TagList(query, tag);
  return list.size() > index ? list[index] : 0;
}

// `run` is a plain function pointer, so the lambdas cannot capture and work only from the model.
// It returns void because ASSERT macros need that; a failed ASSERT leaves the edit but not the
// test that called it. `name` becomes part of the test name, so it must be unique and hold only
// letters, digits and underscores.
struct Edit {
  const char* name;
  void (*run)(const Model&);
};

// The query itself must succeed even for a deleted tag; only its answer says whether the entity
// lives.
bool RbiAlive(int tag) {
  ZILKMILLogical alive = 0;
  EXPECT_EQ(ZILKMILIsEntity(tag, &alive), kResultOk);
  return alive != 0;
}

// Lists handed out by the library belong to the caller. A pointer still null means no list was
// given, and nothing is released.
void ReleaseIfSet(int* list) {
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
}

// Each edit runs twice in its test, the second time on the restored model, so it must look its
// entities up afresh and keep nothing between runs. A new row is picked up as a test of its own.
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
       // Entries 1 and 2 are the solid regions of the two boxes, after the exterior at 0. Both are
       // made void before a face is removed by the call meant for sheet bodies.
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
       // The two boxes are separate shells, so disjoining must give one piece for each.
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
       // The dump covers only the session's partition, so the move shows there as a body that has
       // gone, and going back must fetch it home from the other partition.
       ASSERT_EQ(ZILKMILBodyChangePartition(m.sheet, m.other_partition), kResultOk);
     }},
    {"CombineBodies",
     [](const Model& m) {
       TopologyDescription d = ShellsDescription({BoxFaces(0)});
       int box = 0;
       ASSERT_EQ(d.Make(ZILKMILCreateSolidTplgy, &box, nullptr, nullptr), kResultOk);
       // The new box goes into the solid's first region, then the sheet does. The region is looked
       // up again for the second call instead of relying on the list read before the first.
       ASSERT_EQ(ZILKMILRegionCombineBodies(First(ZILKMILBodyGetLumps, m.solid), box), kResultOk);
       ASSERT_EQ(ZILKMILRegionCombineBodies(First(ZILKMILBodyGetLumps, m.solid), m.sheet),
                 kResultOk);
     }},
    {"CreateMore",
     [](const Model&) {
       // Touches nothing in the model. It covers the case where going back has only to remove what
       // was added.
       TopologyDescription d = GridDescription(2, 1);
       int body = 0;
       ASSERT_EQ(d.Make(ZILKMILCreateSheetTplgy, &body, nullptr, nullptr), kResultOk);
     }},
};

}  // namespace

class ZilkmilRollbackInvariant : public ZilkmilSession,
                                 public ::testing::WithParamInterface<Edit> {};

// The order matters: the model and the second partition come first, then the milestone, then the
// dump. Whatever is made before the milestone belongs to the state that must come back, and only
// the edit lies between the milestone and the return.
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
  // Guards against an empty pass: an edit that did nothing, or stopped at its first ASSERT, would
  // leave a store that trivially equals the first dump.
  ASSERT_NE(test::DumpPartition(partition_), before) << "the edit changed the partition";
  int n1 = 0, n2 = 0, n3 = 0;
  int *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, &n1, &a1, &n2, &a2, &n3, &a3), kResultOk);
  for (int* list : {a1, a2, a3}) ReleaseIfSet(list);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  // The edit can run again on the restored model.
  GetParam().run(m);
}

// The name function replaces the default numbering, so the row "Groups" runs as
// Edits/ZilkmilRollbackInvariant.GotoGivesBackTheStoreAsItWas/Groups.
INSTANTIATE_TEST_SUITE_P(Edits, ZilkmilRollbackInvariant, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                           return std::string(info.param.name);
                         });

// Deleting a body takes its attributes, its groups and the geometry it alone uses, and drops it
// from the users of geometry it shares; going back brings all of it back as it was, and the
// restored body deletes again.
TEST_F(ZilkmilSession, DeletedBodyWithAttributesGroupsAndSharedGeometryComesBackExactly) {
  TopologyDescription da = BoxDescription(), db = BoxDescription();
  int a = 0, b = 0;
  ASSERT_EQ(da.Make(ZILKMILCreateSolidTplgy, &a, nullptr, nullptr), kResultOk);
  ASSERT_EQ(db.Make(ZILKMILCreateSolidTplgy, &b, nullptr, nullptr), kResultOk);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, a);
  const int edge = First(ZILKMILBodyGetEdges, a);
  const int vertex = First(ZILKMILBodyGetVertices, a);
  // Entry 0 is a face of body a, which gets deleted, and entry 1 a face of body b, which stays.
  // The checks below rely on this order.
  const int shared_faces[2] = {faces[0], First(ZILKMILBodyGetFaces, b)};
  const int plane = test::CreateBareGeometry(kClassPlane);
  // The same plane is given for both faces, which makes it shared geometry. The line and the point
  // attached below have a single user each, both in body a.
  const int planes[2] = {plane, plane};
  const ZILKMILLogical senses[2] = {1, 1};
  ASSERT_EQ(ZILKMILFacesAttachSurfaces(2, shared_faces, planes, senses), kResultOk);
  const int line = test::CreateBareGeometry(kClassLine);
  const int point = test::CreateBarePoint(0, 0, 0);
  ASSERT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &line), kResultOk);
  ASSERT_EQ(ZILKMILVertexAttachPoint(1, &vertex, &point), kResultOk);

  std::vector<int> owners{kClassBody, kClassFace, kClassEdge};
  std::vector<int> types{kFieldIntegers};
  ZILKMILAttribDefnDef def_data;
  def_data.name = "ROLLBACK_TEST_MARK";
  def_data.n_owner_types = static_cast<int>(owners.size());
  def_data.owner_types = owners.data();
  def_data.n_fields = 1;
  def_data.field_types = types.data();
  int def = 0;
  ASSERT_EQ(ZILKMILCreateAttribDef(&def_data, &def), kResultOk);
  std::vector<std::pair<int, int>> attribs;  // attribute, its owner (also its value)
  // Each attribute stores the tag of its owner, so after going back a mark that returned on the
  // wrong entity, or with another's value, is noticed. The owners cover the three classes the
  // definition allows.
  for (int owner : {a, faces[0], faces[3], edge}) {
    int attrib = 0;
    ASSERT_EQ(ZILKMILCreateEmptyAttrib(owner, def, &attrib), kResultOk);
    ASSERT_EQ(ZILKMILAttribSetIntegers(attrib, 0, 1, &owner), kResultOk);
    attribs.emplace_back(attrib, owner);
  }
  int group = 0, empty_group = 0;
  ASSERT_EQ(ZILKMILGroupCreateFromEntities(a, kClassGroupClass, 3, faces.data(), &group),
            kResultOk);
  // A group with no members has no link to any face, so it can go and return only through the body
  // that owns it.
  ASSERT_EQ(ZILKMILGroupCreateFromEntities(a, kClassGroupClass, 0, nullptr, &empty_group),
            kResultOk);

  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  // The second round shows that the restored body can be deleted like the first one and that the
  // milestone still works after it has been used once.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &a), kResultOk);
    // The plane is left out of this list on purpose, because body b still uses it; the check on
    // b's face below covers it.
    for (int tag : {a, group, empty_group, line, point, faces[0], edge, vertex})
      EXPECT_FALSE(RbiAlive(tag)) << tag << " went with the body";
    for (const auto& [attrib, owner] : attribs) EXPECT_FALSE(RbiAlive(attrib)) << owner;
    EXPECT_EQ(OneTag(ZILKMILFaceGetSurface, shared_faces[1]), plane) << "shared, it stays";

    int n1 = 0, n2 = 0, n3 = 0;
    int *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
    ASSERT_EQ(ZILKMILMilestoneGoto(milestone, &n1, &a1, &n2, &a2, &n3, &a3), kResultOk);
    for (int* list : {a1, a2, a3}) ReleaseIfSet(list);
    EXPECT_EQ(test::DumpPartition(partition_), before);
    // The dump compares the store as a whole; these queries then follow the links through the
    // public calls, from face and edge to geometry and from owner to attribute.
    EXPECT_EQ(OneTag(ZILKMILFaceGetSurface, shared_faces[0]), plane);
    EXPECT_EQ(OneTag(ZILKMILEdgeGetCurve, edge), line);
    for (const auto& [attrib, owner] : attribs) {
      int value = 0, first = 0;
      EXPECT_EQ(ZILKMILAttribGetIthInteger(attrib, 0, 0, &value), kResultOk);
      EXPECT_EQ(value, owner);
      EXPECT_EQ(ZILKMILEntityGetFirstAttrib(owner, def, &first), kResultOk);
      // The owner must lead back to the very same attribute tag, not to a new attribute with an
      // equal value.
      EXPECT_EQ(first, attrib);
    }
  }
  // With the other user gone too, the shared plane goes as well.
  const int both[2] = {a, b};
  // The last round ended by going back, so both bodies are alive here. Deleting them in one call
  // removes both users of the plane together.
  ASSERT_EQ(ZILKMILDeleteEntity(2, both), kResultOk);
  EXPECT_FALSE(RbiAlive(plane));
}
