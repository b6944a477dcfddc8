// The header of a native file: the format code, the six version integers and the number of
// records. It is all a version query reads.
//
//   text forms (format 0 and 2):   "ZILKMIL TRANSMIT FILE\n"
//                                  "format F version V1 V2 V3 V4 V5 V6 records N\n"
//   binary forms (format 1 and 3): "ZILKMILB", then eight little-endian 32-bit integers: F, V1..V6,
//                                  N (40 bytes in all)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zilkmil/zilkmil_options.h"

namespace zilkmil::files {

struct FileHeader {
  int format = 0;
  int version[6] = {0, 0, 0, 0, 0, 0};
  uint32_t records = 0;
  // Ten times the major version, the unit of save versions; -1 for a major version no kernel
  // ever had (the header comes from an untrusted file).
  int FileVersion() const { return MajorToFileVersion(version[0]); }
  static int MajorToFileVersion(int major) { return major < 0 || major > 100000 ? -1 : major * 10; }
};

// The longest header of either form: a version query reads no more than this.
constexpr size_t kMaxHeaderBytes = 160;

bool IsTextFormat(int format);
bool IsKnownFormat(int format);

void WriteHeader(const FileHeader& header, std::string* out);
// Parses the header at the start of data; *length is its size. Fails (132) on anything but a
// well-formed header of a known format.
[[nodiscard]] ZILKMILResult ParseHeader(const char* data, size_t size, FileHeader* header,
                                        size_t* length);

}  // namespace zilkmil::files
