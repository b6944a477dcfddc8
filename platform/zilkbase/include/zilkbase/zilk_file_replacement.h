// ZILKFileReplacement: a file written whole beside the one it replaces, then put in its place.
// The new content goes into a temporary file in the target's folder, under a name made when it
// is created and taken only if no file had it: no file of the user's is overwritten on the way,
// and the target is either as it was or wholly replaced.
#pragma once

#include <string>

#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

class ZILKBASE_API ZILKFileReplacement {
 public:
  // Creates the empty temporary file beside `target`; IsOpen() is false when it could not be
  // created (a folder that does not exist or takes no new file).
  explicit ZILKFileReplacement(const std::string& target);
  // Removes the temporary file unless it was committed.
  ~ZILKFileReplacement();
  ZILKFileReplacement(const ZILKFileReplacement&) = delete;
  ZILKFileReplacement& operator=(const ZILKFileReplacement&) = delete;

  bool IsOpen() const { return !temporary_.empty(); }
  const std::string& GetTargetPath() const { return target_; }
  // Where the new content is written; empty when the file could not be created.
  const std::string& GetTemporaryPath() const { return temporary_; }

  // Renames the temporary file over the target. A target that existed keeps its permissions.
  // kFileError when the rename fails (the target is then as it was and the temporary file
  // removed), kNullArgument when no temporary file was created or it was committed already.
  [[nodiscard]] ZILPResult Commit();
  // Removes the temporary file now; the target stays as it was.
  void Discard();

 private:
  std::string target_;
  std::string temporary_;
};
