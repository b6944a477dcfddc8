// File paths: validity, opening with a checked mode, modification dates.
#include "zilkbase/zilk_file_path.h"

#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace {
// Checks a path before it reaches the system and converts it to UTF-8 for each call. Opening, the
// existence test and the date query all run IsValid first, then GetNativePath. Opening also limits
// the mode string to a small set.
bool IsAllowedMode(const char* mode) {
  if (mode == nullptr || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
  bool binary = false, update = false;
  for (const char* c = mode + 1; *c != '\0'; ++c) {
    // Each flag may appear once, in either order: "rb+" and "r+b" pass, "rbb" and "rw" do not.
    if (*c == 'b' && !binary) {
      binary = true;
    } else if (*c == '+' && !update) {
      update = true;
    } else {
      return false;
    }
  }
  return true;
}
}  // namespace

bool ZILKFilePath::IsValid() const {
  if (path_.IsEmpty()) return false;
  for (size_t i = 0; i < path_.Length(); ++i) {
    // The C calls stop at the first null, so an embedded one would name a different file.
    if (path_[i] == L'\0') return false;
  }
  return true;
}

std::string ZILKFilePath::GetNativePath() const {
  std::vector<char> utf8(path_.getConvertToMultiByteSize());
  if (!path_.convertToMultiByte(utf8.data(), utf8.size()).IsSuccess()) return std::string();
  // The size counts the terminating null, which is dropped here.
  return std::string(utf8.data(), utf8.size() - 1);
}

ZILKString ZILKFilePath::GetFileName() const {
  size_t start = 0;
  for (size_t i = 0; i < path_.Length(); ++i) {
    // Both separators count, and a trailing one leaves an empty name.
    if (path_[i] == L'/' || path_[i] == L'\\') start = i + 1;
  }
  return path_.SubString(start, path_.Length() - start);
}

std::FILE* ZILKFilePath::OpenFile(const char* mode) const {
  if (!IsValid() || !IsAllowedMode(mode)) return nullptr;
  return std::fopen(GetNativePath().c_str(), mode);
}

bool ZILKFilePath::Exists() const {
  struct stat info {};
  return IsValid() && ::stat(GetNativePath().c_str(), &info) == 0;
}

ZILPResult ZILKFilePath::GetLastModificationDate(ZILKDate& date) const {
  if (!IsValid()) return zilk_result::kNullArgument;
  struct stat info {};
  if (::stat(GetNativePath().c_str(), &info) != 0) return zilk_result::kFileError;
  const ZILKDate modified = ZILKDate::FromTime(info.st_mtime);
  if (!modified.IsValid()) return zilk_result::kFileError;
  // Written only on success, so a failure leaves the caller's date alone.
  date = modified;
  return zilk_result::kSuccess;
}
