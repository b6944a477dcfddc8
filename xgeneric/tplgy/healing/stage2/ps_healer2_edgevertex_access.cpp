// The stage-2 healer's list accessors: whole copies, so that a caller's list and the healer's
// never share storage.
#include "ProtectedInterfaces/ps_arraycopy.h"
#include "tplgy/healing/stage2/ps_healer2.h"

void Ps_Healer2::GetAuxTagList1(ZILKDynamicArray<int>& out) const {
  if (&out != &AuxTagList1) out = Ps_CopyArray(AuxTagList1);
}

void Ps_Healer2::GetAuxTagList2(ZILKDynamicArray<int>& out) const {
  if (&out != &AuxTagList2) out = Ps_CopyArray(AuxTagList2);
}

void Ps_Healer2::SetAuxTagList1(const ZILKDynamicArray<int>& list) {
  if (&list != &AuxTagList1) AuxTagList1 = Ps_CopyArray(list);
}

void Ps_Healer2::SetAuxTagList2(const ZILKDynamicArray<int>& list) {
  if (&list != &AuxTagList2) AuxTagList2 = Ps_CopyArray(list);
}
