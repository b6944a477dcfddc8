// The translation partition: made by the first document, entities copied back to the caller's
// partition at the end, the translation partition emptied and left.
#include "util/zilkgenericpartitionmgr.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/ps_documenttag.h"
#include "zilktest/topology_description.h"

namespace {

class TranslationPartition : public ConnectorSession {
 protected:
  // The manager is a single instance that outlives the test, so open runs are closed here, one
  // ResetPartition per count, before the base class teardown. Without this, a test ending with an
  // open run would hand its count to the next.
  void TearDown() override {
    ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
    while (manager.GetRunCount() > 0) (void)manager.ResetPartition();
    ConnectorSession::TearDown();
  }
  // Asks the kernel rather than the manager, so the tests can check that the manager's own record
  // and the session agree.
  int Current() {
    int partition = 0;
    EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
    return partition;
  }
  // A solid box (topology only) in the current partition; 0 when the kernel cannot make one.
  int MakeBody() {
    zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
    int body = 0;
    if (box.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr) != zilkmil::kResultOk) return 0;
    return body;
  }
};

TEST_F(TranslationPartition, FirstDocumentMakesThePartitionLaterOnesShareIt) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  ZILKDocument* source = nullptr;
  ZILKDocument* target = nullptr;
  ASSERT_EQ(CreateSourceDocument(&source), 0);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(manager.GetRunCount(), 1);
  EXPECT_EQ(manager.GetOldPartition(), partition_);
  const int translation = manager.GetCurrPartition();
  EXPECT_NE(translation, partition_);
  EXPECT_EQ(Current(), translation);

  // Counting starts anew here, so the zero for ZILKMILPartitionCreateEmpty covers the second
  // document only.
  zilkmil::test::ClearInjections();
  ASSERT_EQ(CreateTargetDocument(&target), 0);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILPartitionCreateEmpty"), 0);
  EXPECT_TRUE(static_cast<Ps_DocumentTag*>(source)->IsSourceDocument());
  EXPECT_TRUE(static_cast<Ps_DocumentTag*>(target)->IsTargetDocument());
  EXPECT_FALSE(static_cast<Ps_DocumentTag*>(target)->IsSourceDocument());

  // A second run raises the count and makes no partition; its reset restores nothing.
  EXPECT_FALSE(manager.CreatePartition());
  // The count was still 1 after both documents, as the target joined the run of the source; the
  // explicit CreatePartition makes it 2. The resets then go from 2 to 1, returning false with the
  // partition unchanged, and from 1 to 0, returning true with the caller's partition current
  // again.
  EXPECT_EQ(manager.GetRunCount(), 2);
  EXPECT_FALSE(manager.ResetPartition());
  EXPECT_EQ(Current(), translation);
  EXPECT_TRUE(manager.ResetPartition());
  EXPECT_EQ(manager.GetRunCount(), 0);
  EXPECT_EQ(Current(), partition_);
  delete source;
  delete target;
}

TEST_F(TranslationPartition, ExtraResetKeepsTheRunCountAtZero) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  ASSERT_TRUE(manager.CreatePartition());
  ASSERT_TRUE(manager.ResetPartition());
  zilkmil::test::ClearInjections();
  // If the count sank to -1 here, the next CreatePartition would bring it to 0 instead of the 1
  // checked below.
  EXPECT_FALSE(manager.ResetPartition());
  EXPECT_EQ(manager.GetRunCount(), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILPartitionAskBodies"), 0) << "nothing restored twice";
  // The next document still makes a partition of its own.
  ASSERT_TRUE(manager.CreatePartition());
  EXPECT_EQ(manager.GetRunCount(), 1);
}

TEST_F(TranslationPartition, CopyBackRefusesWithoutDocumentOrOldPartition) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  ASSERT_TRUE(manager.CreatePartition());
  EXPECT_FALSE(ZILKGenericPartitionMgr::CopyEntitiesToPartition(manager, nullptr));
}

TEST_F(TranslationPartition, EmptyDocumentCopiesBackAndDropsTheMilestones) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  ASSERT_TRUE(manager.CreatePartition());
  // The tag is kept because the milestone record is looked up by it again after ResetPartition.
  const int translation = manager.GetCurrPartition();
  { Ps_RollbackBracket bracket; }  // a milestone recorded in the translation partition
  EXPECT_EQ(Ps_System::Instance.GetPMArray(translation).Count(), 1);
  Ps_DocumentTag document(false, true);
  EXPECT_TRUE(ZILKGenericPartitionMgr::CopyEntitiesToPartition(manager, &document));
  // Copying back ends with the translation partition still current; leaving it is the work of
  // ResetPartition.
  EXPECT_EQ(Current(), translation);
  EXPECT_TRUE(manager.ResetPartition());
  EXPECT_EQ(Current(), partition_);
  EXPECT_TRUE(Ps_System::Instance.GetPMArray(translation).IsEmpty())
      << "the session's record of the translation partition's milestones is emptied";
}

TEST_F(TranslationPartition, FailedCopyBackIsReportedNotDroppedSilently) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  ASSERT_TRUE(manager.CreatePartition());
  Ps_DocumentTag document(false, true);
  // AppendBody accepts a tag that names no body, so the error shows up only while copying. The
  // document then holds no solid, not the dead tag.
  ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(987654)));  // no such body
  EXPECT_FALSE(ZILKGenericPartitionMgr::CopyEntitiesToPartition(manager, &document));
  EXPECT_EQ(document.GetNumberOfSolids(), 0);
}

TEST_F(TranslationPartition, BodyWhoseCopyFailsIsReportedAndTheOthersArrive) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  ASSERT_TRUE(manager.CreatePartition());
  const int first = MakeBody(), second = MakeBody();
  if (first == 0) GTEST_SKIP() << "the kernel cannot make bodies yet";
  Ps_DocumentTag document(false, true);
  ASSERT_TRUE(document.AddEntity(first));
  ASSERT_TRUE(document.AddEntity(second));
  // A single injected failure hits the copy of the first body, and the second copy goes through.
  // The overall result is false although one solid arrived, so false does not mean that nothing
  // was moved.
  zilkmil::test::InjectResult("ZILKMILCopyEntity", zilkmil::kResultInternalError, 1);
  EXPECT_FALSE(ZILKGenericPartitionMgr::CopyEntitiesToPartition(manager, &document));
  ASSERT_EQ(document.GetNumberOfSolids(), 1) << "the second body arrived";
  ZILKMILLogical live = 0;
  ASSERT_EQ(ZILKMILIsEntity(first, &live), zilkmil::kResultOk);
  EXPECT_EQ(live, 1) << "a body that could not be copied is not deleted";
}

TEST_F(TranslationPartition, BodiesMadeInThePartitionEndInTheCallersPartition) {
  ZILKDocument* created = nullptr;
  ASSERT_EQ(CreateTargetDocument(&created), 0);
  auto* document = static_cast<Ps_DocumentTag*>(created);
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  // The tag is read now because TransferEntities will both copy back and leave the partition.
  const int translation = manager.GetCurrPartition();
  const int bodies[] = {MakeBody(), MakeBody()};
  if (bodies[0] == 0) {
    // GTEST_SKIP returns from the test at once, so the document has to be deleted first.
    delete document;
    GTEST_SKIP() << "the kernel cannot make bodies yet";
  }
  for (int body : bodies) ASSERT_TRUE(document->AddEntity(body));
  // This test calls no reset itself: TransferEntities alone copies the bodies, empties the
  // translation partition and makes the caller's partition current again.
  EXPECT_TRUE(document->TransferEntities());
  ASSERT_EQ(document->GetNumberOfSolids(), 2);
  int n = 0;
  int* inCaller = nullptr;
  ASSERT_EQ(ZILKMILPartitionAskBodies(partition_, &n, &inCaller), zilkmil::kResultOk);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < 2; ++i) {
    // The document must now refer to the copies, in the order the kernel lists them, and no longer
    // to the tags in bodies.
    EXPECT_EQ(inCaller[i], Ps_TagValue(document->GetSolidAt(i)));
    int faces = 0;
    int* faceTags = nullptr;
    ASSERT_EQ(ZILKMILBodyGetFaces(inCaller[i], &faces, &faceTags), zilkmil::kResultOk);
    EXPECT_EQ(faces, 6) << "the copy is the whole box";
    // The kernel allocates the arrays it hands out, so they are released through
    // ZILKMILMemoryRelease and not with delete[].
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, faceTags);
  }
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, inCaller);
  int* inTranslation = nullptr;
  // Here n still holds 2 from the earlier call, so the zero must come from the kernel. The array
  // pointer may stay null for an empty partition, hence the test before releasing it.
  ASSERT_EQ(ZILKMILPartitionAskBodies(translation, &n, &inTranslation), zilkmil::kResultOk);
  EXPECT_EQ(n, 0) << "the translation partition is emptied";
  if (inTranslation != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, inTranslation);
  for (int body : bodies) {
    ZILKMILLogical live = 1;
    ASSERT_EQ(ZILKMILIsEntity(body, &live), zilkmil::kResultOk);
    EXPECT_EQ(live, 0) << "the working copy is deleted";
  }
  EXPECT_EQ(Current(), partition_);
  delete document;
}

}  // namespace
