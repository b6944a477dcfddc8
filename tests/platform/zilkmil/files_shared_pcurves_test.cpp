// Pcurves written once: a pcurve whose 2D curve repeats an earlier pcurve's of the file refers to
// that record (the second of two copies of a capped cylinder side by side shares all six, and each
// cap's circle repeats the first cap's in its plane), the body reads back
// the same in both forms, files from before (geometry records of version 4, each pcurve written
// out) still read, and a reference that names no earlier pcurve loads nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "zilktest/file_test_support.h"
#include "zilktest/kept_face_spans.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::CheckFaults;
using zilkmil::testing::ListOf;
using zilkmil::testing::MassAmount;
using zilkmil::testing::ReadBytes;
using zilkmil::testing::ReadParts;
using zilkmil::testing::SaveBody;
using zilkmil::testing::TempFolder;
using zilkmil::testing::WriteBytes;
using zilktest::ExpectKeptSpansAsMeasured;
using zilktest::KernelModel;

namespace {

// Written by the writer of geometry record version 4: two capped cylinders (radius 3, height 20)
// 50 apart along x in one body, every pcurve of the second a value-for-value copy of the first's.
constexpr char kOldPair[] = "cylinder_pair_geometry_v4";

// Pcurve records of a text file ("geometry <id> 337 <surface> ..."), or only those that refer to
// an earlier record ("geometry <id> 337 <surface> 404 <earlier id>").
int CountPCurves(const std::string& text, bool shared_only) {
  const std::regex pcurve("^geometry [0-9]+ 337 [0-9]+ (.*)$");
  const std::regex shared("^404 [0-9]+$");
  std::istringstream lines(text);
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, pcurve)) continue;
    if (!shared_only || std::regex_match(m[1].str(), shared)) ++n;
  }
  return n;
}

class SharedPCurves : public ZilkmilSession {
 protected:
  // The body of the old file in the form, with what a round trip must keep.
  int ReadOld(int format) {
    const std::string name = std::string(kOldPair) + (format == kFormatText ? ".x_t" : ".x_b");
    const std::vector<int> parts = ReadParts(KernelModel(name), format);
    EXPECT_EQ(parts.size(), 1u) << name;
    return parts.empty() ? 0 : parts[0];
  }
  void ExpectSameBody(int read, int reference, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(ListOf(ZILKMILBodyGetFaces, read).size(),
              ListOf(ZILKMILBodyGetFaces, reference).size());
    EXPECT_EQ(ListOf(ZILKMILBodyGetEdges, read).size(),
              ListOf(ZILKMILBodyGetEdges, reference).size());
    EXPECT_EQ(CheckFaults(read), CheckFaults(reference));
    const double volume = MassAmount(reference);
    EXPECT_NEAR(MassAmount(read), volume, volume * 1e-9);
    ExpectKeptSpansAsMeasured(read, true, what);
  }
  TempFolder folder_;
};

TEST_F(SharedPCurves, CopiesShareTheirPCurvesAndReadBackTheSame) {
  const int old_body = ReadOld(kFormatText);
  ASSERT_NE(old_body, 0);
  // The old file: two solids of three faces, both volumes (pi 9 20 each), spans kept.
  EXPECT_NEAR(MassAmount(old_body), 2 * 180 * M_PI, 1e-6);
  ExpectKeptSpansAsMeasured(old_body, true, "the old text file");
  const std::string old_text = ReadBytes(KernelModel(std::string(kOldPair) + ".x_t"));
  ASSERT_EQ(CountPCurves(old_text, false), 12);
  EXPECT_EQ(CountPCurves(old_text, true), 0);

  for (int format : {kFormatText, kFormatBinary}) {
    const std::string path = folder_.File("pair" + std::to_string(format));
    ASSERT_EQ(SaveBody(old_body, path, format), kResultOk);
    const std::string bytes = ReadBytes(path);
    if (format == kFormatText) {
      EXPECT_EQ(CountPCurves(bytes, false), 12);
      // The second copy's six, and the first copy's second cap circle.
      EXPECT_EQ(CountPCurves(bytes, true), 7) << "repeated pcurves refer to the first";
    } else {
      const std::string old_binary = ReadBytes(KernelModel(std::string(kOldPair) + ".x_b"));
      EXPECT_LT(bytes.size(), old_binary.size());
    }
    const std::vector<int> parts = ReadParts(path, format);
    ASSERT_EQ(parts.size(), 1u);
    ExpectSameBody(parts[0], old_body, format == kFormatText ? "text" : "binary");
    // A body read with shared pcurves saves the same way again.
    const std::string again = folder_.File("again" + std::to_string(format));
    ASSERT_EQ(SaveBody(parts[0], again, format), kResultOk);
    EXPECT_EQ(ReadBytes(again).size(), bytes.size());
  }
}

TEST_F(SharedPCurves, OldBinaryFileStillReads) {
  const int text_body = ReadOld(kFormatText);
  const int binary_body = ReadOld(kFormatBinary);
  ASSERT_NE(text_body, 0);
  ASSERT_NE(binary_body, 0);
  ExpectSameBody(binary_body, text_body, "the old binary file");
}

// A reference must name an earlier pcurve record of the file, and only records of version 5 may
// hold one: anything else is refused with nothing loaded.
TEST_F(SharedPCurves, ReferencesToNoEarlierPCurveLoadNothing) {
  const int body = ReadOld(kFormatText);
  ASSERT_NE(body, 0);
  const std::string path = folder_.File("good");
  ASSERT_EQ(SaveBody(body, path, kFormatText), kResultOk);
  const std::string text = ReadBytes(path);
  std::smatch m;
  const std::regex shared("\ngeometry ([0-9]+) 337 ([0-9]+) 404 ([0-9]+)\n");
  ASSERT_TRUE(std::regex_search(text, m, shared));
  const std::string own = m[1], surface = m[2], first = m[3];
  const std::string head = "\ngeometry " + own + " 337 " + surface + " 404 ";
  const size_t at = text.find(head + first + "\n");
  ASSERT_NE(at, std::string::npos);
  auto with = [&](const std::string& target) {
    std::string bad = text;
    bad.replace(at + head.size(), first.size(), target);
    return bad;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string old_schema = text;
  const size_t schema = old_schema.find(" 16 5 ");
  ASSERT_NE(schema, std::string::npos);
  old_schema.replace(schema, 6, " 16 4 ");
  const Case cases[] = {
      {"itself", with(own)},
      {"a later record", with(std::to_string(std::stoi(own) + 1))},
      {"a surface record", with(surface)},
      {"no record", with("0")},
      {"beyond the file", with("999999")},
      {"in a file of version-4 geometry records", old_schema},
  };
  const std::string before = test::DumpPartition(partition_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bad = folder_.File("bad");
    WriteBytes(bad, c.bytes);
    ZILKMILResult r = kResultOk;
    EXPECT_TRUE(ReadParts(bad, kFormatText, &r).empty());
    EXPECT_EQ(r, kResultFileCorrupt);
    EXPECT_EQ(test::DumpPartition(partition_), before) << "nothing half-loaded";
  }
  EXPECT_EQ(ReadParts(path, kFormatText).size(), 1u);
}

}  // namespace
