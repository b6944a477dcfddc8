// Native files that hold values outside the kernel's modelling size: every coordinate, length,
// tolerance and parameter read from a file is held to it, so that a model read with success never
// turns into an internal error in a later check or measurement.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::ReadBytes;
using zilkmil::testing::SaveBody;
using zilkmil::testing::TempFolder;
using zilkmil::testing::Utf16;
using zilkmil::testing::WriteBytes;

namespace {

// Sample models of the engine's data folder (an absolute path, wherever the test runs).
std::string MsSampleFile(const std::string& name) {
  return std::string(ZILK_OCCT_DATA_DIR) + "/" + name;
}

std::vector<std::string> MsTokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// The text file with one value replaced: value `index` (from the end when negative) of the first
// record of the kind, for geometry the first of the entity class and node class given.
std::string SetValue(const std::string& text, const std::string& kind, int entity_class,
                     int node_class, int index, const std::string& value) {
  std::istringstream in(text);
  std::string out, line;
  bool done = false;
  while (std::getline(in, line)) {
    std::vector<std::string> t = MsTokens(line);
    const bool match =
        !done && !t.empty() && t[0] == kind &&
        (entity_class == 0 || (t.size() > 3 && t[2] == std::to_string(entity_class) &&
                               (node_class == 0 || t[3] == std::to_string(node_class) ||
                                (t.size() > 4 && t[4] == std::to_string(node_class)))));
    if (match) {
      const int at = index < 0 ? static_cast<int>(t.size()) + index : index;
      EXPECT_TRUE(at > 1 && at < static_cast<int>(t.size())) << line;
      if (at > 1 && at < static_cast<int>(t.size())) t[at] = value;
      line.clear();
      for (size_t i = 0; i < t.size(); ++i) line += (i ? " " : "") + t[i];
      done = true;
    }
    out += line + "\n";
  }
  EXPECT_TRUE(done) << "no " << kind << " record of class " << entity_class;
  return out;
}

class ModelSizeFiles : public ZilkmilSession {
 protected:
  std::string SavedText(const std::string& brep) {
    int body = 0;
    EXPECT_EQ(ImportBrepFile(MsSampleFile(brep).c_str(), &body), kResultOk);
    const std::string path = folder_.File("saved.x_t");
    EXPECT_EQ(SaveBody(body, path, kFormatText), kResultOk);
    return ReadBytes(path);
  }
  // Reads the text as a file; on failure the session must be as before.
  ZILKMILResult ReadText(const std::string& text, int* body = nullptr) {
    const std::string path = folder_.File("patched.x_t");
    WriteBytes(path, text);
    const std::string before = test::DumpPartition(partition_);
    ZILKMILFileReadOpt opt;
    int n = -1;
    int* parts = nullptr;
    const std::u16string p = Utf16(path);
    const ZILKMILResult r = ZILKMILRead(p.c_str(), &opt, &n, &parts);
    if (r != kResultOk) {
      EXPECT_EQ(test::DumpPartition(partition_), before);
    }
    if (body) *body = n == 1 && parts ? parts[0] : 0;
    if (parts) {
      EXPECT_EQ(ZILKMILMemoryRelease(parts), kResultOk);
    }
    return r;
  }
  TempFolder folder_;
};

TEST_F(ModelSizeFiles, ValuesBeyondTheModellingSizeAreRefused) {
  const std::string text = SavedText("solid.brep");
  ASSERT_EQ(ReadText(text), kResultOk);
  // Geometry records: "geometry id class", then the node's class and values; a pcurve's node
  // follows its surface's id.
  struct Case {
    const char* what;
    const char* kind;
    int entity_class;
    int node_class;
    int index;
    const char* value;
  } cases[] = {
      {"point x at the largest double", "point", 0, 0, 2, "1e308"},
      {"point x beyond the cube", "point", 0, 0, 2, "2e6"},
      {"point z far below", "point", 0, 0, 4, "-3e6"},
      {"vertex tolerance", "vertex", 0, 0, 4, "1e300"},
      {"edge tolerance", "edge", 0, 0, -4, "1e300"},
      {"edge range", "edge", 0, 0, -1, "1e300"},
      {"circle centre", "geometry", kClassCircle, kClassCircle, 4, "1e308"},
      {"circle radius", "geometry", kClassCircle, kClassCircle, 13, "1e308"},
      {"cylinder location", "geometry", kClassCylinder, kClassCylinder, 5, "-1e308"},
      {"cylinder radius", "geometry", kClassCylinder, kClassCylinder, 14, "1e200"},
      {"plane location", "geometry", kClassPlane, kClassPlane, 6, "5e6"},
      {"pcurve line location", "geometry", kClassPCurve, kClassLine, 5, "1e308"},
  };
  for (const Case& c : cases) {
    const std::string patched =
        SetValue(text, c.kind, c.entity_class, c.node_class, c.index, c.value);
    EXPECT_EQ(ReadText(patched), kResultOutsideSizeBox) << c.what;
  }
}

// An instance's translation places its part: beyond the modelling size it is refused too.
TEST_F(ModelSizeFiles, InstanceTranslationsBeyondTheSizeAreRefused) {
  auto file = [](const std::string& x) {
    return "ZILKMIL TRANSMIT FILE\nformat 0 version 35 1 0 0 0 0 records 6\n"
           "schema 0 5 0 1 11 1 12 1 13 1 17 1\nassembly 1 1 3\nassembly 2 0\n"
           "instance 3 1 2 4\ntransform 4 1 0 0 " +
           x + " 0 1 0 0 0 0 1 0 0 0 0 1\nparts 0 1 1\n";
  };
  EXPECT_EQ(ReadText(file("5")), kResultOk);
  EXPECT_EQ(ReadText(file("-1e6")), kResultOk);
  EXPECT_EQ(ReadText(file("2e6")), kResultOutsideSizeBox);
  EXPECT_EQ(ReadText(file("1e308")), kResultOutsideSizeBox);
}

// A point moved far, yet inside the modelling size: the body reads, and its check and mass
// properties answer as they do for any body whose vertex is off its faces, never with an internal
// error.
TEST_F(ModelSizeFiles, AFarPointInsideTheSizeReadsAndNeverMakesAnInternalError) {
  const std::string text = SavedText("wedge_ok.brep");
  for (const char* x : {"9.9e5", "-1e6"}) {
    int body = 0;
    ASSERT_EQ(ReadText(SetValue(text, "point", 0, 0, 2, x), &body), kResultOk) << x;
    ZILKMILBodyCheckOpt options;
    int n = -1;
    ZILKMILCheckError* faults = nullptr;
    EXPECT_NE(ZILKMILCheckBody(body, &options, &n, &faults), kResultInternalError) << x;
    if (faults) {
      EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
    }
    ZILKMILTplgyMassPropsOpt mass_options;
    double amount = 0, mass = 0, periphery = 0, inertia[9];
    ZILKMILVector centre;
    const ZILKMILResult r = ZILKMILGetMassProps(1, &body, 1.0, &mass_options, &amount, &mass,
                                                &centre, inertia, &periphery, 1);
    EXPECT_NE(r, kResultInternalError) << x;
  }
}

}  // namespace
