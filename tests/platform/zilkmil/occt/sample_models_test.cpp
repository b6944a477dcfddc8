// Every sample model of the engine's data folder with a shape (.brep, STEP, IGES), taken into the
// kernel, checked, measured, saved in the text and the binary form and read back: the body read
// keeps its type, counts, check faults and amount. The list is kept here; a listed file that is
// missing fails its case.
#include <gtest/gtest.h>

#include <BRep_Builder.hxx>
#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel_round_trip.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace zilkmil {
namespace {

using testing::BodyFacts;

const char* const kModels[] = {
    "iges/bearing.iges",
    "iges/hammer.iges",
    "occ/Axis_of_bearing.brep",
    "occ/Ball.brep",
    "occ/Bottom.brep",
    "occ/CrankArm.brep",
    "occ/MAT.brep",
    "occ/MODERN_Chair_1.brep",
    "occ/MODERN_Cooker_1.brep",
    "occ/MODERN_Cooker_1_opened.brep",
    "occ/MODERN_Exhaust_1.brep",
    "occ/MODERN_MVCooker_1.brep",
    "occ/MODERN_MVCooker_1_opened.brep",
    "occ/MODERN_Refrigerator_1.brep",
    "occ/MODERN_Refrigerator_1_opened.brep",
    "occ/MODERN_Sink_1.brep",
    "occ/MODERN_Sink_1_opened.brep",
    "occ/MODERN_Table_1.brep",
    "occ/Motor-c.brep",
    "occ/Pump_Nut.brep",
    "occ/Pump_TopCover.brep",
    "occ/Room.brep",
    "occ/Top.brep",
    "occ/asahi.brep",
    "occ/bottle.brep",
    "occ/edge.brep",
    "occ/face.brep",
    "occ/face1.brep",
    "occ/face2.brep",
    "occ/fuse.brep",
    "occ/hammer.brep",
    "occ/mal_ecrou.brep",
    "occ/mal_tige.brep",
    "occ/mal_vis.brep",
    "occ/shell1.brep",
    "occ/solid.brep",
    "occ/terrain.brep",
    "occ/wedge_ok.brep",
    "occ/wing.brep",
    "step/linkrods.step",
    "step/screw.step",
};

std::string SampleRoot() {
  const std::string occ = ZILK_OCCT_DATA_DIR;  // the "occ" folder of the data folder
  return occ.substr(0, occ.find_last_of('/'));
}

bool EndsWith(const std::string& s, const char* end) {
  const std::string e(end);
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// The engine's STEP and IGES readers register their controllers once per process and never free
// them: what the readers allocate is left out of the leak check of sanitizer builds.
struct ReaderAllocations {
  ReaderAllocations() {}  // a guard held for its scope, whatever the build
#ifdef __SANITIZE_ADDRESS__
  __lsan::ScopedDisabler not_checked;
#endif
};

// The model's shape through the engine's reader for its format (null when it cannot be read).
TopoDS_Shape ReadModel(const std::string& path) {
  const ReaderAllocations reader_allocations;
  TopoDS_Shape shape;
  if (EndsWith(path, ".brep")) {
    BRep_Builder builder;
    if (!BRepTools::Read(shape, path.c_str(), builder)) return TopoDS_Shape();
  } else if (EndsWith(path, ".step") || EndsWith(path, ".stp")) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return TopoDS_Shape();
    reader.TransferRoots();
    shape = reader.OneShape();
  } else {
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return TopoDS_Shape();
    reader.TransferRoots();
    shape = reader.OneShape();
  }
  return shape;
}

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
    if (tags) EXPECT_EQ(ZILKMILMemoryRelease(tags), kResultOk);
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
TEST_P(SampleModels, ScaledKeepTheirTolerancesInScaleAndComeBackWhole) {
  const std::string path = SampleRoot() + "/" + GetParam();
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
  const TopoDS_Shape shape = ReadModel(path);
  ASSERT_FALSE(shape.IsNull()) << path;
  const int body = Import(shape);
  ASSERT_NE(body, 0);
  const BodyFacts imported = testing::FactsOf(body);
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
    const BodyFacts moved = testing::FactsOf(body);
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
      testing::ExpectSameFacts(moved, testing::FactsOf(back), what);
      EXPECT_EQ(SortedValues(Tolerances(back)), SortedValues(after)) << what;
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  name = name.substr(name.find('/') + 1);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, SampleModels, ::testing::ValuesIn(kModels), CaseName);

}  // namespace
}  // namespace zilkmil
