// Edge parameter ranges kept in the store: files of the layout before them read with the ranges
// found once at reading; a round trip through either form keeps every range to the bit; a
// milestone brings ranges back with the rest of the partition; an edge whose curve changes
// forgets its range and takes the one its vertices give.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::CheckFaults;
using zilkmil::testing::ListOf;
using zilkmil::testing::ReadBytes;
using zilkmil::testing::ReadParts;
using zilkmil::testing::SaveBody;
using zilkmil::testing::TempFolder;
using zilkmil::testing::WriteBytes;

namespace {

struct Range {
  ZILKMILResult result = kResultOk;
  double low = 0.0, high = 0.0;
  bool operator==(const Range& o) const {
    return result == o.result && low == o.low && high == o.high;
  }
};

// Every edge's domain, in the body's edge order (an edge without a curve answers a failure).
std::vector<Range> Ranges(int body) {
  std::vector<Range> out;
  for (int edge : ListOf(ZILKMILBodyGetEdges, body)) {
    ZILKMILDomain d;
    Range r;
    r.result = ZILKMILEdgeGetDomain(edge, &d);
    r.low = d.low;
    r.high = d.high;
    out.push_back(r);
  }
  return out;
}

// The edge records of the partition's dump that keep no range.
int EdgesWithoutRange(int partition) {
  const std::string dump = test::DumpPartition(partition);
  int without = 0;
  for (size_t at = dump.find(" edge body="); at != std::string::npos;
       at = dump.find(" edge body=", at + 1)) {
    const std::string line = dump.substr(at, dump.find('\n', at) - at);
    if (line.find(" range=") == std::string::npos) ++without;
  }
  return without;
}

std::string SampleFile(const std::string& name) {
  return std::string(ZILK_OCCT_DATA_DIR) + "/" + name;
}

class EdgeRanges : public ZilkmilSession {
 protected:
  int RoundTrip(int body, int format) {
    const std::string path = folder_.File("body" + std::to_string(format));
    EXPECT_EQ(SaveBody(body, path, format), kResultOk);
    const std::vector<int> parts = ReadParts(path, format);
    EXPECT_EQ(parts.size(), 1u);
    return parts.empty() ? 0 : parts[0];
  }
  int Milestone() {
    int m = 0;
    EXPECT_EQ(ZILKMILPartitionMakeMilestone(partition_, &m), kResultOk);
    return m;
  }
  ZILKMILResult Goto(int milestone) {
    int n1 = 0, n2 = 0, n3 = 0;
    int *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
    const ZILKMILResult r = ZILKMILMilestoneGoto(milestone, &n1, &a1, &n2, &a2, &n3, &a3);
    for (int* a : {a1, a2, a3})
      if (a) {
        EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
      }
    return r;
  }
  TempFolder folder_;
};

// Files written before edges kept ranges (their edge records are of the first layout): every
// edge comes in with the range a conversion finds for it, and a save and read keeps exactly those.
TEST_F(EdgeRanges, OlderFilesReadWithTheirRangesFoundOnce) {
  for (const char* name : {"sheets_v2.x_t", "sheets_v2.x_b"}) {
    SCOPED_TRACE(name);
    const int format = std::string(name).back() == 't' ? kFormatText : kFormatBinary;
    ZILKMILResult result = kResultOk;
    const std::vector<int> parts = ReadParts(zilktest::KernelModel(name), format, &result);
    ASSERT_EQ(result, kResultOk);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(EdgesWithoutRange(partition_), 0);
    for (int body : parts) {
      const std::vector<Range> found = Ranges(body);
      for (const Range& r : found) {
        if (r.result == kResultOk) {
          EXPECT_LT(r.low, r.high);
        }
      }
      const size_t faults = CheckFaults(body);
      for (int again : {kFormatText, kFormatBinary}) {
        const int back = RoundTrip(body, again);
        EXPECT_EQ(Ranges(back), found) << again;
        EXPECT_EQ(CheckFaults(back), faults) << again;
        ASSERT_EQ(ZILKMILDeleteEntity(1, &back), kResultOk);
      }
    }
    ASSERT_EQ(ZILKMILDeleteEntity(static_cast<int>(parts.size()), parts.data()), kResultOk);
  }
}

// Models whose ranges cannot be found again from their vertices (a vertex off its B-spline's or
// trimmed curve's end): the ranges the import kept come back from each form to the bit, and the
// body checks as it did.
TEST_F(EdgeRanges, RoundTripsKeepEveryRangeExactly) {
  for (const char* name : {"CrankArm.brep", "face2.brep", "Pump_Nut.brep"}) {
    SCOPED_TRACE(name);
    int body = 0;
    ASSERT_EQ(ImportBrepFile(SampleFile(name).c_str(), &body), kResultOk);
    EXPECT_EQ(EdgesWithoutRange(partition_), 0);
    const std::vector<Range> kept = Ranges(body);
    const size_t faults = CheckFaults(body);
    for (int format : {kFormatText, kFormatBinary}) {
      const int back = RoundTrip(body, format);
      EXPECT_EQ(Ranges(back), kept) << format;
      EXPECT_EQ(CheckFaults(back), faults) << format;
    }
  }
}

// A milestone restores ranges with everything else: a reversed edge (its range swaps ends) and a
// transformed body (every range written again by the engine) come back as they were.
TEST_F(EdgeRanges, MilestonesBringRangesBack) {
  int body = 0;
  ASSERT_EQ(ImportBrepFile(zilktest::KernelModel("cylinder_r3_h20.brep").c_str(), &body),
            kResultOk);
  const std::vector<Range> kept = Ranges(body);
  const int m = Milestone();
  const std::string before = test::DumpPartition(partition_);

  const std::vector<int> edges = ListOf(ZILKMILBodyGetEdges, body);
  ASSERT_FALSE(edges.empty());
  ASSERT_EQ(ZILKMILReverseEdge(edges[0]), kResultOk);
  EXPECT_EQ(Ranges(body), kept) << "a reversed edge spans the same parameters";
  ZILKMILMorphDef scale;
  scale.matrix[0][0] = scale.matrix[1][1] = scale.matrix[2][2] = 2.0;
  scale.matrix[0][3] = 7.0;
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&scale, &transform), kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(body, transform, 1e-6), kResultOk);
  EXPECT_NE(test::DumpPartition(partition_), before);

  ASSERT_EQ(Goto(m), kResultOk);
  EXPECT_EQ(test::DumpPartition(partition_), before);
  EXPECT_EQ(Ranges(body), kept);
  EXPECT_EQ(CheckFaults(body), 0u);
}

// An edge given another curve forgets the range it kept: the new curve's parameters of its
// vertices answer, and the check finds the edge sound. Each case is one line parametrisation.
TEST_F(EdgeRanges, AnEdgeGivenAnotherCurveTakesItsRangeFromItsVertices) {
  struct Case {
    const char* what;
    ZILKMILVector location;
    ZILKMILVector direction;
    double low, high;
  } cases[] = {
      {"the same line", {0, 0, 0}, {1, 0, 0}, 0.0, 10.0},
      {"its origin moved back", {-5, 0, 0}, {1, 0, 0}, 5.0, 15.0},
      {"its origin moved on", {4, 0, 0}, {1, 0, 0}, -4.0, 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZILKMILLineDef def;
    def.location = {0, 0, 0};
    def.direction = {1, 0, 0};
    int line = 0, body = 0;
    ASSERT_EQ(ZILKMILCreateLine(&def, &line), kResultOk);
    ASSERT_EQ(ZILKMILCreateWireBodyFromCurve(line, ZILKMILDomain{0.0, 10.0}, &body), kResultOk);
    const std::vector<int> edges = ListOf(ZILKMILBodyGetEdges, body);
    ASSERT_EQ(edges.size(), 1u);
    def.location = c.location;
    def.direction = c.direction;
    int other = 0;
    ASSERT_EQ(ZILKMILCreateLine(&def, &other), kResultOk);
    ASSERT_EQ(ZILKMILEdgeAttachCurves(1, &edges[0], &other), kResultOk);
    ZILKMILDomain d;
    ASSERT_EQ(ZILKMILEdgeGetDomain(edges[0], &d), kResultOk);
    EXPECT_NEAR(d.low, c.low, 1e-9);
    EXPECT_NEAR(d.high, c.high, 1e-9);
    EXPECT_EQ(CheckFaults(body), 0u);
    // A round trip answers the same.
    const int back = RoundTrip(body, kFormatBinary);
    ASSERT_EQ(Ranges(back).size(), 1u);
    EXPECT_NEAR(Ranges(back)[0].low, c.low, 1e-9);
  }
}

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// The text file with the kept range of the first edge on a curve of the class replaced by the
// values given ("edge id body v0 v1 n coedges.. wire curve sense tolerance kept low high").
std::string SetEdgeRange(const std::string& text, int curve_class,
                         const std::vector<std::string>& values) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  std::vector<std::string> curves;  // ids of geometry records of the class
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> t = Tokens(line);
    if (t.size() > 2 && t[0] == "geometry" && t[2] == std::to_string(curve_class))
      curves.push_back(t[1]);
    lines.push_back(line);
  }
  std::string out;
  bool done = false;
  for (std::string& line : lines) {
    std::vector<std::string> t = Tokens(line);
    if (!done && t.size() > 8 && t[0] == "edge" && t[t.size() - 3] == "1" &&
        std::find(curves.begin(), curves.end(), t[t.size() - 6]) != curves.end()) {
      t.resize(t.size() - 3);
      t.insert(t.end(), values.begin(), values.end());
      line.clear();
      for (size_t i = 0; i < t.size(); ++i) line += (i ? " " : "") + t[i];
      done = true;
    }
    out += line + "\n";
  }
  EXPECT_TRUE(done) << "no edge with a kept range on a curve of class " << curve_class;
  return out;
}

}  // namespace

// Kept ranges read from a file are held to their curves: one a circle cannot run over (longer
// than a turn), empty, or not a flag and two parameters is a corrupt file; parameters beyond the
// modelling size are a model the kernel does not hold. Nothing is loaded either way.
TEST_F(EdgeRanges, RangesACurveCannotHoldAreRefused) {
  int body = 0;
  ASSERT_EQ(ImportBrepFile(zilktest::KernelModel("cylinder_r3_h20.brep").c_str(), &body),
            kResultOk);
  const std::string path = folder_.File("good.x_t");
  ASSERT_EQ(SaveBody(body, path, kFormatText), kResultOk);
  const std::string text = ReadBytes(path);
  struct Case {
    const char* what;
    std::vector<std::string> values;
    ZILKMILResult expected;
  } cases[] = {
      {"no range kept", {"0"}, kResultOk},
      {"more than one turn", {"1", "0", "7"}, kResultFileCorrupt},
      {"an empty range", {"1", "2", "2"}, kResultFileCorrupt},
      {"a flag that is none", {"2", "0", "1"}, kResultFileCorrupt},
      {"a parameter not finite", {"1", "0", "nan"}, kResultFileCorrupt},
      {"a parameter beyond the size", {"1", "-1e300", "1"}, kResultOutsideSizeBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string patched = folder_.File("patched.x_t");
    WriteBytes(patched, SetEdgeRange(text, kClassCircle, c.values));
    const std::string before = test::DumpPartition(partition_);
    ZILKMILResult result = kResultOk;
    const std::vector<int> parts = ReadParts(patched, kFormatText, &result);
    EXPECT_EQ(result, c.expected);
    if (result != kResultOk) {
      EXPECT_TRUE(parts.empty());
      EXPECT_EQ(test::DumpPartition(partition_), before) << "nothing half-loaded";
    } else {
      ASSERT_EQ(parts.size(), 1u);
      EXPECT_EQ(CheckFaults(parts[0]), 0u);
    }
  }
}
