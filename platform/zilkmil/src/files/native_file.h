// The file system side of native files: UTF-16 paths, whole-file reads with a size limit and
// writes that replace the target only when complete.
#pragma once

#include <cstddef>
#include <string>

#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::files {

// The largest file the reader takes.
constexpr size_t kMaxFileBytes = size_t{1} << 30;

// The UTF-8 form of a zero-terminated UTF-16 path; false for an empty path, an unpaired
// surrogate or an embedded control character that no file name holds ('\0' ends the path).
bool PathFromUtf16(const char16_t* path, std::string* out);

// Reads at most `limit` bytes from the start of the file (the whole file when it is shorter).
// 157 when the file cannot be opened or is larger than kMaxFileBytes and `whole` is set.
[[nodiscard]] ZILKMILResult ReadFileBytes(const std::string& path, bool whole, size_t limit,
                                          std::string* out);

// Writes the bytes to a temporary file beside the target, then renames it over the target, so a
// failed save never leaves a half-written file under the name asked for.
[[nodiscard]] ZILKMILResult WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace zilkmil::files
