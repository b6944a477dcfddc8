// The body operations' healing over the whole healing catalogue, each body built once: a success
// only when the body then checks clean; otherwise a failure with the body as it was or with fewer
// faults. Never another body left in the partition, never a dead tag. The cubes whose faults the
// healing cures keep their twins' volumes and their faces' names and colours; the valid sample
// model comes through untouched; the cube missing a face, which healing could only take apart,
// is not healed and stays as it was.
#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::HealFixture;

// What a fixture adds to the sweep's own rule.
enum class HscWant {
  kSound,           // the rule alone
  kCuredLikeTwin,   // a success, the twin's volume, the faces' names and colours kept
  kCleanUntouched,  // a success with the partition exactly as it was
  kNotHealed,       // a failure with the partition exactly as it was
};

struct HscCase {
  const char* name;
  int (*build)(bool twin);
  HscWant want;
};

HscWant HscWantOf(HealFixture fixture) {
  switch (fixture) {
    case HealFixture::kVertexOffEdges:
    case HealFixture::kEdgeCurveOffFaces:
    case HealFixture::kEdgeToleranceBelowGap:
    case HealFixture::kEdgeWithoutCurve:
      return HscWant::kCuredLikeTwin;
    case HealFixture::kBottomModel:
      return HscWant::kCleanUntouched;
    case HealFixture::kCubeMissingFace:
      return HscWant::kNotHealed;
    default:
      return HscWant::kSound;
  }
}

bool HscIsSampleModel(HealFixture fixture) {
  return fixture == HealFixture::kTopModel || fixture == HealFixture::kBottomModel ||
         fixture == HealFixture::kMotorModel;
}

// The solids and sheets of the catalogue built in code (the wire is neither), with the cube that
// has a duplicated vertex on one of its edges; or the sample models, whose healing takes seconds.
std::vector<HscCase> HscCases(bool sampleModels) {
  std::vector<HscCase> cases;
  for (const zilkmil::testing::HealCatalogueEntry& entry : zilkmil::testing::HealCatalogue()) {
    if (entry.fixture == HealFixture::kKinkedBSplineWire) continue;
    if (HscIsSampleModel(entry.fixture) != sampleModels) continue;
    cases.push_back({entry.name, entry.build, HscWantOf(entry.fixture)});
  }
  if (!sampleModels) {
    cases.push_back({"duplicated vertex cube", zilkmil::testing::DuplicatedVertexCube,
                     HscWant::kCuredLikeTwin});
  }
  return cases;
}

// The name and colour of each face, sorted.
std::vector<std::pair<std::string, std::vector<double>>> HscFaceLabels(int body) {
  std::vector<std::pair<std::string, std::vector<double>>> labels;
  int n = 0;
  int* faces = nullptr;
  EXPECT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), zilkmil::kResultOk);
  for (int i = 0; i < n; ++i)
    labels.emplace_back(zilkmil::testing::NameOf(faces[i]), zilkmil::testing::ColourOf(faces[i]));
  if (faces) {
    EXPECT_EQ(ZILKMILMemoryRelease(faces), zilkmil::kResultOk);
  }
  std::sort(labels.begin(), labels.end());
  return labels;
}

std::string HscCodes(const std::vector<ZILKMILCheckError>& faults) {
  std::ostringstream text;
  for (const ZILKMILCheckError& fault : faults) text << ' ' << fault.code;
  return text.str();
}

void PrintTo(const HscCase& c, std::ostream* os) {
  *os << c.name;
}

class StageOneBodyHealerCatalogue : public TopologySession,
                                    public ::testing::WithParamInterface<HscCase> {};

TEST_P(StageOneBodyHealerCatalogue, SuccessOnlyForACleanBodyAndNothingLeftBehind) {
  const HscCase& c = GetParam();
  double twinVolume = 0.0;
  if (c.want == HscWant::kCuredLikeTwin) {
    int twin = c.build(true);
    ASSERT_NE(twin, 0);
    twinVolume = Amount(twin);
    ASSERT_EQ(ZILKMILDeleteEntity(1, &twin), zilkmil::kResultOk);
  }
  const int body = c.build(false);
  ASSERT_NE(body, 0);
  const std::vector<int> bodies = zilktest::SortedBodiesOf(partition_);
  const std::vector<ZILKMILCheckError> faultsBefore = zilkmil::testing::CheckRecords(body);
  const auto labels = HscFaceLabels(body);
  const zilktest::PartitionState before(partition_);

  const ZILPResult answer = Ps_TagPointer<Ps_BodyTag>(body)->DoHealing();

  ASSERT_TRUE(Alive(body)) << "the caller's tag names the body still";
  EXPECT_EQ(zilktest::SortedBodiesOf(partition_), bodies) << "no other body left, none gone";
  // An unchanged partition has the faults it had.
  const std::vector<ZILKMILCheckError> faultsAfter =
      before.ExactlyAsItWas() ? faultsBefore : zilkmil::testing::CheckRecords(body);
  std::cout << "[ healing  ] " << c.name << ": " << (answer.IsSuccess() ? "healed" : "not healed")
            << ", faults" << HscCodes(faultsBefore) << " ->" << HscCodes(faultsAfter) << "\n";
  if (answer.IsSuccess()) {
    EXPECT_TRUE(faultsAfter.empty()) << "a success on a body with faults" << HscCodes(faultsAfter);
  } else {
    EXPECT_EQ(answer.Code(), zilk_result::kFailure);
    EXPECT_TRUE(before.ExactlyAsItWas() || faultsAfter.size() < faultsBefore.size())
        << "neither as it was nor better:" << HscCodes(faultsAfter);
  }

  switch (c.want) {
    case HscWant::kCuredLikeTwin:
      EXPECT_TRUE(answer.IsSuccess());
      EXPECT_NEAR(Amount(body), twinVolume, 1e-6 * twinVolume);
      EXPECT_EQ(HscFaceLabels(body), labels);
      break;
    case HscWant::kCleanUntouched:
      EXPECT_TRUE(answer.IsSuccess());
      EXPECT_TRUE(before.ExactlyAsItWas());
      break;
    case HscWant::kNotHealed:
      EXPECT_FALSE(answer.IsSuccess());
      EXPECT_TRUE(before.ExactlyAsItWas());
      break;
    case HscWant::kSound:
      break;
  }
}

std::string HscCaseName(const ::testing::TestParamInfo<HscCase>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    const char ch = *p;
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
      name += upper && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixture, StageOneBodyHealerCatalogue, ::testing::ValuesIn(HscCases(false)),
                         HscCaseName);
// Seconds each: Top.brep's healing runs its fault loop to the end, and every check of the three
// models is a whole-model check.
INSTANTIATE_TEST_SUITE_P(SampleModel, StageOneBodyHealerCatalogue,
                         ::testing::ValuesIn(HscCases(true)), HscCaseName);

}  // namespace
