// The kernel's box of an entity, as the loop and coedge tags hand it out.
#include "tplgy/tags/ps_kernelbox.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"

ZILPResult Ps_ReadKernelBox(int entity, ZILKBox3D& box) {
  ZILKMILBox bounds;
  if (PS_KERNEL_CALL(ZILKMILBounds, entity, &bounds) != zilkmil::kResultOk)
    return zilk_result::kFailure;
  ZILKBox3D read;
  if (read.Set(ZILKPoint3D(bounds.x_low, bounds.y_low, bounds.z_low),
               ZILKPoint3D(bounds.x_high, bounds.y_high, bounds.z_high))
          .IsFailure())
    return zilk_result::kFailure;
  box = read;
  return zilk_result::kSuccess;
}
