// ZILPObject, ZILPDocumentImpl and ZILPDocument.
#include "dravo/zilp_document.h"

// Holds the state behind a public document: type, unit, a pointer to the application's native data
// and the framework document once there is one. ZILPDocument checks that it is valid and forwards
// to its ZILPDocumentImpl, which the converter also reads and updates directly.
ZILPObject::~ZILPObject() = default;

ZILPDocumentImpl::ZILPDocumentImpl(const ZILKString& type, void* nativeData,
                                   const ZILKString& nativeName)
    : type_(type), nativeData_(nativeData), nativeName_(nativeName) {}

// Type and unit are read once here; later changes in the framework document do not show by
// themselves.
ZILPDocumentImpl::ZILPDocumentImpl(const ZILKDocumentHandle& document) : document_(document) {
  if (document.IsValid()) {
    (void)document->GetType(type_);
    (void)document->GetUnit(unit_);
  }
}

ZILPDocumentImpl::~ZILPDocumentImpl() {
  // Only the pointer is dropped: the native data belongs to the application and is not freed.
  nativeData_ = nullptr;
}

ZILPResult ZILPDocumentImpl::SetUnit(ZILKUnit unit) {
  // The test relies on ZILKUnitUnset being the lowest enumerator and ZILKUnitMil the highest.
  // Passing ZILKUnitUnset is allowed and clears the unit.
  if (unit < ZILKUnitUnset || unit > ZILKUnitMil) return zilk_result::kInvalidValue;
  unit_ = unit;
  return zilk_result::kSuccess;
}

ZILPResult ZILPDocumentImpl::GetUnit(ZILKUnit& unit) const {
  // The unit is written even when the answer is kNotFound.
  unit = unit_;
  return unit_ == ZILKUnitUnset ? zilk_result::kNotFound : zilk_result::kSuccess;
}

ZILPResult ZILPDocumentImpl::SetNativeData(void* data, const ZILKString& name) {
  nativeData_ = data;
  nativeName_ = name;
  return zilk_result::kSuccess;
}

ZILPResult ZILPDocumentImpl::GetNativeData(void*& data, ZILKString& name) const {
  if (nativeData_ == nullptr) return zilk_result::kNotFound;
  // An empty name accepts whatever is held; any other must equal the stored name. On kNotFound
  // both arguments stay untouched.
  if (!name.IsEmpty() && name != nativeName_) return zilk_result::kNotFound;
  data = nativeData_;
  name = nativeName_;
  return zilk_result::kSuccess;
}

ZILPResult ZILPDocumentImpl::DetachNativeData() {
  nativeData_ = nullptr;
  return zilk_result::kSuccess;
}

ZILPResult ZILPDocumentImpl::DetachDocument(ZILKDocumentHandle& document) {
  if (!document_.IsValid()) return zilk_result::kNotFound;
  // The caller's handle takes the document before this one lets go, so it stays referenced
  // throughout. A second call answers kNotFound, and a later conversion makes a new document.
  document = document_;
  document_.Reset();
  return zilk_result::kSuccess;
}

ZILPDocument::ZILPDocument(const ZILKDocumentHandle& document) {
  SetData(new ZILPDocumentImpl(document));
}

ZILPDocument::~ZILPDocument() = default;

ZILPResult ZILPDocument::SetFilePath(const ZILKString& path) {
  if (!IsValid()) return zilk_result::kInvalidValue;
  GetImpl()->SetFilePath(path);
  return zilk_result::kSuccess;
}

ZILPResult ZILPDocument::SetType(const ZILKString& type) {
  if (!IsValid()) return zilk_result::kInvalidValue;
  // The converter reads the type only when it has to make a framework document, so set it before
  // the first conversion.
  GetImpl()->SetType(type);
  return zilk_result::kSuccess;
}

ZILPResult ZILPDocument::GetUnit(ZILKUnit& unit) const {
  if (!IsValid()) return zilk_result::kInvalidValue;
  return GetImpl()->GetUnit(unit);
}

ZILPResult ZILPDocument::SetUnit(ZILKUnit unit) {
  if (!IsValid()) return zilk_result::kInvalidValue;
  return GetImpl()->SetUnit(unit);
}

ZILPResult ZILPDocument::GetHeaderInfo(ZILKFileHeader& header) const {
  if (!IsValid()) return zilk_result::kInvalidValue;
  const ZILKDocumentHandle& document = GetImpl()->GetDocument();
  ZILKFileHeader* own = nullptr;
  if (!document.IsValid() || document->GetFileHeader(own).IsFailure() || own == nullptr) {
    return zilk_result::kNotFound;
  }
  // The caller gets a copy, as the pointer leads to the document's own header.
  header = *own;
  return zilk_result::kSuccess;
}

ZILPResult ZILPDocument::DetachDocument(ZILKDocumentHandle& document) {
  if (!IsValid()) return zilk_result::kInvalidValue;
  return GetImpl()->DetachDocument(document);
}
