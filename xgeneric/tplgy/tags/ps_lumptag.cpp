// Lump tag: a region's shells and its solidity.
#include "tplgy/tags/ps_lumptag.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "zilkmil/zilkmil_topology.h"

// Views a kernel region through its tag, which is the object's own address, and asks the kernel
// anew on each call. Solidity is left to the body tag's region test, so both classes give the same
// answer.
int Ps_LumpTag::GetTag() const {
  return Ps_TagValue(this);
}

int Ps_LumpTag::GetNumberOfShells() const {
  int count = 0;
  // The null array asks for the count only.
  PS_KERNEL_CALL_DROPPED(ZILKMILRegionGetShells, GetTag(), &count, nullptr);
  return count;
}

ZILKDynamicArray<Ps_ShellTag*> Ps_LumpTag::GetShells() const {
  Ps_KernelArray<int> shells;
  PS_KERNEL_CALL_DROPPED(ZILKMILRegionGetShells, GetTag(), shells.count(), shells.out());
  ZILKDynamicArray<Ps_ShellTag*> list;
  for (int i = 0; i < shells.Count(); ++i) list.Add(Ps_TagPointer<Ps_ShellTag>(shells[i]));
  return list;
}

Ps_ShellTag* Ps_LumpTag::GetShellAt(int index) const {
  Ps_KernelArray<int> shells;
  PS_KERNEL_CALL_DROPPED(ZILKMILRegionGetShells, GetTag(), shells.count(), shells.out());
  // Checked against the fetched list, so an empty region answers null for index 0 too.
  if (index < 0 || index >= shells.Count()) return nullptr;
  return Ps_TagPointer<Ps_ShellTag>(shells[index]);
}

bool Ps_LumpTag::IsSolid() const {
  return Ps_BodyTag::IsSolidRegion(GetTag());
}
