// The kernel-call guard: every kernel call on the road of a translation goes through
// PS_KERNEL_CALL, which records the call, lets the error manager abort after it and reports a
// failing result at the caller's file and line; a refusal the caller expects and handles goes
// through PS_KERNEL_CALL_EXPECTING; a clean-up whose result is dropped on purpose goes through
// PS_KERNEL_CALL_QUIET.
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

// One quiet call, for a result dropped on purpose (deleting temporary entities, releasing kernel
// memory, going back to a mark on a clean-up path). The call is named in the record while it
// runs, and the record found before is put back after it. A failure is neither reported nor passed
// on, and no abort is taken here, so that the call is safe in destructors and while an abort
// passes through.
template <class Function, class... Args>
void Ps_QuietKernelCall(const char* name, const char* file, int line, Function function,
                        Args&&... args) {
  const Ps_ActiveApiCall::Keep keep;
  Ps_ActiveApiCall::Instance.Set(name, file, line);
  const ZILKMILResult dropped = function(std::forward<Args>(args)...);
  static_cast<void>(dropped);  // dropped on purpose: the caller chose this form
}

// PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body): the result is dropped, visibly.
#define PS_KERNEL_CALL_QUIET(function, ...) \
  Ps_QuietKernelCall(#function, __FILE__, __LINE__, function, ##__VA_ARGS__)

// One guarded call whose result the caller does not need (a query whose outputs keep their preset
// values when it fails): recorded, aborted and reported exactly as PS_KERNEL_CALL, and the result
// dropped, visibly.
template <class Function, class... Args>
void Ps_DroppedKernelCall(const char* name, const char* file, int line, Function function,
                          Args&&... args) {
  const ZILKMILResult dropped =
      Ps_GuardedKernelCall(name, file, line, function, std::forward<Args>(args)...);
  static_cast<void>(dropped);  // dropped on purpose: the caller chose this form
}

// PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, tag, &entityClass): guarded, result dropped.
#define PS_KERNEL_CALL_DROPPED(function, ...) \
  Ps_DroppedKernelCall(#function, __FILE__, __LINE__, function, ##__VA_ARGS__)

// One guarded call whose refusal the caller expects and handles itself (a tolerance raise that is
// retried larger, a query on a tag that may be gone): recorded and aborted exactly as
// PS_KERNEL_CALL, but a failing result is not reported, since it is no surprise. The result must
// be used.
template <class Function, class... Args>
[[nodiscard]] ZILKMILResult Ps_ExpectingKernelCall(const char* name, const char* file, int line,
                                                   Function function, Args&&... args) {
  Ps_ActiveApiCall::Instance.Set(name, file, line);
  const ZILKMILResult result = function(std::forward<Args>(args)...);
  Gk_ErrMgr::checkAbort();
  Ps_ActiveApiCall::Instance.Clear();
  return result;
}

// if (PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, vertex, tol) != kResultOk) retry...
#define PS_KERNEL_CALL_EXPECTING(function, ...) \
  Ps_ExpectingKernelCall(#function, __FILE__, __LINE__, function, ##__VA_ARGS__)
