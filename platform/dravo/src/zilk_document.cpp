// ZILKDocument: the base answers of a document.
#include "dravo/zilk_document.h"

ZILKDocument::~ZILKDocument() {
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

ZILPResult ZILKDocument::GetNativeDocument(void*& data, const ZILKString&) {
  data = nullptr;
  return zilk_result::kUnsupportedRepType;
}

ZILPResult ZILKDocument::SetNativeDocument(void*, const ZILKString&) {
  return zilk_result::kUnsupportedRepType;
}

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
