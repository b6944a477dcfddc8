// The kernel's check and the engine's topology analyzer agree on every sample model: the model as
// read is valid to the analyzer exactly when its kernel body checks clean (faces against faces
// left out: the analyzer has no such search), and so is the kernel body converted back to a
// shape. Where they differ for a reason the difference is listed below with it.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <filesystem>
#include <map>
#include <string>

#include "kernel_round_trip.h"
#include "sound_sweep.h"
#include "zilktest/sample_models.h"

namespace zilkmil {
namespace {

using testing::CaseName;
using testing::kModels;
using testing::ReadModel;
using testing::SampleRoot;

// Models the two judge differently, with the reason. A model not listed must agree both ways.
const std::map<std::string, std::string>& KnownDifferences() {
  // The analyzer judges neither edge lengths nor continuity: the kernel's short edges (an edge no
  // longer than its vertices' tolerances, fault 9) and tangent breaks inside a face or an edge
  // (over kG1AngleTolerance, 1e-6 rad, fault 31) are its own. Measured here: CrankArm's breaks
  // are 7.6e-5 to 2.6e-4 rad on edges and 6.6e-6 to 4.2e-4 rad on faces, hammer's up to 0.048.
  const std::string short_edges = "short edges: the analyzer does not measure edge lengths";
  const std::string tangents = "tangent breaks: the analyzer does not judge continuity";
  static const std::map<std::string, std::string> differences = {
      {"iges/bearing.iges", short_edges},
      {"occ/MODERN_Sink_1.brep", short_edges},
      {"iges/hammer.iges", tangents},
      {"occ/hammer.brep", tangents},
      {"occ/CrankArm.brep", tangents},
      {"occ/face2.brep", tangents},
      {"step/linkrods.step", tangents},
      // Open: the kernel finds one shell misplaced in its region (28) where the analyzer, which
      // judges shell nesting too, finds the solid valid.
      {"occ/Axis_of_bearing.brep", "open: region check against the analyzer's shell nesting"},
      // Open: the kernel's body of this edge model converts to a shape the analyzer rejects, and
      // its check reports its wire edges crossing (11) and a loop (21).
      {"occ/asahi.brep", "open: the conversion of the edge model"},
  };
  return differences;
}

class AnalyzerAgreement : public testing::KernelSession,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(AnalyzerAgreement, KernelCheckAndAnalyzerAgreeBeforeAndAfterTheRoundTrip) {
  const std::string path = SampleRoot() + "/" + GetParam();
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
  const TopoDS_Shape shape = ReadModel(path);
  ASSERT_FALSE(shape.IsNull()) << path;
  const bool read_valid = BRepCheck_Analyzer(shape).IsValid();
  const int body = Import(shape);
  ASSERT_NE(body, 0);
  const std::string faults = testing::KernelFaultCodes(body);
  const TopoDS_Shape converted = testing::ConvertedShape(body, File("converted.brep"));
  ASSERT_FALSE(converted.IsNull());
  const bool converted_valid = BRepCheck_Analyzer(converted).IsValid();
  const std::string seen = std::string(GetParam()) +
                           ": analyzer on the model: " + (read_valid ? "valid" : "invalid") +
                           ", on the kernel's body: " + (converted_valid ? "valid" : "invalid") +
                           ", kernel faults:" + (faults.empty() ? " none" : faults);
  RecordProperty("agreement", seen);
  const auto known = KnownDifferences().find(GetParam());
  if (known != KnownDifferences().end()) {
    SCOPED_TRACE(known->second);
    EXPECT_FALSE(read_valid == faults.empty() && converted_valid == faults.empty())
        << "listed as a difference, now agrees: " << seen;
    return;
  }
  EXPECT_EQ(read_valid, faults.empty()) << seen;
  EXPECT_EQ(converted_valid, faults.empty()) << seen;
}

INSTANTIATE_TEST_SUITE_P(Corpus, AnalyzerAgreement, ::testing::ValuesIn(kModels), CaseName);

}  // namespace
}  // namespace zilkmil
