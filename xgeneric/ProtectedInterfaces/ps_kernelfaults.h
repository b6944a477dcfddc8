// Fault records of the kernel checks: the owner of the array a check hands out, and the lists of
// records the healers keep, copy and compare.
#pragma once

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_records.h"

// A list of fault records the connector keeps (copies of what a check reported).
using Ps_FaultList = ZILKDynamicArray<ZILKMILCheckError>;

// Owner of one fault array a kernel check handed out; released with the kernel's array release
// when it goes out of scope or before it is filled again.
class Ps_KernelFaults {
 public:
  Ps_KernelFaults() = default;
  Ps_KernelFaults(const Ps_KernelFaults&) = delete;
  Ps_KernelFaults& operator=(const Ps_KernelFaults&) = delete;
  ~Ps_KernelFaults() { Release(); }

  // The out arguments of a check; what the owner held before is released first, so that one
  // owner can serve a check and its re-check.
  int* count() {
    Release();
    return &count_;
  }
  ZILKMILCheckError** out() { return &data_; }

  int Count() const { return data_ != nullptr && count_ > 0 ? count_ : 0; }
  bool IsEmpty() const { return Count() == 0; }
  const ZILKMILCheckError& operator[](int i) const { return data_[i]; }

  // The records as a list of the connector's own, in the kernel's order.
  Ps_FaultList Copy() const;
  // True when some record has the code.
  bool Has(int code) const;

  void Release() {
    if (data_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, data_);
    data_ = nullptr;
    count_ = 0;
  }

 private:
  int count_ = 0;
  ZILKMILCheckError* data_ = nullptr;
};

class Ps_Faults {
 public:
  // A list with the same records in storage of its own: a change to one list is not seen in the
  // other (plain copies of a ZILKDynamicArray share their elements).
  static Ps_FaultList Copy(const Ps_FaultList& list);
  // True when both lists hold the same records in the same order: same code, first entity,
  // second entity and position (exact coordinates). Two empty lists are the same.
  static bool Same(const Ps_FaultList& a, const Ps_FaultList& b);
  static bool Same(const ZILKMILCheckError& a, const ZILKMILCheckError& b);
  // Index of the first record with the code; -1 when there is none.
  static int Find(const Ps_FaultList& list, int code);
};
