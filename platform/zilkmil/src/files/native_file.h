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

// A whole file's bytes, held in pages of their own rather than on the heap, so that a reader can
// give back the pages it has parsed while it goes on: a read then does not hold the file beside
// the model it builds from it (and leaves no hole in the heap for what comes after).
class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  // Gives back the whole pages that lie before `offset`: no byte there is read again.
  void ReleaseBefore(size_t offset);

 private:
  friend ZILKMILResult ReadWholeFile(const std::string& path, size_t limit, FileBytes* out);
  bool Reserve(size_t capacity);
  void Unmap();
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;    // bytes mapped at data_ (whole pages)
  size_t released_ = 0;  // bytes at the start already given back (whole pages)
};

// Reads the whole file into *out (left empty on failure). 131 when the file cannot be opened or
// read, or holds more than `limit` bytes.
[[nodiscard]] ZILKMILResult ReadWholeFile(const std::string& path, size_t limit, FileBytes* out);
#ifdef ZILKMIL_FAULT_INJECTION
// The files ReadFileBytes and ReadWholeFile have opened (or tried to) so far, for the test hooks.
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
