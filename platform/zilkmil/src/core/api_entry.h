// The entry of every ZILKMIL function: the fault-injection hook (test builds only) and the
// session test. ZILKMIL_ENTRY() is the first statement of every result-returning API function.
#pragma once

#include <vector>

#include "zilkmil/zilkmil_records.h"

namespace zilkmil::core {
// True (and *result set) when a test asked this function to answer a given result now.
bool TakeInjectedResult(const char* function, ZILKMILResult* result);
// True (and the outputs set) when a test gave this check function a fault list to answer.
bool TakeInjectedFaults(const char* function, int* n, ZILKMILCheckError** faults);
// Counts calls of functions that answer no result (they cannot be made to fail).
void NoteCall(const char* function);
// True (and *result set) when a test asked the whole-body repair to give its body a new tag now.
bool TakeRetag(ZILKMILResult* result);
// The trimmed-sheet maker's tolerance, noted for tests; true (and *check set) when a test gave the
// maker a check result to answer in place of its own.
bool TakeSheetCheck(double tolerance, int* check);
// The gap widths a sewing call steps through, noted for tests.
void NoteSewWidths(const std::vector<double>& widths);
}  // namespace zilkmil::core

#ifdef ZILKMIL_FAULT_INJECTION
#define ZILKMIL_ENTRY()                                                    \
  do {                                                                     \
    ZILKMILResult zilkmil_injected_ = 0;                                   \
    if (::zilkmil::core::TakeInjectedResult(__func__, &zilkmil_injected_)) \
      return zilkmil_injected_;                                            \
  } while (0)
// For check functions: an injected fault list is answered as the check's result.
#define ZILKMIL_ENTRY_FAULTS(n, faults)                                         \
  do {                                                                          \
    ZILKMIL_ENTRY();                                                            \
    if (::zilkmil::core::TakeInjectedFaults(__func__, (n), (faults))) return 0; \
  } while (0)
#define ZILKMIL_ENTRY_NO_RESULT() ::zilkmil::core::NoteCall(__func__)
#else
#define ZILKMIL_ENTRY() static_cast<void>(0)
#define ZILKMIL_ENTRY_FAULTS(n, faults) (static_cast<void>(n), static_cast<void>(faults))
#define ZILKMIL_ENTRY_NO_RESULT() static_cast<void>(0)
#endif
