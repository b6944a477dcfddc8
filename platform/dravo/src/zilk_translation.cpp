// ZILKTranslation: the course of one translation.
#include "dravo/zilk_translation.h"

#include "dravo/zilk_converter.h"
#include "dravo/zilk_export_representation.h"
#include "dravo/zilk_import_representation.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_reference_handle.h"
#include "zilkbase/zilk_task_event.h"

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

// The steps of a translation are tasks one level below the translation's own.
constexpr int kStepLevel = 1;

// Fires the start of a step, and its end when the object goes, with the result it was given.
class StepTask {
 public:
  explicit StepTask(const char* task) : task_(task) {
    ZILKEventBus::Fire(ZILKStartTaskEvent(task_ + ZILKString("Start"), task_, kStepLevel));
  }
  ~StepTask() {
    ZILKEventBus::Fire(
        ZILKEndTaskEvent(result_, task_ + ZILKString("End"), task_, kStepLevel, false));
  }
  StepTask(const StepTask&) = delete;
  StepTask& operator=(const StepTask&) = delete;
  ZILPResult Ends(ZILPResult result) {
    result_ = result;
    return result;
  }

 private:
  ZILKString task_;
  ZILPResult result_;
};

ZILKString TypeOf(ZILKDocument* document) {
  ZILKString type;
  if (document->GetType(type).IsFailure()) type = ZILKString();
  return type;
}

ZILKString PathOf(ZILKDocument* document) {
  ZILKFilePath path;
  const ZILKFileHandle& file = document->GetFileHandle();
  if (!file || file->GetFilePath(path).IsFailure()) return ZILKString();
  return path.GetPath();
}

// The import of one representation type; `offered` false (and success) when either document does
// not offer the type.
ZILPResult TranslateType(ZILKDocument* source, ZILKDocument* target, const ZILKRepType& type,
                         bool& offered) {
  offered = false;
  ZILKExportRepresentation* exporterObject = nullptr;
  ZILKImportRepresentation* importerObject = nullptr;
  (void)source->GetVantorExportRep(type, exporterObject);
  ZILKHandle<ZILKExportRepresentation> exporter(exporterObject);
  (void)target->GetVantorImportRep(type, importerObject);
  ZILKHandle<ZILKImportRepresentation> importer(importerObject);
  if (!exporter.IsValid() || !importer.IsValid()) return zilk_result::kSuccess;
  offered = true;
  StepTask task(type.GetName());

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
  return task.Ends(result);
}

// The imports of the representations together: one that had nothing to import adds nothing, so
// the translation has nothing to import only when no representation made anything (an assembly
// file's bodies all sit under its assemblies: the B-rep import finds nothing of its own). A failure
// or a partial import of any representation stays what it is.
ZILPResult CombineImports(ZILPResult imports, ZILPResult next) {
  if (next.Code() == zilk_result::kNothingToImport) return imports;
  if (imports.Code() == zilk_result::kNothingToImport) return next;
  imports &= next;
  return imports;
}

ZILPResult RunCourse(ZILKConverter* converter, ZILKDocument* source, ZILKDocument* target) {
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
  ZILPResult imports = zilk_result::kNothingToImport;
  bool imported = false;
  for (int i = 0; i < types.Count(); ++i) {
    bool offered = false;
    const ZILPResult answer = TranslateType(source, target, types.At(i), offered);
    if (!offered) continue;
    imported = true;
    imports = CombineImports(imports, answer);
  }
  if (imported) result &= imports;

  {
    StepTask task("PostProcess");
    result &= task.Ends(target->DoPostProcess());
  }
  // The target holds all it saves by now: a source the caller drops goes before the save.
  if (!converter->IsSourceKept()) result &= source->ReleaseContents();
  if (target->GetFileHandle().IsValid()) {
    StepTask task("Save");
    result &= task.Ends(target->DoSave());
  }
  result &= source->Finalize();
  result &= target->Finalize();
  return result;
}

}  // namespace

ZILPResult ZILKTranslation::Run(ZILKConverter* converter, ZILKDocument* source,
                                ZILKDocument* target) {
  if (converter == nullptr || source == nullptr || target == nullptr) {
    return zilk_result::kNullArgument;
  }
  ZILKStartTranslationTaskEvent::Fire(TypeOf(source).ToUTF8().c_str(),
                                      TypeOf(target).ToUTF8().c_str(), false, nullptr,
                                      PathOf(source), PathOf(target));
  const ZILPResult result = RunCourse(converter, source, target);
  ZILKEndTranslationTaskEvent::Fire(result, false);
  return result;
}
