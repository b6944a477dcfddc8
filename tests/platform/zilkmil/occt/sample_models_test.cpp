// Every sample model of the engine's data folder with a shape (.brep, STEP, IGES), taken into the
// kernel, checked, measured, saved in the text and the binary form and read back: the body read
// keeps its type, counts, check faults and amount; scaled into metres and back, it keeps its
// tolerances in scale.
#include "zilktest/sample_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel_round_trip.h"

namespace zilkmil {
namespace {

using testing::BodyFacts;
using testing::CaseName;
using testing::kModels;
using testing::ReadModel;
using testing::SampleRoot;

class SampleModels : public testing::KernelSession,
                     public ::testing::WithParamInterface<const char*> {
 protected:
  // The model of the case as one kernel body.
  void ImportModel(int& body) {
    const std::string path = SampleRoot() + "/" + GetParam();
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
    const TopoDS_Shape shape = ReadModel(path);
    ASSERT_FALSE(shape.IsNull()) << path;
    body = Import(shape);
    ASSERT_NE(body, 0);
  }
};

// The amounts a round trip compares: a body read back holds the geometry saved, and the
// integration, a fixed rule of the geometry alone, answers alike for alike geometry to the last
// bits at any accuracy it is asked; geometry read back changed moves the answer as much as the
// geometry moved, whatever the rule's own error. So the amounts compared to a relative 1e-9 are
// asked to a hundredth (the integration then stops at 1e-4 of its own estimate): the same
// comparison, at a fraction of the integration on the large B-spline models.
constexpr double kRoundTripAccuracy = 0.99;

TEST_P(SampleModels, ComeBackWholeFromEachForm) {
  int body = 0;
  ASSERT_NO_FATAL_FAILURE(ImportModel(body));
  const BodyFacts saved = testing::FactsOf(body, kRoundTripAccuracy);
  EXPECT_EQ(saved.check, kResultOk) << "the check of the model as imported";
  EXPECT_EQ(saved.mass, kResultOk) << "the mass properties of the model as imported";
  for (int format : {kFormatText, kFormatBinary}) {
    const std::string what =
        std::string(GetParam()) + (format == kFormatText ? " text" : " binary");
    ZILKMILResult result = kResultOk;
    const int back = RoundTrip(body, format, &result);
    ASSERT_EQ(result, kResultOk) << what;
    ASSERT_NE(back, 0) << what;
    testing::ExpectSameFacts(saved, testing::FactsOf(back, kRoundTripAccuracy), what);
  }
}

// The session precision: the tolerance of an accurate vertex or edge.
constexpr double kPrecision = 1e-7;

// Every vertex's and edge's recorded tolerance by tag.
std::map<int, double> Tolerances(int body) {
  std::map<int, double> out;
  for (auto [list, ask] : {std::pair(ZILKMILBodyGetVertices, ZILKMILVertexGetTolerance),
                           std::pair(ZILKMILBodyGetEdges, ZILKMILEdgeGetTolerance)}) {
    int n = 0;
    int* tags = nullptr;
    EXPECT_EQ(list(body, &n, &tags), kResultOk);
    for (int i = 0; i < n; ++i) {
      double tolerance = -1.0;
      EXPECT_EQ(ask(tags[i], &tolerance), kResultOk);
      out[tags[i]] = tolerance;
    }
    if (tags) {
      EXPECT_EQ(ZILKMILMemoryRelease(tags), kResultOk);
    }
  }
  return out;
}

// The tolerances alone, sorted: what a body read back from a file (under new tags) must hold.
std::vector<double> SortedValues(const std::map<int, double>& tolerances) {
  std::vector<double> out;
  for (const auto& [tag, tolerance] : tolerances) out.push_back(tolerance);
  std::sort(out.begin(), out.end());
  return out;
}

// A transform of the body by the matrix (rows of M with the translation last).
ZILKMILResult TransformBy(int body, const double (&matrix)[3][4]) {
  ZILKMILMorphDef morph;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) morph.matrix[r][c] = matrix[r][c];
  int transform = 0;
  if (ZILKMILResult r = ZILKMILCreateTransform(&morph, &transform)) return r;
  return ZILKMILBodyTransform(body, transform, 1e-8);
}

// The session precision is a length: on a body shrunk into metres it is a thousand times coarser
// against the model than in millimetres, and back in millimetres the tolerances that came down to
// it stay a thousand times wider. The check then finds what lies within it: these models' faults
// of those kinds are left out of the comparison.
struct PrecisionFaults {
  const char* model;
  int code;
  const char* why;
};
const PrecisionFaults kPrecisionFaults[] = {
    {"iges/bearing.iges", kFaultShortEdge, "edges shorter than the session precision"},
    {"step/linkrods.step", kFaultGeomSelfIntersects,
     "B-spline faces passing within the session precision of themselves"},
};

std::vector<int> WithoutPrecisionFaults(std::vector<int> faults, const std::string& model) {
  for (const PrecisionFaults& p : kPrecisionFaults)
    if (model == p.model)
      faults.erase(std::remove(faults.begin(), faults.end(), p.code), faults.end());
  return faults;
}

// Scaled from the models' millimetres into metres (as a translation into a part file does) and
// back by a turned, moved enlargement: every tolerance the body holds scales with it (one at the
// session precision, recorded as 0, stays so when the body shrinks), the body's amount scales, it
// checks as it did, and the scaled body comes back whole from each form of the native file. The
// first step, a rigid move, records the tolerances as the engine holds the body (a vertex covers
// its edges' tolerances, which a model read may not record): the scaled ones are measured
// against those.
// A suite of its own, so that the sweeps run side by side.
class ScaledSampleModels : public SampleModels {};

// The amounts of this sweep are asked as the round trip's (kRoundTripAccuracy, a hundredth): a
// body read back holds the geometry saved, which the integration answers alike, and a body
// scaled holds the geometry scaled, on which the integration runs the same rule at the same
// parameters and so answers the amount scaled to the last bits whatever its own error. Measured
// on these models: every scaled amount within 1.3e-11 (bottle) of the amount scaled, most within
// 1e-14, against the millionth compared. (Asked to a millionth, the integrations were most of the
// sweep's time.)
constexpr double kScaledAccuracy = kRoundTripAccuracy;

TEST_P(ScaledSampleModels, KeepTheirTolerancesInScaleAndComeBackWhole) {
  int body = 0;
  ASSERT_NO_FATAL_FAILURE(ImportModel(body));
  const BodyFacts imported = testing::FactsOf(body, kScaledAccuracy);
  const struct {
    const char* what;
    double scale;
    double matrix[3][4];
  } steps[] = {
      {"moved", 1.0, {{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
      {"millimetres to metres", 1e-3, {{1e-3, 0, 0, 0}, {0, 1e-3, 0, 0}, {0, 0, 1e-3, 0}}},
      // A quarter turn about z, a thousand times as large, moved off the origin.
      {"back, turned", 1e3, {{0, -1e3, 0, 0.25}, {1e3, 0, 0, -0.5}, {0, 0, 1e3, 1.0}}},
  };
  double total = 1.0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const std::map<int, double> before = Tolerances(body);
    ASSERT_EQ(TransformBy(body, step.matrix), kResultOk);
    total *= step.scale;
    const std::map<int, double> after = Tolerances(body);
    ASSERT_EQ(after.size(), before.size());
    int wrong = 0;
    for (const auto& [tag, was] : before) {
      auto now = after.find(tag);
      ASSERT_NE(now, after.end()) << "tag " << tag << " lost";
      if (step.scale == 1.0) continue;  // the rigid move settles the tolerances
      // A tolerance recorded as 0 is the session precision, the floor of every tolerance.
      const auto held = [](double tolerance) { return std::max(tolerance, kPrecision); };
      const double expected = std::max(held(was) * step.scale, kPrecision);
      // The engine's tolerance order (a vertex covers the tolerances of its edges) may raise a
      // tolerance that came down near the session precision by up to that precision.
      const double excess = held(now->second) - expected;
      if ((excess < -1e-9 * expected || excess > 1e-9 * expected + kPrecision) && wrong++ < 5)
        ADD_FAILURE() << "tolerance of " << tag << ": " << was << " became " << now->second;
    }
    EXPECT_EQ(wrong, 0) << "of " << before.size() << " tolerances";
    if (step.scale == 1.0) continue;
    const BodyFacts moved = testing::FactsOf(body, kScaledAccuracy);
    EXPECT_EQ(moved.check, imported.check);
    EXPECT_EQ(WithoutPrecisionFaults(moved.faults, GetParam()),
              WithoutPrecisionFaults(imported.faults, GetParam()));
    EXPECT_EQ(moved.faces, imported.faces);
    EXPECT_EQ(moved.edges, imported.edges);
    // Volume, area or length: the amount scales with the power of its dimension.
    bool scaled = false;
    for (double power : {1.0, 2.0, 3.0}) {
      const bool dimension = moved.type == kBodyTypeSolid   ? power == 3.0
                             : moved.type == kBodyTypeSheet ? power == 2.0
                             : moved.type == kBodyTypeWire  ? power == 1.0
                                                            : true;
      const double expected = imported.amount * std::pow(total, power);
      scaled = scaled || (dimension &&
                          std::abs(moved.amount - expected) <= 1e-6 * std::abs(expected) + 1e-300);
    }
    EXPECT_TRUE(scaled) << imported.amount << " became " << moved.amount;
    if (total != 1e-3) continue;  // the part file of a translation holds the body in metres
    for (int format : {kFormatText, kFormatBinary}) {
      const std::string what =
          std::string(GetParam()) + (format == kFormatText ? " text" : " binary");
      ZILKMILResult result = kResultOk;
      const int back = RoundTrip(body, format, &result);
      ASSERT_EQ(result, kResultOk) << what;
      ASSERT_NE(back, 0) << what;
      testing::ExpectSameFacts(moved, testing::FactsOf(back, kScaledAccuracy), what);
      EXPECT_EQ(SortedValues(Tolerances(back)), SortedValues(after)) << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, SampleModels, ::testing::ValuesIn(kModels), CaseName);
INSTANTIATE_TEST_SUITE_P(Corpus, ScaledSampleModels, ::testing::ValuesIn(kModels), CaseName);

}  // namespace
}  // namespace zilkmil
