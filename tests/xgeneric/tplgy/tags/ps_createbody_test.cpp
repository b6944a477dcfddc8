// Bodies made from topology descriptions written by the import side's conventions: solids,
// sheets closed by cap faces, a seam that arrives twice; and the description's dump.
#include "tplgy/tags/ps_createbody.h"

#include <cmath>
#include <string>

#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "tplgy/testshapes.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_stream_formatter.h"
#include "zilktest/numbers.h"

namespace {

using namespace testbody;
using zilktest::kPi;
using zilktest::kRelTol;
using CreateBody = ConnectorSession;

TEST_F(CreateBody, BoxBecomesACheckedSolidOfItsVolume) {
  const BoxShape box;
  TestBodyCreator creator(box.model);
  creator.WriteAll();
  // Shell, six faces with one loop each, twelve edges, eight vertices.
  ASSERT_EQ(creator.GetClasses().Count(), 1 + 12 + 12 + 8);
  ASSERT_TRUE(creator.Create());
  EXPECT_EQ(creator.loopTopologyCalls, 0) << "a closed description goes the solid route";
  const int body = creator.Body();
  ASSERT_NE(body, 0);
  EXPECT_EQ(BodyType(body), zilkmil::kBodyTypeSolid);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, body).size(), 6u);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, body).size(), 12u);
  EXPECT_EQ(List(ZILKMILBodyGetVertices, body).size(), 8u);
  for (int i = 0; i < creator.GetTags().Count(); ++i)
    EXPECT_NE(creator.GetTags()[i], 0) << "entry " << i << " got no kernel entity";

  box.Attach(creator, 10.0, {1, 2, 3});
  EXPECT_EQ(CheckFaults(body), 0);
  EXPECT_NEAR(Amount(body), 1000.0, 1000.0 * kRelTol);
}

TEST_F(CreateBody, SheetWithAHoleIsClosedByCapsThatAreDeletedAgain) {
  const PlateShape plate;
  TestBodyCreator creator(plate.model);
  creator.WriteAll();
  const int written = creator.GetClasses().Count();
  ASSERT_TRUE(creator.Create());
  EXPECT_EQ(creator.loopTopologyCalls, 1);
  // One cap per open boundary: the outer loop and the hole.
  ASSERT_EQ(creator.Fillers().size(), 2u);
  EXPECT_EQ(creator.GetClasses().Count(), written + 4) << "a face and a loop per cap stay listed";
  const int body = creator.Body();
  ASSERT_NE(body, 0);
  EXPECT_EQ(BodyType(body), zilkmil::kBodyTypeSheet);
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
  ASSERT_EQ(faces.size(), 1u) << "the cap faces are gone";
  EXPECT_EQ(faces[0], creator.FaceTag(0));
  EXPECT_EQ(List(ZILKMILFaceGetLoops, faces[0]).size(), 2u);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, body).size(), 8u);

  plate.Attach(creator);
  EXPECT_EQ(CheckFaults(body), 0);
  EXPECT_NEAR(Amount(body), 100.0 - 16.0, 84.0 * kRelTol);
}

TEST_F(CreateBody, CylinderSeamArrivingTwiceIsMergedAndTheEndsCapped) {
  const double r = 2.0, h = 5.0;
  const CylinderShape cylinder;
  TestBodyCreator creator(cylinder.model, Caps::kSeam);
  creator.WriteAll();
  const int seamDownEntry = creator.EdgeEntry(cylinder.seamDown);
  ASSERT_TRUE(creator.Create());
  EXPECT_TRUE(creator.IsSeamMerged());
  EXPECT_EQ(creator.GetRemovedEntry(), seamDownEntry);
  ASSERT_EQ(creator.Fillers().size(), 2u) << "one cap for each circle";
  const int body = creator.Body();
  ASSERT_NE(body, 0);
  EXPECT_EQ(BodyType(body), zilkmil::kBodyTypeSheet);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, body).size(), 1u);
  EXPECT_EQ(List(ZILKMILBodyGetEdges, body).size(), 3u) << "bottom, seam, top";
  EXPECT_EQ(List(ZILKMILBodyGetVertices, body).size(), 2u);

  cylinder.Attach(creator, r, h);
  EXPECT_EQ(CheckFaults(body), 0);
  EXPECT_NEAR(Amount(body), 2 * kPi * r * h, 2 * kPi * r * h * kRelTol);
}

TEST_F(CreateBody, CylinderClosedByItsCapsBecomesASolid) {
  const double r = 3.0, h = 4.0;
  const CylinderShape cylinder;
  TestBodyCreator creator(cylinder.model);
  creator.WriteAll();
  ZILKDynamicArray<int> caps;
  ASSERT_TRUE(creator.Close(caps));
  ASSERT_EQ(caps.Count(), 2);
  ASSERT_TRUE(creator.Create());
  EXPECT_EQ(creator.loopTopologyCalls, 0);
  const int body = creator.Body();
  ASSERT_NE(body, 0);
  EXPECT_EQ(BodyType(body), zilkmil::kBodyTypeSolid);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, body).size(), 3u);

  // Caps come in the order of their open edges: the bottom circle first.
  cylinder.Attach(creator, r, h, creator.Tag(caps[0]), creator.Tag(caps[1]));
  EXPECT_EQ(CheckFaults(body), 0);
  EXPECT_NEAR(Amount(body), kPi * r * r * h, kPi * r * r * h * kRelTol);
}

// A creator that was given no cocoon still hands the body it made over.
TEST_F(CreateBody, BodyOfACreatorWithoutCocoonIsNotLost) {
  const BoxShape box;
  TestBodyCreator creator(box.model, Caps::kWalk, false);
  creator.WriteAll();
  ASSERT_FALSE(creator.GetCocoon().IsValid());
  ASSERT_TRUE(creator.Create());
  ASSERT_TRUE(creator.GetCocoon().IsValid());
  EXPECT_EQ(creator.GetCocoon()->GetNumberOfBodies(), 1);
  EXPECT_EQ(BodyType(creator.Body()), zilkmil::kBodyTypeSolid);
}

TEST_F(CreateBody, DescriptionsWithoutABodyAreReportedAndLeaveTheCocoonAlone) {
  struct Case {
    const char* name;
    bool openLoop;
  };
  for (const Case& c : {Case{"empty", false}, Case{"loop that does not close", true}}) {
    TestBodyCreator creator{SourceModel()};
    if (c.openLoop) {
      // A shell, a face, a loop of one edge between two different vertices.
      auto& classes = creator.Classes();
      for (int code : {306, 307, 308, 309, 311, 311}) classes.Add(code);
      creator.Relate(3, 4, 2);
      creator.Relate(3, 5, 2);
      creator.Relate(2, 3, 0);
      creator.Relate(1, 2, 2);
      creator.Relate(0, 1, 2);
    }
    const long before = Gk_ErrMgr::assertionCount();
    EXPECT_FALSE(creator.Create()) << c.name;
    EXPECT_EQ(creator.GetCocoon()->GetNumberOfBodies(), 0) << c.name;
    EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 1) << c.name;
    EXPECT_EQ(creator.GetTags().Count(), creator.GetClasses().Count()) << c.name;
  }
}

TEST(CreateBodyDump, ClassesThenOneLinePerRelation) {
  TestBodyCreator creator{SourceModel()};
  creator.Classes().Add(306);
  creator.Classes().Add(307);
  creator.Relate(0, 1, 2);
  ZILKStringOutputStream text;
  ZILKStreamFormatter out(&text);
  creator.Dump(out);
  EXPECT_EQ(text.GetText(), "   Classes\n  306 307 \nRelations\n306(0) -> 307(1), sense 2\n");
}

// Descriptions for the seam merge: a loop (index 0) using the listed edges, each edge with the
// given number of vertex relations (vertices appended after the edges).
struct SeamCase {
  const char* name;
  std::vector<int> vertexCounts;  // per edge
  std::vector<int> senses;        // loop-edge sense per edge
  bool merges;
  int mergedSense;  // sense given to the removed edge's use
};

TEST(CreateBodySeam, MergeKeepsTheLowerEdgeAndCapsTheOpenOnes) {
  const SeamCase cases[] = {
      {"kept edge used forward", {2, 2, 1}, {0, 0, 0}, true, 1},
      {"kept edge used reversed", {2, 2, 1}, {1, 0, 0}, true, 0},
      {"kept edge used without sense", {2, 2, 1}, {2, 0, 0}, true, 0},
      {"open edge used without sense", {2, 2, 1}, {0, 0, 2}, true, 1},
      {"no seam pair", {2, 1, 1}, {0, 0, 0}, false, 0},
      {"two seam pairs", {2, 2, 2}, {0, 0, 0}, false, 0},
  };
  for (const SeamCase& c : cases) {
    TestBodyCreator creator{SourceModel()};
    auto& classes = creator.Classes();
    classes.Add(306);  // 0
    classes.Add(308);  // 1: the loop (a face is not needed for the edit)
    const int nEdges = static_cast<int>(c.vertexCounts.size());
    for (int e = 0; e < nEdges; ++e) classes.Add(309);
    int vertex = 2 + nEdges;
    for (int e = 0; e < nEdges; ++e)
      for (int k = 0; k < c.vertexCounts[e]; ++k, ++vertex) {
        classes.Add(311);
        creator.Relate(2 + e, vertex, 2);
      }
    for (int e = 0; e < nEdges; ++e) creator.Relate(1, 2 + e, c.senses[e]);
    const int nClasses = classes.Count(), nRelations = creator.GetParents().Count();

    ZILKDynamicArray<int> caps;
    ASSERT_EQ(creator.MergeSeamAndCap(caps), c.merges) << c.name;
    if (!c.merges) {
      EXPECT_EQ(classes.Count(), nClasses) << c.name;
      EXPECT_EQ(creator.GetParents().Count(), nRelations) << c.name;
      EXPECT_FALSE(creator.IsSeamMerged()) << c.name;
      EXPECT_EQ(caps.Count(), 0) << c.name;
      continue;
    }
    EXPECT_EQ(creator.GetRemovedEntry(), 3) << c.name;
    // Entry 3 is gone; everything above it moved down by one.
    EXPECT_EQ(classes.Count(), nClasses - 1 + 2) << c.name;
    // The loop's uses now: edge 2 twice (its own sense, then the merged one), the open edge 3.
    std::vector<std::pair<int, int>> loopUses;
    for (int i = 0; i < creator.GetParents().Count(); ++i)
      if (creator.GetParents()[i] == 1)
        loopUses.push_back({creator.GetChildren()[i], creator.GetSenses()[i]});
    const std::vector<std::pair<int, int>> expected = {
        {2, c.senses[0]}, {2, c.mergedSense}, {3, c.senses[2]}};
    EXPECT_EQ(loopUses, expected) << c.name;
    // No vertex relation of the removed edge is left: edge 2 keeps its two.
    int edge2Vertices = 0;
    for (int i = 0; i < creator.GetParents().Count(); ++i)
      edge2Vertices += creator.GetParents()[i] == 2 ? 1 : 0;
    EXPECT_EQ(edge2Vertices, 2) << c.name;
    // One cap for the open edge: face, loop, and the loop using the edge the other way.
    ASSERT_EQ(caps.Count(), 1) << c.name;
    const int face = caps[0];
    EXPECT_EQ(classes[face], 307) << c.name;
    EXPECT_EQ(classes[face + 1], 308) << c.name;
    const int n = creator.GetParents().Count();
    EXPECT_EQ(creator.GetParents()[n - 3], 0) << c.name;
    EXPECT_EQ(creator.GetChildren()[n - 3], face) << c.name;
    EXPECT_EQ(creator.GetParents()[n - 1], face + 1) << c.name;
    EXPECT_EQ(creator.GetChildren()[n - 1], 3) << c.name;
    EXPECT_EQ(creator.GetSenses()[n - 1], c.senses[2] == 0 ? 1 : 0) << c.name;
  }
}

TEST_F(CreateBody, ContainmentResolutionIsSkippedOnlyWhenTheOptionIsSet) {
  EXPECT_FALSE(Ps_CreateBody::IsContainmentResolutionSkipped()) << "the default resolves";
  ASSERT_TRUE(Ps_OptionDoc::ResolveContainment->SetValue(true).IsSuccess());
  EXPECT_TRUE(Ps_CreateBody::IsContainmentResolutionSkipped());
  ASSERT_TRUE(Ps_OptionDoc::ResolveContainment->SetValue(false).IsSuccess());
}

}  // namespace
