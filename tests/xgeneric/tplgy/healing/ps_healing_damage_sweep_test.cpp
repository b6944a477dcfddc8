// Every healing entry over the damage catalogue (zilktest/heal_damage.h): the first stage, the
// second stage, the cocoon's healing, the body operations' DoHealing, and the engine's own shape
// fixing as the anchor. For every damaged model an entry either succeeds with bodies that the
// kernel check and the engine's analyzer accept, the undamaged model's volume where the damage
// kept the shape, and every face's name and colour on a living face; or leaves faults it lists,
// no more than there were, names and colours kept; or fails with the partition exactly as it
// was. Where the anchor makes a model valid and DoHealing does not, the case must be one listed
// below with its reason. No entry reports an error on the way but the ones listed with their
// reason: the kernel's refusals it meets are ones it expects and handles. Each suite prints its
// table of outcomes. Slow: the sample models are healed whole (test preset only).
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wireframe.hxx>
#include <Standard_Failure.hxx>
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/heal_damage.h"
#include "zilktest/heal_recorders.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilktest::Damage;
using zilktest::DamageModel;

enum class DsEntry { kStage1, kStage2, kCocoon, kDoHealing, kShapeFix };
enum class DsOutcome { kHealed, kImproved, kFailed, kNotApplicable };

const char* DsEntryName(DsEntry entry) {
  switch (entry) {
    case DsEntry::kStage1:
      return "stage 1";
    case DsEntry::kStage2:
      return "stage 2";
    case DsEntry::kCocoon:
      return "cocoon";
    case DsEntry::kDoHealing:
      return "DoHealing";
    case DsEntry::kShapeFix:
      return "ShapeFix";
  }
  return "";
}

const char* DsOutcomeName(DsOutcome outcome) {
  switch (outcome) {
    case DsOutcome::kHealed:
      return "healed";
    case DsOutcome::kImproved:
      return "improved";
    case DsOutcome::kFailed:
      return "failed";
    case DsOutcome::kNotApplicable:
      break;
  }
  return "-";
}

// The (model, damage) cases the anchor makes valid and DoHealing cannot heal yet, each with the
// reason; DoHealing must answer failure on them with the partition as it was.
struct DsKnownGap {
  DamageModel model;
  Damage damage;
  const char* reason;
};
const std::vector<DsKnownGap>& DsKnownGaps() {
  // The anchor's valid result for a removed face is an open shell; healing keeps a solid a solid
  // and has no face to close it with.
  constexpr const char* kOpen = "no face to close the solid with";
  static const std::vector<DsKnownGap> gaps = {
      {DamageModel::kPumpTopCover, Damage::kFaceRemoved, kOpen},
      {DamageModel::kPumpNut, Damage::kFaceRemoved, kOpen},
      {DamageModel::kCrankArm, Damage::kFaceRemoved, kOpen},
      {DamageModel::kBottom, Damage::kFaceRemoved, kOpen},
  };
  return gaps;
}

// Healed cases whose volume is the damaged input's rather than the undamaged model's, each with
// the reason: the body is valid by both judges and no worse than it came in, but the repair did
// not restore the boundary the damage moved. The test holds the volume to the damaged input's.
struct DsVolumeGap {
  DamageModel model;
  Damage damage;
  const char* reason;
};
const std::vector<DsVolumeGap>& DsVolumeGaps() {
  static const std::vector<DsVolumeGap> gaps = {
      // Undamaged 54074.268, damaged 54074.685, healed 54074.675 (7.5e-6 relative above).
      {DamageModel::kCrankArm, Damage::kEdgeCurveMoved,
       "the moved edge curve is kept and the faces are trimmed to it, not to their old boundary"},
  };
  return gaps;
}

// The reports a healing run may still print, each with its reason: a kernel refusal that is no
// expected answer stays reported. None now: the mend's refusals are expected and handled.
bool DsReportKept(const std::string& error) {
  static_cast<void>(error);
  return false;
}

bool DsIsVolumeGap(DamageModel model, Damage damage) {
  for (const DsVolumeGap& gap : DsVolumeGaps())
    if (gap.model == model && gap.damage == damage) return true;
  return false;
}

bool DsIsKnownGap(DamageModel model, Damage damage) {
  for (const DsKnownGap& gap : DsKnownGaps())
    if (gap.model == model && gap.damage == damage) return true;
  return false;
}

// The labels of `wanted` not found among `have` (each found once at least).
std::vector<std::string> DsLostLabels(
    const std::vector<std::pair<std::string, std::vector<double>>>& wanted,
    const std::vector<std::pair<std::string, std::vector<double>>>& have) {
  std::vector<std::string> lost;
  for (const auto& label : wanted)
    if (!std::binary_search(have.begin(), have.end(), label)) lost.push_back(label.first);
  return lost;
}

// The undamaged model's volume, once per model.
double DsIntactVolume(DamageModel model) {
  static std::map<DamageModel, double> volumes;
  const auto found = volumes.find(model);
  if (found != volumes.end()) return found->second;
  const int body = zilktest::LoadDamagedModel(model, Damage::kNone);
  const double volume = body ? zilkmil::testing::Amount(body) : -1.0;
  if (body) {
    int tag = body;
    EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
  }
  volumes[model] = volume;
  return volume;
}

// The table the suite prints: (damage, model) -> outcome, per entry.
std::map<DsEntry, std::map<std::pair<Damage, DamageModel>, DsOutcome>>& DsTable() {
  static std::map<DsEntry, std::map<std::pair<Damage, DamageModel>, DsOutcome>> table;
  return table;
}

using DsParam = std::tuple<DsEntry, DamageModel, Damage>;

class DamageSweep : public TopologySession, public ::testing::WithParamInterface<DsParam> {
 public:
  static void TearDownTestSuite() {
    for (const auto& [entry, cases] : DsTable()) {
      std::cout << "[ table    ] " << DsEntryName(entry) << " (one column a model:";
      for (const auto& model : zilktest::DamageModels()) std::cout << ' ' << model.name;
      std::cout << ")\n";
      for (const auto& damage : zilktest::Damages()) {
        std::ostringstream row;
        row << "[ table    ]   " << std::left << std::setw(24) << damage.name;
        bool any = false;
        for (const auto& model : zilktest::DamageModels()) {
          const auto found = cases.find({damage.damage, model.model});
          const DsOutcome outcome =
              found == cases.end() ? DsOutcome::kNotApplicable : found->second;
          any |= found != cases.end();
          row << ' ' << std::setw(9) << DsOutcomeName(outcome);
        }
        if (any) std::cout << row.str() << "\n";
      }
    }
  }

 protected:
  // The anchor: the engine's shape fixing and wireframe fixing on the damaged shape (which the
  // fixing changes in place); healed when the analyzer then accepts it.
  static DsOutcome RunShapeFix(const TopoDS_Shape& shape) {
    if (shape.IsNull()) return DsOutcome::kNotApplicable;
    try {
      ShapeFix_Shape fix(shape);
      fix.Perform();
      ShapeFix_Wireframe wireframe(fix.Shape());
      wireframe.FixSmallEdges();
      wireframe.FixWireGaps();
      const TopoDS_Shape fixed = wireframe.Shape();
      return BRepCheck_Analyzer(fixed).IsValid() ? DsOutcome::kHealed : DsOutcome::kFailed;
    } catch (const Standard_Failure&) {
      return DsOutcome::kFailed;
    }
  }

  // One kernel entry on the body: its outcome and the bodies it leaves (the body's replacements
  // when it was replaced; the caller's share of a replacement, deleting the body, is done here).
  DsOutcome RunKernelEntry(DsEntry entry, int body, std::vector<int>& left) {
    switch (entry) {
      case DsEntry::kStage1: {
        Ps_Healer healer(body);
        const bool healed = healer.RunHealing();
        EXPECT_EQ(healed, healer.Outcome == Ps_HealingOutcome::kHealed);
        return Replaced(body, healer.Body, healer.ResultBodies, healer.Outcome, left);
      }
      case DsEntry::kStage2: {
        Ps_Healer2 healer(body);
        const bool healed = healer.RunHealing();
        EXPECT_EQ(healed, healer.Outcome == Ps_HealingOutcome::kHealed);
        EXPECT_FALSE(healer.DropBody) << "a real model to be dropped";
        return Replaced(body, healer.Body, healer.ResultBodies, healer.Outcome, left);
      }
      case DsEntry::kCocoon: {
        Gk_Option* option = Ps_OptionDoc::DoHealing;
        EXPECT_FALSE(option->SetValue(true).IsFailure());
        const Ps_CocoonTagHandle cocoon(new Ps_CocoonTag());
        cocoon->AddBody(Ps_TagPointer<Ps_BodyTag>(body));
        cocoon->HealBodies();
        EXPECT_EQ(cocoon->HealReports().size(), 1u);
        if (cocoon->HealReports().empty()) return DsOutcome::kFailed;
        const Ps_CocoonHealReport& report = cocoon->HealReports().front();
        left = report.bodies;
        std::vector<int> listed;
        for (Ps_BodyTag* listedBody : cocoon->FetchBodies())
          listed.push_back(Ps_TagValue(listedBody));
        EXPECT_EQ(listed, left) << "the report names the bodies the list holds";
        switch (report.result) {
          case Ps_CocoonHealResult::kHealed:
            return DsOutcome::kHealed;
          case Ps_CocoonHealResult::kFaultsLeft:
            return DsOutcome::kImproved;
          case Ps_CocoonHealResult::kReplaced:
          case Ps_CocoonHealResult::kSplit: {
            int faults = 0;
            for (int tag : left) faults += zilkmil::testing::FaultCount(tag);
            return faults == 0 ? DsOutcome::kHealed : DsOutcome::kImproved;
          }
          case Ps_CocoonHealResult::kDropped:
            ADD_FAILURE() << "a real model dropped";
            return DsOutcome::kFailed;
          case Ps_CocoonHealResult::kUnchanged:
            break;
        }
        return DsOutcome::kFailed;
      }
      case DsEntry::kDoHealing: {
        left = {body};
        return Ps_TagPointer<Ps_BodyTag>(body)->DoHealing().IsSuccess() ? DsOutcome::kHealed
                                                                        : DsOutcome::kFailed;
      }
      case DsEntry::kShapeFix:
        break;
    }
    return DsOutcome::kNotApplicable;
  }

  static DsOutcome Replaced(int body, int now, const ZILKDynamicArray<int>& results,
                            Ps_HealingOutcome outcome, std::vector<int>& left) {
    if (results.IsEmpty()) {
      left = {now};
    } else {
      for (int result : results) left.push_back(result);
      // The caller deletes the body its replacements stand for.
      if (std::find(left.begin(), left.end(), body) == left.end() &&
          zilkmil::testing::Alive(body)) {
        int tag = body;
        EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
      }
    }
    switch (outcome) {
      case Ps_HealingOutcome::kHealed:
        return DsOutcome::kHealed;
      case Ps_HealingOutcome::kImproved:
        return DsOutcome::kImproved;
      case Ps_HealingOutcome::kFailed:
        break;
    }
    return DsOutcome::kFailed;
  }
};

TEST_P(DamageSweep, HealedValidAndWholeOrNoWorseOrAsItWas) {
  const auto [entry, model, damage] = GetParam();
  const std::string what = std::string(zilktest::DamageModelName(model)) + " / " +
                           zilktest::DamageName(damage) + " / " + DsEntryName(entry);
  // Made once: loaded into the kernel first, then (where asked) given to the anchor, which
  // changes it in place.
  const TopoDS_Shape damaged = zilktest::DamagedShape(model, damage);
  if (damaged.IsNull()) {
    std::cout << "[ sweep    ] " << what << ": no place for the damage\n";
    return;
  }
  if (entry == DsEntry::kShapeFix) {
    const DsOutcome outcome = RunShapeFix(damaged);
    DsTable()[entry][{damage, model}] = outcome;
    std::cout << "[ sweep    ] " << what << ": " << DsOutcomeName(outcome) << "\n";
    return;
  }

  const int body = zilktest::LoadDamagedModel(model, damage, damaged);
  ASSERT_NE(body, 0) << what;
  const auto labels = zilkmil::testing::FaceLabels({body});
  const int faultsBefore = zilkmil::testing::FaultCount(body);
  // Measured only where the damaged input's volume is the one the healing keeps: many damaged
  // inputs have none the kernel can measure.
  const double volumeBefore = DsIsVolumeGap(model, damage) ? zilkmil::testing::Amount(body) : -1.0;
  const std::vector<int> bodiesBefore = zilktest::SortedBodiesOf(partition_);
  const zilktest::PartitionState before(partition_);

  std::vector<int> left;
  const zilktest::PrinterRecorder printed;
  const DsOutcome outcome = RunKernelEntry(entry, body, left);
  DsTable()[entry][{damage, model}] = outcome;
  // A refusal the healing expects and handles is no error: none is reported, whatever the outcome.
  for (const std::string& error : printed.Errors())
    EXPECT_TRUE(DsReportKept(error)) << what << ": " << error;

  std::ostringstream line;
  line << "[ sweep    ] " << what << ": " << DsOutcomeName(outcome) << ", faults " << faultsBefore;
  // Where the anchor makes the model valid, DoHealing heals it too, or the case is a known gap
  // (answered failure, the partition as it was: checked below). A case DoHealing healed that is
  // no known gap passes whatever the anchor answers: the anchor runs on the others only.
  const bool anchorDecides = outcome != DsOutcome::kHealed || DsIsKnownGap(model, damage);
  if (entry == DsEntry::kDoHealing && anchorDecides &&
      RunShapeFix(damaged) == DsOutcome::kHealed) {
    if (DsIsKnownGap(model, damage)) {
      EXPECT_EQ(outcome, DsOutcome::kFailed)
          << what << ": a known gap healed; take it off the list";
    } else {
      EXPECT_EQ(outcome, DsOutcome::kHealed)
          << what << ": the engine's shape fixing makes it valid, DoHealing does not";
    }
  }
  if (outcome == DsOutcome::kFailed) {
    std::cout << line.str() << "\n";
    EXPECT_TRUE(before.ExactlyAsItWas()) << what << ": a failure that changed the partition";
    return;
  }

  // No body the entry does not name.
  std::vector<int> expected = bodiesBefore;
  expected.erase(std::remove(expected.begin(), expected.end(), body), expected.end());
  for (int tag : left) expected.push_back(tag);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(zilktest::SortedBodiesOf(partition_), expected) << what << ": bodies nobody names";

  int faultsAfter = 0;
  for (int tag : left) {
    ASSERT_TRUE(zilkmil::testing::Alive(tag)) << what;
    faultsAfter += zilkmil::testing::FaultCount(tag);
  }
  line << " -> " << faultsAfter;
  const std::vector<std::string> lost = DsLostLabels(labels, zilkmil::testing::FaceLabels(left));
  EXPECT_TRUE(lost.empty()) << what << ": " << lost.size() << " face labels lost, the first "
                            << (lost.empty() ? "" : lost.front());
  if (outcome == DsOutcome::kImproved) {
    std::cout << line.str() << "\n";
    EXPECT_LE(faultsAfter, faultsBefore) << what << ": more faults than before";
    return;
  }

  EXPECT_EQ(faultsAfter, 0) << what << ": healed with faults";
  for (int tag : left) {
    const TopoDS_Shape shape = zilktest::KernelBodyShape(tag);
    ASSERT_FALSE(shape.IsNull()) << what;
    EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid())
        << what << ": healed, and the engine's analyzer rejects it";
  }
  if (zilktest::DamageKeepsShape(damage) && left.size() == 1) {
    const double intact = DsIntactVolume(model);
    const double volume = zilkmil::testing::Amount(left.front());
    line << ", volume " << std::setprecision(10) << volume << " (undamaged " << intact << ")";
    if (intact > 0.0 && DsIsVolumeGap(model, damage)) {
      line << ", the damaged input's volume kept (a known gap)";
      EXPECT_NEAR(volume, volumeBefore, 1e-6 * intact) << what << ": healed, another volume";
    } else if (intact > 0.0) {
      EXPECT_NEAR(volume, intact, 1e-6 * intact) << what << ": healed, another volume";
    }
  }
  std::cout << line.str() << "\n";
}

// Which cases an entry sweeps. DoHealing, which runs both stages, sweeps every model, and the
// engine's shape fixing with it; on Top, which is not valid even undamaged and on which both fail
// in every case with the partition as it was, three damages stand for the rest (it is the most
// costly model of the catalogue). The single stages sweep the three smaller models (Bottom and
// Top cost the most). The cocoon heals each body with the second stage, whose table it repeats:
// what it adds is its per-body report, swept on the two pump models.
bool DsSweeps(DsEntry entry, DamageModel model, Damage damage) {
  switch (entry) {
    case DsEntry::kStage1:
    case DsEntry::kStage2:
      return model != DamageModel::kTop && model != DamageModel::kBottom;
    case DsEntry::kCocoon:
      return model == DamageModel::kPumpTopCover || model == DamageModel::kPumpNut;
    case DsEntry::kDoHealing:
    case DsEntry::kShapeFix:
      return model != DamageModel::kTop || damage == Damage::kNone ||
             damage == Damage::kVertexMovedSmall || damage == Damage::kFaceReversed;
  }
  return true;
}

std::vector<DsParam> DsParams(DsEntry entry) {
  std::vector<DsParam> params;
  for (const auto& model : zilktest::DamageModels()) {
    for (const auto& damage : zilktest::Damages())
      if (DsSweeps(entry, model.model, damage.damage))
        params.emplace_back(entry, model.model, damage.damage);
  }
  return params;
}

std::string DsCaseName(const ::testing::TestParamInfo<DsParam>& info) {
  std::string name = std::string(zilktest::DamageModelName(std::get<1>(info.param))) + "_" +
                     zilktest::DamageName(std::get<2>(info.param));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Stage1, DamageSweep, ::testing::ValuesIn(DsParams(DsEntry::kStage1)),
                         DsCaseName);
INSTANTIATE_TEST_SUITE_P(Stage2, DamageSweep, ::testing::ValuesIn(DsParams(DsEntry::kStage2)),
                         DsCaseName);
INSTANTIATE_TEST_SUITE_P(Cocoon, DamageSweep, ::testing::ValuesIn(DsParams(DsEntry::kCocoon)),
                         DsCaseName);
INSTANTIATE_TEST_SUITE_P(DoHealing, DamageSweep, ::testing::ValuesIn(DsParams(DsEntry::kDoHealing)),
                         DsCaseName);
INSTANTIATE_TEST_SUITE_P(ShapeFix, DamageSweep, ::testing::ValuesIn(DsParams(DsEntry::kShapeFix)),
                         DsCaseName);

}  // namespace
