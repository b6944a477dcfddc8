// The length of a random sweep (a property test's sequence of calls on one model). The
// sanitized build runs every sweep with a quarter of its calls, at least eight: each call
// there costs several times the plain build's, and the plain build runs every sweep whole.
#pragma once

#include <algorithm>

namespace zilktest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

inline int SweepLength(int calls) {
  return kSanitizedBuild ? std::min(calls, std::max(8, calls / 4)) : calls;
}

}  // namespace zilktest
