// ZILKTranslation: the course of one translation.
#include "dravo/zilk_translation.h"

#include "dravo/zilk_converter.h"
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_import_representation.h"
#include "zilkbase/zilk_reference_handle.h"

namespace {

// Clears the documents' context on every way out: the converter may not outlive the run.
class ContextScope {
 public:
  ContextScope(ZILKDocument* source, ZILKDocument* target) : source_(source), target_(target) {}
  ~ContextScope() {
    (void)source_->SetTranslationContext(nullptr);
    (void)target_->SetTranslationContext(nullptr);
  }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ZILKDocument* source_;
  ZILKDocument* target_;
};

ZILPResult TranslateType(ZILKDocument* source, ZILKDocument* target, const ZILKRepType& type) {
  ZILKExportRepresentation* exporterObject = nullptr;
  ZILKImportRepresentation* importerObject = nullptr;
  (void)source->GetVantorExportRep(type, exporterObject);
  ZILKHandle<ZILKExportRepresentation> exporter(exporterObject);
  (void)target->GetVantorImportRep(type, importerObject);
  ZILKHandle<ZILKImportRepresentation> importer(importerObject);
  if (!exporter.IsValid() || !importer.IsValid()) return zilk_result::kSuccess;  // not offered

  // Option and preparation steps report through their own events; only the import decides.
  (void)importer->ProcessUserOptions();
  (void)exporter->ProcessUserOptions();
  ZILKOptions required;
  (void)exporter->GetRequiredOptions(required);
  (void)importer->SetRequiredOptions(required);
  (void)importer->SetExporterOptions(exporter.Get());
  (void)exporter->DoPreProcess();
  const ZILPResult result = importer->Import(exporter.Get());
  (void)importer->DoPostProcess();
  (void)exporter->DoPostProcess();
  return result;
}

}  // namespace

ZILPResult ZILKTranslation::Run(ZILKConverter* converter, ZILKDocument* source,
                                ZILKDocument* target) {
  if (converter == nullptr || source == nullptr || target == nullptr) {
    return zilk_result::kNullArgument;
  }
  ZILPResult result = source->SetTranslationContext(converter);
  result &= target->SetTranslationContext(converter);
  ContextScope scope(source, target);
  if (result.IsFailure()) return result;
  (void)source->SetConverterDefaults(converter);
  (void)target->SetConverterDefaults(converter);
  if ((result = source->Initialize()).IsFailure()) return result;
  if ((result = target->Initialize()).IsFailure()) return result;

  ZILKRepTypes types = converter->GetRepresentations();
  if (types.Count() == 0) {
    ZILKRepTypes preferred;
    (void)source->GetPreferredExportRepTypes(preferred);
    (void)target->GetSupportedImportRepTypes(preferred, types);
  }
  for (int i = 0; i < types.Count(); ++i) result &= TranslateType(source, target, types.At(i));

  result &= target->DoPostProcess();
  if (target->GetFileHandle().IsValid()) result &= target->DoSave();
  result &= source->Finalize();
  result &= target->Finalize();
  return result;
}
