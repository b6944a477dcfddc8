// The exception boundary: every call into the numerical engine runs inside Guarded().
#pragma once

#include <Standard_Failure.hxx>
#include <new>
#include <string>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// The message of the last exception caught on this thread (empty when none), for diagnostics.
const std::string& LastFailureMessage();
void SetLastFailureMessage(const char* message);

// Runs fn (returning Status) and turns any exception, the engine's constructors included, into
// a result code. Nothing thrown ever leaves the adapter.
template <class Fn>
[[nodiscard]] Status Guarded(Fn&& fn) noexcept {
  try {
    return fn();
  } catch (const Standard_Failure& failure) {
    SetLastFailureMessage(failure.GetMessageString());
    return Status::kKernelException;
  } catch (const std::bad_alloc&) {
    SetLastFailureMessage("out of memory");
    return Status::kKernelException;
  } catch (const std::exception& e) {
    SetLastFailureMessage(e.what());
    return Status::kKernelException;
  } catch (...) {
    SetLastFailureMessage("unknown exception");
    return Status::kKernelException;
  }
}

}  // namespace occt
}  // namespace zilkmil
