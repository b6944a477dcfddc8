// Reads native file bytes into the store. The reader trusts nothing: counts are checked against
// the bytes left before anything is allocated, every reference must resolve to a record of the
// right kind, ownership must agree both ways, assemblies must form no cycle, and every record
// must belong to a saved part. The whole file is parsed and checked in a scratch model first;
// the store is touched only when everything holds, so a failed read leaves nothing behind.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "files/file_header.h"
#include "store/store.h"

namespace zilkmil::files {

struct ReadRequest {
  int format = 0;           // the format the caller expects; another one fails the read
  bool attributes = true;   // false: attributes and definitions are skipped
  bool strict = true;       // a definition clashing with the session's fails the read
                            // (lenient: that definition's attributes are left out)
  bool retry = false;       // files of an older version are read only on the retry
  int current_version = 0;  // the session's file version (ten times its major version)
};

// The parts read, in save order, in *parts. 135 for an older file without retry; 132 for a
// malformed file, 133 for a file of another format, 134 for a version this kernel cannot read,
// 47 for values outside the modelling size, 5 for an attribute definition that clashes with the
// session's when reading strictly. `parsed`, when given, is told now and then how far the bytes
// have been parsed: no byte before that offset is read again, and once the parse is done the
// whole file is behind it (the caller may give the bytes back).
[[nodiscard]] ZILKMILResult ReadPartsFile(store::Store& store, const char* data, size_t size,
                                          const ReadRequest& request, std::vector<int>* parts,
                                          const std::function<void(size_t)>& parsed = {});

}  // namespace zilkmil::files
