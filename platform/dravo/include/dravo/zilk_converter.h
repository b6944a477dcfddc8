// ZILKConverter: the translation context shared by the two documents of one translation and by
// their exporters and importers: the translation's options, the representation types it moves,
// the document factory, and, for a translation run inside an assembly translation, the assembly
// context.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_rep_type.h"
#include "zilkbase/zilk_options.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_value.h"
#include "zilkbase/zilp_result.h"

class ZILKConverter;
class ZILKDocumentFactory;

// Marks a translation that runs for one definition of an outer assembly translation.
class DRAVO_API ZILKAssemblyContext {
 public:
  explicit ZILKAssemblyContext(ZILKConverter* parent) : parent_(parent) {}
  ZILKConverter* GetParent() const { return parent_; }

 private:
  ZILKConverter* parent_;
};

class DRAVO_API ZILKConverter {
 public:
  ZILKConverter();
  // A converter for a translation inside an assembly translation; the context is not owned.
  explicit ZILKConverter(ZILKAssemblyContext* assemblyContext);
  ZILKConverter(const ZILKConverter&) = delete;
  ZILKConverter& operator=(const ZILKConverter&) = delete;
  virtual ~ZILKConverter();

  // Null for a top-level translation.
  ZILKAssemblyContext* GetAssemblyContext() const { return assemblyContext_; }

  // The factory that makes new documents for this translation (the process's by default).
  ZILKDocumentFactory* GetDocumentFactory() const { return factory_; }
  void SetDocumentFactory(ZILKDocumentFactory* factory) { factory_ = factory; }

  // A uniform scale from source lengths to target lengths requested for the translation (1 by
  // default); only positive finite factors are taken (kInvalidValue otherwise).
  double GetScaleFactor() const { return scaleFactor_; }
  [[nodiscard]] ZILPResult SetScaleFactor(double factor);

  // The representation types the translation moves, in order; empty means "let the documents
  // decide" (the source's preferred export types that the target imports).
  [[nodiscard]] ZILPResult SetRepresentations(const ZILKRepTypes& types);
  const ZILKRepTypes& GetRepresentations() const { return representations_; }

  // Whether the caller keeps the source document's data after the run (the default). A caller
  // that drops it says so, and the source then lets its data go once the target has received
  // everything, before the target saves: the save does not have the source's model beside it.
  bool IsSourceKept() const { return sourceKept_; }
  void SetSourceKept(bool kept) { sourceKept_ = kept; }

  // Option values for the translation set by documents (their converter defaults).
  [[nodiscard]] virtual ZILPResult SetOption(const ZILKString& name, const ZILKValue& value);
  // User options of the translation; a later value of a name replaces the earlier one.
  [[nodiscard]] ZILPResult AddUserOption(const ZILKString& name, const ZILKValue& value);
  [[nodiscard]] ZILPResult AppendUserOptions(ZILKOptions& options);
  // An option as the translation sees it: the user's value, else a document's default; null and
  // kNotFound when neither gave one. The option stays owned by the converter.
  [[nodiscard]] ZILPResult GetUserOption(const ZILKString& name, ZILKOption*& option);

  ZILKOptions& GetUserOptions() { return userOptions_; }
  ZILKOptions& GetDefaultOptions() { return defaults_; }

 private:
  ZILKAssemblyContext* assemblyContext_ = nullptr;
  ZILKDocumentFactory* factory_ = nullptr;
  double scaleFactor_ = 1.0;
  bool sourceKept_ = true;
  ZILKRepTypes representations_;
  ZILKOptions userOptions_;
  ZILKOptions defaults_;
};
