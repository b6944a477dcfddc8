// Clash classes between real boxes: nested, disjoint, touching, overlapping and inside a void,
// placed by moving the bodies or by the call's transforms; the bodies stay as they were.
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilktest::KernelModel;

// A cube's placement: the 10 mm box scaled by `scale` about the origin, then moved by `at`.
struct Place {
  double scale = 1.0;
  double at[3] = {0.0, 0.0, 0.0};
};

// Puts the scale on the diagonal and the move in the fourth column, leaving the other elements at
// the definition's defaults. A scale of 0.6 with a move of 2 takes the range 0 to 10 to 2 to 8.
ZILKMILMorphDef Morph(const Place& p) {
  ZILKMILMorphDef def;
  for (int i = 0; i < 3; ++i) {
    def.matrix[i][i] = p.scale;
    def.matrix[i][3] = p.at[i];
  }
  return def;
}

class TopologyClash : public ZilkmilSession {
 protected:
  // Imports a fresh body at each call, so two cubes never share a tag. The default place skips the
  // transform and leaves the body exactly as imported.
  int Cube(const Place& p = {}) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(KernelModel("box10.brep").c_str(), &body), kResultOk);
    if (p.scale != 1.0 || p.at[0] != 0.0 || p.at[1] != 0.0 || p.at[2] != 0.0) {
      const int t = Transform(p);
      EXPECT_EQ(ZILKMILBodyTransform(body, t, 1e-8), kResultOk);
    }
    return body;
  }
  int Transform(const Place& p) {
    const ZILKMILMorphDef def = Morph(p);
    int t = 0;
    EXPECT_EQ(ZILKMILCreateTransform(&def, &t), kResultOk);
    return t;
  }
  // The amount of a solid is its volume, 1000 for the unscaled box. It starts at -1, a value no
  // volume has, so an output left unwritten shows up.
  double Volume(int body) {
    ZILKMILTplgyMassPropsOpt options;
    double amount = -1.0, mass = 0.0;
    ZILKMILVector centre;
    EXPECT_EQ(
        ZILKMILGetMassProps(1, &body, 1.0, &options, &amount, &mass, &centre, nullptr, nullptr, 0),
        kResultOk);
    return amount;
  }
  // The count starts at -1, so a check that fails without writing it gives false and not a valid
  // body.
  bool Valid(int body) {
    ZILKMILBodyCheckOpt options;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    return n == 0;
  }
  // The clashes of targets against tools, as (type, target, tool) records.
  std::vector<ZILKMILTplgyClash> Clashes(const std::vector<int>& targets,
                                         const std::vector<int>& tools, bool find_all = false,
                                         const std::vector<int>& tool_transforms = {}) {
    // A null transform array leaves the tools where they stand. When transforms are given there
    // must be one for each tool, since the call takes no separate count for them.
    ZILKMILTplgyClashOpt options;
    options.find_all = find_all ? 1 : 0;
    int n = -1;
    ZILKMILTplgyClash* found = nullptr;
    EXPECT_EQ(ZILKMILFindTplgyClash(static_cast<int>(targets.size()), targets.data(), nullptr,
                                    static_cast<int>(tools.size()), tools.data(),
                                    tool_transforms.empty() ? nullptr : tool_transforms.data(),
                                    &options, &n, &found),
              kResultOk);
    std::vector<ZILKMILTplgyClash> out;
    if (found) {
      out.assign(found, found + n);
      EXPECT_EQ(ZILKMILArrayDelete(found), kResultOk);
    }
    // Catches a count that disagrees with the array: a null array is accepted only together with a
    // count of 0.
    EXPECT_EQ(n, static_cast<int>(out.size()));
    return out;
  }
};

// The types as the cases below use them: 1 is the target inside the tool, 2 the tool inside the
// target, 3 touching without crossing, 4 boundaries that cross.
struct ClashCase {
  const char* name;
  Place target;
  Place tool;
  int type;  // 0: no clash record
};

class ClashClasses : public TopologyClash, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(ClashClasses, OneRecordOfTheExpectedTypeAndBodiesUnchanged) {
  const ClashCase& c = GetParam();
  const int target = Cube(c.target);
  const int tool = Cube(c.tool);
  // Measured before the clash call, so the same bodies can be compared with themselves afterwards.
  const double vt = Volume(target), vo = Volume(tool);
  const std::vector<ZILKMILTplgyClash> found = Clashes({target}, {tool});
  if (c.type == 0) {
    EXPECT_TRUE(found.empty());
  } else {
    // Stops the test here when the count is wrong, because the lines below read the first record.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, c.type);
    EXPECT_EQ(found[0].target, target);
    EXPECT_EQ(found[0].tool, tool);
  }
  EXPECT_NEAR(Volume(target), vt, 1e-9);
  EXPECT_NEAR(Volume(tool), vo, 1e-9);
  EXPECT_TRUE(Valid(target));
  EXPECT_TRUE(Valid(tool));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ClashClasses,
    ::testing::Values(ClashCase{"TargetInsideTool", {0.2, {4, 4, 4}}, {}, 1},
                      ClashCase{"ToolInsideTarget", {}, {0.6, {2, 2, 2}}, 2},
                      ClashCase{"Disjoint", {}, {1.0, {20, 0, 0}}, 0},
                      ClashCase{"SeparateButBoxesOverlapInTwoAxes", {}, {1.0, {5, 5, 10.5}}, 0},
                      ClashCase{"FacesTouch", {}, {1.0, {10, 0, 0}}, 3},
                      ClashCase{"EdgesTouch", {}, {1.0, {10, 10, 0}}, 3},
                      ClashCase{"InsideWithAFaceOnTheBoundary", {0.5, {0, 0, 0}}, {}, 3},
                      ClashCase{"FacesCross", {}, {1.0, {5, 5, 5}}, 4},
                      ClashCase{"SameBox", {}, {}, 3}),
    [](const ::testing::TestParamInfo<ClashCase>& info) { return std::string(info.param.name); });

// A box floating in the void of a hollow box is not inside its material: no clash either way.
TEST_F(TopologyClash, BoxInAVoidIsSeparate) {
  const int hollow = Cube();
  int cavity = Cube({0.6, {2, 2, 2}});
  int n = 0;
  int* pieces = nullptr;
  ASSERT_EQ(ZILKMILBodySubtractBodies(hollow, 1, &cavity, &n, &pieces), kResultOk);
  ASSERT_EQ(n, 1);
  // The result keeps the tag of the body that was cut, so hollow stays usable below.
  EXPECT_EQ(pieces[0], hollow);
  EXPECT_EQ(ZILKMILArrayDelete(pieces), kResultOk);
  // The cavity runs from 2 to 8 on each axis, so 6 * 6 * 6 = 216 is taken out and the walls are 2
  // thick.
  EXPECT_NEAR(Volume(hollow), 1000.0 - 216.0, 1e-6);
  // Spans 4 to 6 on each axis, 2 clear of the cavity's walls on every side.
  const int island = Cube({0.2, {4, 4, 4}});
  EXPECT_TRUE(Clashes({island}, {hollow}).empty());
  EXPECT_TRUE(Clashes({hollow}, {island}).empty());
  // Out in the material of the hollow box's wall it is inside.
  const int in_wall = Cube({0.1, {0.5, 0.5, 0.5}});
  // This cube spans 0.5 to 1.5 on each axis, within the wall that runs from 0 to 2.
  const std::vector<ZILKMILTplgyClash> found = Clashes({in_wall}, {hollow});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].type, 1);
}

// The call's transforms place the tools without moving them.
TEST_F(TopologyClash, ToolTransformsPlaceWithoutMoving) {
  const int target = Cube();
  const int tool = Cube();
  // Places the tool at 20 to 30 in x, clear of the target. The transform below places the same
  // tool at 4 to 6, inside it.
  const int far = Transform({1.0, {20, 0, 0}});
  const int inside = Transform({0.2, {4, 4, 4}});
  EXPECT_TRUE(Clashes({target}, {tool}, false, {far}).empty());
  const std::vector<ZILKMILTplgyClash> found = Clashes({target}, {tool}, false, {inside});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].type, 2);
  EXPECT_NEAR(Volume(tool), 1000.0, 1e-9);
  EXPECT_EQ(Clashes({target}, {tool}).at(0).type, 3);  // untransformed, the same box
}

// find_all reports every clashing pair in target-then-tool order; without it the first only.
TEST_F(TopologyClash, FindAllReportsEveryPair) {
  const int outer = Cube();
  const int inner = Cube({0.2, {4, 4, 4}});
  const int apart = Cube({1.0, {30, 0, 0}});
  const int crossing = Cube({1.0, {5, 5, 5}});
  // Against the outer box at 0 to 10, inner (4 to 6) is inside, apart (30 to 40) is clear and
  // crossing (5 to 15) cuts through. Inner and crossing overlap too, but both are tools and tools
  // are not tested against each other.
  const std::vector<ZILKMILTplgyClash> all = Clashes({outer}, {inner, apart, crossing}, true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].type, 2);
  EXPECT_EQ(all[0].tool, inner);
  EXPECT_EQ(all[1].type, 4);
  EXPECT_EQ(all[1].tool, crossing);
  // The clear tool is listed first, so the single record must come from going on past a pair
  // without a clash. Inner also clashes but comes later and is not reported.
  const std::vector<ZILKMILTplgyClash> first = Clashes({outer}, {apart, crossing, inner});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].tool, crossing);
}

// Each call spoils one argument and keeps the rest usable, so the result code can be traced to
// that argument.
TEST_F(TopologyClash, BadArgumentsAreRefused) {
  const int box = Cube();
  int n = -1;
  ZILKMILTplgyClash* found = nullptr;
  const int zero = 0;
  EXPECT_EQ(ZILKMILFindTplgyClash(1, &zero, nullptr, 1, &box, nullptr, nullptr, &n, &found),
            kResultNotAnEntity);
  EXPECT_EQ(found, nullptr);
  int faces_n = 0;
  int* faces = nullptr;
  ASSERT_EQ(ZILKMILBodyGetFaces(box, &faces_n, &faces), kResultOk);
  const int face = faces[0];
  EXPECT_EQ(ZILKMILArrayDelete(faces), kResultOk);
  EXPECT_EQ(ZILKMILFindTplgyClash(1, &box, nullptr, 1, &face, nullptr, nullptr, &n, &found),
            kResultWrongEntityType);
  // The body's own tag is passed as the tool's transform: a live entity, but of the wrong class.
  EXPECT_EQ(ZILKMILFindTplgyClash(1, &box, nullptr, 1, &box, &box, nullptr, &n, &found),
            kResultWrongEntityType);
  EXPECT_EQ(ZILKMILFindTplgyClash(1, &box, nullptr, 1, &box, nullptr, nullptr, nullptr, &found),
            kResultBadArgument);
  EXPECT_EQ(ZILKMILFindTplgyClash(-1, &box, nullptr, 1, &box, nullptr, nullptr, &n, &found),
            kResultBadArgument);
  ZILKMILTplgyClashOpt negative;
  negative.tolerance = -1.0;
  EXPECT_EQ(ZILKMILFindTplgyClash(1, &box, nullptr, 1, &box, nullptr, &negative, &n, &found),
            kResultBadArgument);
  // No targets is a valid request even with a null array: it succeeds with a count of 0 and no
  // records.
  EXPECT_EQ(ZILKMILFindTplgyClash(0, nullptr, nullptr, 1, &box, nullptr, nullptr, &n, &found),
            kResultOk);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(found, nullptr);
}

}  // namespace
