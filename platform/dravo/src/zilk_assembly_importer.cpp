// ZILKAssemblyImporter and ZILKDefaultAssemblyImporter: dispatch, definition contexts, parts.
#include "dravo/zilk_assembly_importer.h"

#include "dravo/zilk_converter.h"
#include "dravo/zilp_document.h"

namespace {

// A converter that owns the assembly context naming its parent translation.
class DefinitionConverter : public ZILKConverter {
 public:
  // Bases are constructed before members, so ZILKConverter receives the address of context_ before
  // context_ exists. The base constructor may keep that pointer but must not read through it.
  explicit DefinitionConverter(ZILKConverter* parent)
      : ZILKConverter(&context_), context_(parent) {}

 private:
  ZILKAssemblyContext context_;
};

}  // namespace

const ZILKRepType& ZILKAssemblyImporter::GetType() const {
  static const ZILKRepType type(zilk_rep_type::kAssembly);
  return type;
}

ZILPResult ZILKAssemblyImporter::Import(ZILKExportRepresentation* exporter) {
  if (exporter == nullptr) return zilk_result::kNullArgument;
  // The cast checks the exporter's real class, not its GetType answer, so DoImport can rely on a
  // non-null assembly exporter.
  auto* assembly = dynamic_cast<ZILKAssemblyExporter*>(exporter);
  if (assembly == nullptr) return zilk_result::kUnsupportedRepType;
  return DoImport(assembly);
}

// The caller owns the new converter and gives it back through ReleaseDefinitionContext. Without a
// parent translation it is still made, but nothing is copied into it.
ZILPResult ZILKAssemblyImporter::CreateDefinitionContext(ZILKConverter*& converter) {
  converter = nullptr;
  if (GetDocument() == nullptr) return zilk_result::kNullArgument;
  ZILKConverter* parent = GetTranslationContext();
  auto* made = new DefinitionConverter(parent);
  if (parent != nullptr) {
    (void)made->AppendUserOptions(parent->GetUserOptions());
    (void)made->SetScaleFactor(parent->GetScaleFactor());
    // Both converters use the same factory. ZILKAssemblyExporter::CreateDefinitionEmptyDocument
    // answers kNotFound for a converter that has none.
    made->SetDocumentFactory(parent->GetDocumentFactory());
  }
  converter = made;
  return zilk_result::kSuccess;
}

// The pointer comes by value, so the caller's copy is not cleared and must not be used again.
ZILPResult ZILKAssemblyImporter::ReleaseDefinitionContext(ZILKConverter* converter) {
  if (converter == nullptr) return zilk_result::kNullArgument;
  delete converter;
  return zilk_result::kSuccess;
}

ZILPResult ZILKDefaultAssemblyImporter::GetPartRepresentations(ZILKDocument* source,
                                                               ZILKRepTypes& types) {
  if (source == nullptr || GetDocument() == nullptr) return zilk_result::kNullArgument;
  ZILKRepTypes preferred, imported;
  ZILPResult result = source->GetPreferredExportRepTypes(preferred);
  if (result.IsFailure()) return result;
  if ((result = GetDocument()->GetSupportedImportRepTypes(preferred, imported)).IsFailure()) {
    return result;
  }
  // Cleared only after both queries succeeded, so `types` is unchanged on failure.
  types.Clear();
  const ZILKRepType assembly(zilk_rep_type::kAssembly);
  for (int i = 0; i < imported.Count(); ++i) {
    // Assembly is left out and the rest keep their order: a list of assembly and two other types
    // yields those two. An empty result still counts as success.
    if (imported.At(i) != assembly) (void)types.Add(imported.At(i));
  }
  return zilk_result::kSuccess;
}

// Takes the first entry of GetPartRepresentations. An empty list becomes kNotFound here, and
// `type` is written only on success.
ZILPResult ZILKDefaultAssemblyImporter::GetPartPreferredRepresentation(ZILKDocument* source,
                                                                       ZILKRepType& type) {
  ZILKRepTypes types;
  const ZILPResult result = GetPartRepresentations(source, types);
  if (result.IsFailure()) return result;
  if (types.Count() == 0) return zilk_result::kNotFound;
  type = types.At(0);
  return zilk_result::kSuccess;
}

// Parts get the same document type as the assembly's target document.
ZILPResult ZILKDefaultAssemblyImporter::GetPartImportDocumentType(ZILKString& type) {
  ZILKDocument* document = GetDocument();
  return document ? document->GetType(type) : ZILPResult(zilk_result::kNullArgument);
}

ZILPResult ZILKDefaultAssemblyImporter::UpdateUnitOf(ZILPDocument& target) {
  ZILKDocument* document = GetDocument();
  if (document == nullptr) return zilk_result::kNullArgument;
  ZILKUnit unit = ZILKUnitUnset;
  if (document->GetUnit(unit).IsFailure()) return zilk_result::kSuccess;  // nothing to hand on
  // Answers kInvalidValue when the public document has no implementation behind it.
  return target.SetUnit(unit);
}
