// ZILKMIL native file functions: save, read and the version query.
#include <algorithm>
#include <string>
#include <vector>

#include "api/api_support.h"
#include "files/file_header.h"
#include "files/native_file.h"
#include "files/part_reader.h"
#include "files/part_writer.h"
#include "files/record_kinds.h"
#include "store/assembly_records.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_files.h"

#ifdef ZILKMIL_FAULT_INJECTION
#include "zilkmil_testing/test_hooks.h"
#endif

using namespace zilkmil;
using namespace zilkmil::store;

namespace {
// The session's own file version: ten times its major version.
int CurrentFileVersion(const core::Session& s) {
  // The major number is the first of the session's six version numbers; the other five play no
  // part in this value.
  return files::FileHeader::MajorToFileVersion(s.native_version.value[0]);
}
}  // namespace

// Arguments, parts and version are all checked before SavePartsFile gets the path, so a refused
// request never reaches the writer. The writer receives the part tags in the caller's order.
ZILKMILResult ZILKMILSave(int n, const int* parts, const char16_t* path,
                          const ZILKMILFileSaveOpt* options) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  std::string file;
  // No part at all makes a file of a header and an empty part list.
  if (n < 0 || (n > 0 && !parts) || !files::PathFromUtf16(path, &file)) return kResultBadArgument;
  // The defaults are a named local because `opt` may refer to them until the function ends.
  const ZILKMILFileSaveOpt defaults;
  const ZILKMILFileSaveOpt& opt = options ? *options : defaults;
  if (!files::IsKnownFormat(opt.mode)) return kResultBadArgument;
  files::SaveRequest request;
  for (int i = 0; i < n; ++i) {
    // Class 0 marks a tag that names no entity, which is told apart from a live entity that is
    // neither a body nor an assembly.
    const int c = s->store.ClassOf(parts[i]);
    if (c == 0) return kResultNotAnEntity;
    if (c != kClassBody && c != kClassAssembly) return kResultWrongEntityType;
    // A part listed twice refuses the whole save. The search is linear, so the cost grows with the
    // square of the number of parts.
    if (std::find(request.parts.begin(), request.parts.end(), parts[i]) != request.parts.end())
      return kResultBadArgument;
    request.parts.push_back(parts[i]);
  }

  // The version written: the session's own, or an older one asked for in tens.
  const int current = std::min(CurrentFileVersion(*s), files::kNewestFileVersion);
  request.header.format = opt.mode;
  // Version 0 stands for the session's own version, and all six of its numbers go into the header.
  if (opt.version == 0) {
    std::copy(s->native_version.value, s->native_version.value + 6, request.header.version);
  } else {
    // `current` is the smaller of the session's version and the newest supported one, so a request
    // above it gets the same result code as one that is too old.
    if (opt.version < files::kOldestFileVersion || opt.version > current)
      return kResultSaveVersionTooOld;
    // A request of 123, if in range, becomes major 12 and minor 3. The other four numbers keep the
    // header's initial values.
    request.header.version[0] = opt.version / 10;
    request.header.version[1] = opt.version % 10;
  }
  // The session's own version was copied above without a range check, so it is checked here.
  if (request.header.FileVersion() < files::kOldestFileVersion ||
      request.header.FileVersion() > files::kNewestFileVersion)
    return kResultSaveVersionTooOld;
  request.attributes = opt.save_attribs != 0;

  return files::SavePartsFile(s->store, request, file);
}

namespace {
// The read shared by ZILKMILRead and ZILKMILReadWithHeader: the file is opened once, its header
// answered through `found` (when asked for) as soon as it parses, then the whole file is read in
// the format asked, or in the header's own when `any_format` is set.
ZILKMILResult ReadParts(core::Session& s, const char16_t* path, const ZILKMILFileReadOpt* options,
                        bool any_format, files::FileHeader* found, int* n, int** parts) {
  std::string file;
  if (!n || !parts || !files::PathFromUtf16(path, &file)) return kResultBadArgument;
  const ZILKMILFileReadOpt defaults;
  const ZILKMILFileReadOpt& opt = options ? *options : defaults;
  // With `any_format` set the caller's format is not used, so an unknown value there is no error.
  if (!any_format && !files::IsKnownFormat(opt.format)) return kResultBadArgument;
  files::FileBytes bytes;
  if (ZILKMILResult r = files::ReadWholeFile(file, files::kMaxFileBytes, &bytes)) return r;
  files::ReadRequest request;
  request.format = opt.format;
  // ZILKMILRead needs neither the header nor its format, so it skips this parse.
  if (any_format || found) {
    files::FileHeader header;
    size_t length = 0;
    if (ZILKMILResult r = files::ParseHeader(bytes.data(), bytes.size(), &header, &length))
      return r;
    // Filled before the parts are read, so the caller still has the header when that later step
    // fails.
    if (found) *found = header;
    if (any_format) request.format = header.format;
  }
  request.attributes = opt.receive_attribs != 0;
  request.strict = opt.strict != 0;
  request.retry = opt.retry != 0;
  // Unlike in a save, the session's version is passed on without capping it at the newest
  // supported one.
  request.current_version = CurrentFileVersion(s);
  std::vector<int> read;
  // The pages parsed are given back as the parse goes on.
  if (ZILKMILResult r = files::ReadPartsFile(s.store, bytes.data(), bytes.size(), request, &read,
                                             [&](size_t offset) { bytes.ReleaseBefore(offset); }))
    return r;
  // Reached only after a successful read; an earlier return hands out no list here.
  core::OutputList(read, n, parts);
  return kResultOk;
}
}  // namespace

ZILKMILResult ZILKMILRead(const char16_t* path, const ZILKMILFileReadOpt* options, int* n,
                          int** parts) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return ReadParts(*s, path, options, false, nullptr, n, parts);
}

ZILKMILResult ZILKMILReadWithHeader(const char16_t* path, const ZILKMILFileReadOpt* options,
                                    int* format, ZILKMILNativeSystemVersion* version, int* n,
                                    int** parts) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!format || !version) return kResultBadArgument;
  files::FileHeader header;
  // The -1 shows afterwards whether ReadParts got as far as a parsed header, which would overwrite
  // it.
  header.format = -1;
  const ZILKMILResult r = ReadParts(*s, path, options, true, &header, n, parts);
  // Done before `r` is returned, whatever it holds: a file whose header parses but whose parts
  // fail still reports its format and version.
  if (header.format >= 0) {
    *format = header.format;
    std::copy(header.version, header.version + 6, version->value);
  }
  return r;
}

ZILKMILResult ZILKMILPartReceiveVersion(const char16_t* path, int format,
                                        ZILKMILNativeSystemVersion* version) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  static_cast<void>(s);
  std::string file;
  if (!version || !files::PathFromUtf16(path, &file) || !files::IsKnownFormat(format))
    return kResultBadArgument;
  std::string bytes;
  // The limit is the header's maximum size, not the whole-file limit used by ReadParts, since no
  // parts are read here.
  if (ZILKMILResult r = files::ReadFileBytes(file, false, files::kMaxHeaderBytes, &bytes)) return r;
  files::FileHeader header;
  size_t length = 0;
  if (ZILKMILResult r = files::ParseHeader(bytes.data(), bytes.size(), &header, &length)) return r;
  // The format is only compared, never adopted: on a mismatch `version` is left unwritten.
  if (header.format != format) return kResultFileWrongFormat;
  std::copy(header.version, header.version + 6, version->value);
  return kResultOk;
}

#ifdef ZILKMIL_FAULT_INJECTION
int zilkmil::test::FilesOpenedForReading() {
  return zilkmil::files::FilesOpenedForReading();
}
#endif
