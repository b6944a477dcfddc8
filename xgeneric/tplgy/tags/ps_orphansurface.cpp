/*
 * Deletes a surface or, when the kernel reports it still in use, the geometry that holds it. The
 * kernel's result code picks the path: just the in-use answer leads on to the owners, which are
 * filtered by entity class and then offered for deletion one at a time. The surface is not tried
 * again after that.
 */
#include "tplgy/tags/ps_orphansurface.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

bool IsGeometryClass(int entityClass) {
  return (entityClass >= zilkmil::kClassSurface && entityClass <= zilkmil::kClassTrimmedCurve) ||
         entityClass == zilkmil::kClassIntersectionCurve || entityClass == zilkmil::kClassPCurve;
}

void DeleteUnusedOwners(int surface) {
  Ps_KernelArray<int> owners;
  if (PS_KERNEL_CALL(ZILKMILGetGeometryOwners, surface, owners.count(), owners.out()) !=
      zilkmil::kResultOk)
    return;
  for (int i = 0; i < owners.Count(); ++i) {
    const int owner = owners[i];
    int ownerClass = zilkmil::kClassNone;
    if (PS_KERNEL_CALL(ZILKMILEntityGetClass, owner, &ownerClass) != zilkmil::kResultOk ||
        !IsGeometryClass(ownerClass))
      continue;
    // One owner per call, so a refusal for one does not keep the others from going.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &owner);
  }
}

}  // namespace

void Ps_DeleteOrphanSurface(int surface) {
  if (PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &surface) == zilkmil::kResultEntityInUse)
    DeleteUnusedOwners(surface);
}
