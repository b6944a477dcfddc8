// Copying an assembly: a new assembly whose instances refer to the same parts, each carrying its
// own copy of the transform; the original stays whole, and a milestone takes the copy back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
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
// Copies assemblies with ZILKMILCopyEntity and compares copy and original instance by instance, or
// the whole partition as text. The fixture builds a two-level tree for each test, with rigid
// motions made here as a turn about z plus an offset. It also puts integer attributes on the top
// assembly and its instances, which show whether attributes follow to the matching copy. The
// remaining tests change and delete the copy, roll it back, or ask for it from another partition,
// and expect the original or the empty target to be unchanged.
ZILKMILMorphDef Motion(double angle, double x, double y, double z) {
  ZILKMILMorphDef m;
  m.matrix[0][0] = std::cos(angle);
  m.matrix[0][1] = -std::sin(angle);
  m.matrix[1][0] = std::sin(angle);
  m.matrix[1][1] = std::cos(angle);
  m.matrix[0][3] = x;
  m.matrix[1][3] = y;
  m.matrix[2][3] = z;
  return m;
}
// Records a failed read without stopping the test, as a function that returns a value cannot use
// ASSERT.
ZILKMILInstanceDef InstanceData(int instance) {
  ZILKMILInstanceDef d;
  EXPECT_EQ(ZILKMILInstanceGetData(instance, &d), kResultOk);
  return d;
}
// Puts an attribute of the definition on the owner and stores one integer in its field 0, where
// TagOf reads it back.
int Tagged(int owner, int def, int value) {
  int a = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAttrib(owner, def, &a), kResultOk);
  EXPECT_EQ(ZILKMILAttribSetIntegers(a, 0, 1, &value), kResultOk);
  return a;
}
// The integer of the owner's one attribute of the definition (-1 when it has none).
int TagOf(int owner, int def) {
  int count = 0;
  int* attribs = nullptr;
  EXPECT_EQ(ZILKMILEntityGetAttribs(owner, def, &count, &attribs), kResultOk);
  // Anything but exactly one attribute counts as none. The tag is taken out before the array is
  // released, since the array is gone by the time it is used.
  const int attrib = count == 1 ? attribs[0] : 0;
  if (attribs) {
    EXPECT_EQ(ZILKMILMemoryRelease(attribs), kResultOk);
  }
  if (!attrib) return -1;
  int n = 0;
  int* values = nullptr;
  EXPECT_EQ(ZILKMILAttribGetIntegers(attrib, 0, &n, &values), kResultOk);
  // A field that does not hold exactly one integer also reads as -1, so the tags handed out by the
  // fixture must not be -1.
  const int v = n == 1 ? values[0] : -1;
  EXPECT_EQ(ZILKMILMemoryRelease(values), kResultOk);
  return v;
}
}  // namespace

// A tree with a sub-assembly placed twice, a body placed in both levels and one transform
// shared by two instances: the shapes that make a shallow copy easy to get wrong.
class AssemblyCopy : public ZilkmilSession {
 protected:
  // The base fixture runs first because the boxes and assemblies need its session and partition.
  // The parts come next, then the instances, then the attributes that are put on them.
  void SetUp() override {
    ZilkmilSession::SetUp();
    body_ = MakeBox();
    other_ = MakeBox();
    sub_ = MakeAssembly();
    top_ = MakeAssembly();
    const int shared = MakeTransform(Motion(0.3, 1, 2, 3));
    Place(sub_, body_, shared);
    Place(sub_, other_, shared);
    Place(top_, sub_, MakeTransform(Motion(-1.1, 0, 10, 0)));
    Place(top_, sub_, MakeTransform(Motion(2.0, 5, 0, -4)));
    // Placed without a transform, so the copy must also cope with tag 0.
    Place(top_, body_);
    // Both classes are listed because the top assembly and its instances each get an attribute.
    // The definition only points to these arrays, so they must live until the create call below.
    const int owners[] = {kClassAssembly, kClassInstance};
    const int fields[] = {kFieldIntegers};
    ZILKMILAttribDefnDef d;
    d.name = "ASSEMBLY_COPY_TEST";
    d.def_class = kAttribDefClassSingle;
    d.n_owner_types = 2;
    d.owner_types = owners;
    d.n_fields = 1;
    d.field_types = fields;
    ASSERT_EQ(ZILKMILCreateAttribDef(&d, &def_), kResultOk);
    // top_ gets 100 and its three instances 1, 2 and 3, so a swapped or lost attribute shows. sub_
    // and its instances stay without one and read as -1, in the original and in the copy.
    Tagged(top_, def_, 100);
    int n = 1;
    for (int i : ListOf(ZILKMILAssemblyGetInstances, top_)) Tagged(i, def_, n++);
  }
  int body_ = 0, other_ = 0, sub_ = 0, top_ = 0, def_ = 0;
};

TEST_F(AssemblyCopy, SharesPartsAndCopiesEachTransform) {
  for (int original : {top_, sub_}) {
    SCOPED_TRACE(original == top_ ? "top" : "sub-assembly");
    int copy = 0;
    ASSERT_EQ(ZILKMILCopyEntity(original, &copy), kResultOk);
    ASSERT_NE(copy, original);
    int entity_class = 0;
    ASSERT_EQ(ZILKMILEntityGetClass(copy, &entity_class), kResultOk);
    EXPECT_EQ(entity_class, kClassAssembly);
    // Equal tags mean that the sub-assembly is shared like a body and not copied in depth.
    EXPECT_EQ(ListOf(ZILKMILAssemblyGetParts, copy), ListOf(ZILKMILAssemblyGetParts, original));

    const std::vector<int> from = ListOf(ZILKMILAssemblyGetInstances, original);
    const std::vector<int> to = ListOf(ZILKMILAssemblyGetInstances, copy);
    ASSERT_EQ(to.size(), from.size());
    // The instances of sub_ share one transform. Comparing each copied transform with those before
    // it catches a copy that shares a single new one between them.
    std::vector<int> copied_transforms;
    for (size_t k = 0; k < from.size(); ++k) {
      const ZILKMILInstanceDef a = InstanceData(from[k]);
      const ZILKMILInstanceDef b = InstanceData(to[k]);
      EXPECT_NE(to[k], from[k]);
      EXPECT_EQ(b.assembly, copy);
      EXPECT_EQ(b.part, a.part);
      // Stops here on a mismatch, since the code below tests only the original for 0 and would
      // then read a transform the copy does not have.
      ASSERT_EQ(b.transform != 0, a.transform != 0);
      // Pairing by index relies on the copy keeping the order of the instances.
      EXPECT_EQ(TagOf(to[k], def_), TagOf(from[k], def_));
      if (!a.transform) continue;
      EXPECT_NE(b.transform, a.transform) << "each copied instance owns its transform";
      for (int t : copied_transforms) EXPECT_NE(b.transform, t);
      copied_transforms.push_back(b.transform);
      ZILKMILMorphDef ma, mb;
      ASSERT_EQ(ZILKMILTransformGetData(a.transform, &ma), kResultOk);
      ASSERT_EQ(ZILKMILTransformGetData(b.transform, &mb), kResultOk);
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_DOUBLE_EQ(mb.matrix[r][c], ma.matrix[r][c]);
    }
    EXPECT_EQ(TagOf(copy, def_), TagOf(original, def_));
  }
}

// The copy is the caller's to change and delete: the original tree never notices.
TEST_F(AssemblyCopy, CopyChangesAndDeletionLeaveTheOriginalWhole) {
  const std::string before = test::DumpPartition(partition_);
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(top_, &copy), kResultOk);
  ASSERT_EQ(ZILKMILTransformAssembly(copy, MakeTransform(Motion(0.5, 7, 7, 7))), kResultOk);
  // The last instance of the copy is the one that places body_ directly. Giving it other_ must
  // leave the matching instance of top_ with body_.
  ASSERT_EQ(ZILKMILInstanceReplacePart(ListOf(ZILKMILAssemblyGetInstances, copy).back(), other_),
            kResultOk);
  // Everything made since: the copy (its instances go with it) and the transforms.
  std::vector<int> made = ListOf(ZILKMILPartitionAskTransfs, partition_);
  // The three transforms of the fixture are all used by instances of top_ or sub_, so any
  // transform not found there was made after the dump. The shared one is listed twice, which does
  // no harm to the search.
  std::vector<int> original_transforms;
  for (int i : ListOf(ZILKMILAssemblyGetInstances, top_))
    if (const int t = InstanceData(i).transform) original_transforms.push_back(t);
  // A separate walk is needed because the call lists the direct instances of an assembly and does
  // not go down into sub_.
  for (int i : ListOf(ZILKMILAssemblyGetInstances, sub_))
    if (const int t = InstanceData(i).transform) original_transforms.push_back(t);
  std::vector<int> doomed{copy};
  for (int t : made)
    if (std::find(original_transforms.begin(), original_transforms.end(), t) ==
        original_transforms.end())
      doomed.push_back(t);
  ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(doomed.size()), doomed.data()), kResultOk);
  // The text can match only if nothing made for the copy is left and the original tree kept its
  // parts, transforms and attributes.
  EXPECT_EQ(test::DumpPartition(partition_), before);
}

TEST_F(AssemblyCopy, MilestoneTakesTheCopyBack) {
  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), kResultOk);
  const std::string before = test::DumpPartition(partition_);
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(top_, &copy), kResultOk);
  // Shows that the dump notices a copy; without this, the equality after going back would prove
  // nothing.
  ASSERT_NE(test::DumpPartition(partition_), before);
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  ZILKMILLogical live = 1;
  ASSERT_EQ(ZILKMILIsEntity(copy, &live), kResultOk);
  EXPECT_EQ(live, 0);
}

// The copy goes into the current partition and shares the parts: an assembly of another
// partition would give instances reaching across partitions, so it is refused with nothing made.
TEST_F(AssemblyCopy, AssemblyOfAnotherPartitionIsRefusedWithNothingMade) {
  int elsewhere = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&elsewhere), kResultOk);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(elsewhere), kResultOk);
  // Taken before the attempt, so that a half-made assembly or a stray transform in the target
  // would show as a difference.
  const std::string empty = test::DumpPartition(elsewhere);
  int copy = 0;
  EXPECT_EQ(ZILKMILCopyEntity(top_, &copy), kResultWrongPartition);
  EXPECT_EQ(copy, 0);
  EXPECT_EQ(test::DumpPartition(elsewhere), empty);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(partition_), kResultOk);
  // An assembly without instances is no special case: it copies successfully to another empty one.
  int empty_copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(MakeAssembly(), &empty_copy), kResultOk);
  EXPECT_TRUE(ListOf(ZILKMILAssemblyGetInstances, empty_copy).empty());
}
