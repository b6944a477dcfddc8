// ZILKGenericAssemblyImporter: the import of one definition, a part by its nested conversion, an
// assembly by its child components placed in a GENERIC document of its own.
#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "gk/gk_importcontext.h"
#include "gk/zilkassemblycomponenttransform.h"
#include "representation/exchange/zilkgenericassemblyimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkbase/zilk_translate_event.h"

namespace {

// The document kind nested documents are made of: the connector registers it under this name.
const ZILKString kGenericKind("GENERIC");

}  // namespace

ZILPResult ZILKGenericAssemblyImporter::ImportComponentDefinition(const ZILKIdentifier& definition,
                                                                  ZILKDocumentHandle& document) {
  if (FindDefinitionDocument(definition, document)) return zilk_result::kSuccess;
  if (exporter_ == nullptr) return zilk_result::kFailure;

  bool isAssembly = false;
  ZILPResult result = exporter_->IsAssemblyDefinition(definition, isAssembly);
  if (result.IsFailure()) return result;
  const Gk_ImportContext context(GetDocument(), exporter_->GetDocument());

  if (!isAssembly) {
    result = TranslatePartDefinition(definition, document);
    ZILKStartTranslateEntityEvent::Fire(ZILKString("AssemblyRootPart"), ZILKString("Assembly"),
                                        rootPartCounter);
    ++rootPartCounter;
  } else {
    int count = 0;
    if (exporter_->GetComponentsCount(definition, count).IsFailure()) count = 0;
    bool lost = false;
    for (int i = 0; i < count; ++i) {
      if (IsHardFailure(ImportChild(definition, i, context.getUnitScale(), document))) {
        lost = true;
      }
    }
    // The cut features are a finishing of the assembly: what they lose is said by their steps.
    if (document.IsValid()) static_cast<void>(ImportCutFeatures(definition, document));
    if (!document.IsValid()) {
      result = zilk_result::kFailure;
    } else if (lost) {
      lostComponents_ = true;
      result = zilk_result::kPartialSuccess;
    }
  }
  if (IsHardFailure(result) || !document.IsValid()) return result;

  // Every instance of the definition refers to this one document from now on.
  static_cast<void>(AddDefinitionDocument(definition, document));
  ZILKString name;
  if (exporter_->GetDefinitionName(definition, name).IsSuccess()) {
    auto* made = dynamic_cast<Ps_DocumentTag*>(document.Get());
    // An unnamed definition keeps its documents' own names.
    if (made != nullptr && !name.IsEmpty()) static_cast<void>(made->SetComponentName(name));
  }
  return result;
}

ZILPResult ZILKGenericAssemblyImporter::ImportChild(const ZILKIdentifier& definition, int index,
                                                    double unitScale,
                                                    ZILKDocumentHandle& document) {
  ZILKIdentifier instance;
  ZILPResult result = exporter_->GetComponent(definition, index, instance);
  if (result.IsFailure()) return result;
  if (!instance.IsValid()) return zilk_result::kFailure;
  ZILKString name;
  static_cast<void>(exporter_->GetInstanceName(instance, name));  // an instance may be unnamed
  ZILKIdentifier child;
  if ((result = exporter_->GetDefinition(instance, child)).IsFailure()) return result;
  ZILKDocumentHandle childDocument;
  result = ImportComponentDefinition(child, childDocument);
  // A child outside the size box is never placed, whatever document it made.
  if (result == zilk_result::kBodyOutsideSizeBox || !childDocument.IsValid()) {
    return IsHardFailure(result) ? result : ZILPResult(zilk_result::kFailure);
  }

  double values[12] = {0};
  double scale = 1.0;
  ZILKAssemblyComponentTransform transform;
  if (exporter_->GetTransform(instance, values, scale).IsSuccess()) {
    transform = ZILKAssemblyComponentTransform(values, scale);
  }

  if (!document.IsValid()) {
    ZILKConverter* converter = GetTranslationContext();
    ZILKDocumentFactory* factory = converter != nullptr ? converter->GetDocumentFactory() : nullptr;
    if (factory == nullptr) return zilk_result::kFailure;
    ZILKDocumentHandle made;
    if (factory->CreateDocument(kGenericKind, false, true, made).IsFailure() || !made.IsValid()) {
      return zilk_result::kFailure;
    }
    // The assembly's kernel entities go on into the target: the document does not own them.
    made->SetNativeDocumentCaptive(false);
    document = made;
  }
  auto* assembly = dynamic_cast<Ps_DocumentTag*>(document.Get());
  auto* part = dynamic_cast<Ps_DocumentTag*>(childDocument.Get());
  if (assembly == nullptr || part == nullptr) return zilk_result::kFailure;
  const ZILKDynamicArray<int> tags =
      assembly->AddAssemblyComponent(part, transform, nullptr, name, unitScale);
  RecordInstances(instance, tags);
  return result;
}
