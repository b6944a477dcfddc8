// ZILKFile and ZILKFileHandle: a document's file, shared by reference between its holders.
#pragma once

#include "zilkbase/zilk_file_path.h"
#include "zilkbase/zilk_reference_count.h"
#include "zilkbase/zilk_reference_handle.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

class ZILKBASE_API ZILKFile : public ZILKReferenceCount {
 public:
  explicit ZILKFile(const ZILKFilePath& path) : path_(path) {}
  const char* GetName() const override { return "ZILKFile"; }

  // The file's path; kNullArgument (path left as it was) when the file was made without one.
  [[nodiscard]] ZILPResult GetFilePath(ZILKFilePath& path) const {
    if (path_.GetPath().IsEmpty()) return zilk_result::kNullArgument;
    path = path_;
    return zilk_result::kSuccess;
  }

 private:
  ZILKFilePath path_;
};

using ZILKFileHandle = ZILKHandle<ZILKFile>;
