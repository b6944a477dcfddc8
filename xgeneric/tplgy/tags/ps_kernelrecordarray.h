// Ps_KernelRecordArray: owner of one array of records the kernel handed out (check faults,
// vectors), released with the kernel's array release when it goes out of scope.
#pragma once

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_memory.h"

template <class T>
class Ps_KernelRecordArray {
 public:
  Ps_KernelRecordArray() = default;
  Ps_KernelRecordArray(const Ps_KernelRecordArray&) = delete;
  Ps_KernelRecordArray& operator=(const Ps_KernelRecordArray&) = delete;
  ~Ps_KernelRecordArray() { Release(); }

  // The out arguments of a kernel query.
  int* count() { return &count_; }
  T** out() { return &data_; }

  int Count() const { return data_ != nullptr ? count_ : 0; }
  const T& operator[](int i) const { return data_[i]; }

  void Release() {
    if (data_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, data_);
    data_ = nullptr;
    count_ = 0;
  }

 private:
  int count_ = 0;
  T* data_ = nullptr;
};
