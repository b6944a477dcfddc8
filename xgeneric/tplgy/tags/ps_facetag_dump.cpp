// Face tag: the debug dump of a face as a one-face sheet body.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_facetag.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

bool Ps_FaceTag::Dump(const char* path) const {
  const int face = GetTag();
  int sheet = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceMakeSheetBody, 1, &face, &sheet);
  if (sheet == 0) return false;
  const bool written = Ps_TagPointer<Ps_BodyTag>(sheet)->Dump(path);
  PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &sheet);
  return written;
}
