// ZILPObject, ZILPDocumentImpl and ZILPDocument: the public document of the toolkit's programming
// interface. A public document is a thin object over an implementation that copies share; the
// implementation holds the document's type, file path and unit, optional native data (an
// application's own array of entities under a name) and, once a translation made or was given
// one, the framework document behind it.
#pragma once

#include "dravo/dravo_export.h"
#include "dravo/zilk_document.h"
#include "zilkbase/zilk_file_header.h"
#include "zilkbase/zilk_reference_count.h"
#include "zilkbase/zilk_reference_handle.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_unit.h"

class DRAVO_API ZILPObjectImpl : public ZILKReferenceCount {
 public:
  const char* GetName() const override { return "ZILPObjectImpl"; }
};

class DRAVO_API ZILPObject {
 public:
  ZILPObject() = default;
  // Copies share the implementation; it lives as long as its last holder.
  ZILPObject(const ZILPObject&) = default;
  ZILPObject& operator=(const ZILPObject&) = default;
  virtual ~ZILPObject();

  void SetData(ZILPObjectImpl* data) { data_ = data; }
  ZILPObjectImpl* GetData() const { return data_.Get(); }

 private:
  ZILKHandle<ZILPObjectImpl> data_;
};

class DRAVO_API ZILPDocumentImpl : public ZILPObjectImpl {
 public:
  // A document of `type` with optional native data under `nativeName`.
  ZILPDocumentImpl(const ZILKString& type, void* nativeData, const ZILKString& nativeName);
  // The implementation over a framework document (its type is taken from the document).
  explicit ZILPDocumentImpl(const ZILKDocumentHandle& document);
  ~ZILPDocumentImpl() override;

  const char* GetName() const override { return "ZILPDocumentImpl"; }

  virtual void SetType(const ZILKString& type) { type_ = type; }
  virtual const ZILKString& GetType() const { return type_; }
  virtual void SetFilePath(const ZILKString& path) { path_ = path; }
  virtual const ZILKString& GetFilePath() const { return path_; }
  [[nodiscard]] virtual ZILPResult SetUnit(ZILKUnit unit);
  // Writes the unit; kNotFound while it is not set.
  [[nodiscard]] virtual ZILPResult GetUnit(ZILKUnit& unit) const;
  // True when the document has no file (it lives in memory only).
  virtual bool IsInMemoryDocument() const { return path_.IsEmpty(); }

  // The native data and its name. GetNativeData answers them; when `name` is given non-empty it
  // must match (kNotFound otherwise, outputs untouched); kNotFound when there is no data.
  [[nodiscard]] virtual ZILPResult SetNativeData(void* data, const ZILKString& name);
  [[nodiscard]] virtual ZILPResult GetNativeData(void*& data, ZILKString& name) const;
  // Forgets the native data: it belongs to the caller again.
  [[nodiscard]] virtual ZILPResult DetachNativeData();

  // The framework document behind the public one; DetachDocument hands it out and forgets it.
  void SetDocument(const ZILKDocumentHandle& document) { document_ = document; }
  const ZILKDocumentHandle& GetDocument() const { return document_; }
  [[nodiscard]] virtual ZILPResult DetachDocument(ZILKDocumentHandle& document);

 private:
  ZILKString type_;
  ZILKString path_;
  ZILKUnit unit_ = ZILKUnitUnset;
  void* nativeData_ = nullptr;
  ZILKString nativeName_;
  ZILKDocumentHandle document_;
};

class DRAVO_API ZILPDocument : public ZILPObject {
 public:
  // No implementation: not valid until one is set.
  ZILPDocument() = default;
  // A public document over a framework document.
  explicit ZILPDocument(const ZILKDocumentHandle& document);
  ~ZILPDocument() override;

  virtual bool IsValid() const { return GetImpl() != nullptr; }
  // The setters answer kInvalidValue on a document without implementation.
  [[nodiscard]] virtual ZILPResult SetFilePath(const ZILKString& path);
  [[nodiscard]] virtual ZILPResult SetType(const ZILKString& type);
  [[nodiscard]] virtual ZILPResult GetUnit(ZILKUnit& unit) const;
  [[nodiscard]] virtual ZILPResult SetUnit(ZILKUnit unit);
  // The header summary of the framework document behind it; kNotFound when there is none.
  [[nodiscard]] virtual ZILPResult GetHeaderInfo(ZILKFileHeader& header) const;
  // Hands out the framework document and forgets it (kNotFound when there is none).
  [[nodiscard]] virtual ZILPResult DetachDocument(ZILKDocumentHandle& document);

  ZILPDocumentImpl* GetImpl() const { return static_cast<ZILPDocumentImpl*>(GetData()); }
};
