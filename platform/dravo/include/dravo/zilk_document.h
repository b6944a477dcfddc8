// ZILKDocument: the framework's document, the base of every connector's document. A translation
// reads a source document through its exporters and fills a target document through its importers.
#pragma once

#include "dravo/zilk_rep_type.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

class ZILKConverter;
class ZILKExportRepresentation;
class ZILKImportRepresentation;
class ZILKOptions;

class ZILKDocument {
 public:
  ZILKDocument() = default;
  // A document with its roles: read by a translation (source) or written by it (target).
  ZILKDocument(bool source, bool target) : source_(source), target_(target) {}
  ZILKDocument(const ZILKDocument& other) = default;
  ZILKDocument& operator=(const ZILKDocument& other) = default;
  virtual ~ZILKDocument();

  // The document type name ("GENERIC").
  [[nodiscard]] virtual ZILPResult GetType(ZILKString& type) = 0;
  // A text naming the CAD system, kernel and toolkit behind the document; the base knows none
  // (empty text, kNotFound).
  [[nodiscard]] virtual ZILPResult GetCADSystemKernelAndToolkitInfo(ZILKString& info);

  // Called when a translation takes the document up and when it lets it go; the base has
  // nothing to set up or hand back.
  [[nodiscard]] virtual ZILPResult Initialize();
  [[nodiscard]] virtual ZILPResult Finalize();

  // Native data exchange by type name; the base offers and accepts none (kUnsupportedRepType).
  [[nodiscard]] virtual ZILPResult GetNativeDocument(void*& data, const ZILKString& type);
  [[nodiscard]] virtual ZILPResult SetNativeDocument(void* data, const ZILKString& type);

  // What the document can give and take. The base supports nothing; the preferred export types
  // are the supported ones.
  [[nodiscard]] virtual ZILPResult GetSupportedExportRepTypes(ZILKRepTypes& types);
  [[nodiscard]] virtual ZILPResult GetSupportedImportRepTypes(const ZILKRepTypes& requested,
                                                              ZILKRepTypes& types);
  [[nodiscard]] virtual ZILPResult GetPreferredExportRepTypes(ZILKRepTypes& types);

  // Whether the document owns its native data (and deletes it with itself). Set by whoever hands
  // the data over, never by the document.
  virtual bool GetNativeDocumentCaptive() const { return captive_; }
  virtual void SetNativeDocumentCaptive(bool captive) { captive_ = captive; }

  // The factories of exporters (source side) and importers (target side): a new object owned by
  // the caller. The base makes none (null, kUnsupportedRepType).
  [[nodiscard]] virtual ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                                      ZILKExportRepresentation*& exporter);
  [[nodiscard]] virtual ZILPResult GetVantorImportRep(const ZILKRepType& type,
                                                      ZILKImportRepresentation*& importer);

  // The phases of a translation. Loading and saving belong to each document kind: the base
  // cannot (kNotImplemented). The base has no header to read and no work before or after.
  [[nodiscard]] virtual ZILPResult DoLoadHeader();
  [[nodiscard]] virtual ZILPResult DoLoad();
  [[nodiscard]] virtual ZILPResult DoPreProcess();
  [[nodiscard]] virtual ZILPResult DoPostProcess();
  [[nodiscard]] virtual ZILPResult DoSave();

  // Runs DoPreProcess the first time only and returns its result then; later calls answer the
  // first result without running it again, so that several exporters may ask for it.
  [[nodiscard]] ZILPResult PreProcess();

  // The translation the document takes part in; not owned.
  [[nodiscard]] virtual ZILPResult SetTranslationContext(ZILKConverter* converter);
  ZILKConverter* GetTranslationContext() const { return context_; }

  // Option values the document wants on the converter whenever it takes part in a translation,
  // and the options it imposes on the other side. The base has none.
  [[nodiscard]] virtual ZILPResult SetConverterDefaults(ZILKConverter* converter);
  [[nodiscard]] virtual ZILPResult GetRequiredOptions(ZILKOptions& options);

  // Refreshes the header summary from the document's content; the base has nothing to add.
  [[nodiscard]] virtual ZILPResult UpdateFileHeader();

  bool IsSourceDocument() const { return source_; }
  bool IsTargetDocument() const { return target_; }

 protected:
  void SetRoles(bool source, bool target) {
    source_ = source;
    target_ = target;
  }

 private:
  bool source_ = false;
  bool target_ = false;
  bool captive_ = false;
  bool preProcessed_ = false;
  ZILPResult preProcessResult_;
  ZILKConverter* context_ = nullptr;
};
