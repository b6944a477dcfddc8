// Copies and moves of entities and assembly trees into another partition.
#include "util/partitions/ps_partitioncopier.h"

#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "tplgy/testbodycreator.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkbase/zilk_string.h"
#include "zilktest/topology_description.h"

namespace {

// Checks what becomes of bodies and assembly trees when a copier takes them from the session's
// partition to a second one: a body is moved under its own tag, while assemblies are made anew and
// the source tree is deleted. The fixture makes an empty target for each test, and a derived
// fixture adds a tree with a placed, named instance. Refusals are forced by injected kernel
// results. A copy leaves the target current, so a test that goes on working in the source must
// switch back first.
class PartitionCopier : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    // A fatal failure here makes the test framework skip the test body, so no test runs without a
    // target.
    ASSERT_EQ(ZILKMILPartitionCreateEmpty(&target_), zilkmil::kResultOk);
  }
  void TearDown() override {
    // Puts the session's partition back before the base fixture closes down, since a copy may have
    // left the target current.
    PS_KERNEL_CALL_QUIET(ZILKMILPartitionSetCurrent, partition_);
    ConnectorSession::TearDown();
  }
  // The box lands in the current partition, so it must be made before a copier switches to the
  // target. Answers 0 when the kernel refuses, which callers check before going on.
  int MakeBox() {
    zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
    int body = 0;
    return box.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr) == zilkmil::kResultOk ? body
                                                                                            : 0;
  }
  std::vector<int> Bodies(int partition) {
    int n = 0;
    int* tags = nullptr;
    EXPECT_EQ(ZILKMILPartitionAskBodies(partition, &n, &tags), zilkmil::kResultOk);
    // Copies the tags before the kernel's array is released. With no bodies, n is 0 and the range
    // is empty even if the pointer is null.
    std::vector<int> out(tags, tags + n);
    if (tags != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, tags);
    return out;
  }
  int target_ = 0;
};

TEST_F(PartitionCopier, BodyIsMovedAndKeepsItsTag) {
  const int body = MakeBox();
  ASSERT_NE(body, 0);
  Ps_PartitionCopier copier(target_, partition_);
  // Getting the same tag back, with the source list empty below, shows a move and not a copy.
  EXPECT_EQ(copier.CopyEntity(body, false), body);
  EXPECT_EQ(Bodies(target_), std::vector<int>{body});
  EXPECT_TRUE(Bodies(partition_).empty());
  int current = 0;
  ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&current), zilkmil::kResultOk);
  EXPECT_EQ(current, target_) << "the target stays current";
}

TEST_F(PartitionCopier, FailedMoveAnswersNoEntity) {
  const int body = MakeBox();
  ASSERT_NE(body, 0);
  // Refuses the one kernel call that would move the body, so the body must still be listed in the
  // source.
  zilkmil::test::InjectResult("ZILKMILBodyChangePartition", zilkmil::kResultWrongPartition, 1);
  Ps_PartitionCopier copier(target_, partition_);
  EXPECT_EQ(copier.CopyEntity(body, false), 0);
  EXPECT_EQ(Bodies(partition_), std::vector<int>{body});
}

TEST_F(PartitionCopier, NoTargetOrDeadEntityCopiesNothing) {
  Ps_PartitionCopier none(0, partition_);
  EXPECT_EQ(none.CopyEntity(1, false), 0);
  Ps_PartitionCopier copier(target_, partition_);
  // The target is valid here, so only the tag, which no entity has, can be the reason for the 0.
  EXPECT_EQ(copier.CopyEntity(987654, false), 0);
}

TEST_F(PartitionCopier, SubAssemblyUsedTwiceIsCopiedOnce) {
  const int body = MakeBox();
  ASSERT_NE(body, 0);
  // A placeholder body exists before the copy. The exact list of target bodies at the end fails if
  // it travels along.
  ASSERT_NE(Ps_MakePlaceholderBody(), 0);
  int sub = 0, top = 0, a = 0, b = 0, c = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
  ZILKMILInstanceDef def;
  def.assembly = sub;
  def.part = body;
  ASSERT_EQ(ZILKMILInstanceCreate(&def, &a), zilkmil::kResultOk);
  // The same definition now places sub in top, and it is used twice: b and c are two instances of
  // one part.
  def.assembly = top;
  def.part = sub;
  ASSERT_EQ(ZILKMILInstanceCreate(&def, &b), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILInstanceCreate(&def, &c), zilkmil::kResultOk);
  Ps_PartitionCopier copier(target_, partition_);
  const int copy = copier.CopyEntity(top, false);
  ASSERT_NE(copy, 0);
  int n = 0;
  int* parts = nullptr;
  ASSERT_EQ(ZILKMILAssemblyGetParts(copy, &n, &parts), zilkmil::kResultOk);
  // The parts are listed once each, however many instances place them. Copying sub once per
  // instance would give 2 here.
  EXPECT_EQ(n, 1) << "both instances refer to the one new sub-assembly";
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, parts);
  EXPECT_EQ(Bodies(target_), std::vector<int>{body}) << "the part body was moved";
}

// A chain of 20,000 assemblies, a box at the bottom, copies level for level: each copy places
// the next, and the box arrives at the bottom, moved.
TEST_F(PartitionCopier, ADeepChainIsCopiedLevelForLevel) {
  // A copy that called itself for each level would nest 20,000 calls deep on this chain.
  constexpr int kDepth = 20000;
  const int body = MakeBox();
  ASSERT_NE(body, 0);
  int top = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
  ZILKMILInstanceDef def;
  def.assembly = top;
  // Starts at 1 because top is already the first assembly: 19,999 more make 20,000.
  for (int level = 1; level < kDepth; ++level) {
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&def.part), zilkmil::kResultOk);
    int instance = 0;
    ASSERT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);
    // The assembly just placed becomes the parent of the next one, so the chain grows downwards.
    def.assembly = def.part;
  }
  // After the loop def.assembly is the lowest assembly, and the box goes there.
  def.part = body;
  int instance = 0;
  ASSERT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);

  Ps_PartitionCopier copier(target_, partition_);
  int at = copier.CopyEntity(top, false);
  ASSERT_NE(at, 0);
  int levels = 0;
  // The break skips the increment, so only steps that land on an assembly are counted. With a
  // depth of 3, the walk from top reaches the second and third assembly, then the box, and levels
  // ends at 2.
  for (;; ++levels) {
    int n = 0;
    int* parts = nullptr;
    ASSERT_EQ(ZILKMILAssemblyGetParts(at, &n, &parts), zilkmil::kResultOk);
    ASSERT_EQ(n, 1);
    // Read before the release on the next line, which ends the life of the array.
    at = parts[0];
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, parts);
    int atClass = zilkmil::kClassNone;
    ASSERT_EQ(ZILKMILEntityGetClass(at, &atClass), zilkmil::kResultOk);
    if (atClass != zilkmil::kClassAssembly) break;
  }
  EXPECT_EQ(levels, kDepth - 1);
  EXPECT_EQ(at, body);
  EXPECT_EQ(Bodies(target_), std::vector<int>{body});
}

// The copied assemblies keep their names, layers, storage paths and part-definition marks; the
// source tree is gone afterwards.
TEST_F(PartitionCopier, CopiedAssembliesKeepTheirAttributes) {
  const int body = MakeBox();
  ASSERT_NE(body, 0);
  int sub = 0, top = 0, instance = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
  ZILKMILInstanceDef def;
  def.assembly = sub;
  def.part = body;
  ASSERT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);
  def.assembly = top;
  def.part = sub;
  ASSERT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);
  // The name and the path hold a character outside ASCII, so a copy that narrows the text fails
  // the comparison.
  const ZILKString topName(L"Gr\u00fcppe;1"), subName("sub"), path(L"/parts/Gr\u00fcppe.asm");
  // The two names are written through different attributes, this one and Ps_AttName for sub, but
  // both copies are read back with GetAttName.
  ASSERT_TRUE(ZILKGenericAttUnicodeName::Instance().Set(top, topName));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(top, 17));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttStoragePath(top, path));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttPartDefinition(top, ZILKString("true")));
  ASSERT_TRUE(Ps_AttName::Instance().Set(sub, subName));

  Ps_PartitionCopier copier(target_, partition_);
  const int copy = copier.CopyEntity(top, false);
  ASSERT_NE(copy, 0);
  // Starts at 1, so a call that leaves the value untouched cannot pass for a deleted entity.
  ZILKMILLogical alive = 1;
  ASSERT_EQ(ZILKMILIsEntity(top, &alive), zilkmil::kResultOk);
  EXPECT_EQ(alive, 0) << "the source tree was deleted";

  ZILKString name, readPath, mark;
  int layer = 0;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(copy, name));
  EXPECT_EQ(name, topName);
  EXPECT_TRUE(Ps_AttribTransfer::GetAttLayer(copy, layer));
  EXPECT_EQ(layer, 17);
  EXPECT_TRUE(Ps_AttribTransfer::GetAttStoragePath(copy, readPath));
  EXPECT_EQ(readPath, path);
  EXPECT_TRUE(Ps_AttribTransfer::GetAttPartDefinition(copy, mark));
  EXPECT_EQ(mark, ZILKString("true"));

  int n = 0;
  int* parts = nullptr;
  ASSERT_EQ(ZILKMILAssemblyGetParts(copy, &n, &parts), zilkmil::kResultOk);
  ASSERT_EQ(n, 1);
  // The copy of sub has a new tag, which is found through the one part of the copied top.
  const int subCopy = parts[0];
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, parts);
  ZILKString readSub;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(subCopy, readSub));
  EXPECT_EQ(readSub, subName);
}

// A tree with one placed instance of a box: top -> (instance named "left", moved 0, 50, 0) -> body.
struct PlacedTree {
  int body = 0;
  int top = 0;
  int instance = 0;
};

class PartitionCopierPlaced : public PartitionCopier {
 protected:
  // Uses EXPECT throughout because the fatal ASSERT macros cannot be used in a function that
  // returns a value. After a refused call the tree may therefore hold zeros.
  PlacedTree MakePlacedTree() {
    PlacedTree tree;
    tree.body = MakeBox();
    EXPECT_NE(tree.body, 0);
    EXPECT_EQ(ZILKMILCreateEmptyAssembly(&tree.top), zilkmil::kResultOk);
    ZILKMILMorphDef morph;
    // Row 1, column 3 is the y part of the translation. The transform must exist before the
    // instance, whose definition carries its tag.
    morph.matrix[1][3] = 50.0;
    ZILKMILInstanceDef def;
    def.assembly = tree.top;
    def.part = tree.body;
    EXPECT_EQ(ZILKMILCreateTransform(&morph, &def.transform), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILInstanceCreate(&def, &tree.instance), zilkmil::kResultOk);
    // The name belongs to the instance, not to the body, so it has to be copied to the new
    // instance.
    EXPECT_TRUE(Ps_AttName::Instance().Set(tree.instance, ZILKString("left")));
    return tree;
  }
  static std::vector<int> Assemblies(int partition) {
    return testbody::List(ZILKMILPartitionAskAssemblies, partition);
  }
  static std::vector<int> Instances(int assembly) {
    return testbody::List(ZILKMILAssemblyGetInstances, assembly);
  }
};

// The copied instance keeps its placement and its name.
TEST_F(PartitionCopierPlaced, CopiedInstanceKeepsItsTransformAndName) {
  const PlacedTree tree = MakePlacedTree();
  Ps_PartitionCopier copier(target_, partition_);
  const int copy = copier.CopyEntity(tree.top, false);
  ASSERT_NE(copy, 0);
  const std::vector<int> instances = Instances(copy);
  ASSERT_EQ(instances.size(), 1u);
  ZILKMILInstanceDef data;
  ASSERT_EQ(ZILKMILInstanceGetData(instances[0], &data), zilkmil::kResultOk);
  // The body keeps its tag when it moves, so the new instance refers to the same number as the old
  // one.
  EXPECT_EQ(data.part, tree.body);
  // Fatal, because the transform's tag is needed to read the matrix next.
  ASSERT_NE(data.transform, 0);
  ZILKMILMorphDef morph;
  ASSERT_EQ(ZILKMILTransformGetData(data.transform, &morph), zilkmil::kResultOk);
  EXPECT_DOUBLE_EQ(morph.matrix[1][3], 50.0);
  ZILKString name;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(instances[0], name));
  EXPECT_EQ(name, ZILKString("left"));
}

// A tree whose instance cannot be copied whole (its transform, or the instance itself, refused)
// is not copied at all: the answer is 0, nothing of it is left in the target, and the source tree
// and its part body stay where they were.
TEST_F(PartitionCopierPlaced, TreeThatCannotBeCopiedWholeStaysInTheSource) {
  // Each round refuses one of the kernel calls that make a transform, an instance or an assembly.
  const char* refused[] = {"ZILKMILCreateTransform", "ZILKMILInstanceCreate",
                           "ZILKMILCreateEmptyAssembly"};
  for (const char* function : refused) {
    SCOPED_TRACE(function);
    // The copier leaves the target current.
    ASSERT_EQ(ZILKMILPartitionSetCurrent(partition_), zilkmil::kResultOk);
    const PlacedTree tree = MakePlacedTree();
    // Trees from earlier rounds are still in the source, so the list is compared with its state
    // before the copy and not with a fixed one.
    const std::vector<int> assembliesBefore = Assemblies(partition_);
    // Set only after the tree is built, because building it uses the same three functions and
    // would take the refusal itself.
    zilkmil::test::InjectResult(function, zilkmil::kResultInternalError, 1);
    Ps_PartitionCopier copier(target_, partition_);
    EXPECT_EQ(copier.CopyEntity(tree.top, false), 0);
    zilkmil::test::ClearInjections();
    // The injections are cleared by now, so this false does not come from a forced error. The
    // checks below also show that the call brought nothing into the target.
    EXPECT_FALSE(copier.MoveParts());
    EXPECT_TRUE(Assemblies(target_).empty());
    EXPECT_TRUE(Bodies(target_).empty()) << "neither the part nor the placeholder arrived";
    EXPECT_EQ(Assemblies(partition_), assembliesBefore);
    EXPECT_EQ(Instances(tree.top), std::vector<int>{tree.instance});
    const std::vector<int> source = Bodies(partition_);
    // Looks for the body among the others, since boxes of earlier rounds are in the source as
    // well.
    EXPECT_NE(std::find(source.begin(), source.end(), tree.body), source.end());
    // A transform made for an instance that is then refused must be gone too.
    EXPECT_TRUE(testbody::List(ZILKMILPartitionAskTransfs, target_).empty());
  }
}

// One copier copying tree after tree: a tree that fails takes nothing of the trees copied before.
TEST_F(PartitionCopierPlaced, AFailedTreeLeavesTheTreesCopiedBefore) {
  const PlacedTree first = MakePlacedTree();
  const PlacedTree second = MakePlacedTree();
  Ps_PartitionCopier copier(target_, partition_);
  const int copy = copier.CopyEntity(first.top, false);
  ASSERT_NE(copy, 0);
  // The first copy left the target current, so the source is selected again before the second.
  ASSERT_EQ(ZILKMILPartitionSetCurrent(partition_), zilkmil::kResultOk);
  // Injected after the first copy has succeeded, so the refusal falls on the second tree alone.
  zilkmil::test::InjectResult("ZILKMILCreateTransform", zilkmil::kResultInternalError, 1);
  EXPECT_EQ(copier.CopyEntity(second.top, false), 0);
  zilkmil::test::ClearInjections();
  // The exact list checks both sides: the first copy is still there, and the failed tree left no
  // assembly behind.
  EXPECT_EQ(Assemblies(target_), std::vector<int>{copy});
  const std::vector<int> instances = Instances(copy);
  ASSERT_EQ(instances.size(), 1u);
  ZILKMILInstanceDef data;
  ASSERT_EQ(ZILKMILInstanceGetData(instances[0], &data), zilkmil::kResultOk);
  // The first tree's body and placement must survive as well, not just its assembly.
  EXPECT_EQ(data.part, first.body);
  ZILKMILMorphDef morph;
  ASSERT_EQ(ZILKMILTransformGetData(data.transform, &morph), zilkmil::kResultOk);
  EXPECT_DOUBLE_EQ(morph.matrix[1][3], 50.0);
  EXPECT_EQ(Instances(second.top), std::vector<int>{second.instance});
}

}  // namespace
