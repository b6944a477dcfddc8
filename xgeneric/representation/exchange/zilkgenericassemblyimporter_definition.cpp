// ZILKGenericAssemblyImporter: the import of one definition, a part by its nested conversion, an
// assembly by its child components placed in a GENERIC document of its own.
#include <unordered_set>
#include <utility>
#include <vector>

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

// A definition is imported without recursion, however deep the structure nests: an assembly
// definition is a frame on a stack of its own, whose children are taken one after the other, each
// child's definition imported (its frame pushed and finished) before the child is placed.
struct ZILKGenericAssemblyImporter::DefinitionFrame {
  ZILKIdentifier definition;
  ZILKDocumentHandle document;
  double unitScale = 1.0;
  int count = 0;
  int next = 0;       // the child taken next
  bool lost = false;  // a child that did not come over
  // The child whose definition is being imported.
  ZILKIdentifier instance;
  ZILKString name;
  ZILKDocumentHandle childDocument;
};

ZILPResult ZILKGenericAssemblyImporter::ImportComponentDefinition(const ZILKIdentifier& definition,
                                                                  ZILKDocumentHandle& document) {
  std::vector<DefinitionFrame> stack;
  std::unordered_set<uintptr_t> open;  // the assemblies on the stack
  ZILPResult result = BeginDefinition(definition, document, stack);
  if (stack.empty()) return result;
  open.insert(definition.GetEntityValue());
  bool childDone = false;  // the top frame's child has its definition imported, with `result`
  while (!stack.empty()) {
    DefinitionFrame& top = stack.back();
    if (childDone) {
      childDone = false;
      if (IsHardFailure(PlaceChild(top, result))) top.lost = true;
    }
    if (top.next < top.count) {
      ZILKIdentifier child;
      const ZILPResult taken = TakeChild(top, top.next++, child);
      if (taken.IsFailure()) {
        if (IsHardFailure(taken)) top.lost = true;
        continue;
      }
      // A definition that holds itself is never placed in itself.
      if (open.count(child.GetEntityValue()) != 0) {
        top.lost = true;
        continue;
      }
      top.childDocument = ZILKDocumentHandle();
      const size_t depth = stack.size();
      result = BeginDefinition(child, top.childDocument, stack);  // may push: `top` is stale
      if (stack.size() > depth) {
        open.insert(child.GetEntityValue());
      } else {
        childDone = true;
      }
      continue;
    }
    result = FinishAssembly(top);
    open.erase(top.definition.GetEntityValue());
    ZILKDocumentHandle made = top.document;
    stack.pop_back();
    if (stack.empty()) {
      document = made;
    } else {
      stack.back().childDocument = made;
      childDone = true;
    }
  }
  return result;
}

ZILPResult ZILKGenericAssemblyImporter::BeginDefinition(const ZILKIdentifier& definition,
                                                        ZILKDocumentHandle& document,
                                                        std::vector<DefinitionFrame>& stack) {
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
    return FinishDefinition(definition, document, result);
  }
  DefinitionFrame frame;
  frame.definition = definition;
  frame.unitScale = context.getUnitScale();
  if (exporter_->GetComponentsCount(definition, frame.count).IsFailure()) frame.count = 0;
  stack.push_back(std::move(frame));
  return result;
}

ZILPResult ZILKGenericAssemblyImporter::FinishAssembly(DefinitionFrame& frame) {
  ZILPResult result = zilk_result::kSuccess;
  if (frame.document.IsValid()) {
    // The cut features are a finishing of the assembly: what they lose is said by their steps.
    static_cast<void>(ImportCutFeatures(frame.definition, frame.document));
  }
  if (!frame.document.IsValid()) {
    result = zilk_result::kFailure;
  } else if (frame.lost) {
    lostComponents_ = true;
    result = zilk_result::kPartialSuccess;
  }
  return FinishDefinition(frame.definition, frame.document, result);
}

ZILPResult ZILKGenericAssemblyImporter::FinishDefinition(const ZILKIdentifier& definition,
                                                         ZILKDocumentHandle& document,
                                                         ZILPResult result) {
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

ZILPResult ZILKGenericAssemblyImporter::TakeChild(DefinitionFrame& frame, int index,
                                                  ZILKIdentifier& child) {
  frame.instance = ZILKIdentifier();
  frame.name = ZILKString();
  ZILPResult result = exporter_->GetComponent(frame.definition, index, frame.instance);
  if (result.IsFailure()) return result;
  if (!frame.instance.IsValid()) return zilk_result::kFailure;
  // an instance may be unnamed
  static_cast<void>(exporter_->GetInstanceName(frame.instance, frame.name));
  return exporter_->GetDefinition(frame.instance, child);
}

ZILPResult ZILKGenericAssemblyImporter::PlaceChild(DefinitionFrame& frame, ZILPResult result) {
  const ZILKDocumentHandle& childDocument = frame.childDocument;
  // A child outside the size box is never placed, whatever document it made.
  if (result == zilk_result::kBodyOutsideSizeBox || !childDocument.IsValid()) {
    return IsHardFailure(result) ? result : ZILPResult(zilk_result::kFailure);
  }

  double values[12] = {0};
  double scale = 1.0;
  ZILKAssemblyComponentTransform transform;
  if (exporter_->GetTransform(frame.instance, values, scale).IsSuccess()) {
    transform = ZILKAssemblyComponentTransform(values, scale);
  }

  ZILKDocumentHandle& document = frame.document;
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
      assembly->AddAssemblyComponent(part, transform, nullptr, frame.name, frame.unitScale);
  RecordInstances(frame.instance, tags);
  return result;
}
