// What a GENERIC document tells the translation framework about itself: the kernel behind it,
// the representation types it gives and takes, and its header summary.
#include <cstring>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "dravo/zilk_rep_type.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkbase/zilk_date.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_file_header.h"
#include "zilkbase/zilk_file_path.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_records.h"
#include "zilkmil/zilkmil_session.h"

namespace {

// The kernel's system name followed by a blank; empty when the kernel cannot name itself. The
// kernel hands out a string of its own, released here whatever its length.
bool SystemName(ZILKString& text) {
  char* name = nullptr;
  const ZILKMILResult result = PS_KERNEL_CALL(ZILKMILGetCADSystemName, &name);
  const bool named = result == zilkmil::kResultOk;
  if (named) text = ZILKString(name != nullptr ? name : "") + ZILKString(" ");
  if (name != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, name);
  return named;
}

const char* DocumentType(int bodies, int assemblies) {
  if (bodies > 0) return assemblies > 0 ? "Part+Assembly" : "Part";
  return assemblies > 0 ? "Assembly" : "Undetermined";
}

}  // namespace

ZILPResult Ps_DocumentTag::GetCADSystemKernelAndToolkitInfo(ZILKString& info) {
  info = ZILKString();
  ZILPResult result = zilk_result::kFailure;
  if (SystemName(info)) result = zilk_result::kSuccess;

  ZILKMILNativeSystemVersion version;
  if (PS_KERNEL_CALL(ZILKMILSessionGetNativeVersion, &version) != zilkmil::kResultOk) return result;
  const int* v = version.value;
  info = info + ZILKStringFromInteger(v[0]) + ZILKString(".") + ZILKStringFromInteger(v[1]) +
         ZILKString(".") + ZILKStringFromInteger(v[2]) + ZILKString(" ") +
         ZILKStringFromInteger(v[4]) + ZILKString("-") + ZILKStringFromInteger(v[5]) +
         ZILKString("-") + ZILKStringFromInteger(v[3]);
  return zilk_result::kSuccess;
}

ZILPResult Ps_DocumentTag::GetSupportedExportRepTypes(ZILKRepTypes& types) {
  ZILPResult result;
  for (const char* name : {zilk_rep_type::kBRep, zilk_rep_type::kAssembly, zilk_rep_type::kHeader,
                           zilk_rep_type::kDocumentFeature})
    result &= types.Add(ZILKRepType(name));
  return result;
}

ZILPResult Ps_DocumentTag::GetSupportedImportRepTypes(const ZILKRepTypes& requested,
                                                      ZILKRepTypes& types) {
  for (const char* name :
       {zilk_rep_type::kBRep, zilk_rep_type::kDocumentFeature, zilk_rep_type::kAssembly,
        zilk_rep_type::kPMI, zilk_rep_type::kManufacturing}) {
    const ZILKRepType type(name);
    if (requested.Contains(type)) (void)types.Add(type);  // refused for an empty type only
  }
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::GetPreferredExportRepTypes(ZILKRepTypes& types) {
  // The assemblies go out as a structure and the free bodies beside them: each representation
  // carries its own entities, so neither is lost when the document holds both.
  // Add refuses an empty type only.
  if (GetNumberOfAssemblies() > 0) (void)types.Add(ZILKRepType(zilk_rep_type::kAssembly));
  (void)types.Add(ZILKRepType(zilk_rep_type::kBRep));  // as above
  return ZILPResult();
}

// Every entry is optional: a missing header, path or date leaves its entries unset.
ZILPResult Ps_DocumentTag::UpdateFileHeader() {
  ZILKFileHeader* header = nullptr;
  if (GetFileHeader(header).IsFailure() || header == nullptr) {
    if (InitializeFileHeader().IsFailure()) return ZILPResult();
    if (GetFileHeader(header).IsFailure() || header == nullptr) return ZILPResult();
  }

  ZILKFilePath path;
  const ZILKFileHandle& file = GetFileHandle();
  const bool hasPath = file.IsValid() && file->GetFilePath(path).IsSuccess();
  ZILKDate date;
  // The header refuses an empty text only, which leaves that entry unset as said above.
  if (hasPath && path.GetLastModificationDate(date).IsSuccess())
    (void)header->SetText(ZILKFileHeader::MODIFICATION_DATE, date.FormatDate());  // see above
  if (hasPath)
    (void)header->SetValue(ZILKFileHeader::FILE_NAME, ZILKValue(path.GetPath()));  // see above
  (void)header->SetText(ZILKFileHeader::VERSION, GetVersionString());              // see above
  // See above.
  (void)header->SetText(ZILKString("Document Type"),
                        ZILKString(DocumentType(GetNumberOfSolids(), GetNumberOfAssemblies())));
  return ZILPResult();
}
