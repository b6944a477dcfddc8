// The untyped array store: growth, insertion, removal and shared handles.
#include "zilkbase/zilk_array.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Counts headers allocated and not yet released; an extra handle from zilkArrayCopy does not add
// to it.
std::atomic<int> g_liveHeaders{0};

char* ElementAt(ZILKArrayHeader* array, int index) {
  return static_cast<char*>(array->storage) +
         static_cast<size_t>(index) * static_cast<size_t>(array->elementSize);
}

// Makes room for one more element; doubles the capacity (at least 4).
int Reserve(ZILKArrayHeader* array, int needed) {
  if (needed <= array->capacity) return zilk_array::kOk;
  // A full store of 4 asked for 5 grows to 8; asked for 20 it grows to exactly 20, because
  // doubling falls short. The 64-bit arithmetic keeps the doubling from overflowing before the
  // clamp to INT_MAX.
  int64_t capacity = array->capacity < 4 ? 4 : static_cast<int64_t>(array->capacity) * 2;
  if (capacity < needed) capacity = needed;
  if (capacity > INT_MAX) capacity = INT_MAX;
  const size_t bytes = static_cast<size_t>(capacity) * static_cast<size_t>(array->elementSize);
  // Dividing back exposes a product that wrapped around size_t. The divisor is never zero, since
  // zilkArrayAllocate refuses such element sizes.
  if (bytes / static_cast<size_t>(array->elementSize) != static_cast<size_t>(capacity)) {
    return zilk_array::kNoMemory;
  }
  // The result goes into a local first: when realloc fails the old block stays valid, so the array
  // keeps its elements and capacity. On success the block may have moved, and pointers into the
  // old storage are dead.
  void* storage = std::realloc(array->storage, bytes);
  if (storage == nullptr) return zilk_array::kNoMemory;
  array->storage = storage;
  array->capacity = static_cast<int32_t>(capacity);
  return zilk_array::kOk;
}
}  // namespace

// The new header has share 0, meaning a single handle. A negative capacity counts as zero, and
// with zero the storage stays null until the first insertion.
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

int zilkArrayAddCopies(ZILKArrayHeader* array, const void* element, int n) {
  if (array == nullptr || element == nullptr) return zilk_array::kBadArgument;
  if (n <= 0) return zilk_array::kOk;
  // Subtracting here keeps count + n below from overflowing int.
  if (n > INT_MAX - array->count) return zilk_array::kNoMemory;
  const size_t size = static_cast<size_t>(array->elementSize);
  unsigned char local[64];
  void* copy = size <= sizeof local ? local : std::malloc(size);  // the element may move
  if (copy == nullptr) return zilk_array::kNoMemory;
  std::memcpy(copy, element, size);
  const int result = Reserve(array, array->count + n);
  if (result == zilk_array::kOk) {
    // One element, then doubling blocks of the ones already written.
    char* first = ElementAt(array, array->count);
    std::memcpy(first, copy, size);
    size_t filled = 1;
    // For n = 10 the filled count runs 1, 2, 4, 8, 10, the last chunk being cut to 2. A chunk is
    // never larger than what is filled, so source and target don't overlap and memcpy is allowed.
    while (filled < static_cast<size_t>(n)) {
      const size_t chunk = std::min(filled, static_cast<size_t>(n) - filled);
      std::memcpy(first + filled * size, first, chunk * size);
      filled += chunk;
    }
    array->count += n;
  }
  if (copy != local) std::free(copy);
  return result;
}

int zilkArrayInsertAt(ZILKArrayHeader* array, int index, const void* element) {
  if (array == nullptr || element == nullptr) return zilk_array::kBadArgument;
  if (index < 0 || index > array->count) return zilk_array::kBadArgument;
  if (array->count == INT_MAX) return zilk_array::kNoMemory;
  const size_t size = static_cast<size_t>(array->elementSize);
  // The element may live inside this array's storage, which growth and the shift below move:
  // such an element is copied aside first.
  const auto at = reinterpret_cast<uintptr_t>(element);
  const auto begin = reinterpret_cast<uintptr_t>(array->storage);
  // Addresses are compared as integers because the language leaves the order of unrelated pointers
  // unspecified.
  const bool inside = array->storage != nullptr && at >= begin &&
                      at < begin + static_cast<size_t>(array->capacity) * size;
  unsigned char local[64];
  void* copy = nullptr;
  if (inside) {
    copy = size <= sizeof local ? local : std::malloc(size);
    if (copy == nullptr) return zilk_array::kNoMemory;
    std::memcpy(copy, element, size);
    element = copy;
  }
  const int result = Reserve(array, array->count + 1);
  if (result == zilk_array::kOk) {
    char* slot = ElementAt(array, index);
    // The ranges overlap, hence memmove: with count 5 and index 2, three elements shift up one
    // slot. At index == count nothing shifts, which is how zilkArrayAdd appends.
    std::memmove(slot + size, slot, static_cast<size_t>(array->count - index) * size);
    std::memcpy(slot, element, size);
    ++array->count;
  }
  if (copy != nullptr && copy != local) std::free(copy);
  return result;
}

// Closes the gap by shifting the tail down; the capacity is kept and no destructor runs here.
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

// Hands back the same header, not a duplicate of the elements, so a change through one handle
// shows in the others. Each copy needs its own zilkArrayFree.
ZILKArrayHeader* zilkArrayCopy(ZILKArrayHeader* array) {
  if (array != nullptr) ++array->share;
  return array;
}

void zilkArrayFree(ZILKArrayHeader* array) {
  if (array == nullptr) return;
  // share counts the handles beyond the first: after two copies it is 2, and the third free
  // releases the memory.
  if (array->share > 0) {
    --array->share;
    return;
  }
  std::free(array->storage);
  std::free(array);
  --g_liveHeaders;
}

void zilkArrayClear(ZILKArrayHeader* array) {
  // Storage and capacity stay for reuse, and other handles to this header see it emptied too.
  if (array != nullptr) array->count = 0;
}

int zilkArrayLiveHeaders() {
  return g_liveHeaders.load();
}
