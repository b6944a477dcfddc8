// Writes parts of the store (bodies with their topology, assemblies with their instances,
// transforms and sub-parts, groups, attributes with their definitions) into native file bytes.
#pragma once

#include <string>
#include <vector>

#include "files/file_header.h"
#include "store/store.h"

namespace zilkmil::files {

struct SaveRequest {
  std::vector<int> parts;  // bodies or assemblies, in save order, checked by the caller
  FileHeader header;       // format and the six version integers; records is filled here
  bool attributes = true;
};

// The whole file in *out. 130 when the header's version cannot hold the data; 900 for geometry
// that the geometry hook cannot write yet. Fires the transmit callbacks of the attributes saved.
[[nodiscard]] ZILKMILResult WritePartsFile(store::Store& store, const SaveRequest& request,
                                           std::string* out);

// The same file written to `path` as it is made (a large body is never held whole in memory);
// the file under `path` is replaced only when the whole file is written (native_file.h).
[[nodiscard]] ZILKMILResult SavePartsFile(store::Store& store, const SaveRequest& request,
                                          const std::string& path);

}  // namespace zilkmil::files
