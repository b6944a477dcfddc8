// ZILKAssemblyExporter and ZILKAssemblyFeatureExporter: constants and base answers.
#include "dravo/zilk_assembly_exporter.h"

#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"

// Supplies the answers an assembly exporter gives when a derived class has nothing better: the
// queries about instances, definitions and part counts refuse with kNotImplemented, and the
// feature exporter reports no features. The one call with real work is
// CreateDefinitionEmptyDocument, which builds on GetDefinitionDocumentType and the converter's
// document factory, so an exporter has to answer the document type before definitions can be given
// documents.
const char* const ZILKAssemblyExporter::ZILKAssemblyTypeComponentDefinition =
    "ZILKAssemblyTypeComponentDefinition";
const char* const ZILKAssemblyExporter::ZILKAssemblyTypeComponentInstance =
    "ZILKAssemblyTypeComponentInstance";

ZILKAssemblyFeatureExporter::~ZILKAssemblyFeatureExporter() = default;

// A valid definition has zero features, so a loop over them never reaches GetFeature. An invalid
// one fails and leaves `count` untouched.
ZILPResult ZILKAssemblyFeatureExporter::GetNumberOfFeatures(const ZILKIdentifier& definition,
                                                            int& count) {
  if (!definition.IsValid()) return zilk_result::kFailure;
  count = 0;
  return zilk_result::kSuccess;
}
ZILPResult ZILKAssemblyFeatureExporter::GetFeature(const ZILKIdentifier&, int, ZILKIdentifier&) {
  return zilk_result::kFailure;
}
ZILPResult ZILKAssemblyFeatureExporter::LoadToolDocument(const ZILKIdentifier&,
                                                         ZILKDocumentHandle&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKAssemblyFeatureExporter::GetNumberOfTargetComponents(const ZILKIdentifier&, int&) {
  return zilk_result::kFailure;  // there is no feature to ask about
}
ZILPResult ZILKAssemblyFeatureExporter::GetTargetComponent(const ZILKIdentifier&, int,
                                                           ZILKIdentifier&) {
  return zilk_result::kFailure;
}

// The local static is built once and outlives the exporters, so the returned reference stays good
// after the call.
const ZILKRepType& ZILKAssemblyExporter::GetType() const {
  static const ZILKRepType type(zilk_rep_type::kAssembly);
  return type;
}

const ZILKRepType& ZILKAssemblyExporter::GetType() {
  // The cast to const selects the const overload; without it this method would call itself without
  // end.
  return static_cast<const ZILKAssemblyExporter*>(this)->GetType();
}

ZILPResult ZILKAssemblyExporter::GetAssemblyFeatureExporter(
    ZILKAssemblyFeatureExporter*& exporter) {
  // Cleared first, so a caller that tests the pointer rather than the result also sees that there
  // is none.
  exporter = nullptr;
  return zilk_result::kNotFound;
}

// As in the other kNotImplemented answers below, the output is not written; callers must look at
// the result before they use it.
ZILPResult ZILKAssemblyExporter::GetRootInstance(ZILKIdentifier&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKAssemblyExporter::GetInstanceId(const ZILKIdentifier&, ZILKString&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKAssemblyExporter::GetInstanceName(const ZILKIdentifier&, ZILKString&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKAssemblyExporter::GetDefinitionName(const ZILKIdentifier&, ZILKString&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKAssemblyExporter::GetDefinitionStorageName(const ZILKIdentifier&, ZILKString&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKAssemblyExporter::GetStoragePath(const ZILKIdentifier&, ZILKString&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKAssemblyExporter::GetDefinitionDocumentType(const ZILKIdentifier&, ZILKString&) {
  return zilk_result::kNotImplemented;
}
// The handle comes by value: an override can fill the document the caller made, but cannot hand
// back a different one.
ZILPResult ZILKAssemblyExporter::LoadDefinitionDocument(const ZILKIdentifier&, ZILKDocumentHandle) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKAssemblyExporter::GetUniquePartsCount(int&) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKAssemblyExporter::GetUniquePartsCount(const ZILKIdentifier&, int&) {
  return zilk_result::kNotImplemented;
}

ZILPResult ZILKAssemblyExporter::CreateDefinitionEmptyDocument(const ZILKIdentifier& definition,
                                                               ZILKConverter* converter,
                                                               ZILKDocumentHandle& document) {
  // Emptied before any check, so the early refusals cannot leave an older document in the caller's
  // handle.
  document.Reset();
  if (converter == nullptr) return zilk_result::kNullArgument;
  if (!definition.IsValid()) return zilk_result::kFailure;
  ZILKDocumentFactory* factory = converter->GetDocumentFactory();
  if (factory == nullptr) return zilk_result::kNotFound;
  ZILKString type;
  ZILPResult result = GetDefinitionDocumentType(definition, type);
  if (result.IsFailure()) return result;
  if ((result = factory->CreateDocument(type, true, false, document)).IsFailure()) return result;
  // From here on failures are collected instead of returned at once, and the document stays in the
  // handle. A caller can therefore receive a failure together with a document.
  result &= document->SetTranslationContext(converter);
  ZILKUnit unit = ZILKUnitUnset;
  // The unit is copied only when this exporter has a document whose unit can be read. Otherwise
  // the new document keeps its own unit and the result is not affected.
  if (GetDocument() && GetDocument()->GetUnit(unit).IsSuccess()) result &= document->SetUnit(unit);
  return result;
}

ZILPResult ZILKAssemblyExporter::ReleaseDefinitionDocument(ZILKDocumentHandle& document) {
  document.Reset();
  return zilk_result::kSuccess;
}
