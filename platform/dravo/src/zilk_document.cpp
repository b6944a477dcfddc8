// ZILKDocument: the base answers of a document.
#include "dravo/zilk_document.h"

#include "gk/gk_importcontext.h"
#include "gk/gk_unitconversion.h"

namespace {

// The kernel's import contexts scale by the documents' units; the kernel library cannot read a
// document, so the reader is handed in as soon as documents exist in the process.
Gk_Unit DocumentUnit(const ZILKDocument* document) {
  ZILKUnit code = ZILKUnitUnset;
  Gk_Unit unit;
  // A document without a unit, or with one the kernel has no match for, gives a default Gk_Unit
  // instead of an error, since the reader has no way to report failure.
  if (document->GetUnit(code).IsFailure() || GetGkUnitFromZILKUnit(code, unit).IsFailure())
    return Gk_Unit();
  return unit;
}

// The comma expression installs the reader while this source's static objects are initialised; the
// constant exists only to make that call happen.
const bool kUnitReaderSet = (Gk_ImportContext::setDocumentUnitReader(&DocumentUnit), true);

}  // namespace

ZILKDocument::~ZILKDocument() {
  // The converter is borrowed, so the pointer is cleared and not deleted.
  context_ = nullptr;
}

ZILPResult ZILKDocument::GetCADSystemKernelAndToolkitInfo(ZILKString& info) {
  info = ZILKString();
  return zilk_result::kNotFound;
}

ZILPResult ZILKDocument::Initialize() {
  return zilk_result::kSuccess;
}
ZILPResult ZILKDocument::Finalize() {
  return zilk_result::kSuccess;
}
ZILPResult ZILKDocument::ReleaseContents() {
  return zilk_result::kSuccess;
}

ZILPResult ZILKDocument::GetNativeDocument(void*& data, const ZILKString&) {
  data = nullptr;
  return zilk_result::kUnsupportedRepType;
}

ZILPResult ZILKDocument::SetNativeDocument(void*, const ZILKString&) {
  return zilk_result::kUnsupportedRepType;
}

// Succeeds without adding any type, so the caller's list stays as it was passed in.
// GetPreferredExportRepTypes forwards here and follows whatever a derived document reports.
ZILPResult ZILKDocument::GetSupportedExportRepTypes(ZILKRepTypes&) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKDocument::GetSupportedImportRepTypes(const ZILKRepTypes&, ZILKRepTypes&) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKDocument::GetPreferredExportRepTypes(ZILKRepTypes& types) {
  return GetSupportedExportRepTypes(types);
}

ZILPResult ZILKDocument::GetVantorExportRep(const ZILKRepType&,
                                            ZILKExportRepresentation*& exporter) {
  exporter = nullptr;
  return zilk_result::kUnsupportedRepType;
}

ZILPResult ZILKDocument::GetVantorImportRep(const ZILKRepType&,
                                            ZILKImportRepresentation*& importer) {
  importer = nullptr;
  return zilk_result::kUnsupportedRepType;
}

ZILPResult ZILKDocument::DoLoadHeader() {
  return zilk_result::kSuccess;
}
ZILPResult ZILKDocument::DoLoad() {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKDocument::DoPreProcess() {
  return zilk_result::kSuccess;
}
ZILPResult ZILKDocument::DoPostProcess() {
  return zilk_result::kSuccess;
}
ZILPResult ZILKDocument::DoSave() {
  return zilk_result::kNotImplemented;
}

ZILPResult ZILKDocument::PreProcess() {
  if (!preProcessed_) {
    // Set before the hook runs, so a nested call to PreProcess from inside DoPreProcess returns
    // the stored result instead of recursing. The outcome is kept as well: a failed first run is
    // reported again, not retried.
    preProcessed_ = true;
    preProcessResult_ = DoPreProcess();
  }
  return preProcessResult_;
}

ZILPResult ZILKDocument::SetTranslationContext(ZILKConverter* converter) {
  context_ = converter;
  return zilk_result::kSuccess;
}

ZILPResult ZILKDocument::SetConverterDefaults(ZILKConverter* converter) {
  return converter ? zilk_result::kSuccess : zilk_result::kNullArgument;
}

ZILPResult ZILKDocument::GetRequiredOptions(ZILKOptions&) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKDocument::UpdateFileHeader() {
  return zilk_result::kSuccess;
}

// The header and options are cloned, so changes to the copy do not reach the original. The context
// pointer is shared, as neither document owns it.
ZILKDocument::ZILKDocument(const ZILKDocument& other)
    : ZILKReferenceCount(other),
      file_(other.file_),
      unit_(other.unit_),
      header_(other.header_ ? std::make_unique<ZILKFileHeader>(*other.header_) : nullptr),
      options_(other.options_ ? std::make_unique<ZILKOptions>(*other.options_) : nullptr),
      source_(other.source_),
      target_(other.target_),
      captive_(other.captive_),
      context_(other.context_) {}

ZILKDocument& ZILKDocument::operator=(const ZILKDocument& other) {
  // Returning early keeps the header and options objects in place; otherwise they would be
  // replaced and pointers from GetFileHeader or GetOptions would dangle.
  if (this == &other) return *this;
  file_ = other.file_;
  unit_ = other.unit_;
  header_ = other.header_ ? std::make_unique<ZILKFileHeader>(*other.header_) : nullptr;
  options_ = other.options_ ? std::make_unique<ZILKOptions>(*other.options_) : nullptr;
  source_ = other.source_;
  target_ = other.target_;
  captive_ = other.captive_;
  context_ = other.context_;
  return *this;
}

ZILPResult ZILKDocument::SetFileHandle(const ZILKFileHandle& file) {
  // The handle is stored even when it is invalid, so a failed call still replaces the previous
  // file.
  file_ = file;
  return file.IsValid() ? zilk_result::kSuccess : zilk_result::kNullArgument;
}

// The order matters: the handle must be stored before the header and content hooks run, because
// they take no file argument. The first failure ends the load.
ZILPResult ZILKDocument::DoLoad(const ZILKFileHandle& file) {
  ZILPResult result = SetFileHandle(file);
  if (result.IsFailure()) return result;
  if ((result = DoLoadHeader()).IsFailure()) return result;
  return DoLoad();
}

ZILPResult ZILKDocument::InitializeOptions() {
  // An existing object is kept, so repeated calls lose no options and leave earlier pointers
  // valid.
  if (!options_) options_ = std::make_unique<ZILKOptions>();
  return zilk_result::kSuccess;
}

ZILPResult ZILKDocument::GetOptions(ZILKOptions*& options) {
  // The document keeps ownership; the caller must not delete the pointer. It is null, with
  // kNotFound, until options have been created.
  options = options_.get();
  return options ? zilk_result::kSuccess : zilk_result::kNotFound;
}

ZILPResult ZILKDocument::GetOption(const ZILKString& name, ZILKOption*& option) {
  option = nullptr;
  if (!options_) return zilk_result::kNotFound;
  return options_->GetOption(name, option);
}

ZILPResult ZILKDocument::ProcessUserOptions() {
  return zilk_result::kSuccess;
}

ZILPResult ZILKDocument::SetUnit(ZILKUnit unit) {
  // The range test relies on ZILKUnitUnset and ZILKUnitMil being the lowest and highest
  // enumerators; a unit added beyond them would be refused. Unset itself is accepted and clears
  // the unit, after which GetUnit returns kNotFound.
  if (unit < ZILKUnitUnset || unit > ZILKUnitMil) return zilk_result::kInvalidValue;
  unit_ = unit;
  return zilk_result::kSuccess;
}

ZILPResult ZILKDocument::GetUnit(ZILKUnit& unit) const {
  unit = unit_;
  return unit_ == ZILKUnitUnset ? zilk_result::kNotFound : zilk_result::kSuccess;
}

ZILPResult ZILKDocument::GetDefaultUnit(ZILKUnit&) {
  return zilk_result::kNotFound;
}

ZILPResult ZILKDocument::GetFileHeader(ZILKFileHeader*& header) {
  header = header_.get();
  return header ? zilk_result::kSuccess : zilk_result::kNotFound;
}

ZILPResult ZILKDocument::InitializeFileHeader() {
  // Like InitializeOptions, creates the object once and leaves an existing header unchanged.
  if (!header_) header_ = std::make_unique<ZILKFileHeader>();
  return zilk_result::kSuccess;
}
