// Every sample model of the engine's data folder with a shape (.brep, STEP, IGES), taken into the
// kernel, checked, measured, saved in the text and the binary form and read back: the body read
// keeps its type, counts, check faults and amount.
#include "sample_models.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel_round_trip.h"

namespace zilkmil {
namespace {

using testing::BodyFacts;
using testing::CaseName;
using testing::kModels;
using testing::ReadModel;
using testing::SampleRoot;

class SampleModels : public testing::KernelSession,
                     public ::testing::WithParamInterface<const char*> {};

TEST_P(SampleModels, ComeBackWholeFromEachForm) {
  const std::string path = SampleRoot() + "/" + GetParam();
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
  const TopoDS_Shape shape = ReadModel(path);
  ASSERT_FALSE(shape.IsNull()) << path;
  const int body = Import(shape);
  ASSERT_NE(body, 0);
  const BodyFacts saved = testing::FactsOf(body);
  EXPECT_EQ(saved.check, kResultOk) << "the check of the model as imported";
  EXPECT_EQ(saved.mass, kResultOk) << "the mass properties of the model as imported";
  for (int format : {kFormatText, kFormatBinary}) {
    const std::string what =
        std::string(GetParam()) + (format == kFormatText ? " text" : " binary");
    ZILKMILResult result = kResultOk;
    const int back = RoundTrip(body, format, &result);
    ASSERT_EQ(result, kResultOk) << what;
    ASSERT_NE(back, 0) << what;
    testing::ExpectSameFacts(saved, testing::FactsOf(back), what);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, SampleModels, ::testing::ValuesIn(kModels), CaseName);

}  // namespace
}  // namespace zilkmil
