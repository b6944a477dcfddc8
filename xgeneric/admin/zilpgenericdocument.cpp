// The public GENERIC document and its implementation.
#include "admin/zilpgenericdocument.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// The public document forwards to an implementation that hands out part tags as a plain array.
// Tags given at construction come back as the caller's own pointer; otherwise the first request
// copies entities_ into a malloc buffer that later requests reuse. The flag owned_ decides whether
// the destructor frees the array, and detaching clears it to pass the buffer on.
const ZILKString kEntities("ZILKEntities");
}  // namespace

ZILPGenericDocumentImpl::ZILPGenericDocumentImpl()
    : ZILPDocumentImpl(ZILKString("GENERIC"), nullptr, ZILKString("ZILKMILPart")) {}

ZILPGenericDocumentImpl::ZILPGenericDocumentImpl(int count, const int* tags)
    : ZILPDocumentImpl(ZILKString("GENERIC"), nullptr, kEntities), count_(count), parts_(tags) {
  // With count 3 and null tags nothing is listed, and the first GetParts sets count_ to 0.
  for (int i = 0; tags != nullptr && i < count; ++i) entities_.Add(tags[i]);
  // Refused only for no data or another type name; both are this constructor's own.
  (void)SetNativeData(&entities_, kEntities);
}

ZILPGenericDocumentImpl::~ZILPGenericDocumentImpl() {
  // An array supplied by the caller has owned_ false and is left alone.
  if (parts_ != nullptr && owned_) std::free(const_cast<int*>(parts_));
  owned_ = false;
  count_ = 0;
  parts_ = nullptr;
}

ZILPResult ZILPGenericDocumentImpl::FetchParts() {
  if (parts_ != nullptr) return ZILPResult();
  void* data = nullptr;
  ZILKString name(kEntities);
  ZILPResult result = GetNativeData(data, name);
  owned_ = true;
  count_ = entities_.Count();
  // An int count of ints always fits a byte count.
  const size_t bytes = static_cast<size_t>(std::max(count_, 0)) * sizeof(int);
  // Three 4-byte tags need 12 bytes; an empty list still asks for 1, because malloc(0) may return
  // null and would look like exhausted memory.
  int* buffer = static_cast<int*>(std::malloc(bytes > 0 ? bytes : 1));
  if (buffer == nullptr) {
    owned_ = false;
    count_ = 0;
    parts_ = nullptr;
    result &= zilk_result::kNullArgument;
    return result;
  }
  if (bytes > 0) std::memcpy(buffer, entities_.begin(), bytes);
  parts_ = buffer;
  return result;
}

ZILPResult ZILPGenericDocumentImpl::GetParts(int& count, const int*& tags) {
  const ZILPResult result = FetchParts();
  count = count_;
  tags = parts_;
  return result;
}

ZILPResult ZILPGenericDocumentImpl::DetachNativeData() {
  ZILPResult result;
  // Without an array yet, nothing is detached and the default result is returned.
  if (parts_ != nullptr) {
    result &= ZILPDocumentImpl::DetachNativeData();
    owned_ = false;
  }
  return result;
}

ZILPGenericDocument::ZILPGenericDocument() {
  SetData(new ZILPGenericDocumentImpl());
}

ZILPGenericDocument::ZILPGenericDocument(int count, const int* tags) {
  SetData(new ZILPGenericDocumentImpl(count, tags));
}

ZILPGenericDocument::~ZILPGenericDocument() = default;

ZILPGenericDocumentImpl* ZILPGenericDocument::GetGenericImpl() const {
  // Gives null for an implementation of another type, which the callers report as kNullArgument.
  return dynamic_cast<ZILPGenericDocumentImpl*>(GetData());
}

ZILPResult ZILPGenericDocument::GetParts(int& count, const int*& tags) {
  if (!IsValid()) return zilk_result::kInvalidValue;
  ZILPGenericDocumentImpl* impl = GetGenericImpl();
  if (impl == nullptr) return zilk_result::kNullArgument;
  return impl->GetParts(count, tags);
}

ZILPResult ZILPGenericDocument::DetachEntities() {
  if (!IsValid()) return zilk_result::kInvalidValue;
  ZILPGenericDocumentImpl* impl = GetGenericImpl();
  if (impl == nullptr) return zilk_result::kNullArgument;
  return impl->DetachNativeData();
}
