// Fault arrays of the kernel checks: copied into lists of the connector's own and compared.
#include "ProtectedInterfaces/ps_kernelfaults.h"

// Copies fault records out of the kernel's array, so that they outlive its release, and searches
// or compares records by linear scans. None of this calls the kernel.
Ps_FaultList Ps_KernelFaults::Copy() const {
  Ps_FaultList list;
  for (int i = 0; i < Count(); ++i) list.Add(data_[i]);
  return list;
}

bool Ps_KernelFaults::Has(int code) const {
  for (int i = 0; i < Count(); ++i)
    if (data_[i].code == code) return true;
  return false;
}

Ps_FaultList Ps_Faults::Copy(const Ps_FaultList& list) {
  Ps_FaultList copy;
  for (const ZILKMILCheckError& fault : list) copy.Add(fault);
  return copy;
}

bool Ps_Faults::Same(const ZILKMILCheckError& a, const ZILKMILCheckError& b) {
  return a.code == b.code && a.entity == b.entity && a.entity_2 == b.entity_2 &&
         a.position == b.position;
}

bool Ps_Faults::Same(const Ps_FaultList& a, const Ps_FaultList& b) {
  // Equal counts make every index of a valid in b too, so the loop needs no second bound.
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}

int Ps_Faults::Find(const Ps_FaultList& list, int code) {
  // With codes 5, 7, 7, a search for 7 gives index 1.
  for (int i = 0; i < list.Count(); ++i)
    if (list[i].code == code) return i;
  return -1;
}
