// ZILKPoint3DHandle: the handle that keeps a point made with new alive through the point's own
// reference count (an exporter's cache of vertex points holds its points this way).
#pragma once

#include <type_traits>

#include "gk/gk_export.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilk_relocatable.h"

class GK_API ZILKPoint3DHandle {
 public:
  ZILKPoint3DHandle() = default;
  // Takes a reference on the point (null gives an empty handle).
  explicit ZILKPoint3DHandle(ZILKPoint3D* point) : point_(point) { Raise(); }
  ZILKPoint3DHandle(const ZILKPoint3DHandle& other) : point_(other.point_) { Raise(); }
  ZILKPoint3DHandle& operator=(const ZILKPoint3DHandle& other) {
    if (point_ == other.point_) return *this;
    ZILKPoint3D* old = point_;
    point_ = other.point_;
    Raise();
    if (old != nullptr) old->LowerReference();
    return *this;
  }
  ~ZILKPoint3DHandle() {
    if (point_ != nullptr) point_->LowerReference();
  }

  bool IsValid() const { return point_ != nullptr; }
  explicit operator bool() const { return IsValid(); }
  ZILKPoint3D* get() const { return point_; }
  ZILKPoint3D* operator->() const { return point_; }
  ZILKPoint3D& operator*() const { return *point_; }

 private:
  void Raise() {
    if (point_ != nullptr) point_->RaiseReference();
  }

  ZILKPoint3D* point_ = nullptr;
};

// One pointer to the point, nothing into itself: arrays and tables may move it byte by byte.
template <>
struct ZILKIsRelocatable<ZILKPoint3DHandle> : std::true_type {};
