// ZILPConverter: translations of public documents.
#include "dravo/zilp_converter.h"

#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "dravo/zilk_translation.h"

// Runs a translation between two public documents. Convert has EnsureDocument find or make the
// framework document behind each, passes both to ZILKTranslation::Run, then copies the outcome
// back into the public target. Options added by AppendOptions reach the converter used by later
// runs. A converter passed in is borrowed and must outlive this object; the default constructor
// makes one that the destructor deletes.
ZILPConverter::ZILPConverter(ZILKConverter* converter) : converter_(converter), owned_(false) {}

ZILPConverter::ZILPConverter() : converter_(new ZILKConverter()), owned_(true) {}

ZILPConverter::~ZILPConverter() {
  if (owned_) delete converter_;
}

ZILPResult ZILPConverter::AppendOptions(const ZILPOptions& options) {
  if (converter_ == nullptr) return zilk_result::kNullArgument;
  ZILPResult result;
  for (int i = 0; i < options.Count(); ++i) {
    ZILKString name;
    ZILKValue value;
    // A refused option does not stop the loop: the later ones are still added, and the refusal
    // stays in the combined result.
    if (options.GetAt(i, name, value).IsSuccess()) result &= converter_->AddUserOption(name, value);
  }
  return result;
}

namespace {

// The framework document behind a public one, made from the public document's type when there
// is none yet. A new source document takes in the public document's native data.
ZILPResult EnsureDocument(ZILKConverter* converter, ZILPDocumentImpl* impl, bool source,
                          ZILKDocumentHandle& document) {
  // A document attached by an earlier run is reused as it is, so its unit and native data are not
  // set again.
  document = impl->GetDocument();
  if (document.IsValid()) return zilk_result::kSuccess;
  ZILKDocumentFactory* factory = converter->GetDocumentFactory();
  if (factory == nullptr) return zilk_result::kNotFound;
  ZILPResult result = factory->CreateDocument(impl->GetType(), source, !source, document);
  if (result.IsFailure()) return result;
  ZILKUnit unit = ZILKUnitUnset;
  if (impl->GetUnit(unit).IsSuccess()) (void)document->SetUnit(unit);
  void* native = nullptr;
  ZILKString name;
  if (source && impl->GetNativeData(native, name).IsSuccess()) {
    if ((result = document->SetNativeDocument(native, name)).IsFailure()) {
      // The caller gets no half-filled document, and since SetDocument comes last, the next call
      // starts afresh.
      document.Reset();
      return result;
    }
  }
  impl->SetDocument(document);
  return zilk_result::kSuccess;
}

}  // namespace

ZILPResult ZILPConverter::Convert(ZILPDocument& source, ZILPDocument& target) {
  if (converter_ == nullptr) return zilk_result::kNullArgument;
  if (!source.IsValid() || !target.IsValid()) return zilk_result::kInvalidValue;
  ZILKDocumentHandle sourceDocument, targetDocument;
  ZILPResult result = EnsureDocument(converter_, source.GetImpl(), true, sourceDocument);
  if (result.IsFailure()) return result;
  if ((result = EnsureDocument(converter_, target.GetImpl(), false, targetDocument)).IsFailure()) {
    return result;
  }

  result = ZILKTranslation::Run(converter_, sourceDocument, targetDocument);

  // A target that carries an application's array gets the translated content written into it.
  ZILPDocumentImpl* targetImpl = target.GetImpl();
  void* native = nullptr;
  ZILKString name;
  // The name goes in empty, which accepts native data held under whatever name, and comes back as
  // the stored one for the export.
  if (targetImpl->GetNativeData(native, name).IsSuccess()) {
    result &= targetDocument->GetNativeDocument(native, name);
  }
  ZILKUnit unit = ZILKUnitUnset;
  // The public target takes over the unit its framework document ended with.
  if (targetDocument->GetUnit(unit).IsSuccess()) (void)targetImpl->SetUnit(unit);
  return result;
}
