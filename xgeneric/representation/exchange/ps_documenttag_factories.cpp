// The document's representation factories: the exporters of a source document and the importers
// of a target document by representation type. They live with the exporters they make, above the
// document's own module.
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_import_representation.h"
#include "dravo/zilk_rep_type.h"
#include "representation/exchange/zilkgenericassemblyexporter.h"
#include "representation/exchange/zilkgenericassemblyimporter.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "representation/exchange/zilkgenericdocfeatureexporter.h"
#include "representation/exchange/zilkgenericdocfeatureimporter.h"
#include "tplgy/document/ps_documenttag.h"

namespace {

// The plain name is wrapped in a ZILKRepType first, so that type's own equality decides what
// matches, not a comparison of pointers.
bool FactoryTypeIs(const ZILKRepType& type, const char* name) {
  return type == ZILKRepType(name);
}

// Representations provided by sibling libraries of the toolkit, found by class and factory name.
struct FactoryNames {
  // Both names go to the loader as plain text, so a misspelt one still compiles and can only show
  // up when the representation is asked for.
  const char* className;
  const char* factoryName;
};
constexpr FactoryNames kHeaderExporter = {"ZILKDefaultHeaderExporter",
                                          "ZILKCreateDefaultHeaderExporter"};
constexpr FactoryNames kManufacturingImporter = {"ZILKGenericManufacturingImporter",
                                                 "ZILKCreateGenericManufacturingImporter"};
constexpr FactoryNames kPMIImporter = {"ZILKGenericPMIImporter", "ZILKCreateGenericPMIImporter"};

// Representation is deduced from the caller's pointer: the export base class in
// GetVantorExportRep, the import base class in GetVantorImportRep. The loader's result is returned
// unchanged, so a failed load stays distinct from a type that has no branch.
template <class Representation>
ZILPResult FactoryLoad(const FactoryNames& names, ZILKDocument* document,
                       Representation*& representation) {
  return ZILKRepresentation::LoadRepresentation(names.className, names.factoryName, document,
                                                representation);
}

}  // namespace

// The type is compared with one name after another and the first match returns. B-rep, assembly
// and document feature exporters are made here with new, bound to this document, and handed out as
// raw pointers that this method does not keep.
ZILPResult Ps_DocumentTag::GetVantorExportRep(const ZILKRepType& type,
                                              ZILKExportRepresentation*& exporter) {
  // Cleared before any test, so a caller that gets kUnsupportedRepType finds null and not a
  // pointer left from an earlier request.
  exporter = nullptr;
  if (FactoryTypeIs(type, zilk_rep_type::kBRep)) {
    exporter = new ZILKGenericBRepExporter(this);
    return zilk_result::kSuccess;
  }
  if (FactoryTypeIs(type, zilk_rep_type::kAssembly)) {
    exporter = new ZILKGenericAssemblyExporter(this);
    return zilk_result::kSuccess;
  }
  if (FactoryTypeIs(type, zilk_rep_type::kHeader)) {
    return FactoryLoad(kHeaderExporter, this, exporter);
  }
  if (FactoryTypeIs(type, zilk_rep_type::kDocumentFeature)) {
    exporter = new ZILKGenericDocFeatureExporter(this);
    return zilk_result::kSuccess;
  }
  return zilk_result::kUnsupportedRepType;
}

// The import side takes a different set of types: manufacturing and PMI have branches here but
// none in the export method, while the header type can only be exported.
ZILPResult Ps_DocumentTag::GetVantorImportRep(const ZILKRepType& type,
                                              ZILKImportRepresentation*& importer) {
  importer = nullptr;
  if (FactoryTypeIs(type, zilk_rep_type::kBRep)) {
    importer = new ZILKGenericBRepImporter(this);
    return zilk_result::kSuccess;
  }
  if (FactoryTypeIs(type, zilk_rep_type::kAssembly)) {
    importer = new ZILKGenericAssemblyImporter(this);
    return zilk_result::kSuccess;
  }
  if (FactoryTypeIs(type, zilk_rep_type::kDocumentFeature)) {
    importer = new ZILKGenericDocFeatureImporter(this);
    return zilk_result::kSuccess;
  }
  // From here on the importers are loaded by name, so success depends on the loader and the caller
  // must check the result before using the pointer.
  if (FactoryTypeIs(type, zilk_rep_type::kManufacturing)) {
    return FactoryLoad(kManufacturingImporter, this, importer);
  }
  if (FactoryTypeIs(type, zilk_rep_type::kPMI)) {
    return FactoryLoad(kPMIImporter, this, importer);
  }
  // A header request, for example, fails all five comparisons and ends here with importer still
  // null.
  return zilk_result::kUnsupportedRepType;
}
