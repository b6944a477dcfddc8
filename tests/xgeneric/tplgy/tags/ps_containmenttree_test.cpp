// Nested solids ordered by containment and resolved level by level: voids taken away from the
// solids around them, islands inside the voids united back; checked by volume on real boxes.
#include "tplgy/tags/ps_containmenttree.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tag_pointers.h"
#include "tplgy/tags/ps_createbody.h"
#include "tplgy/testshapes.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/numbers.h"

namespace {

using namespace testbody;
using tag_pointers::Bodies;
using zilktest::kRelTol;

std::vector<int> Tags(const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  std::vector<int> tags;
  for (int i = 0; i < bodies.Count(); ++i) tags.push_back(Ps_TagValue(bodies[i]));
  return tags;
}

class Containment : public ConnectorSession {
 protected:
  // Boxes of the given sizes about one centre (index 0 the first size).
  std::vector<int> Boxes(std::initializer_list<double> sizes, ZILKMILVector centre = {0, 0, 0}) {
    std::vector<int> boxes;
    for (double size : sizes) {
      boxes.push_back(MakeBox(size, centre));
      EXPECT_NE(boxes.back(), 0);
    }
    return boxes;
  }
  // True when the kernel says whether one body lies in another.
  bool ClashAnswers(int a, int b) {
    const int zero = 0;
    const ZILKMILTplgyClashOpt options;
    int n = 0;
    ZILKMILTplgyClash* clashes = nullptr;
    const ZILKMILResult result =
        ZILKMILFindTplgyClash(1, &a, &zero, 1, &b, &zero, &options, &n, &clashes);
    if (clashes != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, clashes);
    return result == zilkmil::kResultOk;
  }
};

TEST_F(Containment, FewBodiesOrNoSolidsComeBackAsGiven) {
  const std::vector<int> box = Boxes({10});
  int sheets[2] = {0, 0};
  for (int& sheet : sheets) {
    const PlateShape plate;
    TestBodyCreator creator(plate.model);
    creator.WriteAll();
    ASSERT_TRUE(creator.Create());
    plate.Attach(creator);
    sheet = creator.Body();
  }
  const int sheet = sheets[0];
  EXPECT_TRUE(Tags(Ps_CreateBody::ResolveContainment(Bodies({}))).empty());
  EXPECT_EQ(Tags(Ps_CreateBody::ResolveContainment(Bodies({sheet}))), std::vector<int>{sheet});
  EXPECT_EQ(Tags(Ps_CreateBody::ResolveContainment(Bodies({sheet, box[0]}))),
            (std::vector<int>{box[0], sheet}))
      << "one solid first, then the rest";
  EXPECT_EQ(Tags(Ps_CreateBody::ResolveContainment(Bodies({sheets[1], sheet}))),
            (std::vector<int>{sheets[1], sheet}))
      << "no solid";
  EXPECT_NEAR(Amount(box[0]), 1000.0, 1000.0 * kRelTol) << "no boolean touched the solid";
}

TEST_F(Containment, SeparateSolidsStayInInputOrder) {
  const int a = MakeBox(10, {0, 0, 0});
  const int b = MakeBox(10, {30, 0, 0});
  ASSERT_TRUE(ClashAnswers(a, b));
  EXPECT_EQ(Tags(Ps_CreateBody::ResolveContainment(Bodies({a, b}))), (std::vector<int>{a, b}));
  EXPECT_NEAR(Amount(a), 1000.0, 1000.0 * kRelTol);
  EXPECT_NEAR(Amount(b), 1000.0, 1000.0 * kRelTol);
}

// Nested boxes given in mixed order: the outermost comes back alone, with the levels inside it
// subtracted and united in turn.
TEST_F(Containment, NestedSolidsAreResolvedLevelByLevel) {
  struct Case {
    const char* name;
    std::vector<double> sizes;  // in input order
    int outer;                  // index of the outermost box
    double volume;
  };
  const Case cases[] = {
      {"void given first", {10, 30}, 1, 27000.0 - 1000.0},
      {"void and island", {10, 30, 20}, 1, 27000.0 - 8000.0 + 1000.0},
      {"outer first", {30, 20, 10}, 0, 27000.0 - 8000.0 + 1000.0},
  };
  for (const Case& c : cases) {
    std::vector<int> boxes;
    for (double size : c.sizes) boxes.push_back(MakeBox(size, {0, 0, 0}));
    ASSERT_TRUE(ClashAnswers(boxes[0], boxes[1]));
    ZILKDynamicArray<Ps_BodyTag*> input;
    for (int box : boxes) input.Add(Ps_TagPointer<Ps_BodyTag>(box));
    const std::vector<int> result = Tags(Ps_CreateBody::ResolveContainment(input));
    ASSERT_EQ(result, std::vector<int>{boxes[c.outer]}) << c.name;
    EXPECT_EQ(Tags(input).size(), c.sizes.size()) << c.name << ": the given list is not changed";
    EXPECT_EQ(CheckFaults(result[0]), 0) << c.name;
    EXPECT_NEAR(Amount(result[0]), c.volume, c.volume * kRelTol) << c.name;
  }
}

// The levels of a forest built by hand (outer, middle inside it, inner inside that): the first
// pass only fetches the next level, the second subtracts it, the third unites.
TEST_F(Containment, LevelsAreSubtractedThenUnited) {
  const std::vector<int> boxes = Boxes({30, 20, 10});
  auto* outer = new Ps_ContainmentTree(boxes[0]);
  auto* middle = new Ps_ContainmentTree(boxes[1]);
  auto* inner = new Ps_ContainmentTree(boxes[2]);
  outer->SetFirstChild(middle);
  middle->SetFirstChild(inner);
  ZILKDynamicArray<int> leftovers;
  ZILKDynamicArray<Ps_ContainmentTree*> level;
  level.Add(outer);
  level = Ps_ContainmentTree::SubtractChildren(boxes[0], level, true, leftovers);
  ASSERT_EQ(level.Count(), 1);
  EXPECT_EQ(level[0], middle);
  EXPECT_NEAR(Amount(boxes[0]), 27000.0, 27000.0 * kRelTol) << "the first pass combines nothing";

  level = Ps_ContainmentTree::SubtractChildren(boxes[0], level, false, leftovers);
  ASSERT_EQ(level.Count(), 1);
  EXPECT_EQ(level[0], inner);
  EXPECT_EQ(CheckFaults(boxes[0]), 0);
  EXPECT_NEAR(Amount(boxes[0]), 27000.0 - 8000.0, 27000.0 * kRelTol);

  level = Ps_ContainmentTree::SubtractChildren(boxes[0], level, true, leftovers);
  EXPECT_EQ(level.Count(), 0);
  EXPECT_EQ(CheckFaults(boxes[0]), 0);
  EXPECT_NEAR(Amount(boxes[0]), 27000.0 - 8000.0 + 1000.0, 27000.0 * kRelTol);
  EXPECT_EQ(leftovers.Count(), 0);
  delete outer;
  delete middle;
  delete inner;
}

// The fourth box contains the first and the third; the second lies apart.
TEST_F(Containment, ASolidContainingEarlierSiblingsTakesThemIn) {
  const int first = MakeBox(4, {0, 0, 0});
  const int second = MakeBox(4, {40, 0, 0});
  const int third = MakeBox(4, {10, 0, 0});
  const int fourth = MakeBox(30, {5, 0, 0});
  ASSERT_TRUE(ClashAnswers(first, fourth));

  Ps_ContainmentTree* root = nullptr;
  std::vector<Ps_ContainmentTree*> nodes;
  for (int body : {first, second, third, fourth}) {
    nodes.push_back(new Ps_ContainmentTree(body));
    Ps_ContainmentTree::Insert(nodes.back(), root);
  }
  EXPECT_EQ(root, nodes[3]);
  EXPECT_EQ(root->GetFirstChild(), nodes[0]);
  EXPECT_EQ(nodes[0]->GetNextSibling(), nodes[2]);
  EXPECT_EQ(nodes[2]->GetNextSibling(), nullptr);
  EXPECT_EQ(root->GetNextSibling(), nodes[1]);
  for (Ps_ContainmentTree* node : nodes) delete node;

  const std::vector<int> result =
      Tags(Ps_CreateBody::ResolveContainment(Bodies({first, second, third, fourth})));
  ASSERT_EQ(result, (std::vector<int>{fourth, second}));
  EXPECT_NEAR(Amount(fourth), 27000.0 - 2 * 64.0, 27000.0 * kRelTol);
  EXPECT_NEAR(Amount(second), 64.0, 64.0 * kRelTol);
}

// A boolean the kernel refuses leaves its tools as bodies of their own, returned after the solids
// that contain them, instead of dropping them.
TEST_F(Containment, ToolsOfARefusedBooleanAreKept) {
  const std::vector<int> boxes = Boxes({30, 20, 10});
  ASSERT_TRUE(ClashAnswers(boxes[0], boxes[1]));
  zilkmil::test::InjectResult("ZILKMILBodySubtractBodies", zilkmil::kResultFailure);
  const std::vector<int> result =
      Tags(Ps_CreateBody::ResolveContainment(Bodies({boxes[0], boxes[1], boxes[2]})));
  EXPECT_EQ(result, (std::vector<int>{boxes[0], boxes[1], boxes[2]}));
  EXPECT_NEAR(Amount(boxes[0]), 27000.0, 27000.0 * kRelTol);
  EXPECT_NEAR(Amount(boxes[1]), 8000.0, 8000.0 * kRelTol);
}

}  // namespace
