// Session of the kernel-interface library: start and stop, precision, check switches, native
// version, rollback status, error handler, clean-up.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

// Starts the library's session. start = 1: the caller starts its own session (the journal name,
// an 8-bit string, may be null). start = 0: the caller works in a session that a host already
// runs; when none runs, one is started all the same so that every later call has a session.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILInitializeSession(ZILKMILLogical start,
                                                                 const char* journal_name);

// Ends the session when started = 1 (everything in it is deleted; tags stay dead). With 0 the
// host's session is left running.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILTerminateSession(ZILKMILLogical started);

// The session precision (linear). Answers 39 when no session runs; *precision is then unchanged.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSessionAskPrecision(double* precision);
// 1: the session serves Unicode file keys (always so in this library).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSessionAskUnicode(ZILKMILLogical* enabled);
// Fills the frustum record with the session's services (slots 25 and 26: Unicode-key file open).
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILSessionAskFrustrum(ZILKMILSessionRegisterFrustumOpt* frustum);

// Check switches. They answer no result: the Is calls answer the switch, the Set calls set it.
// Continuity on: attach and create calls refuse geometry that is not G1 (result 84).
// Self-intersection on: they refuse self-intersecting geometry (result 86).
ZILKMIL_API ZILKMILLogical ZILKMILSessionIsContinuityCheckEnabled();
ZILKMIL_API void ZILKMILSessionSetContinuityCheckFlag(ZILKMILLogical on);
ZILKMIL_API ZILKMILLogical ZILKMILSessionIsSelf_X_CheckEnabled();
ZILKMIL_API void ZILKMILSessionSetSelf_X_CheckFlag(ZILKMILLogical on);
// General topology on: creation calls accept non-manifold (general) bodies.
ZILKMIL_API ZILKMILLogical ZILKMILSessionIsGeneralTplgyEnabled();
ZILKMIL_API void ZILKMILSessionSetGeneralTplgyFlag(ZILKMILLogical on);

// The native version the session reads and writes (six integers, major first).
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILSessionGetNativeVersion(ZILKMILNativeSystemVersion* version);
// Sets the native version the session reports (tests use it to exercise version branches).
[[nodiscard]] ZILKMIL_API ZILKMILResult
ZILKMILSessionSetNativeVersion(const ZILKMILNativeSystemVersion* version);

// 1 when milestones can be made and gone to (always so while a session runs).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILSessionGetRollbackStatus(ZILKMILLogical* enabled);

// Error handler: while captured, a failure inside a library call sets the rollback error status
// (ZILKMILGlobals::getRollbackErrorStatus) besides answering its result. Capture and return nest.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCaptureErrorHandler();
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILReturnErrorHandler();

// Asks the operation running now to stop at its next check point (a signal handler calls it).
// *status receives 1 when an operation was running; mode 2 asks for a clean stop.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILAbortLastOperation(int* status, const int* mode);

// Brings the session back to a consistent state after an unexpected failure inside protected
// work: any operation left half-done is closed and the abort request is cleared.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCleanUpSession();

// The name of the CAD system that made the session's data; *name is a new string released with
// ZILKMILMemoryRelease.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGetCADSystemName(char** name);

class ZILKMIL_API ZILKMILGlobals {
 public:
  // The rollback error flag: true means that the operation in the caller's current rollback
  // bracket failed. The caller clears it before the bracket; the library sets it on failures
  // while the error handler is captured.
  static bool& getRollbackErrorStatus();
};
