// The kernel's body check reduced to a fault count.
#include "tplgy/tags/ps_bodyvalidity.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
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

int Ps_BodyValidity::FaultCount(int body, int& firstCode) {
  firstCode = 0;
  if (body == 0) return -1;
  ZILKMILBodyCheckOpt options;
  Ps_KernelFaults faults;
  // Not through the guard, as above.
  if (ZILKMILCheckBody(body, &options, faults.count(), faults.out()) != zilkmil::kResultOk)
    return -1;
  if (!faults.IsEmpty()) firstCode = faults[0].code;
  return faults.Count();
}
