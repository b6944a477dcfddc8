// UTF-16 paths and whole-file input and output.
#include "files/native_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

namespace zilkmil::files {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

#ifdef ZILKMIL_FAULT_INJECTION
std::atomic<int> files_opened_for_reading{0};
#endif

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xc0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xe0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else {
    out->push_back(static_cast<char>(0xf0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3f)));
  }
}
}  // namespace

bool PathFromUtf16(const char16_t* path, std::string* out) {
  if (!path || !path[0]) return false;
  out->clear();
  for (size_t i = 0; path[i]; ++i) {
    char32_t c = path[i];
    if (c >= 0xd800 && c <= 0xdbff) {
      const char32_t low = path[i + 1];
      if (low < 0xdc00 || low > 0xdfff) return false;
      c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
      ++i;
    } else if (c >= 0xdc00 && c <= 0xdfff) {
      return false;
    } else if (c < 0x20) {
      return false;
    }
    AppendUtf8(c, out);
  }
  return true;
}

#ifdef ZILKMIL_FAULT_INJECTION
int FilesOpenedForReading() {
  return files_opened_for_reading;
}
#endif

ZILKMILResult ReadFileBytes(const std::string& path, bool whole, size_t limit, std::string* out) {
#ifdef ZILKMIL_FAULT_INJECTION
  ++files_opened_for_reading;
#endif
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return kResultFileNotOpened;
  out->clear();
  // Sized once from the file's length: a buffer grown as it fills would copy the file over and
  // over and, at its peak, hold it one and a half times. The length is a hint only (a file may
  // change while it is read); the loop below reads what is there.
  struct stat info;
  if (::fstat(::fileno(f.get()), &info) == 0 && info.st_size > 0)
    out->reserve(std::min(static_cast<size_t>(info.st_size), limit) + 1);
  char buffer[1 << 16];
  while (out->size() < limit) {
    const size_t want = std::min(sizeof buffer, limit - out->size());
    const size_t got = std::fread(buffer, 1, want, f.get());
    out->append(buffer, got);
    if (got < want) break;
  }
  if (std::ferror(f.get())) return kResultFileNotOpened;
  if (whole && out->size() == limit && std::fgetc(f.get()) != EOF) return kResultFileNotOpened;
  return kResultOk;
}

FileWriter::FileWriter(const std::string& path)
    : path_(path), temporary_(path + ".partial"), file_(std::fopen(temporary_.c_str(), "wb")) {}

FileWriter::~FileWriter() {
  if (!file_) return;
  std::fclose(file_);
  std::remove(temporary_.c_str());
}

bool FileWriter::Take(const char* data, size_t size) {
  return file_ && std::fwrite(data, 1, size, file_) == size;
}

ZILKMILResult FileWriter::Commit() {
  if (!file_) return kResultFailure;
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    std::remove(temporary_.c_str());
    return kResultFailure;
  }
  return kResultOk;
}

ZILKMILResult WriteFileBytes(const std::string& path, const std::string& bytes) {
  FileWriter file(path);
  if (!file.Take(bytes.data(), bytes.size())) return kResultFailure;
  return file.Commit();
}

}  // namespace zilkmil::files
