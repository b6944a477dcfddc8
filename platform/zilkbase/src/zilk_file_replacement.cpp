// ZILKFileReplacement: the temporary file's name, its creation and the rename over the target.
#include "zilkbase/zilk_file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr int kNameTries = 100;

// A name beside the target, hidden and carrying the target's name, with a random part.
std::string CandidateBeside(const fs::path& target, std::mt19937_64& random) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string mark(8, 'x');
  for (char& c : mark) c = kLetters[random() % (sizeof kLetters - 1)];
  const fs::path name = "." + target.filename().string() + "." + mark + ".tmp";
  return (target.has_parent_path() ? target.parent_path() / name : name).string();
}

}  // namespace

ZILKFileReplacement::ZILKFileReplacement(const std::string& target) : target_(target) {
  const fs::path path(target);
  if (target.empty() || !path.has_filename()) return;
  std::mt19937_64 random(std::random_device{}());
  for (int i = 0; i < kNameTries; ++i) {
    const std::string candidate = CandidateBeside(path, random);
    // O_EXCL: the name is taken only when no file has it, so nothing is overwritten. The mode is
    // a new file's (the process's file mask applies), as if the target were written directly.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      temporary_ = candidate;
      return;
    }
    if (errno != EEXIST) return;
  }
}

ZILKFileReplacement::~ZILKFileReplacement() {
  Discard();
}

ZILPResult ZILKFileReplacement::Commit() {
  if (temporary_.empty()) return zilk_result::kNullArgument;
  std::error_code error;
  const fs::file_status existing = fs::status(target_, error);
  if (!error && fs::is_regular_file(existing)) {
    fs::permissions(temporary_, existing.permissions(), error);
  }
  fs::rename(temporary_, target_, error);
  if (error) {
    Discard();
    return zilk_result::kFileError;
  }
  temporary_.clear();
  return zilk_result::kSuccess;
}

void ZILKFileReplacement::Discard() {
  if (temporary_.empty()) return;
  std::error_code error;
  fs::remove(temporary_, error);
  temporary_.clear();
}
