// ZILKReferenceHandle and ZILKHandle: holders that keep a reference-counted object alive.
#pragma once

#include <functional>
#include <type_traits>

#include "zilkbase/zilk_reference_count.h"
#include "zilkbase/zilk_relocatable.h"
#include "zilkbase/zilkbase_export.h"

// Holds one reference of an object; the object lives as long as its last handle.
class ZILKBASE_API ZILKReferenceHandle {
 public:
  ZILKReferenceHandle() = default;
  explicit ZILKReferenceHandle(ZILKReferenceCount* object) : object_(object) { Raise(); }
  ZILKReferenceHandle(const ZILKReferenceHandle& other) : object_(other.object_) { Raise(); }
  ZILKReferenceHandle& operator=(const ZILKReferenceHandle& other) {
    Reset(other.object_);
    return *this;
  }
  virtual ~ZILKReferenceHandle() { Lower(); }

  virtual bool IsValid() const { return object_ != nullptr; }

  // Holds another object (or none), letting go of the current one.
  void Reset(ZILKReferenceCount* object = nullptr) {
    if (object == object_) return;
    ZILKReferenceCount* old = object_;
    object_ = object;
    Raise();
    if (old != nullptr) old->LowerReference();
  }

  ZILKReferenceCount* GetObject() const { return object_; }

  friend bool operator==(const ZILKReferenceHandle& a, const ZILKReferenceHandle& b) {
    return a.object_ == b.object_;
  }
  friend bool operator!=(const ZILKReferenceHandle& a, const ZILKReferenceHandle& b) {
    return a.object_ != b.object_;
  }
  friend bool operator<(const ZILKReferenceHandle& a, const ZILKReferenceHandle& b) {
    return std::less<const ZILKReferenceCount*>()(a.object_, b.object_);
  }

 private:
  void Raise() {
    if (object_ != nullptr) object_->RaiseReference();
  }
  void Lower() {
    if (object_ != nullptr) object_->LowerReference();
    object_ = nullptr;
  }

  ZILKReferenceCount* object_ = nullptr;
};

// A handle that gives typed access to the held object.
template <class T>
class ZILKHandle : public ZILKReferenceHandle {
  static_assert(std::is_base_of<ZILKReferenceCount, T>::value,
                "handles hold reference-counted objects");

 public:
  ZILKHandle() = default;
  ZILKHandle(T* object) : ZILKReferenceHandle(object) {}  // NOLINT: as a pointer converts

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }  // NOLINT
};

// Handles hold a virtual table pointer and an object pointer, nothing that points into
// themselves: arrays of handles may move them byte by byte.
template <>
struct ZILKIsRelocatable<ZILKReferenceHandle> : std::true_type {};
template <class T>
struct ZILKIsRelocatable<ZILKHandle<T>> : std::true_type {};
