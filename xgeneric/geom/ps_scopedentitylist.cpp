// Deletes temporary kernel entities at the end of a scope.
#include "geom/ps_scopedentitylist.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_entity.h"

Ps_ScopedEntityList::Ps_ScopedEntityList(int a, int b) {
  if (b != 0) tags_.push_back(b);
  if (a != 0 && a != b) tags_.push_back(a);
}

Ps_ScopedEntityList::~Ps_ScopedEntityList() {
  // One at a time: the kernel refuses a whole list when one of it is still in use, and the
  // others must go all the same.
  for (int tag : tags_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
}
