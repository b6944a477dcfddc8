#include "tplgy/tags/ps_orphansurface.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

bool OsIsGeometryClass(int entityClass) {
  return (entityClass >= zilkmil::kClassSurface && entityClass <= zilkmil::kClassTrimmedCurve) ||
         entityClass == zilkmil::kClassIntersectionCurve || entityClass == zilkmil::kClassPCurve;
}

void OsDeleteUnusedOwners(int surface) {
  Ps_KernelArray<int> owners;
  if (PS_KERNEL_CALL(ZILKMILGetGeometryOwners, surface, owners.count(), owners.out()) !=
      zilkmil::kResultOk)
    return;
  for (int i = 0; i < owners.Count(); ++i) {
    const int owner = owners[i];
    int ownerClass = zilkmil::kClassNone;
    if (PS_KERNEL_CALL(ZILKMILEntityGetClass, owner, &ownerClass) != zilkmil::kResultOk ||
        !OsIsGeometryClass(ownerClass))
      continue;
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &owner);
  }
}

}  // namespace

void Ps_DeleteOrphanSurface(int surface) {
  if (PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &surface) == zilkmil::kResultEntityInUse)
    OsDeleteUnusedOwners(surface);
}
