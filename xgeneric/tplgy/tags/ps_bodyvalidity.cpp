// The kernel's body check reduced to a fault count.
#include "tplgy/tags/ps_bodyvalidity.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "zilkmil/zilkmil_algorithms.h"

int Ps_BodyValidity::FaultCount(int body) {
  if (body == 0) return -1;
  ZILKMILBodyCheckOpt options;
  Ps_KernelArray<ZILKMILCheckError> faults;
  // Not through the guard: a body with faults is an answer here, not an error of the call.
  if (ZILKMILCheckBody(body, &options, faults.count(), faults.out()) != zilkmil::kResultOk)
    return -1;
  return faults.Count();
}
