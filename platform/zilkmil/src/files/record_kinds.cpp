// The record kind table of the native file.
#include "files/record_kinds.h"

namespace zilkmil::files {

namespace {
// Ties record kinds to their text names, looked up by code or by name when records are written and
// read. Codes index the table directly, so a row's position must equal its RecordKind value.
// RecordReader::Begin scans at most 16 lower-case letters, which limits the names usable here.
constexpr RecordKindInfo kKinds[kRecordKindCount] = {
    {RecordKind::kSchema, "schema", 120, 1},     {RecordKind::kAttribDef, "attdef", 120, 1},
    {RecordKind::kBody, "body", 120, 1},         {RecordKind::kRegion, "region", 120, 1},
    {RecordKind::kShell, "shell", 120, 1},       {RecordKind::kFace, "face", 120, 2},
    {RecordKind::kLoop, "loop", 120, 1},         {RecordKind::kCoedge, "coedge", 120, 2},
    {RecordKind::kEdge, "edge", 120, 2},         {RecordKind::kVertex, "vertex", 120, 1},
    {RecordKind::kPoint, "point", 120, 1},       {RecordKind::kTransform, "transform", 120, 1},
    {RecordKind::kAssembly, "assembly", 120, 1}, {RecordKind::kInstance, "instance", 120, 1},
    {RecordKind::kAttribute, "attrib", 120, 1},  {RecordKind::kGroup, "group", 200, 1},
    {RecordKind::kGeometry, "geometry", 350, 5}, {RecordKind::kParts, "parts", 120, 1},
    {RecordKind::kCodec, "codec", 350, 2},
};
}  // namespace

const RecordKindInfo* FindKind(int code) {
  // Codes from a binary file arrive unchecked, so this test must come before the indexing.
  if (code < 0 || code >= kRecordKindCount) return nullptr;
  return &kKinds[code];
}

const RecordKindInfo* FindKindByName(const std::string& name) {
  // The match is exact; Begin treats null as a malformed record.
  for (const RecordKindInfo& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

}  // namespace zilkmil::files
