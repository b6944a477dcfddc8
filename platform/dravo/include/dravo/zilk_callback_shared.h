// ZILKCallbackShared: what a connector asks the host between entities of a translation: whether
// the user asked to stop it.
#pragma once

#include "dravo/dravo_export.h"

class DRAVO_API ZILKCallbackShared {
 public:
  // True while an abort request is pending: the next abort check of the geometry kernel's error
  // manager (Gk_ErrMgr::checkAbort) ends the running operation and takes the request. Asking
  // does not take it.
  static bool IsAborted();
  // Asks the running translation to stop at its next abort check.
  static void RequestAbort();
};
