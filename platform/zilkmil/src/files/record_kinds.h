// The one table of record kinds of the native file: code, name (the text form's keyword), the
// first file version that can hold the kind and the kind's own record version.
//
// File versions are ten times the major version of the kernel that wrote them (the first value
// of ZILKMILNativeSystemVersion). A record's layout is fixed by its kind and its record version;
// every file lists, in its schema record, the record version of each kind it holds, so a new
// layout of one kind (a field added) raises that kind's record version alone.
#pragma once

#include <cstdint>
#include <string>

namespace zilkmil::files {

enum class RecordKind : uint16_t {
  kSchema = 0,  // (kind, record version) pairs of the kinds in the file; always the first record
  kAttribDef = 1,
  kBody = 2,
  kRegion = 3,
  kShell = 4,
  kFace = 5,
  kLoop = 6,
  kCoedge = 7,
  kEdge = 8,
  kVertex = 9,
  kPoint = 10,
  kTransform = 11,
  kAssembly = 12,
  kInstance = 13,
  kAttribute = 14,
  kGroup = 15,
  kGeometry = 16,  // curves, surfaces, pcurves: written through the geometry hook
  kParts = 17,     // the saved parts in save order; always the last record
  // Not a record: its entry in the schema gives the binary value layout of every record after
  // the schema (record version 1, or no entry: fixed-size values; 2: compact values, below).
  kCodec = 18,
};
constexpr int kRecordKindCount = 19;
constexpr int kCompactCodec = 2;

struct RecordKindInfo {
  RecordKind kind;
  const char* name;
  int since_version;   // the oldest file version that can hold it
  int record_version;  // the layout this kernel writes and the newest it reads
};

// The entry of a kind; null for a code outside the table.
const RecordKindInfo* FindKind(int code);
const RecordKindInfo* FindKindByName(const std::string& name);

// File versions this kernel writes and reads.
constexpr int kOldestFileVersion = 120;
constexpr int kNewestFileVersion = 350;
// Features inside records that older versions cannot hold.
constexpr int kUnicodeFieldsSince = 300;  // attribute fields of Unicode strings
constexpr int kFieldNamesSince = 330;     // named attribute fields
// Record versions of topology kinds.
constexpr int kEdgeRangesSince = 2;  // edges and coedges keep their parameter ranges
constexpr int kFaceSpansSince = 2;   // faces keep their parameter boxes

}  // namespace zilkmil::files
