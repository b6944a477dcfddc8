// The kernel-call guard: every kernel call on the road of a translation goes through
// PS_KERNEL_CALL, which records the call, lets the error manager abort after it and reports a
// failing result at the caller's file and line.
#pragma once

#include <utility>

#include "ProtectedInterfaces/ps_activeapicall.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_codes.h"

// One guarded call. checkAbort may end the current operation by throwing; the record then keeps
// naming the failing call, which is what the host reads when it reports the failure.
template <class Function, class... Args>
[[nodiscard]] ZILKMILResult Ps_GuardedKernelCall(const char* name, const char* file, int line,
                                                 Function function, Args&&... args) {
  Ps_ActiveApiCall::Instance.Set(name, file, line);
  const ZILKMILResult result = function(std::forward<Args>(args)...);
  Gk_ErrMgr::checkAbort();
  if (result != zilkmil::kResultOk) Gk_ErrMgr::doAssert(file, line);
  Ps_ActiveApiCall::Instance.Clear();
  return result;
}

// PS_KERNEL_CALL(ZILKMILBodyGetType, body, &type): the kernel function's own name, the calling
// file and line go with the call, so none of them can be forgotten.
#define PS_KERNEL_CALL(function, ...) \
  Ps_GuardedKernelCall(#function, __FILE__, __LINE__, function, ##__VA_ARGS__)
