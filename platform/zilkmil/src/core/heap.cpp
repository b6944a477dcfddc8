// The C heap's settings for a running kernel.
#include "core/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zilkmil::core {

void KeepHeapBetweenOperations() {
#if defined(__GLIBC__)
  static const bool kept = [] {
    // Blocks below 64 MB come from the heap, not from their own mapping, and the heap is trimmed
    // only when 256 MB lie free at its top: a body's meshes fit below both, so the memory of one
    // check serves the next instead of going back to the system in between.
    constexpr int kMapThreshold = 64 * 1024 * 1024;
    constexpr int kTrimThreshold = 256 * 1024 * 1024;
    const bool map = mallopt(M_MMAP_THRESHOLD, kMapThreshold) == 1;
    const bool trim = mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
    return map && trim;
  }();
  (void)kept;
#endif
}

}  // namespace zilkmil::core
