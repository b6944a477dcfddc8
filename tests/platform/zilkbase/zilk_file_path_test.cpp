// File paths are data: names with shell characters open as they are; dates come from the file.
#include "zilkbase/zilk_file_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <string>

#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_file_header.h"

namespace {

// Checks paths against real files in the test's temporary directory, then dates, file handles and
// header entries on their own. Names are built here with the process id, so runs at the same time
// do not use each other's files; tests that create a file remove it themselves. A pattern repeated
// throughout is to put a known value in an output, make a call that must fail and check that the
// value is still there.
std::string TempName(const std::string& leaf) {
  return ::testing::TempDir() + "zilk_" + std::to_string(::getpid()) + "_" + leaf;
}

TEST(ZILKFilePath, ShellCharactersAreJustNameCharacters) {
  // In a shell this name would start commands and pipes. It also holds a non-ASCII letter, so the
  // conversion to the native name is tested too.
  const std::string leaf = "a;b $(touch x) `c` |d& \xC3\xA9.x_t";
  const std::string name = TempName(leaf);
  const ZILKFilePath path{ZILKString(name.c_str())};
  ASSERT_TRUE(path.IsValid());
  EXPECT_FALSE(path.Exists());
  std::FILE* out = path.OpenFile("wb");
  ASSERT_NE(out, nullptr);
  std::fputs("part", out);
  std::fclose(out);
  EXPECT_TRUE(path.Exists());
  std::FILE* in = path.OpenFile("rb");
  ASSERT_NE(in, nullptr);
  // Four bytes are read into eight zeroed ones, so the text is terminated for the string
  // comparison.
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, 4, in), 4u);
  std::fclose(in);
  EXPECT_STREQ(text, "part");
  EXPECT_EQ(path.GetFileName(),
            ZILKString(("zilk_" + std::to_string(::getpid()) + "_" + leaf).c_str()));
  EXPECT_EQ(path.GetNativePath(), name);
  std::remove(name.c_str());
}

TEST(ZILKFilePath, RefusesInvalidPathsAndModes) {
  const ZILKFilePath empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.OpenFile("rb"), nullptr);
  // The length is given explicitly because the text would otherwise end at the null character. A
  // system call would stop there too and open a different file, "a".
  const ZILKFilePath withNull{ZILKString(L"a\0b", 3)};
  EXPECT_FALSE(withNull.IsValid());
  const ZILKFilePath real{ZILKString(TempName("mode").c_str())};
  // The path itself is valid, so the mode is what is refused: two access letters together, a
  // repeated b or plus sign, no access letter, or an extra letter.
  for (const char* mode : {"", "rw", "rbb", "r+b+", "x", "wbx"}) {
    EXPECT_EQ(real.OpenFile(mode), nullptr) << mode;
  }
  EXPECT_EQ(real.OpenFile(nullptr), nullptr);
  // This also shows that none of the refused modes above created the file.
  EXPECT_EQ(real.OpenFile("rb"), nullptr);  // does not exist
}

TEST(ZILKFilePath, LastModificationDate) {
  const std::string name = TempName("dated");
  std::FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  utimbuf times{};
  times.actime = times.modtime = 1700000000;  // 2023-11-14 22:13:20 UTC
  // Setting the time on the file makes the expected text independent of the clock. It is given in
  // UTC, so the local time zone must not affect it.
  ASSERT_EQ(::utime(name.c_str(), &times), 0);
  ZILKDate date;
  ASSERT_TRUE(ZILKFilePath(ZILKString(name.c_str())).GetLastModificationDate(date).IsSuccess());
  EXPECT_EQ(date.FormatDate(), ZILKString("2023-11-14 22:13:20"));
  std::remove(name.c_str());
  // The file has just been removed, so the next read fails and must leave this date unchanged.
  ZILKDate kept(2001, 2, 3);
  EXPECT_EQ(ZILKFilePath(ZILKString(name.c_str())).GetLastModificationDate(kept).Code(),
            zilk_result::kFileError);
  EXPECT_EQ(kept.FormatDate(), ZILKString("2001-02-03 00:00:00"));
  EXPECT_EQ(ZILKFilePath().GetLastModificationDate(kept).Code(), zilk_result::kNullArgument);
}

TEST(ZILKDate, ValidityAndFormat) {
  EXPECT_TRUE(ZILKDate(2024, 2, 29).IsValid());
  EXPECT_FALSE(ZILKDate(2023, 2, 29).IsValid());
  // Divisible by 100 but not by 400, so 1900 is not a leap year, although it is divisible by 4.
  EXPECT_FALSE(ZILKDate(1900, 2, 29).IsValid());
  EXPECT_FALSE(ZILKDate(2024, 13, 1).IsValid());
  // Hours run from 0 to 23.
  EXPECT_FALSE(ZILKDate(2024, 1, 1, 24).IsValid());
  EXPECT_TRUE(ZILKDate().FormatDate().IsEmpty());
  EXPECT_EQ(ZILKDate::FromTime(0).FormatDate(), ZILKString("1970-01-01 00:00:00"));
}

TEST(ZILKFile, HandleKeepsThePath) {
  ZILKFileHandle handle(new ZILKFile(ZILKFilePath(ZILKString("/tmp/part.x_t"))));
  ZILKFilePath path;
  ASSERT_TRUE(handle->GetFilePath(path).IsSuccess());
  EXPECT_EQ(path.GetPath(), ZILKString("/tmp/part.x_t"));
  ZILKFileHandle none(new ZILKFile(ZILKFilePath()));
  ZILKFilePath kept(ZILKString("keep"));
  // A file made with an empty path still exists as an object but refuses to give its path, and the
  // output keeps its text.
  EXPECT_EQ(none->GetFilePath(kept).Code(), zilk_result::kNullArgument);
  EXPECT_EQ(kept.GetPath(), ZILKString("keep"));
}

TEST(ZILKFileHeader, TextAndValueEntries) {
  ZILKFileHeader header;
  ASSERT_TRUE(header.SetText(ZILKFileHeader::VERSION, "35 0 1").IsSuccess());
  ASSERT_TRUE(header.SetValue(ZILKFileHeader::FILE_NAME, ZILKValue("/tmp/a.x_t")).IsSuccess());
  ASSERT_TRUE(header.SetText(ZILKFileHeader::VERSION, "36 0 0").IsSuccess());  // replaced
  // Setting VERSION again replaces its text without adding an entry, and the file name stays at
  // index 1, so entries keep the order in which they were first set.
  EXPECT_EQ(header.GetCount(), 2);
  ZILKString text;
  ASSERT_TRUE(header.GetText(ZILKFileHeader::VERSION, text).IsSuccess());
  EXPECT_EQ(text, ZILKString("36 0 0"));
  EXPECT_EQ(header.GetKey(1), ZILKString(ZILKFileHeader::FILE_NAME));
  EXPECT_EQ(header.GetText(ZILKFileHeader::MODIFICATION_DATE, text).Code(), zilk_result::kNotFound);
  ASSERT_TRUE(header.SetValue("Count", ZILKValue(3)).IsSuccess());
  // A number stored as a value is not converted to text. The entry exists, so the code differs
  // from the one for a missing key.
  EXPECT_EQ(header.GetText("Count", text).Code(), zilk_result::kInvalidValue);
  EXPECT_EQ(header.SetText("", "x").Code(), zilk_result::kNullArgument);
}

}  // namespace
