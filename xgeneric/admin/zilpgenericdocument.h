// ZILPGenericDocument: the public GENERIC document of the toolkit's programming interface. It
// carries a list of kernel part tags (bodies and assemblies) into or out of a translation as the
// native data "ZILKEntities".
#pragma once

#include "dravo/zilp_document.h"
#include "zilkbase/zilk_dynamic_array.h"

class ZILPGenericDocumentImpl : public ZILPDocumentImpl {
 public:
  // An empty GENERIC document (native-data name "ZILKMILPart").
  ZILPGenericDocumentImpl();
  // A GENERIC document over the caller's tags: the pointer is handed out as it is and must live
  // as long as the document; the tags are also listed as the native data "ZILKEntities".
  ZILPGenericDocumentImpl(int count, const int* tags);
  ~ZILPGenericDocumentImpl() override;

  const char* GetName() const override { return "ZILPGenericDocumentImpl"; }

  // The part tags. A document made empty fills its own buffer on the first call and owns it.
  [[nodiscard]] virtual ZILPResult GetParts(int& count, const int*& tags);
  // Forgets the native data; a buffer this document filled then belongs to the caller, who
  // releases it with std::free.
  [[nodiscard]] ZILPResult DetachNativeData() override;

 private:
  [[nodiscard]] ZILPResult FetchParts();

  bool owned_ = false;
  int count_ = 0;
  const int* parts_ = nullptr;
  ZILKDynamicArray<int> entities_;
};

class ZILPGenericDocument : public ZILPDocument {
 public:
  ZILPGenericDocument();
  ZILPGenericDocument(int count, const int* tags);
  // Copies share the implementation.
  ZILPGenericDocument(const ZILPGenericDocument&) = default;
  ZILPGenericDocument& operator=(const ZILPGenericDocument&) = default;
  ~ZILPGenericDocument() override;

  // 0x100000a for an invalid document, 0x1000002 without an implementation.
  [[nodiscard]] virtual ZILPResult GetParts(int& count, const int*& tags);
  [[nodiscard]] virtual ZILPResult DetachEntities();

 private:
  ZILPGenericDocumentImpl* GetGenericImpl() const;
};
