// UTF-16 paths and whole-file input and output.
#include "files/native_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zilkmil::files {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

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

ZILKMILResult ReadFileBytes(const std::string& path, bool whole, size_t limit, std::string* out) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return kResultFailure;
  out->clear();
  char buffer[1 << 16];
  while (out->size() < limit) {
    const size_t want = std::min(sizeof buffer, limit - out->size());
    const size_t got = std::fread(buffer, 1, want, f.get());
    out->append(buffer, got);
    if (got < want) break;
  }
  if (std::ferror(f.get())) return kResultFailure;
  if (whole && out->size() == limit && std::fgetc(f.get()) != EOF) return kResultFailure;
  return kResultOk;
}

ZILKMILResult WriteFileBytes(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".partial";
  {
    File f(std::fopen(temporary.c_str(), "wb"));
    if (!f) return kResultFailure;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() ||
        std::fflush(f.get()) != 0) {
      f.reset();
      std::remove(temporary.c_str());
      return kResultFailure;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return kResultFailure;
  }
  return kResultOk;
}

}  // namespace zilkmil::files
