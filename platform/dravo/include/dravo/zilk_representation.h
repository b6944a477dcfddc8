// ZILKRepresentation: the base of every exporter and importer, and the registry through which
// representations provided by sibling libraries are loaded by class and factory name.
#pragma once

#include "dravo/zilk_rep_type.h"
#include "zilkbase/zilp_result.h"

class ZILKDocument;
class ZILKConverter;
class ZILKExportRepresentation;
class ZILKImportRepresentation;

class ZILKRepresentation {
 public:
  // The document the representation reads (exporters) or fills (importers); not owned.
  explicit ZILKRepresentation(ZILKDocument* document);
  ZILKRepresentation(const ZILKRepresentation& other) = default;
  ZILKRepresentation& operator=(const ZILKRepresentation& other) = default;
  virtual ~ZILKRepresentation();

  virtual const ZILKRepType& GetType() const = 0;
  virtual bool IsExporter() const = 0;

  virtual ZILKDocument* GetDocument() const { return document_; }
  // The document's translation context; null without document or context.
  virtual ZILKConverter* GetTranslationContext() const;

  // Maps the user options of the translation onto the representation's own options. The base
  // has no options of its own to map.
  [[nodiscard]] virtual ZILPResult ProcessUserOptions();

  // A factory makes a new representation for a document; the caller owns it.
  using Factory = ZILPResult (*)(ZILKDocument* document, ZILKRepresentation*& representation);

  // Registers the factory under (class name, factory name). Refuses null or empty names and a
  // null factory (kNullArgument) and a pair that is registered already (kInvalidValue).
  [[nodiscard]] static ZILPResult RegisterFactory(const char* className, const char* factoryName,
                                                  Factory factory);
  // Removes a registration; kNotFound when the pair is not registered.
  [[nodiscard]] static ZILPResult UnregisterFactory(const char* className, const char* factoryName);

  // Makes the representation registered under (class name, factory name) for the document.
  // `representation` is null on every failure: kNullArgument for missing names, kNotFound for a
  // pair nobody registered, the factory's own failure otherwise (anything the factory made on a
  // failure is deleted). The typed forms also refuse a representation of the other direction
  // (kUnsupportedRepType), so an importer is never handed out as an exporter.
  [[nodiscard]] static ZILPResult LoadRepresentation(const char* className, const char* factoryName,
                                                     ZILKDocument* document,
                                                     ZILKRepresentation*& representation);
  [[nodiscard]] static ZILPResult LoadRepresentation(const char* className, const char* factoryName,
                                                     ZILKDocument* document,
                                                     ZILKExportRepresentation*& representation);
  [[nodiscard]] static ZILPResult LoadRepresentation(const char* className, const char* factoryName,
                                                     ZILKDocument* document,
                                                     ZILKImportRepresentation*& representation);

 protected:
  void SetDocument(ZILKDocument* document) { document_ = document; }

 private:
  ZILKDocument* document_ = nullptr;
};
