// The untyped array store behind ZILKDynamicArray: a header with a share word and element storage.
#pragma once

#include <cstdint>

#include "zilkbase/zilkbase_export.h"

// One array header may be reached through several handles. `share` counts the handles beyond
// the first: 0 means the caller holds the last one.
struct ZILKBASE_API ZILKArrayHeader {
  int32_t share;        // handles beyond the first
  int32_t count;        // elements held
  int32_t capacity;     // elements the storage can hold
  int32_t elementSize;  // bytes per element
  void* storage;        // contiguous elements, null while the capacity is 0
};

// Result codes of the array functions.
namespace zilk_array {
constexpr int kOk = 0;
constexpr int kBadArgument = 1;  // null header or element, index outside the array
constexpr int kNoMemory = 2;     // the storage could not grow
}  // namespace zilk_array

// A new header with room for `capacity` elements of `elementSize` bytes (a negative capacity is
// taken as 0). Null when the element size is not positive or memory runs out.
[[nodiscard]] ZILKBASE_API ZILKArrayHeader* zilkArrayAllocate(int capacity, int elementSize);

// Appends the bytes of one element, growing the storage when full.
[[nodiscard]] ZILKBASE_API int zilkArrayAdd(ZILKArrayHeader* array, const void* element);

// Appends n copies of the bytes of one element (n <= 0 appends nothing), growing once.
[[nodiscard]] ZILKBASE_API int zilkArrayAddCopies(ZILKArrayHeader* array, const void* element,
                                                  int n);

// Inserts the bytes of one element before `index` (0 <= index <= count).
[[nodiscard]] ZILKBASE_API int zilkArrayInsertAt(ZILKArrayHeader* array, int index,
                                                 const void* element);

// Removes the element at `index`, closing the gap. An index outside the array changes nothing.
[[nodiscard]] ZILKBASE_API int zilkArrayRemoveAt(ZILKArrayHeader* array, int index);

// Number of elements; 0 for a null header.
ZILKBASE_API int zilkArrayCount(const ZILKArrayHeader* array);

// A further handle to the same header: raises the share word and returns the header.
ZILKBASE_API ZILKArrayHeader* zilkArrayCopy(ZILKArrayHeader* array);

// Gives up one handle: lowers the share word, or frees storage and header when it was the last.
ZILKBASE_API void zilkArrayFree(ZILKArrayHeader* array);

// Drops all elements (the bytes only; typed callers destroy their elements first).
ZILKBASE_API void zilkArrayClear(ZILKArrayHeader* array);

// Number of headers alive in the process, so that tests can prove nothing leaked.
ZILKBASE_API int zilkArrayLiveHeaders();
