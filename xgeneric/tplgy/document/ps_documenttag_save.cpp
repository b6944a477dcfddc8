// The document's save to its native part file.
#include <cstdint>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_files.h"

namespace {

// An integer option read directly; its registered default (0) until the first session start.
int IntOption(const Gk_Option* option) {
  int value = 0;
  // A null option and a failed read both give 0, so the caller cannot tell them from a stored 0.
  if (option != nullptr && option->GetValue(value).IsFailure()) value = 0;
  return value;
}

}  // namespace

ZILPResult Ps_DocumentTag::DoSave() {
  return SaveNativeFile() ? ZILPResult() : ZILPResult(zilk_result::kFailure);
}

bool Ps_DocumentTag::SaveNativeFile() {
  ZILKMILFileSaveOpt options;
  // Paired with setOver at the end: the failure paths below fall through instead of returning
  // early, so the phase is closed on each of them.
  Ps_OptionDoc::WritePhase.setMax(-1);
  options.version = IntOption(Ps_OptionDoc::SaveVersion);
  const int mode = IntOption(Ps_OptionDoc::SaveMode);
  // A mode outside 0 to 3, such as 4 or -1, leaves the mode that the options were constructed
  // with; an unreadable option reads as 0 and is applied.
  if (mode >= 0 && mode <= 3) options.mode = mode;

  ZILKDynamicArray<int> parts;
  for (Ps_BodyTag* body : GetSolids()) parts.Add(Ps_TagValue(body));
  for (Ps_AssemblyTag* assembly : GetAssemblies()) parts.Add(Ps_TagValue(assembly));

  const ZILKFileHandle file = GetFileHandle();
  ZILKFilePath path;
  bool saved = false;
  if (file.IsValid() && file->GetFilePath(path).IsSuccess()) {
    const ZILKString& text = path.GetPath();
    std::vector<char16_t> wide(text.getConvertToUTF16Size());
    if (text.convertToUTF16(wide.data(), wide.size()).IsSuccess()) {
      // The kernel takes a count and a plain int array; with no parts it is still called, with 0
      // and null.
      std::vector<int> tags(parts.begin(), parts.end());
      const ZILKMILResult result =
          PS_KERNEL_CALL(ZILKMILSave, static_cast<int>(tags.size()),
                         tags.empty() ? nullptr : tags.data(), wide.data(), &options);
      // Only this result is reported with the version; any result other than kResultOk leaves the
      // save failed.
      if (result == zilkmil::kResultSaveVersionTooOld)
        ZILKError::Printf("Save to PS version %d failed.", options.version);
      saved = result == zilkmil::kResultOk;
    }
  }
  Ps_OptionDoc::WritePhase.setOver();
  return saved;
}
