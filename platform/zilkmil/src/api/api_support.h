// Shared helpers of the ZILKMIL function implementations.
#pragma once

#include "core/allocation.h"
#include "core/api_entry.h"
#include "core/session.h"

// Binds `s` to the running session; answers 39 from the calling function when none runs.
#define ZILKMIL_SESSION(s)                                         \
  ::zilkmil::core::Session* s = ::zilkmil::core::CurrentSession(); \
  if (!s) return ::zilkmil::kResultNoSession
