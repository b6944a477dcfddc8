// Point imprints on the top face of a real 10 mm box: on an edge the edge splits, at a corner
// the corner answers, inside or off the face nothing changes; the box stays valid and whole.
#include <algorithm>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilktest::KernelModel;

// Each test gets a newly imported box, so a split made in one case cannot affect the edge and
// vertex counts of the next.
class FacePointImprint : public ZilkmilSession {
 protected:
  void SetUp() override {
    ZilkmilSession::SetUp();
    ASSERT_EQ(ImportBrepFile(KernelModel("box10.brep").c_str(), &box_), kResultOk);
    // The box reaches from z = 0 to z = 10. The top face has its centre at z = 10, the side faces
    // at 5 and the bottom at 0, so only the top passes the limit.
    for (int face : TagList(ZILKMILBodyGetFaces, box_))
      if (Centre(face).z > 9.999) top_ = face;
    ASSERT_NE(top_, 0);
  }
  ZILKMILVector Centre(int entity) {
    ZILKMILTplgyMassPropsOpt options;
    double amount = 0.0, mass = 0.0;
    ZILKMILVector centre;
    EXPECT_EQ(ZILKMILGetMassProps(1, &entity, 1.0, &options, &amount, &mass, &centre, nullptr,
                                  nullptr, 0),
              kResultOk);
    return centre;
  }
  // For a body the amount is its volume, here 10 * 10 * 10 = 1000.
  double Volume() {
    ZILKMILTplgyMassPropsOpt options;
    double amount = 0.0, mass = 0.0;
    ZILKMILVector centre;
    EXPECT_EQ(
        ZILKMILGetMassProps(1, &box_, 1.0, &options, &amount, &mass, &centre, nullptr, nullptr, 0),
        kResultOk);
    return amount;
  }
  // The count starts at -1, so a check that fails without writing it cannot pass for a body with 0
  // faults.
  int CheckFaults() {
    ZILKMILBodyCheckOpt options;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(box_, &options, &n, &faults), kResultOk);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    return n;
  }
  // The imprint takes the tag of a point entity and not coordinates, so each place must first be
  // made into a point.
  int Point(double x, double y, double z) {
    ZILKMILPointDef def;
    def.position = ZILKMILVector{x, y, z};
    int point = 0;
    EXPECT_EQ(ZILKMILCreatePoint(&def, &point), kResultOk);
    return point;
  }
  int box_ = 0;
  // 0 means that no top face was found, and SetUp then stops the test.
  int top_ = 0;
};

struct PointCase {
  const char* name;
  double at[3];
  ZILKMILResult result;
  int edges_after;  // edges of the top face after the call
  bool new_vertex;  // the answer is a vertex the box did not have
};

class PointPlaces : public FacePointImprint, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointPlaces, VertexAnsweredAndBoxStaysValid) {
  const PointCase& c = GetParam();
  // Taken before the imprint, so that a vertex it creates can be told from one the box already
  // had.
  const std::vector<int> vertices = TagList(ZILKMILBodyGetVertices, box_);
  const int point = Point(c.at[0], c.at[1], c.at[2]);
  int vertex = 0;
  ASSERT_EQ(ZILKMILFaceImprintPoint(top_, point, &vertex), c.result);
  // Splitting one of the four edges gives 5; in the other cases the face keeps its 4.
  EXPECT_EQ(static_cast<int>(TagList(ZILKMILFaceGetEdges, top_).size()), c.edges_after);
  EXPECT_EQ(CheckFaults(), 0);
  EXPECT_NEAR(Volume(), 1000.0, 1e-9);
  // A refused imprint has no vertex to look at. The checks above have already shown that the edge
  // count, validity and volume are as they should be.
  if (c.result != kResultOk) return;
  const std::vector<int> after = TagList(ZILKMILBodyGetVertices, box_);
  const bool known = std::find(vertices.begin(), vertices.end(), vertex) != vertices.end();
  EXPECT_NE(std::find(after.begin(), after.end(), vertex), after.end());
  EXPECT_EQ(!known, c.new_vertex);
  EXPECT_EQ(after.size(), vertices.size() + (c.new_vertex ? 1u : 0u));
  if (c.new_vertex) {
    // The new vertex holds the very point that was passed in, under the same tag, and not a copy
    // of it.
    EXPECT_EQ(OneTag(ZILKMILVertexGetPoint, vertex), point);
  }
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
// The last two cases share x and y and differ only in height, 10 against 20.
INSTANTIATE_TEST_SUITE_P(
    Box, PointPlaces,
    ::testing::Values(PointCase{"OnAnEdge", {5, 0, 10}, kResultOk, 5, true},
                      PointCase{"AtACorner", {0, 0, 10}, kResultOk, 4, false},
                      PointCase{"InsideTheFace", {5, 5, 10}, kResultFailure, 4, false},
                      PointCase{"OffTheFace", {5, 5, 20}, kResultFailure, 4, false}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST_F(FacePointImprint, BadArgumentsAreRefused) {
  // This point lies on an edge and would imprint well, so each refusal below comes from the one
  // argument that is wrong.
  const int point = Point(5, 0, 10);
  int vertex = 0;
  EXPECT_EQ(ZILKMILFaceImprintPoint(top_, point, nullptr), kResultBadArgument);
  EXPECT_EQ(ZILKMILFaceImprintPoint(0, point, &vertex), kResultNotAnEntity);
  EXPECT_EQ(ZILKMILFaceImprintPoint(box_, point, &vertex), kResultWrongEntityType);
  EXPECT_EQ(ZILKMILFaceImprintPoint(top_, top_, &vertex), kResultWrongEntityType);
  // Had one of the refused calls gone ahead with the good point, the top face would now have 5
  // edges.
  EXPECT_EQ(static_cast<int>(TagList(ZILKMILFaceGetEdges, top_).size()), 4);
}

}  // namespace
