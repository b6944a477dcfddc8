// The untyped array store: growth, insertion, removal and shared handles.
#include "zilkbase/zilk_array.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<int> g_liveHeaders{0};

char* ElementAt(ZILKArrayHeader* array, int index) {
  return static_cast<char*>(array->storage) +
         static_cast<size_t>(index) * static_cast<size_t>(array->elementSize);
}

// Makes room for one more element; doubles the capacity (at least 4).
int Reserve(ZILKArrayHeader* array, int needed) {
  if (needed <= array->capacity) return zilk_array::kOk;
  int64_t capacity = array->capacity < 4 ? 4 : static_cast<int64_t>(array->capacity) * 2;
  if (capacity < needed) capacity = needed;
  if (capacity > INT_MAX) capacity = INT_MAX;
  const size_t bytes = static_cast<size_t>(capacity) * static_cast<size_t>(array->elementSize);
  if (bytes / static_cast<size_t>(array->elementSize) != static_cast<size_t>(capacity)) {
    return zilk_array::kNoMemory;
  }
  void* storage = std::realloc(array->storage, bytes);
  if (storage == nullptr) return zilk_array::kNoMemory;
  array->storage = storage;
  array->capacity = static_cast<int32_t>(capacity);
  return zilk_array::kOk;
}
}  // namespace

ZILKArrayHeader* zilkArrayAllocate(int capacity, int elementSize) {
  if (elementSize <= 0) return nullptr;
  if (capacity < 0) capacity = 0;
  auto* array = static_cast<ZILKArrayHeader*>(std::malloc(sizeof(ZILKArrayHeader)));
  if (array == nullptr) return nullptr;
  *array = ZILKArrayHeader{0, 0, 0, elementSize, nullptr};
  if (capacity > 0 && Reserve(array, capacity) != zilk_array::kOk) {
    std::free(array);
    return nullptr;
  }
  ++g_liveHeaders;
  return array;
}

int zilkArrayAdd(ZILKArrayHeader* array, const void* element) {
  if (array == nullptr) return zilk_array::kBadArgument;
  return zilkArrayInsertAt(array, array->count, element);
}

int zilkArrayInsertAt(ZILKArrayHeader* array, int index, const void* element) {
  if (array == nullptr || element == nullptr) return zilk_array::kBadArgument;
  if (index < 0 || index > array->count) return zilk_array::kBadArgument;
  if (array->count == INT_MAX) return zilk_array::kNoMemory;
  // The element may live inside this array's storage, which growth can move: keep a copy.
  const size_t size = static_cast<size_t>(array->elementSize);
  void* copy = std::malloc(size);
  if (copy == nullptr) return zilk_array::kNoMemory;
  std::memcpy(copy, element, size);
  const int result = Reserve(array, array->count + 1);
  if (result == zilk_array::kOk) {
    char* at = ElementAt(array, index);
    std::memmove(at + size, at, static_cast<size_t>(array->count - index) * size);
    std::memcpy(at, copy, size);
    ++array->count;
  }
  std::free(copy);
  return result;
}

int zilkArrayRemoveAt(ZILKArrayHeader* array, int index) {
  if (array == nullptr || index < 0 || index >= array->count) return zilk_array::kBadArgument;
  const size_t size = static_cast<size_t>(array->elementSize);
  char* at = ElementAt(array, index);
  std::memmove(at, at + size, static_cast<size_t>(array->count - index - 1) * size);
  --array->count;
  return zilk_array::kOk;
}

int zilkArrayCount(const ZILKArrayHeader* array) {
  return array == nullptr ? 0 : array->count;
}

ZILKArrayHeader* zilkArrayCopy(ZILKArrayHeader* array) {
  if (array != nullptr) ++array->share;
  return array;
}

void zilkArrayFree(ZILKArrayHeader* array) {
  if (array == nullptr) return;
  if (array->share > 0) {
    --array->share;
    return;
  }
  std::free(array->storage);
  std::free(array);
  --g_liveHeaders;
}

void zilkArrayClear(ZILKArrayHeader* array) {
  if (array != nullptr) array->count = 0;
}

int zilkArrayLiveHeaders() {
  return g_liveHeaders.load();
}
