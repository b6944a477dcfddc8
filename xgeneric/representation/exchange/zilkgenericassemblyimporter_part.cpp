// ZILKGenericAssemblyImporter: the nested conversions of a part definition and of a cut tool, each
// from a document the source fills with that one definition into a new GENERIC document.
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilp_converter.h"
#include "dravo/zilp_document.h"
#include "dravo/zilp_options.h"
#include "representation/exchange/ps_stagescope.h"
#include "representation/exchange/zilkgenericassemblyimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilk_translate_event.h"

namespace {

// An empty public document of the GENERIC kind: the converter makes the framework document behind
// it through its document factory, as the target of the nested conversion.
ZILPDocument EmptyGenericTarget() {
  ZILPDocument target;
  target.SetData(new ZILPDocumentImpl(ZILKString("GENERIC"), nullptr, ZILKString()));
  return target;
}

// The nested conversion's converter, made on construction and released on every way out.
class DefinitionContext {
 public:
  explicit DefinitionContext(ZILKAssemblyImporter& importer) : importer_(importer) {
    if (importer_.CreateDefinitionContext(converter_).IsFailure()) converter_ = nullptr;
  }
  ~DefinitionContext() {
    // The context was made here; releasing it changes nothing the conversion made.
    if (converter_ != nullptr) static_cast<void>(importer_.ReleaseDefinitionContext(converter_));
  }
  DefinitionContext(const DefinitionContext&) = delete;
  DefinitionContext& operator=(const DefinitionContext&) = delete;
  ZILKConverter* Get() const { return converter_; }

 private:
  ZILKAssemblyImporter& importer_;
  ZILKConverter* converter_ = nullptr;
};

// The stage of a nested conversion and its translation task, opened on construction and closed,
// with the conversion's result, on every way out.
class NestedTranslationEvents {
 public:
  NestedTranslationEvents(const std::string& sourceType, const ZILPResult& result)
      : stage_(ZILKString("ZILKStackedTranslationStage"), 1, 1.0, false), result_(result) {
    ZILKStartTranslationTaskEvent::Fire(sourceType.c_str(), "GENERIC", true, nullptr, ZILKString(),
                                        ZILKString());
  }
  ~NestedTranslationEvents() { ZILKEndTranslationTaskEvent::Fire(result_, true); }
  NestedTranslationEvents(const NestedTranslationEvents&) = delete;
  NestedTranslationEvents& operator=(const NestedTranslationEvents&) = delete;

 private:
  const Ps_StageScope stage_;  // opened first, closed last
  const ZILPResult& result_;
};

// The converted document out of the public target, its kernel entities not owned by it: they go
// on into the assembly that places them.
void TakeTarget(ZILPDocument& target, ZILKDocumentHandle& document) {
  ZILKDocumentHandle made;
  if (target.DetachDocument(made).IsFailure() || !made.IsValid()) return;
  made->SetNativeDocumentCaptive(false);
  document = made;
}

}  // namespace

ZILPResult ZILKGenericAssemblyImporter::TranslatePartDefinition(const ZILKIdentifier& definition,
                                                                ZILKDocumentHandle& document) {
  ZILPResult result = zilk_result::kFailure;
  ZILKString type("UNKNOWN");
  if (exporter_ == nullptr || exporter_->GetDefinitionDocumentType(definition, type).IsFailure()) {
    type = ZILKString("UNKNOWN");
  }
  const NestedTranslationEvents events(type.ToUTF8(), result);
  const DefinitionContext context(*this);
  ZILKConverter* converter = context.Get();
  if (converter == nullptr || exporter_ == nullptr) return result;

  ZILKDocumentHandle source;
  result = exporter_->CreateDefinitionEmptyDocument(definition, converter, source);
  if (!source.IsValid()) return result;
  result = exporter_->LoadDefinitionDocument(definition, source);

  // A part whose representation types cannot be named is converted as B-rep.
  ZILKRepTypes types;
  if (GetPartRepresentations(source.Get(), types).IsFailure() || types.Count() == 0) {
    types.Clear();
    static_cast<void>(types.Add(ZILKRepType(zilk_rep_type::kBRep)));  // a list takes a type
  }
  result &= converter->SetRepresentations(types);

  if (result.IsSuccess()) {
    ZILPDocument target = EmptyGenericTarget();
    // The nested target takes the assembly's unit; a unit it cannot take leaves the source's.
    static_cast<void>(UpdateUnitOf(target));
    ZILPDocument nestedSource(source);
    ZILPConverter nested(converter);
    result &= nested.Convert(nestedSource, target);
    TakeTarget(target, document);
  }
  result &= exporter_->ReleaseDefinitionDocument(source);
  source.Reset();
  return result;
}

ZILPResult ZILKGenericAssemblyImporter::TranslateCutTool(const ZILKIdentifier& feature,
                                                         ZILKDynamicArray<int>& tools) {
  if (!feature.IsValid() || featureExporter_ == nullptr || exporter_ == nullptr) {
    return zilk_result::kInvalidInput;
  }
  const DefinitionContext context(*this);
  ZILKConverter* converter = context.Get();
  if (converter == nullptr) return zilk_result::kFailure;
  ZILKDocumentHandle source;
  ZILPResult result = exporter_->CreateDefinitionEmptyDocument(feature, converter, source);
  if (!source.IsValid()) return IsHardFailure(result) ? result : ZILPResult(zilk_result::kFailure);
  result &= featureExporter_->LoadToolDocument(feature, source);

  ZILKRepTypes types;
  result &= GetPartRepresentations(source.Get(), types);
  result &= converter->SetRepresentations(types);

  ZILKDocumentHandle made;
  {
    ZILPConverter nested(converter);
    // A tool body must cut: a body turned inside out would add instead.
    ZILPOptions options;
    result &= options.Add(ZILPOptionName("CheckAndFixReverseBody"), ZILPValue(true));
    result &= nested.AppendOptions(options);
    ZILPDocument target = EmptyGenericTarget();
    // The tool takes the assembly's unit; a unit it cannot take leaves the source's.
    static_cast<void>(UpdateUnitOf(target));
    ZILPDocument nestedSource(source);
    result &= nested.Convert(nestedSource, target);
    TakeTarget(target, made);
  }
  result &= exporter_->ReleaseDefinitionDocument(source);
  // Every body of the tool's document is a tool body (its list holds them all).
  if (auto* tool = dynamic_cast<Ps_DocumentTag*>(made.Get())) {
    for (Ps_BodyTag* body : tool->GetSolids()) tools.Add(Ps_TagValue(body));
  }
  return result;
}
