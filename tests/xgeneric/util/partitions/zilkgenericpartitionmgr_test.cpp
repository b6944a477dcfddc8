// The translation partition: made by the first document, entities copied back to the caller's
// partition at the end, the translation partition emptied and left.
#include "util/partitions/zilkgenericpartitionmgr.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "dravo/zilk_converter.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilktest/topology_description.h"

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
  std::vector<int> InCaller(ZILKMILResult (*ask)(int, int*, int**)) {
    return List(ask, partition_);
  }
  static std::vector<int> List(ZILKMILResult (*query)(int, int*, int**), int tag) {
    int n = 0;
    int* items = nullptr;
    std::vector<int> out;
    if (query(tag, &n, &items) == zilkmil::kResultOk && items != nullptr) {
      out.assign(items, items + n);
      PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, items);
    }
    return out;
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

// Once a translation has ended, a document that ends outside any translation keeps its entities
// where they are (same tags) and the current partition stays the caller's: the partitions of the
// translation that ended are not used again.
TEST_F(TranslationPartition, DocumentEndingAfterTheTranslationKeepsItsEntities) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  ASSERT_TRUE(manager.CreatePartition());
  ASSERT_TRUE(manager.ResetPartition());
  ASSERT_EQ(Current(), partition_);
  const int body = MakeBody();
  ASSERT_NE(body, 0);
  Ps_DocumentTag document(false, true);
  ASSERT_TRUE(document.AddEntity(body));
  EXPECT_FALSE(ZILKGenericPartitionMgr::CopyEntitiesToPartition(manager, &document));
  bool complete = true;
  document.TransferEntities(&complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(Current(), partition_);
  ASSERT_EQ(document.GetNumberOfSolids(), 1);
  EXPECT_EQ(InCaller(ZILKMILPartitionAskBodies), std::vector<int>{body});
  EXPECT_EQ(manager.GetRunCount(), 0);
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

// A body whose copy fails is moved to the caller's partition instead, so that emptying the
// translation partition does not take it; the copy step still reports the failure.
TEST_F(TranslationPartition, BodyWhoseCopyFailsIsMovedBackAndReported) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  ASSERT_TRUE(manager.CreatePartition());
  const int first = MakeBody(), second = MakeBody();
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  Ps_DocumentTag document(false, true);
  ASSERT_TRUE(document.AddEntity(first));
  ASSERT_TRUE(document.AddEntity(second));
  zilkmil::test::InjectResult("ZILKMILCopyEntity", zilkmil::kResultInternalError, 1);
  EXPECT_FALSE(ZILKGenericPartitionMgr::CopyEntitiesToPartition(manager, &document));
  ASSERT_EQ(document.GetNumberOfSolids(), 2) << "the copy of the second, the first moved back";
  EXPECT_TRUE(manager.ResetPartition());
  ZILKMILLogical live = 0;
  ASSERT_EQ(ZILKMILIsEntity(first, &live), zilkmil::kResultOk);
  EXPECT_EQ(live, 1) << "a body that could not be copied is not deleted with the partition";
  EXPECT_EQ(InCaller(ZILKMILPartitionAskBodies).size(), 2u);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, first).size(), 6u);
}

// The end of a translation: an assembly of two parts and a body whose copy back is refused all
// arrive in the caller's partition, and Finalize answers the failure.
TEST_F(TranslationPartition, AssemblyAndARefusedBodyArriveAndFinalizeFails) {
  ZILKDocument* created = nullptr;
  ASSERT_EQ(CreateSourceDocument(&created), 0);
  std::unique_ptr<Ps_DocumentTag> document(static_cast<Ps_DocumentTag*>(created));
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  const int translation = manager.GetCurrPartition();
  const int parts[] = {MakeBody(), MakeBody()};
  const int loose = MakeBody();
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  for (int part : parts) {
    ASSERT_NE(part, 0);
    ZILKMILInstanceDef def;
    def.part = part;
    def.assembly = assembly;
    int instance = 0;
    ASSERT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);
  }
  ASSERT_TRUE(document->AddEntity(loose));
  ASSERT_TRUE(document->AddEntity(assembly));
  ZILKConverter converter;
  ASSERT_TRUE(document->SetTranslationContext(&converter).IsSuccess());
  zilkmil::test::ClearInjections();
  // The first copy is the loose body's: bodies go back before assemblies.
  zilkmil::test::InjectResult("ZILKMILCopyEntity", zilkmil::kResultInternalError, 1);
  EXPECT_TRUE(document->Finalize().IsFailure());
  zilkmil::test::ClearInjections();
  EXPECT_EQ(manager.GetRunCount(), 0);
  EXPECT_EQ(Current(), partition_);

  // In the caller's partition: the loose body itself, the two part copies and one assembly of
  // two instances placing them.
  const std::vector<int> bodies = InCaller(ZILKMILPartitionAskBodies);
  EXPECT_EQ(bodies.size(), 3u);
  EXPECT_NE(std::find(bodies.begin(), bodies.end(), loose), bodies.end());
  for (int body : bodies) EXPECT_EQ(List(ZILKMILBodyGetFaces, body).size(), 6u);
  const std::vector<int> assemblies = InCaller(ZILKMILPartitionAskAssemblies);
  ASSERT_EQ(assemblies.size(), 1u);
  const std::vector<int> placed = List(ZILKMILAssemblyGetParts, assemblies[0]);
  EXPECT_EQ(placed.size(), 2u);
  for (int part : placed) EXPECT_NE(std::find(bodies.begin(), bodies.end(), part), bodies.end());
  ASSERT_EQ(document->GetNumberOfSolids(), 1);
  EXPECT_EQ(Ps_TagValue(document->GetSolidAt(0)), loose);
  ASSERT_EQ(document->GetNumberOfAssemblies(), 1);
  EXPECT_EQ(Ps_TagValue(document->GetAssemblyAt(0)), assemblies[0]);
  int n = -1;
  int* left = nullptr;
  ASSERT_EQ(ZILKMILPartitionAskBodies(translation, &n, &left), zilkmil::kResultOk);
  EXPECT_EQ(n, 0) << "the translation partition is emptied";
  if (left != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, left);
}

TEST_F(TranslationPartition, BodiesMadeInThePartitionEndInTheCallersPartition) {
  ZILKDocument* created = nullptr;
  ASSERT_EQ(CreateTargetDocument(&created), 0);
  auto* document = static_cast<Ps_DocumentTag*>(created);
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  const int translation = manager.GetCurrPartition();
  const int bodies[] = {MakeBody(), MakeBody()};
  for (int body : bodies) {
    EXPECT_NE(body, 0);
    EXPECT_TRUE(document->AddEntity(body));
  }
  EXPECT_TRUE(document->TransferEntities());
  ASSERT_EQ(document->GetNumberOfSolids(), 2);
  int n = 0;
  int* inCaller = nullptr;
  ASSERT_EQ(ZILKMILPartitionAskBodies(partition_, &n, &inCaller), zilkmil::kResultOk);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(inCaller[i], Ps_TagValue(document->GetSolidAt(i)));
    int faces = 0;
    int* faceTags = nullptr;
    ASSERT_EQ(ZILKMILBodyGetFaces(inCaller[i], &faces, &faceTags), zilkmil::kResultOk);
    EXPECT_EQ(faces, 6) << "the copy is the whole box";
    PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, faceTags);
  }
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, inCaller);
  int* inTranslation = nullptr;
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

// A document dropped without its end leaves its run counted when the session stops. The run ends
// with the session: a host's session gets its own partition back with nothing deleted, and after
// a new start the next first document makes a partition of its own in the new session and its
// end makes the caller's partition current again.
TEST_F(TranslationPartition, RunLeftOpenEndsWithTheSession) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  for (const bool host : {false, true}) {
    SCOPED_TRACE(host ? "host's session" : "connector's session");
    ASSERT_EQ(ConnectorShutdown(), 0);
    if (host) {
      ASSERT_EQ(ZILKMILInitializeSession(1, nullptr), zilkmil::kResultOk);
    }
    ASSERT_EQ(ConnectorStartup(), 0);
    const int caller = Current();
    ZILKDocument* dropped = nullptr;
    ASSERT_EQ(CreateSourceDocument(&dropped), 0);
    delete dropped;
    ASSERT_EQ(manager.GetRunCount(), 1);
    ASSERT_NE(manager.GetCurrPartition(), caller);
    const int body = MakeBody();
    ASSERT_NE(body, 0);

    ASSERT_EQ(ConnectorShutdown(), 0);
    EXPECT_EQ(manager.GetRunCount(), 0);
    EXPECT_EQ(manager.GetOldPartition(), 0);
    EXPECT_EQ(manager.GetCurrPartition(), 0);
    if (host) {
      EXPECT_EQ(Current(), caller);
      ZILKMILLogical live = 0;
      ASSERT_EQ(ZILKMILIsEntity(body, &live), zilkmil::kResultOk);
      EXPECT_NE(live, 0) << "the stop deletes nothing of the host's session";
      ASSERT_EQ(ZILKMILTerminateSession(1), zilkmil::kResultOk);
    }

    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_FALSE(Ps_System::Instance.IsExternalSession());
    const int next = Current();
    ZILKDocument* target = nullptr;
    ASSERT_EQ(CreateTargetDocument(&target), 0);
    std::unique_ptr<ZILKDocument> owned(target);
    EXPECT_EQ(manager.GetRunCount(), 1);
    EXPECT_EQ(manager.GetOldPartition(), next);
    EXPECT_NE(manager.GetCurrPartition(), next);
    EXPECT_EQ(Current(), manager.GetCurrPartition());
    EXPECT_TRUE(manager.ResetPartition());
    EXPECT_EQ(Current(), next);
  }
}

// A translation partition that cannot be made, or not made current, leaves the translation in the
// caller's partition; the run is counted all the same, and its end leaves the caller's partition
// current with the copied bodies in it, the count at 0 and the next run making a partition.
TEST_F(TranslationPartition, PartitionThatCannotBeMadeLeavesTheRunInTheCallersPartition) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  for (const char* refused : {"ZILKMILPartitionCreateEmpty", "ZILKMILPartitionSetCurrent"}) {
    SCOPED_TRACE(refused);
    zilkmil::test::ClearInjections();
    zilkmil::test::InjectResult(refused, zilkmil::kResultBadArgument);
    ZILKDocument* created = nullptr;
    ASSERT_EQ(CreateTargetDocument(&created), 0);
    zilkmil::test::ClearInjections();
    std::unique_ptr<ZILKDocument> owned(created);
    auto* document = static_cast<Ps_DocumentTag*>(created);
    EXPECT_EQ(manager.GetRunCount(), 1);
    EXPECT_EQ(Current(), partition_);
    const int body = MakeBody();
    ASSERT_NE(body, 0);
    EXPECT_TRUE(document->AddEntity(body));
    EXPECT_TRUE(document->TransferEntities());
    EXPECT_EQ(manager.GetRunCount(), 0);
    EXPECT_EQ(Current(), partition_);
    ASSERT_EQ(document->GetNumberOfSolids(), 1);
    EXPECT_EQ(InCaller(ZILKMILPartitionAskBodies),
              std::vector<int>{Ps_TagValue(document->GetSolidAt(0))});
    ZILKMILLogical live = 0;
    ASSERT_EQ(ZILKMILIsEntity(Ps_TagValue(document->GetSolidAt(0)), &live), zilkmil::kResultOk);
    EXPECT_NE(live, 0);
    document->EmptyBodyVector();
    ZILKGenericPartitionMgr::DeleteAllEntities(partition_);
  }
  ASSERT_TRUE(manager.CreatePartition());
  EXPECT_NE(Current(), partition_);
}

}  // namespace
