// The file system side of native files: UTF-16 paths, whole-file reads with a size limit and
// writes that replace the target only when complete.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::files {

// The largest file the reader takes.
constexpr size_t kMaxFileBytes = size_t{1} << 30;

// The UTF-8 form of a zero-terminated UTF-16 path; false for an empty path, an unpaired
// surrogate or an embedded control character that no file name holds ('\0' ends the path).
bool PathFromUtf16(const char16_t* path, std::string* out);

// Reads at most `limit` bytes from the start of the file (the whole file when it is shorter).
// 131 when the file cannot be opened or read, or is larger than kMaxFileBytes and `whole` is
// set.
[[nodiscard]] ZILKMILResult ReadFileBytes(const std::string& path, bool whole, size_t limit,
                                          std::string* out);
#ifdef ZILKMIL_FAULT_INJECTION
// The files ReadFileBytes has opened (or tried to) so far, for the test hooks.
int FilesOpenedForReading();
#endif

// Where record bytes go as they are made (a file, or nothing more than the caller's buffer).
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be taken (the whole write then fails).
  virtual bool Take(const char* data, size_t size) = 0;
};

// A file written through a temporary file beside the target that is renamed over the target only
// by Commit, so a failed save never leaves a half-written file under the name asked for (the
// temporary file is removed when the writer goes without a commit).
class FileWriter : public ByteSink {
 public:
  explicit FileWriter(const std::string& path);
  ~FileWriter() override;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  bool is_open() const { return file_ != nullptr; }
  bool Take(const char* data, size_t size) override;
  [[nodiscard]] ZILKMILResult Commit();

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
};

// Writes the bytes through a FileWriter.
[[nodiscard]] ZILKMILResult WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace zilkmil::files
