// The body operations' healing on a real model damaged in one place (CrankArm with one edge's
// curve moved off its faces, or one face's plane scaled away from its edges): the damaged model
// fails the engine's analyzer, and the kernel's check must say so; the healing then answers
// success only with a body the kernel's check passes and whose conversion back to an engine shape
// the analyzer passes too, or fails with the partition as it was.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil_testing/body_round_trip.h"
#include "zilktest/damaged_models.h"
#include "zilktest/file_test_support.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilktest::DamagedCase;

// The kernel body converted to an engine shape (null when it cannot be).
TopoDS_Shape Converted(int body, const std::string& path) {
  zilkmil::testing::BodyRoundTrip round(body);
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (round.ReadBody() != zilkmil::kResultOk || round.BodyToShape() != zilkmil::kResultOk ||
      round.WriteShape(path.c_str()) != zilkmil::kResultOk ||
      !BRepTools::Read(shape, path.c_str(), builder))
    return TopoDS_Shape();
  return shape;
}

class HealingDamagedModel : public TopologySession,
                            public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(HealingDamagedModel, SuccessOnlyWithABodyTheCheckAndTheAnalyzerPass) {
  const DamagedCase& c = GetParam();
  TopoDS_Shape model;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(model, (std::string(ZILK_OCCT_DATA_DIR) + "/CrankArm.brep").c_str(),
                              builder));
  const TopoDS_Shape damaged = zilktest::Damaged(model, c);
  ASSERT_FALSE(damaged.IsNull());
  ASSERT_FALSE(BRepCheck_Analyzer(damaged).IsValid()) << "the damage is one the analyzer sees";
  const zilkmil::testing::TempFolder folder;
  const std::string source = folder.File("damaged.brep");
  ASSERT_TRUE(BRepTools::Write(damaged, source.c_str()));
  const int body = Import(source);
  ASSERT_NE(body, 0);
  const std::vector<ZILKMILCheckError> before = zilkmil::testing::CheckRecords(body);
  EXPECT_FALSE(before.empty()) << "the kernel's check sees the damage too";
  const zilktest::PartitionState state(partition_);

  const ZILPResult answer = Ps_TagPointer<Ps_BodyTag>(body)->DoHealing();

  const TopoDS_Shape converted = Converted(body, folder.File("healed.brep"));
  ASSERT_FALSE(converted.IsNull());
  const std::vector<ZILKMILCheckError> after = zilkmil::testing::CheckRecords(body);
  if (answer.IsSuccess()) {
    EXPECT_TRUE(after.empty()) << zilkmil::testing::DescribeRecords(after);
    EXPECT_TRUE(BRepCheck_Analyzer(converted).IsValid())
        << "a healed body the kernel calls clean converts to a shape the analyzer rejects";
  } else {
    EXPECT_TRUE(state.ExactlyAsItWas());
  }
  // Either way the two judges agree on the body the healing left.
  EXPECT_EQ(after.empty(), BRepCheck_Analyzer(converted).IsValid())
      << zilkmil::testing::DescribeRecords(after);
}

INSTANTIATE_TEST_SUITE_P(CrankArm, HealingDamagedModel,
                         ::testing::ValuesIn(zilktest::kCrankArmDamages),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
