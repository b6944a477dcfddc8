// Hostile native files: every one ends in a result code with nothing left in the session and
// nothing leaked (the fixture checks the arrays): truncations at every length, random bytes,
// huge counts in tiny files, dangling references, ownership that disagrees, cycles and wrong
// format codes. A small hand-written file that reads well is the control of each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::MakeBox;
using zilkmil::testing::ReadBytes;
using zilkmil::testing::TempFolder;
using zilkmil::testing::Utf16;
using zilkmil::testing::WriteBytes;

namespace {
std::string TextFile(int records, const std::string& lines, int format = 0, int major = 35) {
  return "ZILKMIL TRANSMIT FILE\nformat " + std::to_string(format) + " version " +
         std::to_string(major) + " 1 0 0 0 0 records " + std::to_string(records) + "\n" + lines;
}

// A body with one face bounded by one ring edge.
const char kFaceKinds[] = "schema 0 9 0 1 2 1 3 1 4 1 5 1 6 1 7 1 8 1 17 1\n";
const char kFaceRecords[] =
    "body 1 0 1 2\n"
    "region 2 1 0 1 3\n"
    "shell 3 1 2 1 4 1 0 0\n"
    "face 4 1 3 0 1 5 0 1\n"
    "loop 5 1 4 1 6 0\n"
    "coedge 6 1 5 7 1 0\n"
    "edge 7 1 0 0 1 6 0 0 1 0\n"
    "parts 0 1 1\n";

// Two assemblies, the first placing the second.
const char kAssemblyKinds[] = "schema 0 4 0 1 12 1 13 1 17 1\n";
const char kAssemblyRecords[] =
    "assembly 1 1 3\n"
    "assembly 2 0\n"
    "instance 3 1 2 0\n"
    "parts 0 1 1\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
}  // namespace

class HostileFiles : public ZilkmilSession {
 protected:
  // Reads the bytes as a file in the format; the session must be as before when it fails.
  ZILKMILResult ReadAs(const std::string& bytes, int format = kFormatText) {
    const std::string path = folder_.File("hostile");
    WriteBytes(path, bytes);
    const std::string before = test::DumpPartition(partition_) + test::DumpPartition(0);
    ZILKMILFileReadOpt opt;
    opt.format = format;
    opt.retry = 1;
    int n = -1;
    int* parts = nullptr;
    const std::u16string p = Utf16(path);
    const ZILKMILResult r = ZILKMILRead(p.c_str(), &opt, &n, &parts);
    if (r != kResultOk) {
      EXPECT_EQ(n, -1);
      EXPECT_EQ(parts, nullptr);
      EXPECT_EQ(test::DumpPartition(partition_) + test::DumpPartition(0), before)
          << "a failed read left something behind";
    } else if (parts) {
      EXPECT_EQ(ZILKMILMemoryRelease(parts), kResultOk);
    }
    return r;
  }
  TempFolder folder_;
};

// A definition alone (a file may carry definitions no attribute uses).
const char kDefinitionOnly[] = "schema 0 3 0 1 1 1 17 1\nattdef 1 1:A 0 0 1 9 0:\nparts 0 0\n";

TEST_F(HostileFiles, HandWrittenControlsRead) {
  EXPECT_EQ(ReadAs(TextFile(3, kDefinitionOnly)), kResultOk);
  EXPECT_EQ(ReadAs(TextFile(9, std::string(kFaceKinds) + kFaceRecords)), kResultOk);
  EXPECT_EQ(ReadAs(TextFile(5, std::string(kAssemblyKinds) + kAssemblyRecords)), kResultOk);
}

TEST_F(HostileFiles, BrokenReferencesOwnershipAndCyclesAreRefused) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
  } face_cases[] = {
      {"dangling edge", "coedge 6 1 5 7", "coedge 6 1 5 99"},
      {"reference to a record of the wrong kind", "coedge 6 1 5 7", "coedge 6 1 5 4"},
      {"part that is a region", "parts 0 1 1", "parts 0 1 2"},
      {"part listed twice", "parts 0 1 1", "parts 0 2 1 1"},
      {"face that names another shell", "face 4 1 3 0", "face 4 1 0 3"},
      {"loop owned by a face that does not list it", "loop 5 1 4", "loop 5 1 1"},
      {"coedge listed twice", "loop 5 1 4 1 6 0", "loop 5 1 4 2 6 6 0"},
      {"edge that does not list its coedge", "edge 7 1 0 0 1 6", "edge 7 1 0 0 0 0 0"},
      {"negative tolerance", "1 0\nparts", "1 -1\nparts"},
      {"tolerance that is not a number", "1 0\nparts", "1 nan\nparts"},
      {"duplicate id", "loop 5 1", "loop 4 1"},
      {"record no part reaches", "body 1 0 1 2", "body 1 0 0"},
      {"flag that is not 0 or 1", "coedge 6 1 5 7 1", "coedge 6 1 5 7 2"},
      {"undeclared kind", "7 1 8 1 17 1", "7 1 17 1 17 1"},
      {"record version from the future", "5 1 6 1", "5 2 6 1"},
      {"trailing bytes", "parts 0 1 1\n", "parts 0 1 1\nx"},
  };
  const std::string face = std::string(kFaceKinds) + kFaceRecords;
  for (const Case& c : face_cases)
    EXPECT_EQ(ReadAs(TextFile(9, Replace(face, c.from, c.to))), kResultFileCorrupt) << c.what;

  const std::string assembly = std::string(kAssemblyKinds) + kAssemblyRecords;
  Case assembly_cases[] = {
      {"instance of a missing part", "instance 3 1 2 0", "instance 3 1 9 0"},
      {"instance of a missing transform", "instance 3 1 2 0", "instance 3 1 2 7"},
      {"instance owned by the other assembly", "instance 3 1 2 0", "instance 3 2 2 0"},
      {"assembly placing itself", "instance 3 1 2 0", "instance 3 1 1 0"},
      {"two assemblies placing each other", "assembly 2 0", "assembly 2 1 3"},
  };
  for (const Case& c : assembly_cases)
    EXPECT_EQ(ReadAs(TextFile(5, Replace(assembly, c.from, c.to))), kResultFileCorrupt) << c.what;
  // A cycle through two instances.
  const std::string cycle =
      "schema 0 4 0 1 12 1 13 1 17 1\nassembly 1 1 3\nassembly 2 1 4\ninstance 3 1 2 0\n"
      "instance 4 2 1 0\nparts 0 1 1\n";
  EXPECT_EQ(ReadAs(TextFile(6, cycle)), kResultFileCorrupt);
}

TEST_F(HostileFiles, HugeCountsInTinyFilesFailBeforeAllocating) {
  const std::string face = std::string(kFaceKinds) + kFaceRecords;
  struct Case {
    const char* what;
    std::string bytes;
    int format;
  } cases[] = {
      {"record count", TextFile(2000000000, face), kFormatText},
      {"schema count", TextFile(9, Replace(face, "schema 0 9", "schema 0 999999999")), 0},
      {"list count", TextFile(9, Replace(face, "body 1 0 1 2", "body 1 0 2147483647 2")), 0},
      {"negative count", TextFile(9, Replace(face, "body 1 0 1 2", "body 1 0 -1 2")), 0},
      {"string length", TextFile(3, Replace(kDefinitionOnly, "1:A", "999999999:A")), 0},
      {"field name length", TextFile(3, Replace(kDefinitionOnly, "9 0:", "9 99999999:")), 0},
      {"binary record count",
       std::string("ZILKMILB\1\0\0\0#\0\0\0\1\0\0\0", 20) + std::string(16, '\0') +
           std::string("\xff\xff\xff\x7f", 4),
       kFormatBinary},
      {"too many digits", TextFile(9, Replace(face, "body 1 0 1 2", "body 1 0 00000000001 2")), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAs(c.bytes, c.format), kResultFileCorrupt) << c.what;

  // A binary record whose payload length runs past the end of the file.
  TempFolder folder;
  const std::string path = folder.File("box.x_b");
  ZILKMILFileSaveOpt opt;
  opt.mode = kFormatBinary;
  const int box = MakeBox();
  const std::u16string p = Utf16(path);
  ASSERT_EQ(ZILKMILSave(1, &box, p.c_str(), &opt), kResultOk);
  std::string bytes = ReadBytes(path);
  for (size_t i = 46; i < 50; ++i) bytes[i] = '\xff';  // the schema record's payload length
  EXPECT_EQ(ReadAs(bytes, kFormatBinary), kResultFileCorrupt);
}

TEST_F(HostileFiles, WrongFormatCodesAreRefused) {
  const std::string face = std::string(kFaceKinds) + kFaceRecords;
  // A header that contradicts itself is no native file; a good one of the other form is.
  EXPECT_EQ(ReadAs(TextFile(9, face, 7)), kResultFileCorrupt);
  EXPECT_EQ(ReadAs(TextFile(9, face, 1)), kResultFileCorrupt);  // a text file that claims binary
  EXPECT_EQ(ReadAs(TextFile(9, face), kFormatBinary), kResultFileWrongFormat);
  EXPECT_EQ(ReadAs(TextFile(9, face), kFormatNeutral), kResultFileWrongFormat);
  EXPECT_EQ(ReadAs(TextFile(9, face, 0, 36)), kResultFileVersionUnknown);  // newer than the kernel
  EXPECT_EQ(ReadAs(TextFile(9, face, 0, 11)), kResultFileVersionUnknown);  // older than any
  // A major version whose file version does not fit an int (found by the fuzz replay).
  EXPECT_EQ(ReadAs(TextFile(9, face, 0, 999999999)), kResultFileVersionUnknown);
  EXPECT_EQ(ReadAs(TextFile(9, face, 0, 30)), kResultOk);  // older: read on the retry
}

TEST_F(HostileFiles, TruncatedAtEveryLengthAndRandomBytes) {
  TempFolder folder;
  // The small hand-written body, saved in both forms.
  ASSERT_EQ(ReadAs(TextFile(9, std::string(kFaceKinds) + kFaceRecords)), kResultOk);
  int n = 0;
  int* bodies = nullptr;
  ASSERT_EQ(ZILKMILPartitionAskBodies(partition_, &n, &bodies), kResultOk);
  ASSERT_EQ(n, 1);
  const int box = bodies[0];
  EXPECT_EQ(ZILKMILMemoryRelease(bodies), kResultOk);
  for (int format : {kFormatText, kFormatBinary}) {
    const std::string path = folder.File("box" + std::to_string(format));
    ZILKMILFileSaveOpt opt;
    opt.mode = format;
    const std::u16string p = Utf16(path);
    ASSERT_EQ(ZILKMILSave(1, &box, p.c_str(), &opt), kResultOk);
    const std::string whole = ReadBytes(path);
    for (size_t length = 0; length < whole.size(); ++length)
      ASSERT_EQ(ReadAs(whole.substr(0, length), format), kResultFileCorrupt) << "length " << length;
    EXPECT_EQ(ReadAs(whole, format), kResultOk);
  }
  std::mt19937 random(20261214);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 400, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (i % 2) bytes = TextFile(static_cast<int>(random() % 50), bytes);
    EXPECT_EQ(ReadAs(bytes, i % 2 ? kFormatText : kFormatBinary), kResultFileCorrupt);
  }
}

// Binary files keep their records after the schema in the compact layout (variable-length
// integers): every byte of it may be broken, and each broken file either reads whole or is
// refused with nothing loaded, never anything else. A codec the kernel does not know is refused.
TEST_F(HostileFiles, EveryBrokenByteOfCompactRecordsIsRefusedOrReadWhole) {
  TempFolder folder;
  const std::string path = folder.File("box.x_b");
  ZILKMILFileSaveOpt opt;
  opt.mode = kFormatBinary;
  int box = MakeBox();
  const std::u16string p = Utf16(path);
  ASSERT_EQ(ZILKMILSave(1, &box, p.c_str(), &opt), kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &box), kResultOk);
  const std::string whole = ReadBytes(path);
  // The header (40 bytes), then the schema record in the fixed layout: kind, id, payload length.
  const size_t schema_length =
      static_cast<unsigned char>(whole[46]) + 256 * static_cast<unsigned char>(whole[47]);
  const size_t compact = 50 + schema_length;
  ASSERT_LT(compact, whole.size());
  auto read_and_clear = [&](const std::string& bytes) {
    const ZILKMILResult r = ReadAs(bytes, kFormatBinary);
    int n = 0;
    int* bodies = nullptr;
    EXPECT_EQ(ZILKMILPartitionAskBodies(partition_, &n, &bodies), kResultOk);
    if (n > 0) {
      EXPECT_EQ(ZILKMILDeleteEntity(n, bodies), kResultOk);
    }
    if (bodies) {
      EXPECT_EQ(ZILKMILMemoryRelease(bodies), kResultOk);
    }
    return r;
  };
  ASSERT_EQ(read_and_clear(whole), kResultOk);
  // Two hundred positions spread over the records (each read writes a file: every byte would
  // take seconds), the first records' headers and values byte by byte.
  const size_t stride = std::max<size_t>(1, (whole.size() - compact) / 200);
  for (size_t at = compact; at < whole.size(); at += at < compact + 64 ? 1 : stride) {
    for (unsigned char value : {0x80, 0xff}) {
      std::string bytes = whole;
      if (static_cast<unsigned char>(bytes[at]) == value) continue;
      bytes[at] = static_cast<char>(value);
      const ZILKMILResult r = read_and_clear(bytes);
      EXPECT_TRUE(r == kResultOk || r == kResultFileCorrupt || r == kResultOutsideSizeBox)
          << "byte " << at << " set to " << int{value} << ": " << r;
    }
  }
  // The schema's codec entry (kind 18) asking for a layout no kernel wrote.
  std::string unknown = whole;
  bool found = false;
  for (size_t at = 54; at + 8 <= compact; at += 8)
    if (unknown[at] == 18 && unknown[at + 4] == 2) {
      unknown[at + 4] = 3;
      found = true;
    }
  ASSERT_TRUE(found);
  EXPECT_EQ(read_and_clear(unknown), kResultFileCorrupt);
}

// An edge's kept range that runs against the edge's sense on its curve is no edge: the file as
// saved reads, the edit is refused with the reader's refusal and leaves nothing behind; the same
// range on an edge that runs against its curve reads.
TEST_F(HostileFiles, ReversedEdgeRangesAreRefused) {
  int body = 0;
  ASSERT_EQ(ImportBrepFile(zilktest::KernelModel("torus_r10_r3.brep").c_str(), &body), kResultOk);
  const std::string path = folder_.File("torus.x_t");
  ASSERT_EQ(zilkmil::testing::SaveBody(body, path, 0), kResultOk);
  const std::string saved = ReadBytes(path);
  EXPECT_EQ(ReadAs(saved), kResultOk);
  // The first ring edge runs with its circle over [0, 2 pi].
  const std::string reversed =
      Replace(saved, "0 20 1 0 1 0 6.28318530717959\n", "0 20 1 0 1 6.28318530717959 0\n");
  EXPECT_EQ(ReadAs(reversed), kResultFileCorrupt);
  const std::string against =
      Replace(saved, "0 20 1 0 1 0 6.28318530717959\n", "0 20 0 0 1 6.28318530717959 0\n");
  EXPECT_EQ(ReadAs(against), kResultOk) << "a range falling along an edge against its curve";
}
