// The stage-1 healer behind the body operations' seam: installed while the connector runs, it
// answers success only for a body that checks clean afterwards under the tag its caller holds.
// A sample model keeps its volume through a rotation and a mirroring; a cube with a displaced
// vertex is a success exactly when it checks clean after the repair.
#include "tplgy/healing/stage1/ps_stageonebodyhealer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkaffine3d.h"
#include "gk/zilkmorph3d.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;

ZILKMorph3D HsRotation() {
  // A quarter turn about z, then a shift.
  const double m[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  return ZILKMorph3D(ZILKAffine3D(m), ZILKPoint3D(10, -5, 2));
}

ZILKMorph3D HsMirror() {
  const double m[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
  return ZILKMorph3D(ZILKAffine3D(m), ZILKPoint3D(0, 0, 0));
}

Ps_BodyTag* HsBody(int tag) {
  return Ps_TagPointer<Ps_BodyTag>(tag);
}

using StageOneBodyHealer = TopologySession;

TEST_F(StageOneBodyHealer, InstalledWhileTheConnectorRuns) {
  ASSERT_NE(dynamic_cast<Ps_StageOneBodyHealer*>(Ps_BodyTagHealer::Installed()), nullptr);
  ASSERT_EQ(ConnectorStartup(), 0);
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_NE(dynamic_cast<Ps_StageOneBodyHealer*>(Ps_BodyTagHealer::Installed()), nullptr)
      << "a stop that is not the last keeps it";
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_BodyTagHealer::Installed(), nullptr) << "the last stop removes it";
}

// One sample model through both transforms (a whole check of it takes seconds): rotated in
// place, then mirrored into a copy by an assembly placing it. Each time the healer's check is a
// success (the body checks clean) and the volume is kept.
using StageOneBodyHealerSample = TopologySession;

TEST_F(StageOneBodyHealerSample, ASampleModelKeepsItsVolumeThroughARotationAndAMirroring) {
  const int body = zilkmil::testing::BottomModel();
  ASSERT_NE(body, 0);
  const double volume = Amount(body);
  ASSERT_GT(volume, 0.0);

  ZILPResult repair(zilk_result::kFailure);
  ASSERT_TRUE(HsBody(body)->Apply(HsRotation(), &repair).IsSuccess());
  EXPECT_TRUE(repair.IsSuccess()) << std::hex << repair.Code();
  EXPECT_NEAR(Amount(body), volume, 1e-9 * volume);

  const int assembly = zilkmil::testing::AssemblyPlacing({body});
  ASSERT_NE(assembly, 0);
  const ZILKMorph3D mirror = HsMirror();
  repair = ZILPResult(zilk_result::kFailure);
  Ps_AssemblyTag* mirrored =
      Ps_TagPointer<Ps_AssemblyTag>(assembly)->ApplyReflection(&mirror, &repair);
  ASSERT_NE(mirrored, nullptr);
  EXPECT_TRUE(repair.IsSuccess()) << std::hex << repair.Code();
  ZILKDynamicArray<Ps_BodyTag*> copies;
  mirrored->GetSolids(copies);
  ASSERT_EQ(copies.Count(), 1);
  EXPECT_NE(Ps_TagValue(copies[0]), body);
  EXPECT_NEAR(Amount(Ps_TagValue(copies[0])), volume, 1e-9 * volume);
}

// The cube's corner lies off its three edges. Whatever the transform and the repair make of it,
// the answer is a success exactly when the body then checks clean.
TEST_F(StageOneBodyHealer, SuccessOnlyForABodyThatChecksClean) {
  const int body = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(body, 0);
  ASSERT_GT(FaultCount(body), 0);
  ZILPResult repair(zilk_result::kNotImplemented);
  ASSERT_TRUE(
      HsBody(body)->Apply(ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(1, 2, 3)), &repair).IsSuccess());
  const int faults = FaultCount(body);
  EXPECT_EQ(repair.IsSuccess(), faults == 0) << faults << " faults";
}

// A repair that fails, or is rolled back as worse, leaves the cube invalid: the answer is a
// failure, however the healer's own step answered.
TEST_F(StageOneBodyHealer, AnInvalidBodyIsNeverASuccess) {
  const struct {
    const char* name;
    void (*script)(zilktest::KernelScript&);
  } cases[] = {
      {"the repair refused",
       [](zilktest::KernelScript& s) { s.Answer("ZILKMILRepairBody", zilkmil::kResultFailure); }},
      {"the repair rolled back as worse",
       [](zilktest::KernelScript& s) {
         s.ReportInTurn("ZILKMILCheckBody", {{zilktest::Fault(zilkmil::kFaultShortEdge, 0)},
                                             {zilktest::Fault(zilkmil::kFaultShortEdge, 0),
                                              zilktest::Fault(zilkmil::kFaultShortEdge, 0)}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    zilktest::KernelScript script;
    c.script(script);
    EXPECT_EQ(Ps_BodyTagHealer::CheckAndRepair(body).Code(), zilk_result::kFailure);
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 1);
    EXPECT_GT(FaultCount(body), 0);
  }
}

// A repair the kernel kept under a new tag would leave the caller's tag naming nothing: it is
// undone, the body is back under its tag as it was, and the answer is that of its check.
TEST_F(StageOneBodyHealer, ARepairThatRenamedTheBodyIsUndone) {
  for (const bool twin : {true, false}) {
    SCOPED_TRACE(twin ? "clean cube" : "faulty cube");
    const int body = zilkmil::testing::VertexOffEdges(twin);
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Retag();
    const ZILPResult answer = Ps_BodyTagHealer::CheckAndRepair(body);
    EXPECT_EQ(script.Calls("ZILKMILRepairBody"), 1);
    EXPECT_TRUE(zilkmil::testing::Alive(body));
    EXPECT_TRUE(before.ExactlyAsItWas());
    EXPECT_EQ(answer.Code(), twin ? zilk_result::kSuccess : zilk_result::kFailure);
  }
  EXPECT_EQ(Ps_BodyTagHealer::CheckAndRepair(0).Code(), zilk_result::kNullArgument);
}

// Rollback off for a scope: the session's status query answers a failure.
void HsRollbackOff(zilktest::KernelScript& script) {
  script.Answer("ZILKMILSessionGetRollbackStatus", zilkmil::kResultBadState, 100000);
}

// A clean solid and a clean sheet come through the whole healing as a success, untouched, with
// the heal phase opened without a known length and closed.
TEST_F(StageOneBodyHealer, ACleanBodyIsHealedUntouched) {
  for (const bool sheet : {false, true}) {
    SCOPED_TRACE(sheet ? "sheet" : "solid");
    const int body =
        sheet ? zilkmil::testing::BowTieSheet(true) : zilkmil::testing::VertexOffEdges(true);
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    zilktest::PhaseRecorder phase(Ps_OptionDoc::HealPhase);
    ASSERT_TRUE(phase.Attached());
    EXPECT_EQ(HsBody(body)->DoHealing().Code(), zilk_result::kSuccess);
    EXPECT_TRUE(before.ExactlyAsItWas());
    ASSERT_FALSE(phase.Steps().empty());
    EXPECT_EQ(phase.Steps().front().event, Gk_Observer::Event::kMax);
    EXPECT_EQ(phase.Steps().front().max, -1);
    EXPECT_TRUE(phase.Steps().back().over);
  }
  EXPECT_EQ(Ps_BodyTagHealer::Heal(0).Code(), zilk_result::kNullArgument);
}

// The kernel's body repair inside the healing gives the body a new tag: the caller's tag would
// name nothing. With rollback the healing is taken back and the body is as it was under its tag;
// without, the answer is a failure that says where the body went, and no other body is left.
TEST_F(StageOneBodyHealer, AHealingThatRenamedTheBodyIsNoSuccess) {
  for (const bool rollback : {true, false}) {
    SCOPED_TRACE(rollback ? "rollback on" : "rollback off");
    const std::vector<int> earlier = zilktest::SortedBodiesOf(partition_);
    const int body = zilkmil::testing::VertexOffEdges();
    ASSERT_NE(body, 0);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    if (!rollback) HsRollbackOff(script);
    script.Retag();
    zilktest::PrinterRecorder printed;
    EXPECT_EQ(HsBody(body)->DoHealing().Code(), zilk_result::kFailure);
    EXPECT_GE(script.Calls("ZILKMILRepairBody"), 1);
    const std::vector<int> after = zilktest::SortedBodiesOf(partition_);
    EXPECT_EQ(after.size(), earlier.size() + 1) << "the body alone, under one tag or the other";
    if (rollback) {
      EXPECT_TRUE(Alive(body));
      EXPECT_TRUE(before.ExactlyAsItWas());
    } else {
      EXPECT_FALSE(Alive(body));
      const bool told =
          std::any_of(printed.Errors().begin(), printed.Errors().end(),
                      [](const std::string& e) { return e.find("new tag") != std::string::npos; });
      EXPECT_TRUE(told);
    }
  }
}

// An abort in the middle of the healing, after the tolerance pass has changed the body, passes
// out with the body exactly as it was.
TEST_F(StageOneBodyHealer, AnAbortLeavesTheBodyAsItWas) {
  const int body = zilkmil::testing::VertexOffEdges();
  ASSERT_NE(body, 0);
  const zilktest::PartitionState before(partition_);
  zilktest::KernelScript script;
  // The refused repair is reported; the report asks for the abort, which the next kernel call
  // takes.
  script.Answer("ZILKMILRepairBody", zilkmil::kResultFailure);
  bool asked = false;
  zilk_printer::Sink previous =
      zilk_printer::SetSink([&asked](zilk_printer::Kind, const std::string&) {
        if (asked) return;
        asked = true;
        Gk_ErrMgr::requestAbort();
      });
  bool passedOn = false;
  try {
    static_cast<void>(HsBody(body)->DoHealing());
  } catch (const Gk_ErrMgr::AbortValue&) {
    passedOn = true;
  }
  zilk_printer::SetSink(std::move(previous));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(passedOn);
  EXPECT_GT(script.Calls("ZILKMILVertexSetTolerance") + script.Calls("ZILKMILEdgeSetTolerance"), 0)
      << "the body was changed before the abort";
  EXPECT_TRUE(Alive(body));
  EXPECT_TRUE(before.ExactlyAsItWas());
  EXPECT_FALSE(Ps_Rollback::IsLocked());
}

// Healings that end with pieces in the body's place: the cube missing a face, whose kernel repair
// is refused so that its fault goes to the healer's own repair, which deletes the body and makes a
// sheet of each face; the figure-eight sheet, rebuilt as two sheets beside it. A healer on a copy
// shows the pieces. The caller keeps its tag and reads no pieces: with rollback the healing is
// taken back; without, the pieces are deleted and no body is left but the caller's.
TEST_F(StageOneBodyHealer, PiecesInTheBodysPlaceAreNeverLeft) {
  const struct {
    const char* name;
    int (*build)(bool);
    bool refuseKernelRepair;
    bool keepsBody;
  } cases[] = {
      {"cube missing a face", zilkmil::testing::CubeMissingFace, true, false},
      {"figure eight", zilkmil::testing::FigureEightSheet, false, true},
  };
  for (const auto& c : cases) {
    for (const bool rollback : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (rollback ? ", rollback on" : ", rollback off"));
      const std::vector<int> earlier = zilktest::SortedBodiesOf(partition_);
      const int body = c.build(false);
      ASSERT_NE(body, 0);
      {
        zilktest::KernelScript script;
        if (c.refuseKernelRepair) script.Answer("ZILKMILRepairBody", zilkmil::kResultFailure, 100);
        int copy = 0;
        ASSERT_EQ(ZILKMILCopyEntity(body, &copy), zilkmil::kResultOk);
        Ps_Healer healer(copy);
        EXPECT_FALSE(healer.RunHealing());
        EXPECT_GE(healer.ResultBodies.Count(), 2) << "the healing makes pieces";
        std::vector<int> made(healer.ResultBodies.begin(),
                              healer.ResultBodies.begin() + healer.ResultBodies.Count());
        made.push_back(copy);
        for (int tag : made) {
          if (Alive(tag)) {
            ASSERT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
          }
        }
      }
      const zilktest::PartitionState before(partition_);
      zilktest::KernelScript script;
      if (!rollback) HsRollbackOff(script);
      if (c.refuseKernelRepair) script.Answer("ZILKMILRepairBody", zilkmil::kResultFailure, 100);
      EXPECT_EQ(HsBody(body)->DoHealing().Code(), zilk_result::kFailure);
      std::vector<int> after = zilktest::SortedBodiesOf(partition_);
      after.erase(std::remove(after.begin(), after.end(), body), after.end());
      EXPECT_EQ(after, earlier) << "no body left but the caller's";
      if (rollback || c.keepsBody) {
        EXPECT_TRUE(Alive(body));
      }
      if (rollback) {
        EXPECT_TRUE(before.ExactlyAsItWas());
      }
    }
  }
}

}  // namespace
