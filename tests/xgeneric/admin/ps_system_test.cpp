// Start and stop of the connector: one kernel session for nested starts, tear-down at the last
// stop, the host-session mode decided at every first start.
#include <cstdio>
#include <string>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "connector_fixture.h"
#include "gk/gk_optiondoc.h"
#include "gk/gk_system.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/attributes/ps_attmark.h"
#include "util/attributes/ps_attpstag.h"
#include "util/ps_optiondoc.h"

namespace {

bool SessionRunning() {
  double precision = -1.0;
  return ZILKMILSessionAskPrecision(&precision) == zilkmil::kResultOk;
}

class ConnectorLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    zilkmil::test::ClearInjections();
    ASSERT_EQ(Ps_System::Instance.GetStartCount(), 0);
    ASSERT_FALSE(SessionRunning());
  }
  void TearDown() override {
    while (Ps_System::Instance.GetStartCount() > 0) (void)ConnectorShutdown();
    if (SessionRunning()) PS_KERNEL_CALL_QUIET(ZILKMILTerminateSession, 1);
    unsetenv("ZILKGENERIC_JOURNAL_FILENAME");
  }
};

TEST_F(ConnectorLifecycle, TwoStartsAndOneStopKeepOneSession) {
  const long engineStarts = Gk_System::Instance().totalStarts();
  const long engineStops = Gk_System::Instance().totalStops();

  ASSERT_EQ(ConnectorStartup(), 0);
  int firstPartition = 0;
  ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&firstPartition), zilkmil::kResultOk);
  ASSERT_NE(Ps_OptionDoc::MaxSewTol, nullptr);
  Gk_Option* const maxSewTol = Ps_OptionDoc::MaxSewTol;
  ASSERT_TRUE(maxSewTol->SetValue(0.5).IsSuccess());  // what a user set
  const int registered = Gk_OptionDoc::count();

  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_EQ(Ps_System::Instance.GetStartCount(), 2);
  int partition = 0;
  ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
  EXPECT_EQ(partition, firstPartition) << "the second start must not open another session";
  // The second registration answers the same options and keeps what the user set.
  EXPECT_EQ(Gk_OptionDoc::count(), registered);
  EXPECT_EQ(Ps_OptionDoc::MaxSewTol, maxSewTol);
  double value = 0.0;
  ASSERT_TRUE(Ps_OptionDoc::MaxSewTol->GetValue(value).IsSuccess());
  EXPECT_EQ(value, 0.5);

  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_System::Instance.GetStartCount(), 1);
  EXPECT_TRUE(SessionRunning()) << "one stop of two starts tears nothing down";
  EXPECT_EQ(Gk_System::Instance().totalStarts() - engineStarts, 2);
  EXPECT_EQ(Gk_System::Instance().totalStops() - engineStops, 1);

  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_FALSE(SessionRunning());
  ASSERT_TRUE(maxSewTol->SetValue(0.01).IsSuccess());
}

TEST_F(ConnectorLifecycle, LastStopTearsDownAndAFreshStartOpensANewSession) {
  ASSERT_EQ(ConnectorStartup(), 0);
  int first = 0;
  ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&first), zilkmil::kResultOk);
  EXPECT_NE(Ps_Rollback::GetBaseMileStone(), 0) << "the first start records the base milestone";
  (void)Ps_AttPsTag::Instance();  // an attribute singleton in use

  // Milestones recorded in two partitions.
  { Ps_RollbackBracket bracket; }
  int second = 0;
  ASSERT_EQ(ZILKMILPartitionCreateEmpty(&second), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILPartitionSetCurrent(second), zilkmil::kResultOk);
  { Ps_RollbackBracket bracket; }
  ASSERT_EQ(ZILKMILPartitionSetCurrent(first), zilkmil::kResultOk);
  EXPECT_EQ(Ps_System::Instance.GetPartitionMileStoneMapCount(), 2);
  Ps_DocumentTag::GetLayers().Add(nullptr);

  zilkmil::test::ClearInjections();
  ASSERT_EQ(ConnectorShutdown(), 0);
  // Milestones were deleted while the session still ran, one call per partition; the session
  // ended after that.
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILMilestoneDelete"), 2);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILReturnErrorHandler"), 1);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILTerminateSession"), 1);
  EXPECT_EQ(Ps_System::Instance.GetPartitionMileStoneMapCount(), 0);
  EXPECT_FALSE(Ps_AttPsTag::Exists());
  EXPECT_EQ(Ps_Attmark::GetAttribDef(), 0);
  EXPECT_TRUE(Ps_DocumentTag::GetLayers().IsEmpty());
  EXPECT_FALSE(SessionRunning());

  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_TRUE(SessionRunning());
  EXPECT_FALSE(Ps_System::Instance.IsExternalSession());
  ASSERT_EQ(ConnectorShutdown(), 0);
}

// The end of a translation empties its partition's milestone record; when no partition has a
// milestone left at the last stop, the record of the ended session's partitions still ends with
// it: the next session starts with none.
TEST_F(ConnectorLifecycle, AnEmptiedMilestoneRecordEndsWithItsSession) {
  ASSERT_EQ(ConnectorStartup(), 0);
  int partition = 0;
  ASSERT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
  { Ps_RollbackBracket bracket; }
  ASSERT_EQ(Ps_System::Instance.GetPartitionMileStoneMapCount(), 1);
  Ps_System::Instance.GetPMArray(partition).Clear();
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_System::Instance.GetPartitionMileStoneMapCount(), 0);
  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_EQ(Ps_System::Instance.GetPartitionMileStoneMapCount(), 0);
  ASSERT_EQ(ConnectorShutdown(), 0);
}

TEST_F(ConnectorLifecycle, UnbalancedStopKeepsTheCountAtZeroAndEndsNothing) {
  ASSERT_EQ(ZILKMILInitializeSession(1, nullptr), zilkmil::kResultOk);  // someone else's session
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_System::Instance.GetStartCount(), 0);
  EXPECT_TRUE(SessionRunning()) << "a stop without a start must not end a session";
  // The next start finds the count at 0 and starts properly.
  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_EQ(Ps_System::Instance.GetStartCount(), 1);
  ASSERT_EQ(ConnectorShutdown(), 0);
}

TEST_F(ConnectorLifecycle, HostSessionIsBorrowedAndLeftRunning) {
  ASSERT_EQ(ZILKMILInitializeSession(1, nullptr), zilkmil::kResultOk);
  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_TRUE(Ps_System::Instance.IsExternalSession());
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_TRUE(SessionRunning()) << "the host's session stays";
  ASSERT_EQ(ZILKMILTerminateSession(1), zilkmil::kResultOk);
  // Mode is decided anew: without a host the connector owns the next session.
  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_FALSE(Ps_System::Instance.IsExternalSession());
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_FALSE(SessionRunning());
}

TEST_F(ConnectorLifecycle, JournalFileIsCreatedWhenWritableAndSkippedOtherwise) {
  const std::string writable = ::testing::TempDir() + "xgeneric_journal.txt";
  std::remove(writable.c_str());
  const struct {
    std::string path;
    bool created;
  } cases[] = {{writable, true}, {"/nonexistent-folder/journal.txt", false}};
  for (const auto& c : cases) {
    setenv("ZILKGENERIC_JOURNAL_FILENAME", c.path.c_str(), 1);
    ASSERT_EQ(ConnectorStartup(), 0) << c.path;
    EXPECT_TRUE(SessionRunning()) << c.path;
    std::FILE* file = std::fopen(c.path.c_str(), "r");
    EXPECT_EQ(file != nullptr, c.created) << c.path;
    if (file != nullptr) std::fclose(file);
    ASSERT_EQ(ConnectorShutdown(), 0);
  }
  std::remove(writable.c_str());
}

TEST(ConnectorEntry, AvailableAnswersOneWhateverTheState) {
  EXPECT_EQ(ConnectorAvailable(), 1);
  ASSERT_EQ(ConnectorStartup(), 0);
  EXPECT_EQ(ConnectorAvailable(), 1);
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(ConnectorAvailable(), 1);
}

}  // namespace
