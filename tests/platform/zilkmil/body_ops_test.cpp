// Whole-body operations: sheets from faces, groups, copies and moves across partitions.
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/session_fixture.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;
using zilkmil::testing::BoxDescription;
using zilkmil::testing::TopologyDescription;

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::MakeBox;

}  // namespace

TEST_F(ZilkmilSession, SheetFromFacesCopiesThemAndLeavesTheBody) {
  const int box = MakeBox();
  // The sheets are made and deleted again between two dumps, so the comparison covers the whole
  // partition: a leftover copy or a changed box would both show.
  const std::string before = test::DumpPartition(partition_);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, box);
  int one = 0;
  ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &faces[0], &one), kResultOk);
  EXPECT_EQ(OneTag(ZILKMILBodyGetType, one), kBodyTypeSheet);
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, one).size(), 1u);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, one).size(), 4u);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, one).size(), 4u);
  // Two faces sharing an edge keep it shared.
  int two = 0;
  // Two quadrilaterals have 4 + 4 edges and 4 + 4 vertices. Sharing one edge saves one edge and
  // its two end vertices, which gives the 7 and 6 below; copies with separate boundaries would
  // give 8 and 8. The indices depend on the order in which the box lists its faces.
  const int pair[2] = {faces[0], faces[2]};  // bottom and front share an edge
  ASSERT_EQ(ZILKMILFaceMakeSheetBody(2, pair, &two), kResultOk);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, two).size(), 7u);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, two).size(), 6u);
  int deleted[2] = {one, two};
  ASSERT_EQ(ZILKMILDeleteEntity(2, deleted), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before) << "the box is untouched";
  int none = -1;
  EXPECT_EQ(ZILKMILFaceMakeSheetBody(1, &box, &none), kResultWrongEntityType);
  EXPECT_EQ(none, -1);
}

TEST_F(ZilkmilSession, GroupsGoWithTheirOwner) {
  const int box = MakeBox();
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, box);
  int group = 0;
  // The class passed in is kClassGroupClass, while the entity created answers kClassGroup when
  // asked for its class. The two constants are not interchangeable.
  ASSERT_EQ(ZILKMILGroupCreateFromEntities(box, kClassGroupClass, 2, faces.data(), &group),
            kResultOk);
  int cls = 0;
  ASSERT_EQ(ZILKMILEntityGetClass(group, &cls), kResultOk);
  EXPECT_EQ(cls, kClassGroup);
  int empty = 0;
  // A count of 0 with a null list is valid and makes a group without members, which can be deleted
  // on its own while the body stays.
  ASSERT_EQ(ZILKMILGroupCreateFromEntities(box, kClassGroupClass, 0, nullptr, &empty), kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &empty), kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &box), kResultOk);
  EXPECT_FALSE(Alive(group));
  int bad = -1;
  // The owner has to be a body: a face is a live entity, yet it is answered with
  // kResultNotAnEntity.
  EXPECT_EQ(ZILKMILGroupCreateFromEntities(faces[0], kClassGroupClass, 0, nullptr, &bad),
            kResultNotAnEntity);
  EXPECT_EQ(bad, -1);
}

TEST_F(ZilkmilSession, CopiesLandInTheCurrentPartitionAndMovesKeepTags) {
  const int box = MakeBox();
  int other = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&other), kResultOk);
  // The copy goes by the current partition and not by that of its source, so this has to precede
  // the copying.
  ASSERT_EQ(ZILKMILPartitionSetCurrent(other), kResultOk);
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(box, &copy), kResultOk);
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, other), std::vector<int>{copy});
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, partition_), std::vector<int>{box});

  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, box);
  int group = 0;
  ASSERT_EQ(ZILKMILGroupCreateFromEntities(box, kClassGroupClass, 1, faces.data(), &group),
            kResultOk);
  ASSERT_EQ(ZILKMILBodyChangePartition(box, other), kResultOk);
  // The box arrived after the copy was made but is listed before it, so the list does not follow
  // the order of arrival.
  EXPECT_EQ(TagList(ZILKMILPartitionAskBodies, other), (std::vector<int>{box, copy}));
  EXPECT_EQ(test::DumpPartition(partition_), "") << "the whole family moved, groups included";
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, box), faces);
  EXPECT_EQ(ZILKMILBodyChangePartition(box, faces[0]), kResultNotAnEntity);
}

TEST_F(ZilkmilSession, DisjoinSplitsLumpsIntoBodies) {
  TopologyDescription d = zilkmil::testing::ShellsDescription(
      {zilkmil::testing::BoxFaces(0), zilkmil::testing::BoxFaces(8)});
  int body = 0;
  ASSERT_EQ(d.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr), kResultOk);
  // Both boxes lie in one shared exterior, hence 1 + 2 regions. After the split each piece needs
  // an exterior of its own, so the pieces have 2 regions each, 4 in all, while the 12 faces are
  // merely divided into 6 and 6.
  ASSERT_EQ(TagList(ZILKMILBodyGetLumps, body).size(), 3u) << "exterior and two solids";
  ASSERT_EQ(TagList(ZILKMILBodyGetFaces, body).size(), 12u);
  const std::vector<int> pieces = TagList(ZILKMILBodyDisjoin, body);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], body) << "the first piece keeps the body";
  for (int piece : pieces) {
    EXPECT_EQ(OneTag(ZILKMILBodyGetType, piece), kBodyTypeSolid);
    EXPECT_EQ(TagList(ZILKMILBodyGetLumps, piece).size(), 2u);
    EXPECT_EQ(TagList(ZILKMILBodyGetFaces, piece).size(), 6u);
    EXPECT_EQ(TagList(ZILKMILBodyGetEdges, piece).size(), 12u);
    // A vertex names its body, and the vertices of the piece that left must name the new one.
    for (int v : TagList(ZILKMILBodyGetVertices, piece))
      EXPECT_EQ(OneTag(ZILKMILVertexGetBody, v), piece);
  }
  // One piece: nothing to split.
  EXPECT_EQ(TagList(ZILKMILBodyDisjoin, pieces[1]), std::vector<int>{pieces[1]});
}

TEST_F(ZilkmilSession, CombiningMovesASolidIntoAnotherBodysVoidRegion) {
  const int a = MakeBox();
  const int b = MakeBox();
  const std::vector<int> b_faces = TagList(ZILKMILBodyGetFaces, b);
  // The regions of a solid box come with the exterior first and the solid second. The indices 0
  // here and 1 further down rely on that order.
  const int open_region = TagList(ZILKMILBodyGetLumps, a)[0];
  ASSERT_EQ(ZILKMILRegionCombineBodies(open_region, b), kResultOk);
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(OneTag(ZILKMILBodyGetType, a), kBodyTypeSolid);
  // Each box had 2 regions, but the exterior of b merges into the receiving region, so 2 + 2
  // becomes 3. The faces of b keep their tags and change only the body they report.
  EXPECT_EQ(TagList(ZILKMILBodyGetLumps, a).size(), 3u) << "exterior and two solids";
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, a).size(), 12u);
  for (int f : b_faces) EXPECT_EQ(OneTag(ZILKMILFaceGetBody, f), a);
  // The open region is now bounded by one shell for each of the two solids.
  EXPECT_EQ(TagList(ZILKMILRegionGetShells, open_region).size(), 2u);
  const int solid_region = TagList(ZILKMILBodyGetLumps, a)[1];
  const int c = MakeBox();
  // Only a void region can take another body, and the body may not be the region's own. Both
  // refusals come before anything is moved, so c is still alive afterwards.
  EXPECT_EQ(ZILKMILRegionCombineBodies(solid_region, c), kResultWrongEntityType);
  EXPECT_EQ(ZILKMILRegionCombineBodies(open_region, a), kResultBadArgument);
  EXPECT_TRUE(Alive(c));

  // A sheet moved in beside the solids makes a general body.
  TopologyDescription quad = zilkmil::testing::FacesDescription({{20, 21, 22, 23}});
  int sheet = 0;
  ASSERT_EQ(quad.Make(ZILKMILCreateSheetTplgy, &sheet, nullptr, nullptr), kResultOk);
  ASSERT_EQ(ZILKMILRegionCombineBodies(open_region, sheet), kResultOk);
  EXPECT_EQ(OneTag(ZILKMILBodyGetType, a), kBodyTypeGeneral);
}
