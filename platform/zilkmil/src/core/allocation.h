// The library's tracked allocations: every array handed to a caller comes from here, and the
// live count lets tests prove that callers release what they get.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::core {

// A block of n_bytes (never null, also for 0 bytes), tracked until Release.
void* Allocate(size_t n_bytes);
// Releases a tracked block; kResultNotLibraryMemory for null or foreign memory (left alone).
ZILKMILResult Release(void* memory);
size_t LiveAllocations();

// A tracked copy of values; null for an empty list.
template <class T>
T* AllocateCopy(const std::vector<T>& values) {
  if (values.empty()) return nullptr;
  void* block = Allocate(values.size() * sizeof(T));
  std::memcpy(block, values.data(), values.size() * sizeof(T));
  return static_cast<T*>(block);
}

// Writes a list to the caller's outputs: the count always, the array when asked for (null for an
// empty list).
template <class T>
void OutputList(const std::vector<T>& values, int* n, T** array) {
  if (n) *n = static_cast<int>(values.size());
  if (array) *array = AllocateCopy(values);
}

}  // namespace zilkmil::core
