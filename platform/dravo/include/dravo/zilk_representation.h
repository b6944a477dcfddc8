// ZILKRepresentation: the base of every exporter and importer, and the registry through which
// representations provided by sibling libraries are loaded by class and factory name.
#pragma once

#include <memory>

#include "dravo/dravo_export.h"
#include "dravo/zilk_rep_type.h"
#include "zilkbase/zilk_options.h"
#include "zilkbase/zilk_reference_count.h"
#include "zilkbase/zilp_result.h"

class ZILKDocument;
class ZILKConverter;
class ZILKDocumentFactory;
class ZILKExportRepresentation;
class ZILKImportRepresentation;

// Representations are reference counted: the framework holds the ones it asked a document for
// and lets them go when the translation no longer needs them.
class DRAVO_API ZILKRepresentation : public ZILKReferenceCount {
 public:
  // The document the representation reads (exporters) or fills (importers); not owned.
  explicit ZILKRepresentation(ZILKDocument* document);
  // A copy works on the same document with a copy of the options.
  ZILKRepresentation(const ZILKRepresentation& other);
  ZILKRepresentation& operator=(const ZILKRepresentation& other);
  ~ZILKRepresentation() override;

  const char* GetName() const override { return "ZILKRepresentation"; }

  virtual const ZILKRepType& GetType() const = 0;
  virtual bool IsExporter() const = 0;

  virtual ZILKDocument* GetDocument() const { return document_; }
  // The document's translation context; null without document or context.
  virtual ZILKConverter* GetTranslationContext() const;

  // The document kind that makes the representation's documents: the translation context's
  // factory; null without one.
  virtual ZILKDocumentFactory* GetDocumentFactory() const;

  // The representation's own options. InitializeOptions makes the (empty) set; GetOptions
  // answers null and kNotFound before that.
  [[nodiscard]] virtual ZILPResult InitializeOptions();
  [[nodiscard]] virtual ZILPResult GetOptions(ZILKOptions*& options);
  // Sets an internal option: the value is kept in the representation's options (made on first
  // use) and handed on to the registered option it names. A name that starts with '/' is a key of
  // the option registry; any other name is a path below the document's system,
  // "/" + ZILKDocumentUtils::GetXType(document) + "/" + name (so "SewBody" on a GENERIC document
  // is "/XGeneric/SewBody"). A registered option of another type than the value is not changed
  // (kInvalidValue); an option nobody registered is kept here only.
  [[nodiscard]] virtual ZILPResult SetOption(const ZILKString& name, const ZILKValue& value);
  // The representation's own option of that name; null and kNotFound when absent.
  [[nodiscard]] virtual ZILPResult GetOption(const ZILKString& name, ZILKOption*& option);
  // An option of the translation as the user (or, failing that, a document's converter
  // defaults) gave it; null and kNotFound when absent or without a translation context.
  [[nodiscard]] virtual ZILPResult GetUserOption(const ZILKString& name, ZILKOption*& option);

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
  std::unique_ptr<ZILKOptions> options_;
};
