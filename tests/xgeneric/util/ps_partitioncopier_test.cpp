// Copies and moves of entities and assembly trees into another partition.
#include "util/ps_partitioncopier.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "util/ps_attname.h"
#include "util/ps_attribtransfer.h"
#include "zilkbase/zilk_string.h"
#include "zilktest/topology_description.h"

namespace {

// Runs Ps_PartitionCopier against a live kernel session: each test builds a body or an assembly
// tree, has it copied into a second, empty partition, and then asks the kernel where things ended
// up. A body is moved and keeps its tag, whereas an assembly is made anew, so the tests compare
// body tags directly but reach the copied assemblies from the returned tag, level by level through
// ZILKMILAssemblyGetParts. An answer of 0 means that nothing was copied.
class PartitionCopier : public ConnectorSession {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    ASSERT_EQ(ZILKMILPartitionCreateEmpty(&target_), zilkmil::kResultOk);
  }
  void TearDown() override {
    // Comes before the base tear-down because a copy leaves target_ as the current partition, and
    // the base class should find its own one current again.
    PS_KERNEL_CALL_QUIET(ZILKMILPartitionSetCurrent, partition_);
    ConnectorSession::TearDown();
  }
  int MakeBox() {
    zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
    int body = 0;
    // A kernel failure becomes 0, which is no valid tag, so each caller asserts on the tag before
    // using it.
    return box.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr) == zilkmil::kResultOk ? body
                                                                                            : 0;
  }
  std::vector<int> Bodies(int partition) {
    int n = 0;
    int* tags = nullptr;
    EXPECT_EQ(ZILKMILPartitionAskBodies(partition, &n, &tags), zilkmil::kResultOk);
    // The kernel allocates the array and the caller must release it, so the tags are copied out
    // first. With no bodies the range is empty and a null pointer does no harm.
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
  // Makes the kernel refuse the move itself, after the copier has accepted the entity; the body
  // must then still be listed in its old partition.
  zilkmil::test::InjectResult("ZILKMILBodyChangePartition", zilkmil::kResultWrongPartition, 1);
  Ps_PartitionCopier copier(target_, partition_);
  EXPECT_EQ(copier.CopyEntity(body, false), 0);
  EXPECT_EQ(Bodies(partition_), std::vector<int>{body});
}

TEST_F(PartitionCopier, NoTargetOrDeadEntityCopiesNothing) {
  // Two separate refusals: a target of 0 is no partition at all, while the second copier has a
  // good target but is given a tag that no entity carries.
  Ps_PartitionCopier none(0, partition_);
  EXPECT_EQ(none.CopyEntity(1, false), 0);
  Ps_PartitionCopier copier(target_, partition_);
  EXPECT_EQ(copier.CopyEntity(987654, false), 0);
}

TEST_F(PartitionCopier, SubAssemblyUsedTwiceIsCopiedOnce) {
  const int body = MakeBox();
  ASSERT_NE(body, 0);
  // The last check allows only the box in target_, so this placeholder body must not turn up
  // there.
  ASSERT_NE(Ps_MakePlaceholderBody(), 0);
  int sub = 0, top = 0, a = 0, b = 0, c = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
  ZILKMILInstanceDef def;
  def.assembly = sub;
  def.part = body;
  ASSERT_EQ(ZILKMILInstanceCreate(&def, &a), zilkmil::kResultOk);
  // The same definition is used again: sub holds the box once, and top now holds sub twice,
  // through b and c.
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
  // The kernel lists each part once however many instances place it. A copier that made a new
  // sub-assembly per instance would give 2 here.
  EXPECT_EQ(n, 1) << "both instances refer to the one new sub-assembly";
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, parts);
  EXPECT_EQ(Bodies(target_), std::vector<int>{body}) << "the part body was moved";
}

// A chain of 20,000 assemblies, a box at the bottom, copies level for level: each copy places
// the next, and the box arrives at the bottom, moved.
TEST_F(PartitionCopier, ADeepChainIsCopiedLevelForLevel) {
  constexpr int kDepth = 20000;
  const int body = MakeBox();
  ASSERT_NE(body, 0);
  int top = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
  ZILKMILInstanceDef def;
  def.assembly = top;
  // Creates the remaining 19,999 assemblies below top. Each new tag is written into def.part,
  // placed in the level above, and then becomes the assembly that takes the next one.
  for (int level = 1; level < kDepth; ++level) {
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&def.part), zilkmil::kResultOk);
    int instance = 0;
    ASSERT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);
    def.assembly = def.part;
  }
  def.part = body;
  int instance = 0;
  ASSERT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);

  Ps_PartitionCopier copier(target_, partition_);
  int at = copier.CopyEntity(top, false);
  ASSERT_NE(at, 0);
  int levels = 0;
  // Counts the steps from one assembly to the next; the step onto the box breaks out before the
  // increment. A chain of 2 assemblies would give 1, so 20,000 give 19,999.
  for (;; ++levels) {
    int n = 0;
    int* parts = nullptr;
    ASSERT_EQ(ZILKMILAssemblyGetParts(at, &n, &parts), zilkmil::kResultOk);
    ASSERT_EQ(n, 1);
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
  const ZILKString topName(L"Gr\u00fcppe;1"), subName("sub"), path(L"/parts/Gr\u00fcppe.asm");
  // The two names are set through different attribute classes, here and for sub below, yet both
  // are read back through GetAttName, so the copy has to carry either kind.
  ASSERT_TRUE(ZILKGenericAttUnicodeName::Instance().Set(top, topName));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(top, 17));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttStoragePath(top, path));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttPartDefinition(top, ZILKString("true")));
  ASSERT_TRUE(Ps_AttName::Instance().Set(sub, subName));

  Ps_PartitionCopier copier(target_, partition_);
  const int copy = copier.CopyEntity(top, false);
  ASSERT_NE(copy, 0);
  // Starts as 1 so that the check passes only if the kernel really wrote 0.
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
  const int subCopy = parts[0];
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, parts);
  ZILKString readSub;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(subCopy, readSub));
  EXPECT_EQ(readSub, subName);
}

}  // namespace
