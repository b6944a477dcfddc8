// ZILKReferenceCount: the root of the toolkit's reference-counted objects.
#pragma once

#include "zilkbase/zilkbase_export.h"

// Objects start with a count of 0; each holder raises it, and the object deletes itself when a
// holder lowers it back to 0. Such objects are created with new and held through handles.
class ZILKBASE_API ZILKReferenceCount {
 public:
  ZILKReferenceCount() = default;
  // A copy is a new object: it starts with no holder.
  ZILKReferenceCount(const ZILKReferenceCount&) : count_(0) {}
  ZILKReferenceCount& operator=(const ZILKReferenceCount&) { return *this; }
  virtual ~ZILKReferenceCount() = default;

  virtual void RaiseReference() { ++count_; }
  // Deletes the object when the last holder lets go. An object that nobody holds (count 0, for
  // example one on the stack) is left alone: there is no reference to give up.
  virtual void LowerReference() {
    if (count_ == 0) return;
    if (--count_ == 0) delete this;
  }
  // The class name, for messages.
  virtual const char* GetName() const { return "ZILKReferenceCount"; }

  int GetReferenceCount() const { return count_; }

 private:
  int count_ = 0;
};
