// The export mark of the kernel-interface library. The library is built with hidden symbols:
// only declarations marked ZILKMIL_API (its C interface and the few public helpers beside it)
// are seen from outside; the store, the bridge and the engine adapter stay inside.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define ZILKMIL_API __attribute__((visibility("default")))
#else
#define ZILKMIL_API
#endif
