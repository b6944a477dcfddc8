// ZILKDocument: the framework's document, the base of every connector's document. A translation
// reads a source document through its exporters and fills a target document through its importers.
#pragma once

#include <memory>

#include "dravo/dravo_export.h"
#include "dravo/zilk_rep_type.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_file_header.h"
#include "zilkbase/zilk_options.h"
#include "zilkbase/zilk_reference_count.h"
#include "zilkbase/zilk_reference_handle.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_unit.h"
#include "zilkbase/zilp_result.h"

class ZILKConverter;
class ZILKExportRepresentation;

// The native-data type name of an array of 32-bit kernel entity tags (ZILKDynamicArray<int>),
// the form in which documents of kernel-based connectors exchange their parts.
inline constexpr const char ZILKEntities[] = "ZILKEntities";
class ZILKImportRepresentation;

// Documents are reference counted: created with new, held through ZILKDocumentHandle.
class DRAVO_API ZILKDocument : public ZILKReferenceCount {
 public:
  ZILKDocument() = default;
  // A document with its roles: read by a translation (source) or written by it (target).
  ZILKDocument(bool source, bool target) : source_(source), target_(target) {}
  // A copy has the same roles, unit, file, header entries, options and translation context.
  ZILKDocument(const ZILKDocument& other);
  ZILKDocument& operator=(const ZILKDocument& other);
  ~ZILKDocument() override;

  const char* GetName() const override { return "ZILKDocument"; }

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

  // The document's file. Loading with a file gives the document the file, then reads the header
  // and the content (DoLoadHeader, DoLoad). A document that overrides DoLoad() keeps this form
  // visible with "using ZILKDocument::DoLoad;".
  [[nodiscard]] virtual ZILPResult SetFileHandle(const ZILKFileHandle& file);
  const ZILKFileHandle& GetFileHandle() const { return file_; }
  [[nodiscard]] virtual ZILPResult DoLoad(const ZILKFileHandle& file);

  // The document's own options. InitializeOptions makes the (empty) set; GetOptions answers null
  // and kNotFound before that; GetOption looks a name up in the set.
  [[nodiscard]] virtual ZILPResult InitializeOptions();
  [[nodiscard]] virtual ZILPResult GetOptions(ZILKOptions*& options);
  [[nodiscard]] virtual ZILPResult GetOption(const ZILKString& name, ZILKOption*& option);
  // Maps user options onto the document's own; the base has none to map.
  [[nodiscard]] virtual ZILPResult ProcessUserOptions();

  // The document unit. SetUnit refuses a code outside the unit enumeration (kInvalidValue);
  // GetUnit always writes the unit and answers kNotFound while it is not set.
  [[nodiscard]] virtual ZILPResult SetUnit(ZILKUnit unit);
  [[nodiscard]] virtual ZILPResult GetUnit(ZILKUnit& unit) const;
  // The unit a new document of this kind takes; the base has none (kNotFound).
  [[nodiscard]] virtual ZILPResult GetDefaultUnit(ZILKUnit& unit);

  // The header summary: GetFileHeader answers null and kNotFound until InitializeFileHeader made
  // it. The document owns it.
  [[nodiscard]] ZILPResult GetFileHeader(ZILKFileHeader*& header);
  [[nodiscard]] ZILPResult InitializeFileHeader();

  // The phases of a translation. Loading and saving belong to each document kind: the base
  // cannot (kNotImplemented). The base has no header to read and no work before or after.
  [[nodiscard]] virtual ZILPResult DoLoadHeader();
  [[nodiscard]] virtual ZILPResult DoLoad();
  [[nodiscard]] virtual ZILPResult DoPreProcess();
  [[nodiscard]] virtual ZILPResult DoPostProcess();
  [[nodiscard]] virtual ZILPResult DoSave();
  // Lets go of the data a source document holds for the caller once a translation no longer
  // needs it (the converter says the caller does not keep it). The base holds none.
  [[nodiscard]] virtual ZILPResult ReleaseContents();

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
  ZILKFileHandle file_;
  ZILKUnit unit_ = ZILKUnitUnset;
  std::unique_ptr<ZILKFileHeader> header_;
  std::unique_ptr<ZILKOptions> options_;
  bool source_ = false;
  bool target_ = false;
  bool captive_ = false;
  bool preProcessed_ = false;
  ZILPResult preProcessResult_;
  ZILKConverter* context_ = nullptr;
};

using ZILKDocumentHandle = ZILKHandle<ZILKDocument>;
