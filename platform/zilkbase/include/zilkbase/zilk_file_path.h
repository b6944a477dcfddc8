// ZILKFilePath: a file's path as data; it is opened and inspected directly, never through a shell.
#pragma once

#include <cstdio>
#include <string>

#include "zilkbase/zilk_date.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

class ZILKBASE_API ZILKFilePath {
 public:
  ZILKFilePath() = default;
  explicit ZILKFilePath(const ZILKString& path) : path_(path) {}

  // True for a non-empty path without a null character.
  bool IsValid() const;
  const ZILKString& GetPath() const { return path_; }
  // The path as the operating system takes it (UTF-8).
  std::string GetNativePath() const;
  // The last component of the path (after the last '/' or '\').
  ZILKString GetFileName() const;

  // Opens the file with a C mode ("r", "rb", "w", "wb", "a", "ab", each optionally with "+").
  // Null for an invalid path, another mode, or a file that cannot be opened. The caller closes it.
  std::FILE* OpenFile(const char* mode) const;
  bool Exists() const;

  // The file's last modification time; kNullArgument for an invalid path, kFileError when the
  // file cannot be inspected (the date is then left as it was).
  [[nodiscard]] ZILPResult GetLastModificationDate(ZILKDate& date) const;

 private:
  ZILKString path_;
};
