// Healing copies of a real model (zilktest::DamagedCopies: each copy's first vertex moved off its
// edges, and the curve of an edge away from that vertex moved off its faces) meets many refusals
// of the kernel that it expects and handles (tolerances refused and tried larger, distances to
// curves that have none in space): the first stage, the cocoon's healing and the body operations'
// DoHealing report no error and no assertion on the way, and leave no more faults than they found
// (the pump models' and Bottom's copies healed; CrankArm's B-spline faces keep faults of their
// own). Slow for the sanitized run, which leaves it to the plain one.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilktest/heal_damage.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"

namespace {

enum class QrEntry { kStage1, kCocoon, kDoHealing };

using QrParam = std::tuple<zilktest::DamageModel, QrEntry>;

class HealingQuietRefusals : public TopologySession,
                             public ::testing::WithParamInterface<QrParam> {};

TEST_P(HealingQuietRefusals, DamagedCopiesHealWithoutAnErrorReported) {
  const auto [which, entry] = GetParam();
  const int body = zilktest::LoadShape(zilktest::DamagedCopies(which, 2), "damaged copies");
  ASSERT_NE(body, 0);
  const int faultsBefore = zilkmil::testing::FaultCount(body);
  ASSERT_GT(faultsBefore, 0) << "the kernel's check sees the damage";

  const zilktest::PrinterRecorder printed;
  const zilktest::AssertionRecorder assertions;
  bool healed = false;
  switch (entry) {
    case QrEntry::kStage1: {
      Ps_Healer healer(body);
      healed = healer.RunHealing() && healer.Body == body && healer.ResultBodies.IsEmpty();
      break;
    }
    case QrEntry::kCocoon: {
      Gk_Option* option = Ps_OptionDoc::DoHealing;
      ASSERT_FALSE(option->SetValue(true).IsFailure());
      const Ps_CocoonTagHandle cocoon(new Ps_CocoonTag());
      cocoon->AddBody(Ps_TagPointer<Ps_BodyTag>(body));
      cocoon->HealBodies();
      ASSERT_EQ(cocoon->HealReports().size(), 1u);
      healed = cocoon->HealReports().front().result == Ps_CocoonHealResult::kHealed;
      break;
    }
    case QrEntry::kDoHealing:
      healed = Ps_TagPointer<Ps_BodyTag>(body)->DoHealing().IsSuccess();
      break;
  }
  if (which != zilktest::DamageModel::kCrankArm) {
    EXPECT_TRUE(healed);
    EXPECT_EQ(zilkmil::testing::FaultCount(body), 0);
  } else {
    EXPECT_LE(zilkmil::testing::FaultCount(body), faultsBefore);
  }
  EXPECT_EQ(assertions.Count(), 0)
      << "the last at " << assertions.LastFile() << "(" << assertions.LastLine() << ")";
  for (const std::string& error : printed.Errors()) ADD_FAILURE() << error;
}

std::string QrCaseName(const ::testing::TestParamInfo<QrParam>& info) {
  const char* entry = "DoHealing";
  switch (std::get<1>(info.param)) {
    case QrEntry::kStage1:
      entry = "Stage1";
      break;
    case QrEntry::kCocoon:
      entry = "Cocoon";
      break;
    case QrEntry::kDoHealing:
      break;
  }
  std::string name = std::string(zilktest::DamageModelName(std::get<0>(info.param))) + "_" + entry;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(DamagedCopies, HealingQuietRefusals,
                         ::testing::Combine(::testing::Values(zilktest::DamageModel::kPumpTopCover,
                                                              zilktest::DamageModel::kPumpNut,
                                                              zilktest::DamageModel::kCrankArm),
                                            ::testing::Values(QrEntry::kStage1, QrEntry::kCocoon,
                                                              QrEntry::kDoHealing)),
                         QrCaseName);

// Bottom's copies: hundreds of faces, sphere corners and seams, so each stage meets the refusals
// many times over.
INSTANTIATE_TEST_SUITE_P(BottomCopies, HealingQuietRefusals,
                         ::testing::Combine(::testing::Values(zilktest::DamageModel::kBottom),
                                            ::testing::Values(QrEntry::kStage1, QrEntry::kCocoon,
                                                              QrEntry::kDoHealing)),
                         QrCaseName);

}  // namespace
