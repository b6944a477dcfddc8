// ZILKCallbackShared: the abort request, kept by the geometry kernel's error manager.
#include "dravo/zilk_callback_shared.h"

#include "gk/gk_errmgr.h"

bool ZILKCallbackShared::IsAborted() {
  return Gk_ErrMgr::isAbortRequested();
}

void ZILKCallbackShared::RequestAbort() {
  Gk_ErrMgr::requestAbort();
}
