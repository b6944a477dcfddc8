// The command's file checks.
#include "command_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "zilkpeer/zilk_peer_document.h"

namespace fs = std::filesystem;

namespace {

// Lower case lets .STEP and .step choose the same kind. A path without an extension gives an empty
// string, which matches no kind.
std::string LowerExtension(const fs::path& path) {
  std::string text = path.extension().string();
  // The character is taken as unsigned because tolower is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

const char* TranslationKindOf(const fs::path& out) {
  const std::string extension = LowerExtension(out);
  if (extension == ".step" || extension == ".stp") return ZILKPeerDocument::kStep;
  if (extension == ".brep") return ZILKPeerDocument::kBRep;
  return nullptr;
}

const char* ImportKindOf(const fs::path& in) {
  const std::string extension = LowerExtension(in);
  if (extension == ".step" || extension == ".stp") return ZILKPeerDocument::kStep;
  if (extension == ".iges" || extension == ".igs") return ZILKPeerDocument::kIges;
  if (extension == ".brep") return ZILKPeerDocument::kBRep;
  return nullptr;
}

int PartFileModeOf(const fs::path& out) {
  const std::string extension = LowerExtension(out);
  // 0 is a valid mode, so callers must test for a negative answer, not for zero.
  if (extension == ".x_t") return 0;
  if (extension == ".x_b") return 1;
  return -1;
}

bool ReadableFile(const fs::path& in) {
  std::error_code error;
  // The error_code form answers false for a missing file instead of throwing.
  return fs::is_regular_file(in, error) && ::access(in.c_str(), R_OK) == 0;
}

bool WritablePlace(const fs::path& out) {
  // A bare name such as part.x_t has an empty parent path, so the current folder is checked in its
  // place.
  const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
  std::error_code error;
  // Adding an entry to a folder takes both write and search permission on it.
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0 &&
         !fs::is_directory(out, error);
}

bool SameFile(const fs::path& in, const fs::path& out) {
  std::error_code error;
  // An OUT not yet made is no error for the job: the answer is simply false.
  return fs::equivalent(in, out, error) && !error;
}
