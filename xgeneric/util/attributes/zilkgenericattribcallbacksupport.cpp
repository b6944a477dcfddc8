// The owner map of tag-holding attributes and the entity id and owning-body queries.
#include "util/attributes/zilkgenericattribcallbacksupport.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "util/attributes/ps_attpstag.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

int ZILKGenericAttribCallbackSupport::s_registered = 0;

void ZILKGenericAttribCallbackSupport::Init() {
  if (s_registered > 0) return;
  const int def = Ps_AttPsTag::Instance().GetAttribDef();
  ZILKMILAttribDefCallbackFlags flags;
  flags.del = 1;
  flags.split = 0;
  // Without its callbacks a copied tag attribute would not be known by its owner: no
  // registration is counted then, so that the next start tries again.
  if (PS_KERNEL_CALL(ZILKMILAttribDefSetCallbacksFlags, def, &flags) != zilkmil::kResultOk) return;
  ZILKMILAttribDefCallbackFunctions functions;
  functions.copy = &ZILKGenericAttribCallbackSupport::TagCallback;
  ZILKMILAttDefRegisterCB options;
  options.enable_registered = 1;
  if (PS_KERNEL_CALL(ZILKMILAttribDefRegisterCB, def, &functions, &options) != zilkmil::kResultOk)
    return;
  ++s_registered;
}

void ZILKGenericAttribCallbackSupport::TagCallback(int owner, int, const int*, int value) {
  (void)GetOwnerMap().Insert(value, owner);  // a value seen before keeps its first owner
}

bool GetEntityIdString(int entity, char** id) {
  int def = 0;
  if (ZILKMILGetAttribDefByName("ATTRIB_XGENERIC_ID", &def) != zilkmil::kResultOk || def == 0) {
    return false;
  }
  Ps_KernelArray<int> attribs;
  if (PS_KERNEL_CALL(ZILKMILEntityGetAttribs, entity, def, attribs.count(), attribs.out()) !=
          zilkmil::kResultOk ||
      attribs.Data() == nullptr || attribs.Count() == 0)
    return false;
  *id = nullptr;
  return PS_KERNEL_CALL(ZILKMILAttribGetString, attribs[0], 0, id) == zilkmil::kResultOk;
}

ZILKMILResult GetOwningBody(int entity, int* body) {
  int entityClass = zilkmil::kClassNone;
  const ZILKMILResult result = ZILKMILEntityGetClass(entity, &entityClass);
  switch (entityClass) {
    case zilkmil::kClassBody:
      *body = entity;
      break;
    case zilkmil::kClassFace:
      return ZILKMILFaceGetBody(entity, body);
    case zilkmil::kClassEdge:
      return ZILKMILEdgeGetBody(entity, body);
    case zilkmil::kClassVertex:
      return ZILKMILVertexGetBody(entity, body);
    default:
      *body = 0;
      break;
  }
  return result;
}
