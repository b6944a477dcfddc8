// Engine shapes taken into the kernel through its API, and what a native-file round trip must
// keep of a body: its type, its face, edge and vertex counts, its check faults and its amount
// (volume, area or length).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <BRepTools.hxx>
#include <TopoDS_Shape.hxx>
#include <filesystem>
#include <string>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/sample_models.h"

namespace zilkmil::testing {

// A kernel session for one test and a private folder for its files.
class KernelSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ZILKMILInitializeSession(1, nullptr), kResultOk);
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("zilkmil_occt_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    EXPECT_EQ(ZILKMILTerminateSession(1), kResultOk);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  // The shape as one kernel body, through the engine's own text form (0 on failure).
  int Import(const TopoDS_Shape& shape) {
    const std::string path = File("shape.brep");
    EXPECT_TRUE(BRepTools::Write(shape, path.c_str()));
    int body = 0;
    EXPECT_EQ(ImportBrepFile(path.c_str(), &body), kResultOk);
    return body;
  }

  // A sample model of the engine's data folder (zilktest/sample_models.h) as one kernel body; 0
  // (with a failure recorded) when the file is missing, unreadable or refused.
  int ImportSample(const std::string& name) {
    const std::string path = SampleRoot() + "/" + name;
    EXPECT_TRUE(std::filesystem::exists(path)) << path << " is missing";
    const TopoDS_Shape shape = ReadModel(path);
    EXPECT_FALSE(shape.IsNull()) << path;
    return shape.IsNull() ? 0 : Import(shape);
  }

  // Saves the body in the form and reads it back; 0 (with the failing result) on failure.
  int RoundTrip(int body, int format, ZILKMILResult* result) {
    const std::string path = File("body" + std::to_string(format));
    const std::u16string wide(path.begin(), path.end());
    ZILKMILFileSaveOpt save;
    save.mode = format;
    *result = ZILKMILSave(1, &body, wide.c_str(), &save);
    if (*result != kResultOk) return 0;
    ZILKMILFileReadOpt read;
    read.format = format;
    int n = 0;
    int* parts = nullptr;
    *result = ZILKMILRead(wide.c_str(), &read, &n, &parts);
    const int back = *result == kResultOk && n == 1 ? parts[0] : 0;
    if (parts) {
      EXPECT_EQ(ZILKMILMemoryRelease(parts), kResultOk);
    }
    return back;
  }

  std::filesystem::path folder_;
};

inline int CountOf(ZILKMILResult (*query)(int, int*, int**), int body) {
  int n = -1;
  int* list = nullptr;
  EXPECT_EQ(query(body, &n, &list), kResultOk);
  if (list) {
    EXPECT_EQ(ZILKMILMemoryRelease(list), kResultOk);
  }
  return n;
}

// What a body is, as far as a round trip must keep it.
struct BodyFacts {
  int type = -1;
  int faces = -1;
  int edges = -1;
  int vertices = -1;
  ZILKMILResult check = -1;
  std::vector<int> faults;  // fault codes in the check's order
  ZILKMILResult mass = -1;
  double amount = 0.0;
};

// `accuracy` is the mass properties' request (1: as close as the integration comes).
inline BodyFacts FactsOf(int body, double accuracy = 1.0) {
  BodyFacts f;
  EXPECT_EQ(ZILKMILBodyGetType(body, &f.type), kResultOk);
  f.faces = CountOf(ZILKMILBodyGetFaces, body);
  f.edges = CountOf(ZILKMILBodyGetEdges, body);
  f.vertices = CountOf(ZILKMILBodyGetVertices, body);
  // Faces against one another are left out: a round trip moves no face, and that pairwise
  // search is most of the check's time on real models.
  ZILKMILBodyCheckOpt options;
  options.check_face_face = 0;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  f.check = ZILKMILCheckBody(body, &options, &n, &faults);
  for (int i = 0; faults && i < n; ++i) f.faults.push_back(faults[i].code);
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  ZILKMILTplgyMassPropsOpt mass;
  double amount = 0.0, m = 0.0, inertia[9];
  ZILKMILVector centre;
  // No periphery asked: a solid's surface area would be a second integration of every face, and
  // on the large sample models the integrations are most of a sweep's time.
  f.mass = ZILKMILGetMassProps(1, &body, accuracy, &mass, &amount, &m, &centre, inertia, nullptr, 0);
  f.amount = amount;
  return f;
}

// The body read back keeps every fact of the saved one (amounts to a relative 1e-9).
inline void ExpectSameFacts(const BodyFacts& saved, const BodyFacts& read,
                            const std::string& what) {
  EXPECT_EQ(read.type, saved.type) << what;
  EXPECT_EQ(read.faces, saved.faces) << what;
  EXPECT_EQ(read.edges, saved.edges) << what;
  EXPECT_EQ(read.vertices, saved.vertices) << what;
  EXPECT_EQ(read.check, saved.check) << what;
  EXPECT_EQ(read.faults, saved.faults) << what;
  EXPECT_EQ(read.mass, saved.mass) << what;
  EXPECT_NEAR(read.amount, saved.amount, 1e-9 * std::abs(saved.amount) + 1e-12) << what;
}

}  // namespace zilkmil::testing
