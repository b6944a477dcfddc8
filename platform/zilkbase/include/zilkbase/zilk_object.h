// ZILKObject: a reference-counted object that can be asked for its kind.
#pragma once

#include "zilkbase/zilk_reference_count.h"
#include "zilkbase/zilkbase_export.h"

class ZILKBASE_API ZILKObject : public ZILKReferenceCount {
 public:
  const char* GetName() const override { return "ZILKObject"; }

  // True when the object is a T (or derives from it).
  template <class T>
  bool IsKindOf() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }
};
