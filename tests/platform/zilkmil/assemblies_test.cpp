// Assemblies, instances and transforms: placement rules (61 for a transform an instance cannot
// carry, no assembly inside itself), parts, referring instances, transforming and flattening.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "assembly_test_support.h"
#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::ListOf;
using zilkmil::testing::MakeAssembly;
using zilkmil::testing::MakeBox;
using zilkmil::testing::MakeTransform;
using zilkmil::testing::Place;

namespace {
// Exercises assemblies through the public calls, checking result codes and the lists of instances,
// parts and referring instances against lists worked out by hand. Transforms start from the
// default ZILKMILMorphDef, which acts as the identity, and a test changes just the elements it
// needs; offsets sit in the fourth column. Tags returned by one step feed the next, so the order
// of steps within a test matters. Rollback tests take a milestone, dump the partition as text,
// make changes, go back and expect the same text.
ZILKMILMorphDef Translation(double x, double y, double z) {
  ZILKMILMorphDef m;
  m.matrix[0][3] = x;
  m.matrix[1][3] = y;
  m.matrix[2][3] = z;
  return m;
}
// EXPECT is used because ASSERT cannot leave a function that returns a value. A failed read is
// therefore recorded and the test goes on with whatever the matrix holds. Tag 0 means "no
// transform", so callers that may meet it have to test for it first.
ZILKMILMorphDef TransformData(int transform) {
  ZILKMILMorphDef m;
  EXPECT_EQ(ZILKMILTransformGetData(transform, &m), kResultOk);
  return m;
}
}  // namespace

class Assemblies : public ZilkmilSession {};

// Each bad matrix differs from the identity in one element, so a refusal points to one broken
// rule.
TEST_F(Assemblies, InstanceTransformsMustBeRigidMotions) {
  const int box = MakeBox();
  const int a = MakeAssembly();
  // Lengths and angles survive a mirror, but the determinant is -1, so a check of orthogonality
  // alone would let it through.
  ZILKMILMorphDef mirror;
  mirror.matrix[0][0] = -1;
  // The determinant stays 1 here; it is the second column, (0.5, 1, 0), that is neither of unit
  // length nor at right angles to the first.
  ZILKMILMorphDef sheared;
  sheared.matrix[0][1] = 0.5;
  ZILKMILMorphDef perspective;
  perspective.matrix[3][0] = 0.1;
  ZILKMILMorphDef negative_scale;
  negative_scale.matrix[3][3] = -1;
  // With the offset of 5 in x, the point (1, 0, 0) goes to (5, 1, 0): the turn takes it to (0, 1,
  // 0) and the translation is added after.
  ZILKMILMorphDef rotation;  // a quarter turn about z
  rotation.matrix[0][0] = 0;
  rotation.matrix[0][1] = -1;
  rotation.matrix[1][0] = 1;
  rotation.matrix[1][1] = 0;
  rotation.matrix[0][3] = 5;
  struct Case {
    const char* what;
    ZILKMILMorphDef m;
    ZILKMILResult expected;
  } cases[] = {{"mirror", mirror, kResultBadTransform},
               {"shear", sheared, kResultBadTransform},
               {"perspective", perspective, kResultBadTransform},
               {"negative scale", negative_scale, kResultBadTransform},
               {"rotation and translation", rotation, kResultOk}};
  for (const Case& c : cases) {
    ZILKMILInstanceDef d;
    d.assembly = a;
    d.part = box;
    d.transform = MakeTransform(c.m);
    // Starting at -1, which the refused cases expect to find again, shows that a failed call
    // leaves the output alone.
    int i = -1;
    EXPECT_EQ(ZILKMILInstanceCreate(&d, &i), c.expected) << c.what;
    if (c.expected != kResultOk) {
      EXPECT_EQ(i, -1) << c.what;
    }
  }
  // Five creations were tried and one was allowed, so a refused one must not leave an instance
  // behind in the assembly.
  EXPECT_EQ(ListOf(ZILKMILAssemblyGetInstances, a).size(), 1u);
}

TEST_F(Assemblies, PartsReferringInstancesAndReplacement) {
  const int box1 = MakeBox();
  const int box2 = MakeBox();
  const int top = MakeAssembly();
  const int sub = MakeAssembly();
  const int i1 = Place(top, box1);
  const int i2 = Place(top, sub);
  const int i3 = Place(top, box1, MakeTransform(Translation(1, 0, 0)));
  const int i4 = Place(sub, box1);
  EXPECT_EQ(ListOf(ZILKMILAssemblyGetInstances, top), (std::vector<int>{i1, i2, i3}));
  // box1 is placed twice in top but is listed once, at the place of its first instance.
  EXPECT_EQ(ListOf(ZILKMILAssemblyGetParts, top), (std::vector<int>{box1, sub}));
  // The answer reaches across assemblies: i1 and i3 lie in top, i4 in sub.
  EXPECT_EQ(ListOf(ZILKMILPartGetReferringInstances, box1), (std::vector<int>{i1, i3, i4}));
  ZILKMILInstanceDef data;
  ASSERT_EQ(ZILKMILInstanceGetData(i2, &data), kResultOk);
  EXPECT_EQ(data.part, sub);
  EXPECT_EQ(data.assembly, top);
  EXPECT_EQ(data.transform, 0);

  // An assembly may not end up inside itself.
  ZILKMILInstanceDef loop;
  // top already holds sub through i2, so placing top in sub would close the ring top, sub, top.
  loop.assembly = sub;
  loop.part = top;
  int none = -1;
  EXPECT_EQ(ZILKMILInstanceCreate(&loop, &none), kResultBadArgument);
  // Replacing a part has to keep the same rule as creating an instance. i4 belongs to sub, so top
  // would close the ring over two levels and sub would hold itself directly.
  EXPECT_EQ(ZILKMILInstanceReplacePart(i4, top), kResultBadArgument);
  EXPECT_EQ(ZILKMILInstanceReplacePart(i4, sub), kResultBadArgument);

  ASSERT_EQ(ZILKMILInstanceReplacePart(i1, box2), kResultOk);
  EXPECT_EQ(ListOf(ZILKMILPartGetReferringInstances, box2), (std::vector<int>{i1}));
  // i1 now gives box2 the first place. box1 is still placed by i3, which comes after i2, so it
  // moves behind sub.
  EXPECT_EQ(ListOf(ZILKMILAssemblyGetParts, top), (std::vector<int>{box2, sub, box1}));
  // A face is a live entity but cannot be placed as a part, hence the answer about its type and
  // not about a missing entity.
  const int face = ListOf(ZILKMILBodyGetFaces, box1).front();
  EXPECT_EQ(ZILKMILInstanceReplacePart(i1, face), kResultWrongEntityType);
}

// The tree has two levels: sub, moved by 10 in y, holds the box once moved by 1 in x and once
// unmoved, and top also holds the box directly. Flattening should give one instance for each path
// from top to a box.
TEST_F(Assemblies, TransformAndFlattenComposeTransforms) {
  const int box = MakeBox();
  const int top = MakeAssembly();
  const int sub = MakeAssembly();
  const int shared = MakeTransform(Translation(1, 0, 0));
  const int i_sub = Place(top, sub, MakeTransform(Translation(0, 10, 0)));
  Place(sub, box, shared);
  Place(sub, box);
  const int i_plain = Place(top, box);
  static_cast<void>(i_sub);

  int flat = 0;
  ASSERT_EQ(ZILKMILFlattenAssembly(top, &flat), kResultOk);
  const std::vector<int> leaves = ListOf(ZILKMILAssemblyGetInstances, flat);
  ASSERT_EQ(leaves.size(), 3u);
  std::vector<std::array<double, 3>> offsets;
  for (int leaf : leaves) {
    ZILKMILInstanceDef d;
    ASSERT_EQ(ZILKMILInstanceGetData(leaf, &d), kResultOk);
    EXPECT_EQ(d.part, box);
    // A leaf may carry no transform at all; the default matrix stands in for it, so that its
    // offset reads as zero.
    const ZILKMILMorphDef m = d.transform ? TransformData(d.transform) : ZILKMILMorphDef{};
    offsets.push_back({m.matrix[0][3], m.matrix[1][3], m.matrix[2][3]});
  }
  // The leaves follow the order of placement, going down into sub before the plain box. The
  // offsets add along the path: (1, 0, 0) and (0, 10, 0) give (1, 10, 0), and the unmoved box in
  // sub gets (0, 10, 0) alone.
  EXPECT_EQ(offsets[0], (std::array<double, 3>{1, 10, 0}));
  EXPECT_EQ(offsets[1], (std::array<double, 3>{0, 10, 0}));
  EXPECT_EQ(offsets[2], (std::array<double, 3>{0, 0, 0}));

  // Transforming the assembly moves every instance; the shared transform stays as it was.
  ASSERT_EQ(ZILKMILTransformAssembly(sub, MakeTransform(Translation(0, 0, 2))), kResultOk);
  // The second instance of sub had no transform before, so it must have been given one; the tag
  // read here may not be 0.
  for (int i : ListOf(ZILKMILAssemblyGetInstances, sub)) {
    ZILKMILInstanceDef d;
    ASSERT_EQ(ZILKMILInstanceGetData(i, &d), kResultOk);
    EXPECT_EQ(TransformData(d.transform).matrix[2][3], 2.0);
  }
  // Writing the new motion into the shared transform would move everything else that uses it, so
  // the moved instance has to refer to another one.
  EXPECT_EQ(TransformData(shared).matrix[2][3], 0.0);
  ZILKMILInstanceDef plain;
  // i_plain lies in top, beside sub and not inside it, so moving the contents of sub must not
  // reach it.
  ASSERT_EQ(ZILKMILInstanceGetData(i_plain, &plain), kResultOk);
  EXPECT_EQ(plain.transform, 0);
  ZILKMILMorphDef mirror;
  mirror.matrix[1][1] = -1;
  EXPECT_EQ(ZILKMILTransformAssembly(sub, MakeTransform(mirror)), kResultBadTransform);
}

// The changes also create a transform and a second box, so going back has to remove new entities
// as well as restore the part of the old instance.
TEST_F(Assemblies, MilestoneUndoesAssemblyChanges) {
  const int box = MakeBox();
  const int top = MakeAssembly();
  const int i = Place(top, box);
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  Place(top, box, MakeTransform(Translation(3, 0, 0)));
  ASSERT_EQ(ZILKMILInstanceReplacePart(i, MakeBox()), kResultOk);
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

// The instances placing a part, found the long way: every instance of every assembly of the
// partitions, in creation order.
std::vector<int> PlacingInstances(const std::vector<int>& partitions, int part) {
  std::vector<int> out;
  for (int partition : partitions)
    for (int a : ListOf(ZILKMILPartitionAskAssemblies, partition))
      for (int i : ListOf(ZILKMILAssemblyGetInstances, a)) {
        ZILKMILInstanceDef d;
        EXPECT_EQ(ZILKMILInstanceGetData(i, &d), kResultOk);
        if (d.part == part) out.push_back(i);
      }
  // The walk goes assembly by assembly, which need not be the order of creation. Sorting by tag
  // makes the list comparable with the answer of the call.
  std::sort(out.begin(), out.end());
  return out;
}

// Referring instances follow every way an instance comes and goes: made, deleted, taken away
// and brought back by milestones, in another partition emptied by its initial milestone; parts
// with no instance left answer an empty list, and the answer always agrees with a full walk.
TEST_F(Assemblies, ReferringInstancesFollowCreationDeletionAndMilestones) {
  const int box = MakeBox();
  const int other = MakeBox();
  // Checks the call and the full walk against the same list, so an error in either shows up. The
  // partitions passed must cover those that hold instances of the two boxes, or the walk finds too
  // few.
  const auto expect = [&](const std::vector<int>& partitions, const std::vector<int>& want,
                          const char* when) {
    EXPECT_EQ(ListOf(ZILKMILPartGetReferringInstances, box), want) << when;
    EXPECT_EQ(PlacingInstances(partitions, box), want) << when;
    EXPECT_EQ(ListOf(ZILKMILPartGetReferringInstances, other),
              PlacingInstances(partitions, other))
        << when;
  };
  expect({partition_}, {}, "no instance yet");
  // Outputs for the direct calls further down that are expected to fail.
  int n = 0;
  int* list = nullptr;

  const int top = MakeAssembly();
  const int i1 = Place(top, box);
  expect({partition_}, {i1}, "one instance");
  int m1 = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &m1), kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &i1), kResultOk);
  expect({partition_}, {}, "instance deleted");
  // The instance has to come back under its old tag, since the next check looks for i1 itself.
  ASSERT_EQ(ZILKMILMilestoneGoto(m1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  expect({partition_}, {i1}, "deleted instance brought back");

  const int i2 = Place(top, box);
  const int i3 = Place(top, other);
  expect({partition_}, {i1, i2}, "instances made after the milestone");
  ASSERT_EQ(ZILKMILMilestoneGoto(m1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  expect({partition_}, {i1}, "instances made after the milestone rolled away");
  // Starts at 1 so that the 0 must come from the call. Asking about a tag that is gone succeeds
  // and answers "no".
  ZILKMILLogical live = 1;
  ASSERT_EQ(ZILKMILIsEntity(i3, &live), kResultOk);
  EXPECT_EQ(live, 0);

  // Another partition (a part is placed in its own partition): its instances count with the
  // first's until its initial milestone empties it.
  int second = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&second), kResultOk);
  // Switched before anything is made, so that far and sub land in the second partition.
  ASSERT_EQ(ZILKMILPartitionSetCurrent(second), kResultOk);
  const int far = MakeBox();
  const int sub = MakeAssembly();
  const int i4 = Place(sub, far);
  int m2 = 0;
  // Taken between i4 and i5, so going back to it keeps the first and drops the second.
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(second, &m2), kResultOk);
  const int i5 = Place(sub, far);
  // Also repeats the checks for the first partition, where box must keep i1 whatever happens in
  // the second.
  const auto expect_far = [&](const std::vector<int>& want, const char* when) {
    EXPECT_EQ(ListOf(ZILKMILPartGetReferringInstances, far), want) << when;
    EXPECT_EQ(PlacingInstances({partition_, second}, far), want) << when;
    expect({partition_, second}, {i1}, when);
  };
  expect_far({i4, i5}, "instances in two partitions");
  ASSERT_EQ(ZILKMILMilestoneGoto(m2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  expect_far({i4}, "second partition rolled back");
  int initial = 0;
  ASSERT_EQ(ZILKMILPartitionAskInitialMilestone(second, &initial), kResultOk);
  ASSERT_EQ(ZILKMILMilestoneGoto(initial, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  expect({partition_, second}, {i1}, "second partition emptied");
  // far was made after the initial milestone and went with the rest, so the call refuses its tag;
  // an empty list is for a live part without instances.
  EXPECT_EQ(ZILKMILPartGetReferringInstances(far, &n, &list), kResultNotAnEntity);

  // The last instance gone: the answer is empty, and a new instance is found again.
  ASSERT_EQ(ZILKMILPartitionSetCurrent(partition_), kResultOk);
  // Only the assembly is named for deletion. Its instance i1 goes with it, while the box it placed
  // lives on and can be asked about.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &top), kResultOk);
  expect({partition_}, {}, "assembly deleted with its instances");
  const int i6 = Place(MakeAssembly(), box);
  expect({partition_}, {i6}, "instance made after the store held none");

  // The same refusals as ever, instances in the store or not.
  EXPECT_EQ(ZILKMILPartGetReferringInstances(ListOf(ZILKMILBodyGetFaces, box).front(), &n, &list),
            kResultWrongEntityType);
  // i3 was rolled away earlier, so its tag names nothing, unlike the face above, which is live but
  // of the wrong type.
  EXPECT_EQ(ZILKMILPartGetReferringInstances(i3, &n, &list), kResultNotAnEntity);
  EXPECT_EQ(ZILKMILPartGetReferringInstances(box, nullptr, nullptr), kResultBadArgument);
}

// An instance takes another transform, or none; only a rigid motion places a part, and a
// milestone brings the old one back.
TEST_F(Assemblies, AnInstanceTakesAnotherRigidTransform) {
  const int box = MakeBox();
  const int top = MakeAssembly();
  const int shared = MakeTransform(Translation(1, 0, 0));
  const int i = Place(top, box, shared);
  const int j = Place(top, box, shared);
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::string before = test::DumpPartition(partition_);

  // A uniform scale keeps angles, yet 1000 on the diagonal changes lengths, so it is no rigid
  // motion.
  ZILKMILMorphDef scale = Translation(5, 0, 0);
  scale.matrix[0][0] = scale.matrix[1][1] = scale.matrix[2][2] = 1000.0;
  EXPECT_EQ(ZILKMILInstanceReplaceTransform(i, MakeTransform(scale)), kResultBadTransform);
  // The two arguments are checked separately: first a body where the transform belongs, then a
  // body where the instance belongs.
  EXPECT_EQ(ZILKMILInstanceReplaceTransform(i, box), kResultWrongEntityType);
  EXPECT_EQ(ZILKMILInstanceReplaceTransform(box, shared), kResultWrongEntityType);
  const int moved = MakeTransform(Translation(5000, 0, 0));
  ASSERT_EQ(ZILKMILInstanceReplaceTransform(i, moved), kResultOk);
  ZILKMILInstanceDef data;
  ASSERT_EQ(ZILKMILInstanceGetData(i, &data), kResultOk);
  EXPECT_EQ(data.transform, moved);
  // i and j began with the same transform, so the change to i must redirect that one instance and
  // leave the shared matrix unedited.
  ASSERT_EQ(ZILKMILInstanceGetData(j, &data), kResultOk);
  EXPECT_EQ(data.transform, shared) << "the other instance keeps the shared transform";
  EXPECT_EQ(TransformData(shared).matrix[0][3], 1.0);
  // Tag 0 takes the transform off and leaves the part unmoved.
  ASSERT_EQ(ZILKMILInstanceReplaceTransform(j, 0), kResultOk);
  ASSERT_EQ(ZILKMILInstanceGetData(j, &data), kResultOk);
  EXPECT_EQ(data.transform, 0);

  // Undoes both replacements and also removes the transforms made for the attempts, the refused
  // one included.
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

// Trees nest as deep as a file says: walking them must not run out of call stack.
TEST_F(Assemblies, DeeplyNestedTreesFlattenSaveAndRead) {
  constexpr int kDepth = 50000;
  // Made from the top down, so that each placement is of a fresh assembly.
  const int root = MakeAssembly();
  // Follows the deepest assembly so far. The loop adds 49999 below the root, for 50000 in all, and
  // the box goes into the last.
  int inner = root;
  for (int level = 1; level < kDepth; ++level) {
    const int sub = MakeAssembly();
    Place(inner, sub);
    inner = sub;
  }
  Place(inner, MakeBox(), MakeTransform(Translation(1, 0, 0)));
  inner = root;
  int flat = 0;
  ASSERT_EQ(ZILKMILFlattenAssembly(inner, &flat), kResultOk);
  // Assemblies do not appear as leaves, so the whole chain comes down to the one box.
  ASSERT_EQ(ListOf(ZILKMILAssemblyGetInstances, flat).size(), 1u);
  zilkmil::testing::TempFolder folder;
  const std::u16string path = zilkmil::testing::Utf16(folder.File("deep.x_b"));
  ZILKMILFileSaveOpt opt;
  opt.mode = kFormatBinary;
  ASSERT_EQ(ZILKMILSave(1, &inner, path.c_str(), &opt), kResultOk);
  ZILKMILFileReadOpt read;
  // Has to match the mode used for saving.
  read.format = kFormatBinary;
  int n = 0;
  int* parts = nullptr;
  ASSERT_EQ(ZILKMILRead(path.c_str(), &read, &n, &parts), kResultOk);
  // One part was saved, the root, so one comes back; the nested assemblies are reached through it
  // and not listed.
  ASSERT_EQ(n, 1);
  EXPECT_EQ(ZILKMILMemoryRelease(parts), kResultOk);
}
