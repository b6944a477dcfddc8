// Instance tag: the placed part, its kind and its placement.
#include "tplgy/tags/ps_instancetag.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/tags/zilkgenericassemblycomponentdefinition.h"
#include "util/ps_morph.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

// Answers questions about one placement by reading the kernel's instance data, which names the
// placed part and an optional transform. The object's address is the tag, so the member queries
// turn it into an integer and pass it to static versions that also serve callers holding only a
// tag. The part's class tells an assembly from a body, and no state is kept between calls.
int Ps_InstanceTag::GetTag() const {
  return Ps_TagValue(this);
}

int Ps_InstanceTag::GetPart() const {
  return GetPartOf(GetTag());
}

int Ps_InstanceTag::GetPartOf(int instance) {
  ZILKMILInstanceDef data;
  if (PS_KERNEL_CALL(ZILKMILInstanceGetData, instance, &data) != zilkmil::kResultOk) return 0;
  return data.part;
}

// Only casts the tag, so call IsSubAssembly first to know whether this or GetSolid fits.
Ps_AssemblyTag* Ps_InstanceTag::GetSubAssembly() const {
  return Ps_TagPointer<Ps_AssemblyTag>(GetPart());
}

Ps_BodyTag* Ps_InstanceTag::GetSolid() const {
  return Ps_TagPointer<Ps_BodyTag>(GetPart());
}

bool Ps_InstanceTag::IsSubAssembly() const {
  return IsSubAssemblyTag(GetTag());
}

bool Ps_InstanceTag::IsSubAssemblyTag(int instance) {
  // Starts as no class, so a part whose class cannot be read is reported below and answered as not
  // an assembly.
  int partClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, GetPartOf(instance), &partClass);
  if (partClass == zilkmil::kClassAssembly) return true;
  if (partClass != zilkmil::kClassBody) Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  return false;
}

ZILKMorph3D Ps_InstanceTag::GetMorph() const {
  return GetMorphOf(GetTag());
}

ZILKMorph3D Ps_InstanceTag::GetMorphOf(int instance) {
  ZILKMILInstanceDef data;
  PS_KERNEL_CALL_DROPPED(ZILKMILInstanceGetData, instance, &data);
  if (data.transform == 0) return ZILKMorph3D();
  ZILKMILMorphDef definition;
  PS_KERNEL_CALL_DROPPED(ZILKMILTransformGetData, data.transform, &definition);
  return Ps_Morph(definition);
}

void Ps_InstanceTag::GetName(ZILKString& name) const {
  // Read into a local string so that a failed read cannot disturb the caller's name.
  ZILKString found;
  // Without a name attribute the name is left as it was.
  if (ZILKGenericAssemblyComponentDefinition::ReadEntityName(GetTag(), found).IsFailure()) return;
  name = found;
}
