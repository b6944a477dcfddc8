// The stage-1 healer behind the body operations' seam: installed while the connector runs, it
// answers success only for a body that checks clean afterwards under the tag its caller holds.
// A sample model keeps its volume through a rotation and a mirroring; a cube with a displaced
// vertex is a success exactly when it checks clean after the repair.
#include "tplgy/ps_healerseam.h"

#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "gk/zilkaffine3d.h"
#include "gk/zilkmorph3d.h"
#include "topology_fixture.h"
#include "tplgy/ps_assemblytag.h"
#include "tplgy/ps_bodytag.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"

namespace {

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

using HealerSeam = TopologySession;

TEST_F(HealerSeam, InstalledWhileTheConnectorRuns) {
  ASSERT_NE(dynamic_cast<Ps_HealerSeam*>(Ps_BodyTagHealer::Installed()), nullptr);
  ASSERT_EQ(ConnectorStartup(), 0);
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_NE(dynamic_cast<Ps_HealerSeam*>(Ps_BodyTagHealer::Installed()), nullptr)
      << "a stop that is not the last keeps it";
  ASSERT_EQ(ConnectorShutdown(), 0);
  EXPECT_EQ(Ps_BodyTagHealer::Installed(), nullptr) << "the last stop removes it";
}

// One sample model through both transforms (a whole check of it takes seconds): rotated in
// place, then mirrored into a copy by an assembly placing it. Each time the healer's check is a
// success (the body checks clean) and the volume is kept.
using HealerSeamSample = TopologySession;

TEST_F(HealerSeamSample, ASampleModelKeepsItsVolumeThroughARotationAndAMirroring) {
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
TEST_F(HealerSeam, SuccessOnlyForABodyThatChecksClean) {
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
TEST_F(HealerSeam, AnInvalidBodyIsNeverASuccess) {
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
TEST_F(HealerSeam, ARepairThatRenamedTheBodyIsUndone) {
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

TEST_F(HealerSeam, TheWholePipelineIsNotThereYet) {
  const int body = zilkmil::testing::VertexOffEdges(true);
  EXPECT_EQ(Ps_BodyTagHealer::Heal(body).Code(), zilk_result::kNotImplemented);
  EXPECT_EQ(HsBody(body)->DoHealing().Code(), zilk_result::kNotImplemented);
}

}  // namespace
