// ZILKDynamicArray: the growable array template over the array store; copies share storage.
#pragma once

#include <cassert>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "zilkbase/zilk_array.h"
#include "zilkbase/zilk_relocatable.h"

template <class T>
class ZILKDynamicArray;

template <class T>
struct ZILKIsRelocatable<ZILKDynamicArray<T>> : std::true_type {};

// A handle to an array header. Copying a handle (construction, assignment, passing or returning
// by value) gives a second handle to the same elements: a change through one is seen through
// all. The last handle to go destroys the elements and frees the storage.
template <class T>
class ZILKDynamicArray {
  static_assert(ZILKIsRelocatable<T>::value,
                "the array store moves elements byte by byte; the element type must be "
                "relocatable (specialise ZILKIsRelocatable for it if it is)");

 public:
  using value_type = T;

  ZILKDynamicArray() : header_(Allocate(kDefaultCapacity)) {}

  // n copies of the value; n <= 0 gives an empty array as the default constructor does.
  ZILKDynamicArray(int n, const T& value) : header_(Allocate(n > 0 ? n : kDefaultCapacity)) {
    if (n <= 0) return;
    T copy(value);
    Check(zilkArrayAddCopies(header_, &copy, n));
    if constexpr (!std::is_trivially_copyable<T>::value) {
      for (int i = 0; i < n; ++i) ConstructAt(i, copy, true);
    }
  }

  ZILKDynamicArray(const ZILKDynamicArray& other) : header_(zilkArrayCopy(other.header_)) {}

  ZILKDynamicArray& operator=(const ZILKDynamicArray& other) {
    if (header_ == other.header_) return *this;
    ZILKArrayHeader* const incoming = zilkArrayCopy(other.header_);
    Release();
    header_ = incoming;
    return *this;
  }

  ~ZILKDynamicArray() { Release(); }

  int Count() const { return zilkArrayCount(header_); }
  bool IsEmpty() const { return Count() == 0; }

  // The element in the storage. The index must lie in [0, Count()).
  T& operator[](int index) {
    assert(index >= 0 && index < Count());
    return Data()[index];
  }
  const T& operator[](int index) const {
    assert(index >= 0 && index < Count());
    return Data()[index];
  }

  T* begin() { return Data(); }
  T* end() { return Data() + Count(); }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + Count(); }

  // Whether an element equals the value.
  bool Contains(const T& value) const {
    for (const T& element : *this)
      if (element == value) return true;
    return false;
  }

  // Appends a copy of the value (for nested arrays: another handle to the inner array). The value
  // may be an element of this very array.
  void Add(const T& value) {
    T copy(value);
    Check(zilkArrayAdd(header_, &copy));
    ConstructAt(Count() - 1, copy, true);
  }

  // Appends every element of the other array in order (the array itself included: its elements
  // are appended once).
  void Add(const ZILKDynamicArray& other) {
    const int n = other.Count();
    for (int i = 0; i < n; ++i) Add(other[i]);
  }

  // Inserts a copy of the value before `index` (0 <= index <= Count()); false when outside.
  bool InsertAt(int index, const T& value) {
    if (index < 0 || index > Count()) return false;
    T copy(value);
    Check(zilkArrayInsertAt(header_, index, &copy));
    ConstructAt(index, copy, false);
    return true;
  }

  // Removes the element at `index`, destroying it; false when the index lies outside.
  bool RemoveAt(int index) {
    if (index < 0 || index >= Count()) return false;
    Data()[index].~T();
    return zilkArrayRemoveAt(header_, index) == zilk_array::kOk;
  }

  // Removes the last n elements (all of them when n exceeds the count).
  void RemoveLast(int n) {
    for (int i = 0; i < n && Count() > 0; ++i) RemoveAt(Count() - 1);
  }

  // Appends n default (zero or empty) elements.
  bool AddDefault(int n) {
    for (int i = 0; i < n; ++i) Add(T());
    return true;
  }

  // Empties the array for every handle; nested arrays give up their inner arrays first.
  void Clear() {
    DestroyElements();
    zilkArrayClear(header_);
  }

  // Exchanges the elements of the two handles (each other handle keeps its own elements): no
  // element is copied and nothing is allocated.
  void Swap(ZILKDynamicArray& other) noexcept {
    ZILKArrayHeader* const mine = header_;
    header_ = other.header_;
    other.header_ = mine;
  }

  // True when both handles reach the same elements.
  bool SharesStorageWith(const ZILKDynamicArray& other) const { return header_ == other.header_; }

 private:
  static constexpr int kDefaultCapacity = 10;

  static ZILKArrayHeader* Allocate(int capacity) {
    ZILKArrayHeader* header = zilkArrayAllocate(capacity, static_cast<int>(sizeof(T)));
    if (header == nullptr) throw std::bad_alloc();
    return header;
  }

  static void Check(int result) {
    if (result == zilk_array::kNoMemory) throw std::bad_alloc();
    if (result != zilk_array::kOk) throw std::logic_error("array store refused an element");
  }

  // Constructs the element in a slot that holds raw bytes. Should the copy throw, the raw slots
  // leave the array (the slot alone for an insertion; the slot and the raw slots after it while
  // filling), so that raw bytes are never destroyed as an element.
  void ConstructAt(int index, const T& value, bool rawAfter) {
    try {
      new (&Data()[index]) T(value);
    } catch (...) {
      if (rawAfter) {
        while (Count() > index) (void)zilkArrayRemoveAt(header_, Count() - 1);
      } else {
        (void)zilkArrayRemoveAt(header_, index);
      }
      throw;
    }
  }

  T* Data() const { return header_ == nullptr ? nullptr : static_cast<T*>(header_->storage); }

  void DestroyElements() {
    if constexpr (!std::is_trivially_destructible<T>::value) {
      const int n = Count();
      for (int i = 0; i < n; ++i) Data()[i].~T();
    }
  }

  void Release() {
    if (header_ == nullptr) return;
    if (header_->share == 0) DestroyElements();
    zilkArrayFree(header_);
    header_ = nullptr;
  }

  ZILKArrayHeader* header_;
};
