// Entity tag operations shared by every entity class.
#include "tplgy/tags/ps_entitytag.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "util/attributes/ps_attmark.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

// Offers the operations that work on a kernel entity of whatever class, using the object's own
// address as the tag and keeping no state. The owning body is found by asking for the entity's
// class and then calling the query for that class. Deletion runs in a rollback bracket after a
// check on assemblies, and attached objects are passed on to Ps_Attmark under the entity's tag.
int Ps_EntityTag::GetTag() const {
  return Ps_TagValue(this);
}

Ps_BodyTag* Ps_EntityTag::GetBody() const {
  return Ps_TagPointer<Ps_BodyTag>(GetOwningBody(GetTag()));
}

// Answers 0 for a null entity, for a failed query that leaves the body unset, and for classes not
// listed in the switch, such as assemblies.
int Ps_EntityTag::GetOwningBody(int entity) {
  if (entity == 0) return 0;
  int entityClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, entity, &entityClass);
  int body = 0;
  switch (entityClass) {
    case zilkmil::kClassBody:
      return entity;
    case zilkmil::kClassRegion:
      PS_KERNEL_CALL_DROPPED(ZILKMILRegionGetBody, entity, &body);
      break;
    case zilkmil::kClassShell:
      PS_KERNEL_CALL_DROPPED(ZILKMILShellGetBody, entity, &body);
      break;
    case zilkmil::kClassFace:
      PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetBody, entity, &body);
      break;
    case zilkmil::kClassLoop:
      PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetBody, entity, &body);
      break;
    case zilkmil::kClassCoedge:
      PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetBody, entity, &body);
      break;
    case zilkmil::kClassEdge:
      PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetBody, entity, &body);
      break;
    case zilkmil::kClassVertex:
      PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetBody, entity, &body);
      break;
    default:
      break;
  }
  return body;
}

ZILPResult Ps_EntityTag::GetBoundingBox(ZILKBox3D& box) const {
  ZILKMILBox bounds;
  // Without the kernel's box the caller's box stays as it was: no made-up box is handed out.
  if (PS_KERNEL_CALL(ZILKMILBounds, GetTag(), &bounds) != zilkmil::kResultOk)
    return ZILPResult(zilk_result::kFailure);
  // The answer is that of Set, so success depends on the box accepting the two corners as well as
  // on the kernel.
  return box.Set(ZILKPoint3D(bounds.x_low, bounds.y_low, bounds.z_low),
                 ZILKPoint3D(bounds.x_high, bounds.y_high, bounds.z_high));
}

bool Ps_EntityTag::Delete() {
  const int tag = GetTag();
  int entityClass = zilkmil::kClassNone;
  // The class must be known before deleting because assemblies need a further check; if it cannot
  // be read, nothing is deleted.
  if (PS_KERNEL_CALL(ZILKMILEntityGetClass, tag, &entityClass) != zilkmil::kResultOk) return false;
  if (entityClass == zilkmil::kClassAssembly) {
    // The kernel deletes an assembly with its own instances and leaves its parts; an assembly
    // that another assembly places stays, since that instance would be left placing nothing.
    Ps_KernelArray<int> placing;
    // A failed query also refuses the deletion, since it cannot show that no instance places the
    // assembly.
    if (PS_KERNEL_CALL(ZILKMILPartGetReferringInstances, tag, placing.count(), placing.out()) !=
            zilkmil::kResultOk ||
        placing.Count() > 0)
      return false;
  }
  ZILKMILResult deleted = zilkmil::kResultOk;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] { deleted = PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &tag); });
  bracket.Close();
  // Both must hold: the bracket can fail even though the delete call itself answered success.
  return deleted == zilkmil::kResultOk && !bracket.Failed();
}

int Ps_EntityTag::AttachObject(const char* key, void* object) {
  return Ps_Attmark::AttachObject(GetTag(), key, object);
}

// The pointer comes back untyped, so the caller must cast it to the type that was attached under
// this key.
void* Ps_EntityTag::GetAttachedObject(const char* key) const {
  return Ps_Attmark::GetAttachedObject(GetTag(), key);
}
