// One pass of check, repair and re-check as the healers run it, with the kernel's answers
// scripted where real bodies rarely take the path: a refused repair leaves the model exactly as it
// was, the fault lists of two passes tell whether the repair changed anything, and nothing the
// kernel handed out is left behind.
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "connector_fixture.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_script.h"
#include "zilktest/partition_state.h"
#include "zilktest/test_models.h"

namespace {

using KernelRepairPass = ConnectorSession;

struct HrPass {
  int body = 0;  // the tag to go on with
  ZILKMILResult repair = zilkmil::kResultOk;
  bool rolledBack = false;
  bool lockedDuringRepair = false;
  Ps_FaultList before;
  Ps_FaultList after;
};

// Check, repair inside a locked bracket (a refused repair goes back to the milestone), re-check
// the body the repair left, and keep both fault lists.
HrPass HrRunPass(int body) {
  HrPass pass;
  pass.body = body;
  const Ps_BodyCheckOptions options =
      Ps_BodyCheckOptions().Limit(1000).WithoutGeometry().WithCorruption();
  Ps_KernelFaults faults;
  if (PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out()) ==
      zilkmil::kResultOk)
    pass.before = faults.Copy();
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    pass.lockedDuringRepair = Ps_Rollback::IsLocked();
    pass.repair = PS_KERNEL_CALL(ZILKMILRepairBody, &pass.body);
    if (pass.repair != zilkmil::kResultOk) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
  pass.rolledBack = bracket.RolledBack();
  if (pass.rolledBack) pass.body = body;
  if (PS_KERNEL_CALL(ZILKMILCheckBody, pass.body, options.Data(), faults.count(), faults.out()) ==
      zilkmil::kResultOk)
    pass.after = faults.Copy();
  return pass;
}

int HrImport(const char* name) {
  int body = 0;
  EXPECT_EQ(zilkmil::ImportBrepFile(zilktest::KernelModel(name).c_str(), &body),
            zilkmil::kResultOk);
  return body;
}

TEST_F(KernelRepairPass, ScriptedAnswersTakeEachWayThroughThePass) {
  enum class Script { kNone, kRepairRefused, kFaultsThenClean, kSameFaultsTwice };
  const struct {
    const char* name;
    const char* model;
    Script script;
    bool rolledBack;
    bool sameFaults;    // the re-check found what the check found
    bool faultsBefore;  // the first check reported faults
    bool faultsAfter;   // the re-check reported faults
    long assertions;    // failing kernel calls the guard reported
  } cases[] = {
      {"sound box, real repair", "box10.brep", Script::kNone, false, true, false, false, 0},
      {"repair refused", "box10.brep", Script::kRepairRefused, true, true, true, true, 1},
      {"faults, then a clean re-check", "box10.brep", Script::kFaultsThenClean, false, false, true,
       false, 0},
      {"the same faults twice", "box10.brep", Script::kSameFaultsTwice, false, true, true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = HrImport(c.model);
    ASSERT_NE(body, 0);
    const std::vector<ZILKMILCheckError> scripted = {zilktest::Fault(25, body, 0, {1, 2, 3}),
                                                     zilktest::Fault(6, body, body, {0, 0, 5})};
    zilktest::KernelScript script;
    switch (c.script) {
      case Script::kNone:
        break;
      case Script::kRepairRefused:
        script.Answer("ZILKMILRepairBody", zilkmil::kResultFailure)
            .Report("ZILKMILCheckBody", scripted, 2);
        break;
      case Script::kFaultsThenClean:
        script.Report("ZILKMILCheckBody", scripted, 1);
        break;
      case Script::kSameFaultsTwice:
        script.Report("ZILKMILCheckBody", scripted, 2);
        break;
    }
    const zilktest::PartitionState before(partition_);
    const zilktest::AssertionRecorder assertions;
    const HrPass pass = HrRunPass(body);
    EXPECT_TRUE(pass.lockedDuringRepair);
    EXPECT_FALSE(Ps_Rollback::IsLocked());
    EXPECT_EQ(pass.rolledBack, c.rolledBack);
    EXPECT_EQ(Ps_Faults::Same(pass.before, pass.after), c.sameFaults);
    EXPECT_EQ(!pass.before.IsEmpty(), c.faultsBefore);
    EXPECT_EQ(!pass.after.IsEmpty(), c.faultsAfter);
    EXPECT_EQ(assertions.Count(), c.assertions);
    EXPECT_EQ(pass.body, body);
    if (c.rolledBack) {
      EXPECT_TRUE(before.ExactlyAsItWas()) << "a refused repair leaves the model as it was";
    }
    EXPECT_EQ(before.NewAllocations(), 0);
    EXPECT_EQ(Ps_System::Instance.GetMileStoneStackDepth(), 0);
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 1);
    int dead = body;
    ASSERT_EQ(ZILKMILDeleteEntity(1, &dead), zilkmil::kResultOk);
  }
}

// The real repair of a box whose faces part at an edge: the re-check finds fewer faults.
TEST_F(KernelRepairPass, RealRepairOfAGappedBoxLeavesFewerFaults) {
  const int body = HrImport("box10_gap.brep");
  ASSERT_NE(body, 0);
  const zilktest::PartitionState before(partition_);
  const HrPass pass = HrRunPass(body);
  EXPECT_EQ(pass.repair, zilkmil::kResultOk);
  ASSERT_FALSE(pass.before.IsEmpty());
  EXPECT_LT(pass.after.Count(), pass.before.Count());
  EXPECT_FALSE(Ps_Faults::Same(pass.before, pass.after));
  EXPECT_EQ(before.NewAllocations(), 0);
  int dead = pass.body;
  ASSERT_EQ(ZILKMILDeleteEntity(1, &dead), zilkmil::kResultOk);
}

double HrVolume(int body) {
  ZILKMILTplgyMassPropsOpt options;
  double amount = -1.0, mass = 0.0, periphery = 0.0, inertia[9];
  ZILKMILVector centre;
  EXPECT_EQ(
      ZILKMILGetMassProps(1, &body, 1.0, &options, &amount, &mass, &centre, inertia, &periphery, 0),
      zilkmil::kResultOk);
  return amount;
}

bool HrLive(int tag) {
  ZILKMILLogical live = 0;
  return ZILKMILIsEntity(tag, &live) == zilkmil::kResultOk && live == 1;
}

// A repair that gives the body a new tag: the pass goes on with the new tag, never the old one;
// when that repair is refused, going back to the milestone brings the old tag back and the pass
// goes on with it.
TEST_F(KernelRepairPass, RepairThatRenamesTheBodyIsFollowedByItsNewTag) {
  const struct {
    const char* name;
    ZILKMILResult answer;  // what the renaming repair answers
    bool rolledBack;
  } cases[] = {
      {"renamed and repaired", zilkmil::kResultOk, false},
      {"renamed, then refused", zilkmil::kResultFailure, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = HrImport("box10.brep");
    ASSERT_NE(body, 0);
    const double volume = HrVolume(body);
    zilktest::KernelScript script;
    script.Retag(1, c.answer);
    const zilktest::PartitionState before(partition_);
    const zilktest::AssertionRecorder assertions;
    const HrPass pass = HrRunPass(body);
    EXPECT_EQ(pass.repair, c.answer);
    EXPECT_EQ(pass.rolledBack, c.rolledBack);
    EXPECT_EQ(assertions.Count(), c.rolledBack ? 1 : 0) << "the re-check runs on a live tag";
    EXPECT_TRUE(HrLive(pass.body));
    if (c.rolledBack) {
      EXPECT_EQ(pass.body, body);
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else {
      EXPECT_NE(pass.body, body);
      EXPECT_FALSE(HrLive(body)) << "the old tag is dead";
    }
    EXPECT_TRUE(pass.after.IsEmpty());
    EXPECT_NEAR(HrVolume(pass.body), volume, 1e-6 * volume);
    EXPECT_EQ(before.NewAllocations(), 0);
    int dead = pass.body;
    ASSERT_EQ(ZILKMILDeleteEntity(1, &dead), zilkmil::kResultOk);
  }
}

}  // namespace
