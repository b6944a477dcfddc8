// The translation partition: made by the first document, entities copied back to the caller's
// partition at the end, the translation partition emptied and left.
#include "connector_fixture.h"
#include "ps_documenttag.h"
#include "ps_rollbackbracket.h"
#include "ps_tag.h"
#include "zilkgenericpartitionmgr.h"

namespace {

class TranslationPartition : public ConnectorSession {
 protected:
  void TearDown() override {
    ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
    while (manager.GetRunCount() > 0) (void)manager.ResetPartition();
    ConnectorSession::TearDown();
  }
  int Current() {
    int partition = 0;
    EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
    return partition;
  }
  // A body in the current partition; 0 when the kernel cannot make one yet.
  int MakeBody() {
    ZILKMILPointDef def;
    int point = 0;
    if (KernelLacks(ZILKMILCreatePoint(&def, &point))) return 0;
    int body = 0;
    if (KernelLacks(ZILKMILCreatePointMinimumBody(point, &body))) return 0;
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

  zilkmil::test::ClearInjections();
  ASSERT_EQ(CreateTargetDocument(&target), 0);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILPartitionCreateEmpty"), 0);
  EXPECT_TRUE(static_cast<Ps_DocumentTag*>(source)->IsSourceDocument());
  EXPECT_TRUE(static_cast<Ps_DocumentTag*>(target)->IsTargetDocument());
  EXPECT_FALSE(static_cast<Ps_DocumentTag*>(target)->IsSourceDocument());

  // A second run raises the count and makes no partition; its reset restores nothing.
  EXPECT_FALSE(manager.CreatePartition());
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
  const int translation = manager.GetCurrPartition();
  { Ps_RollbackBracket bracket; }  // a milestone recorded in the translation partition
  EXPECT_EQ(Ps_System::Instance.GetPMArray(translation).Count(), 1);
  Ps_DocumentTag document(false, true);
  EXPECT_TRUE(ZILKGenericPartitionMgr::CopyEntitiesToPartition(manager, &document));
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
  ASSERT_TRUE(document.AppendBody(Ps_TagPointer<Ps_BodyTag>(987654)));  // no such body
  EXPECT_FALSE(ZILKGenericPartitionMgr::CopyEntitiesToPartition(manager, &document));
  EXPECT_EQ(document.GetNumberOfSolids(), 0);
}

TEST_F(TranslationPartition, BodiesMadeInThePartitionEndInTheCallersPartition) {
  ZILKDocument* created = nullptr;
  ASSERT_EQ(CreateTargetDocument(&created), 0);
  auto* document = static_cast<Ps_DocumentTag*>(created);
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  const int translation = manager.GetCurrPartition();
  const int body = MakeBody();
  if (body == 0) {
    delete document;
    GTEST_SKIP() << "the kernel cannot make bodies yet";
  }
  ASSERT_TRUE(document->AddEntity(body));
  EXPECT_TRUE(document->TransferEntities());
  ASSERT_EQ(document->GetNumberOfSolids(), 1);
  const int copy = Ps_TagValue(document->GetSolidAt(0));
  int n = 0;
  int* bodies = nullptr;
  ASSERT_EQ(ZILKMILPartitionAskBodies(partition_, &n, &bodies), zilkmil::kResultOk);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(bodies[0], copy);
  (void)ZILKMILMemoryRelease(bodies);
  ASSERT_EQ(ZILKMILPartitionAskBodies(translation, &n, &bodies), zilkmil::kResultOk);
  EXPECT_EQ(n, 0) << "the translation partition is emptied";
  if (bodies != nullptr) (void)ZILKMILMemoryRelease(bodies);
  EXPECT_EQ(Current(), partition_);
  delete document;
}

}  // namespace
