// ZILKAssemblyImporter and ZILKDefaultAssemblyImporter: the importer side of assembly
// translation. Part definitions are translated one by one in nested translations, each with a
// converter made for it (a definition context) that knows it runs inside this one.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_assembly_exporter.h"
#include "dravo/zilk_import_representation.h"

class ZILKConverter;
class ZILPDocument;

class DRAVO_API ZILKAssemblyImporter : public ZILKImportRepresentation {
 public:
  explicit ZILKAssemblyImporter(ZILKDocument* document) : ZILKImportRepresentation(document) {}

  // "Assembly".
  const ZILKRepType& GetType() const override;

  // Imports from an assembly exporter; any other is refused (kUnsupportedRepType), a null one
  // too (kNullArgument).
  [[nodiscard]] ZILPResult Import(ZILKExportRepresentation* exporter) override;
  [[nodiscard]] virtual ZILPResult DoImport(ZILKAssemblyExporter* exporter) = 0;

  // A new converter for the nested translation of one definition: it carries an assembly
  // context naming this importer's translation, and that translation's user options, scale and
  // document factory. Release it with ReleaseDefinitionContext. kNullArgument without a document.
  [[nodiscard]] virtual ZILPResult CreateDefinitionContext(ZILKConverter*& converter);
  [[nodiscard]] virtual ZILPResult ReleaseDefinitionContext(ZILKConverter* converter);
};

class DRAVO_API ZILKDefaultAssemblyImporter : public ZILKAssemblyImporter {
 public:
  explicit ZILKDefaultAssemblyImporter(ZILKDocument* document) : ZILKAssemblyImporter(document) {}

  // The representation types a part's nested translation moves: the types the part's source
  // document prefers to export that this importer's document imports, without "Assembly".
  [[nodiscard]] virtual ZILPResult GetPartRepresentations(ZILKDocument* source,
                                                          ZILKRepTypes& types);
  // The preferred of them: the first one; kNotFound when there is none.
  [[nodiscard]] virtual ZILPResult GetPartPreferredRepresentation(ZILKDocument* source,
                                                                  ZILKRepType& type);
  // The document type nested translations write: this importer's document type.
  [[nodiscard]] virtual ZILPResult GetPartImportDocumentType(ZILKString& type);
  // Gives a nested translation's target this importer's document unit (nothing when unset).
  [[nodiscard]] virtual ZILPResult UpdateUnitOf(ZILPDocument& target);
};
