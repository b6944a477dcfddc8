#include "representation/sheet/ps_trimdataholder.h"

#include <cstring>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_memory.h"

Ps_TrimDataHolder::Ps_TrimDataHolder(int count, ZILKMILDomain* intervals, int* loopNumbers,
                                     int* setNumbers) {
  n_curves = count > 0 ? count : 0;
  this->intervals = intervals;
  loop_numbers = loopNumbers;
  set_numbers = setNumbers;
  if (n_curves == 0) return;
  void* memory = nullptr;
  const size_t bytes = sizeof(int) * static_cast<size_t>(n_curves);
  if (PS_KERNEL_CALL(ZILKMILMemoryAllocate, bytes, &memory) != zilkmil::kResultOk ||
      memory == nullptr)
    return;
  // Zero-filled, so that a pcurve the caller fails to make reads as none.
  std::memset(memory, 0, bytes);
  curves = static_cast<int*>(memory);
}

Ps_TrimDataHolder::~Ps_TrimDataHolder() {
  if (curves == nullptr) return;
  // One by one: the kernel deletes a list all or nothing, and a zero entry or a pcurve already
  // gone must not keep the others alive.
  if (!m_keep)
    for (int i = 0; i < n_curves; ++i)
      if (curves[i] != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curves[i]);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, curves);
  curves = nullptr;
}
