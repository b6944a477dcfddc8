// Ps_KernelArray: owner of one array the kernel handed out; releases it with the kernel's memory
// release when it goes out of scope.
#pragma once

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_memory.h"

template <class T>
class Ps_KernelArray {
 public:
  Ps_KernelArray() = default;
  Ps_KernelArray(const Ps_KernelArray&) = delete;
  Ps_KernelArray& operator=(const Ps_KernelArray&) = delete;
  ~Ps_KernelArray() { Release(); }

  // The out arguments of a kernel list query.
  int* count() { return &count_; }
  T** out() { return &data_; }

  int Count() const { return data_ != nullptr ? count_ : 0; }
  const T* Data() const { return data_; }
  T* Data() { return data_; }
  const T& operator[](int i) const { return data_[i]; }
  bool Contains(const T& value) const {
    for (int i = 0; i < Count(); ++i)
      if (data_[i] == value) return true;
    return false;
  }

  void Release() {
    if (data_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, data_);
    data_ = nullptr;
    count_ = 0;
  }

 private:
  int count_ = 0;
  T* data_ = nullptr;
};
