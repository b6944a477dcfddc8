// The document's load from its native part file and the native data handed to it.
#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/attributes/ps_attshow.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_options.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_files.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Every loaded document, and every document given native data, has this unit.
constexpr ZILKUnit kLoadUnit = static_cast<ZILKUnit>(7);
constexpr int kFormatCount = 4;

// Which parts of a file the document lists.
struct LoadFilter {
  bool freePoints = true;
  bool freeCurves = true;
  bool sheets = true;
  bool solids = true;
  bool assemblies = true;
  bool hidden = false;

  // The translation context's user options of the six names (compared exactly) set the flags.
  void Read(ZILKConverter* context) {
    if (context == nullptr) return;
    ZILKOptions& options = context->GetUserOptions();
    options.InitEnumeration();
    ZILKOption* option = nullptr;
    while (options.GetNext(option)) {
      if (option == nullptr) continue;
      bool* flag = FlagNamed(option->GetName());
      bool value = false;
      if (flag != nullptr && option->GetValue(value).IsSuccess()) *flag = value;
    }
  }

  bool Lists(int bodyType) const {
    switch (bodyType) {
      case zilkmil::kBodyTypeAcorn:
      case zilkmil::kBodyTypeMinimum:
        return freePoints;
      case zilkmil::kBodyTypeWire:
        return freeCurves;
      case zilkmil::kBodyTypeSheet:
        return sheets;
      case zilkmil::kBodyTypeSolid:
        return solids;
      default:
        return true;
    }
  }

 private:
  bool* FlagNamed(const ZILKString& name) {
    if (name == ZILKString("TranslateFreePoints")) return &freePoints;
    if (name == ZILKString("TranslateFreeCurves")) return &freeCurves;
    if (name == ZILKString("TranslateSheetBodies")) return &sheets;
    if (name == ZILKString("TranslateSolidBodies")) return &solids;
    if (name == ZILKString("TranslateAssemblies")) return &assemblies;
    if (name == ZILKString("TranslateHiddenEntities")) return &hidden;
    return nullptr;
  }
};

// Gathers an entity with, for an assembly, every entity of its tree, each once; the tree is walked
// from a list of its own, however deep it nests.
void CollectEntityTree(int entity, std::unordered_set<int>& seen, std::vector<int>& tags) {
  std::vector<int> pending{entity};
  while (!pending.empty()) {
    const int tag = pending.back();
    pending.pop_back();
    if (tag == 0 || Ps_ClassOf(tag) == zilkmil::kClassNone || !seen.insert(tag).second) continue;
    tags.push_back(tag);
    if (Ps_ClassOf(tag) != zilkmil::kClassAssembly) continue;
    Ps_KernelArray<int> parts;
    if (ZILKMILAssemblyGetParts(tag, parts.count(), parts.out()) != zilkmil::kResultOk) continue;
    for (int i = parts.Count() - 1; i >= 0; --i) pending.push_back(parts[i]);
  }
}

// Deletes entities made by a step that is given up (with the trees of assemblies) in one call.
void DeleteGivenUpEntities(const std::vector<int>& made) {
  std::unordered_set<int> seen;
  std::vector<int> tags;
  for (int entity : made) CollectEntityTree(entity, seen, tags);
  if (!tags.empty())
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, static_cast<int>(tags.size()), tags.data());
}

// The file's read: it is opened once, read in the format its header names, and the header's
// format and version are answered with the parts. The load agrees to an older file's upgrade up
// front; a read that still asks for the retry is made again.
struct LoadAttempt {
  ZILKMILResult read = zilkmil::kResultFailure;
  int format = -1;
  Ps_KernelArray<int> parts;
};

void ReadFile(const std::vector<char16_t>& path, ZILKMILNativeSystemVersion& version,
              LoadAttempt& attempt) {
  // A failing read is expected for a file of no native form: it is answered, not reported.
  ZILKMILFileReadOpt options;
  options.strict = 0;
  options.retry = 1;
  attempt.read = ZILKMILReadWithHeader(path.data(), &options, &attempt.format, &version,
                                       attempt.parts.count(), attempt.parts.out());
  if (attempt.read == zilkmil::kResultReadRetry) {
    attempt.parts.Release();
    attempt.read = ZILKMILReadWithHeader(path.data(), &options, &attempt.format, &version,
                                         attempt.parts.count(), attempt.parts.out());
  }
}

}  // namespace

ZILPResult Ps_DocumentTag::DoLoad() {
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::DoLoadHeader() {
  const ZILKFileHandle file = GetFileHandle();
  ZILKFilePath path;
  if (!file.IsValid() || file->GetFilePath(path).IsFailure() || !path.IsValid())
    return ZILPResult(zilk_result::kNullArgument);
  ZILPResult result = SetFileHandle(file);

  const ZILKString& text = path.GetPath();
  std::vector<char16_t> wide(text.getConvertToUTF16Size());
  const bool converted = text.convertToUTF16(wide.data(), wide.size()).IsSuccess();

  ZILKMILNativeSystemVersion version;
  LoadAttempt attempt;
  if (converted) {
    ReadFile(wide, version, attempt);
    // A file whose header names no format of the document keeps the last of them.
    SetDocumentSaveType(attempt.format >= 0 && attempt.format < kFormatCount ? attempt.format
                                                                             : kFormatCount - 1);
  }
  // A file that cannot be opened is the file's fault, not its content's.
  if (attempt.read == zilkmil::kResultFileNotOpened) return ZILPResult(zilk_result::kFileError);

  LoadFilter filter;
  filter.Read(GetTranslationContext());

  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d %d %d", version.value[0], version.value[1],
                version.value[2]);
  SetVersionString(ZILKString(buffer));

  if (attempt.read != zilkmil::kResultOk) {
    ZILKError::Printf("Could not read the native file \"%s\" (kernel result %d).",
                      text.ToUTF8().c_str(), attempt.read);
    result = ZILPResult(zilk_result::kFailure);
  } else {
    for (int i = 0; i < attempt.parts.Count(); ++i) {
      const int part = attempt.parts[i];
      int show = 1;
      Ps_AttShow::Instance().Get(part, show);
      if (!filter.hidden && show != 1) continue;
      int partClass = zilkmil::kClassNone;
      if (PS_KERNEL_CALL(ZILKMILEntityGetClass, part, &partClass) != zilkmil::kResultOk) continue;
      if (partClass == zilkmil::kClassBody) {
        int bodyType = -1;
        if (PS_KERNEL_CALL(ZILKMILBodyGetType, part, &bodyType) != zilkmil::kResultOk) continue;
        if (filter.Lists(bodyType)) AppendBody(Ps_TagPointer<Ps_BodyTag>(part));
      } else if (partClass == zilkmil::kClassAssembly && filter.assemblies) {
        AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(part));
      }
    }
    result = GetNumberOfSolids() > 0 || GetNumberOfAssemblies() > 0 ? ZILPResult() : ZILPResult(2);
  }

  // The load unit is a valid unit, and every entry of the header is optional (it answers success).
  static_cast<void>(SetUnit(kLoadUnit));
  static_cast<void>(UpdateFileHeader());  // see above
  return result;
}

ZILPResult Ps_DocumentTag::SetNativeDocument(void* data, const ZILKString& type) {
  if (data == nullptr || !(type == ZILKString(ZILKEntities)))
    return ZILPResult(zilk_result::kInvalidInput);
  const auto& tags = *static_cast<const ZILKDynamicArray<int>*>(data);
  if (tags.Count() == 0) return ZILPResult(zilk_result::kInvalidInput);

  std::vector<int> copies;
  for (int tag : tags) {
    int copy = 0;
    ZILKDynamicArray<int> parts;
    const bool copied = CopyEntity(tag, copy, parts, false).IsSuccess() && copy != 0;
    if (copy != 0) copies.push_back(copy);
    const int copyClass = Ps_ClassOf(copy);
    if (!copied || (copyClass != zilkmil::kClassBody && copyClass != zilkmil::kClassAssembly)) {
      DeleteGivenUpEntities(copies);
      return ZILPResult(zilk_result::kInvalidInput);
    }
  }
  for (int copy : copies) AddEntity(copy);

  // The load unit is a valid unit: SetUnit takes it.
  if (!Ps_System::Instance.IsExternalSession()) static_cast<void>(SetUnit(kLoadUnit));
  return ZILPResult();
}
