// Gk_ReferenceCount and Gk_Handle: the reference counting of the geometry objects (curves,
// surfaces, regions) and the smart handle through which every holder shares them.
#pragma once

#include <cstdint>

#include "gk/gk_export.h"
#include "zilkbase/zilk_relocatable.h"

// Base of every geometry object held through handles. A new object starts with no reference;
// the first handle raises the count and the last one to go deletes the object, so only objects
// made with new may be given to a handle.
class GK_API Gk_ReferenceCount {
 public:
  virtual ~Gk_ReferenceCount() = default;

  virtual void RaiseReference() { ++refs_; }
  // Deletes the object when the count returns to zero; a count already at zero stays there.
  virtual void LowerReference();
  virtual const char* GetName() const { return "Gk_ReferenceCount"; }
  int GetReferenceCount() const { return refs_; }

 protected:
  Gk_ReferenceCount() = default;
  // A copy is a new object: it starts with no references of its own.
  Gk_ReferenceCount(const Gk_ReferenceCount&) {}
  Gk_ReferenceCount& operator=(const Gk_ReferenceCount&) { return *this; }

 private:
  int refs_ = 0;
};

// Shares one reference-counted object. The handle keeps the object's reference-count base next to
// the typed pointer, so that handles of a type that is only declared (such as a surface held by a
// trimming region) can be copied and destroyed where the type is not complete.
template <class T>
class Gk_Handle {
 public:
  Gk_Handle() = default;
  // Takes a reference on obj (null gives an empty handle).
  Gk_Handle(T* obj) : obj_(obj), ref_(obj) { Raise(); }  // NOLINT: objects convert to handles
  Gk_Handle(const Gk_Handle& o) : obj_(o.obj_), ref_(o.ref_) { Raise(); }
  Gk_Handle(Gk_Handle&& o) noexcept : obj_(o.obj_), ref_(o.ref_) {
    o.obj_ = nullptr, o.ref_ = nullptr;
  }
  // A handle of a derived type converts to a handle of its base.
  template <class U>
  Gk_Handle(const Gk_Handle<U>& o) : obj_(o.get()), ref_(o.refBase()) {  // NOLINT
    Raise();
  }
  ~Gk_Handle() { Lower(); }

  Gk_Handle& operator=(const Gk_Handle& o) {
    if (this != &o) {
      Gk_ReferenceCount* old = ref_;
      obj_ = o.obj_;
      ref_ = o.ref_;
      Raise();
      if (old) old->LowerReference();
    }
    return *this;
  }
  Gk_Handle& operator=(Gk_Handle&& o) noexcept {
    if (this != &o) {
      Lower();
      obj_ = o.obj_;
      ref_ = o.ref_;
      o.obj_ = nullptr;
      o.ref_ = nullptr;
    }
    return *this;
  }

  bool IsValid() const { return obj_ != nullptr; }
  explicit operator bool() const { return IsValid(); }
  T* get() const { return obj_; }
  T* operator->() const { return obj_; }
  T& operator*() const { return *obj_; }
  Gk_ReferenceCount* refBase() const { return ref_; }
  void reset() {
    Lower();
    obj_ = nullptr;
    ref_ = nullptr;
  }
  bool operator==(const Gk_Handle& o) const { return obj_ == o.obj_; }
  bool operator!=(const Gk_Handle& o) const { return obj_ != o.obj_; }

 private:
  void Raise() {
    if (ref_) ref_->RaiseReference();
  }
  void Lower() {
    if (ref_) ref_->LowerReference();
  }

  T* obj_ = nullptr;
  Gk_ReferenceCount* ref_ = nullptr;
};

// A handle holds two pointers to its object and nothing that points into itself: arrays and
// tables of the base library (an exporter's geometry caches) may move handles byte by byte.
template <class T>
struct ZILKIsRelocatable<Gk_Handle<T>> : std::true_type {};

// The persistent identifier of a geometry object: unique in the process, never reused.
GK_API uint32_t Gk_NextPersistentIdentifier();
