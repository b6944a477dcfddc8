// Ps_CocoonTagHandle: the handle through which every holder shares a cocoon; the cocoon lives as
// long as its last handle.
#pragma once

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "zilkbase/zilk_reference_handle.h"

class Ps_CocoonTagHandle : public ZILKReferenceHandle {
 public:
  Ps_CocoonTagHandle(Ps_CocoonTag* cocoon = nullptr)  // NOLINT: a cocoon pointer wraps implicitly
      : ZILKReferenceHandle(cocoon) {}
  Ps_CocoonTagHandle(const Ps_CocoonTagHandle& other) = default;
  Ps_CocoonTagHandle& operator=(const Ps_CocoonTagHandle& other) = default;
  ~Ps_CocoonTagHandle() override;

  Ps_CocoonTag* operator->() const { return Get(); }
  operator Ps_CocoonTag*() const { return Get(); }  // NOLINT
  Ps_CocoonTag* Get() const { return static_cast<Ps_CocoonTag*>(GetObject()); }
};

template <>
struct ZILKIsRelocatable<Ps_CocoonTagHandle> : std::true_type {};
