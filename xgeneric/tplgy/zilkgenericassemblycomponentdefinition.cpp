// Component-definition queries shared by assembly and body tags.
#include "tplgy/zilkgenericassemblycomponentdefinition.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// The name, storage-path and part-definition texts are read by the attribute transfer of the
// attribute layer, which is not part of this library yet: until it is, these readers answer
// "not implemented" and leave the caller's text as it was.
ZILPResult ReadName(int /*entity*/, ZILKString& /*name*/) {
  return ZILPResult(zilk_result::kNotImplemented);
}

ZILPResult ReadStoragePath(int /*entity*/, ZILKString& /*path*/) {
  return ZILPResult(zilk_result::kNotImplemented);
}

ZILPResult ReadPartDefinition(int /*entity*/, ZILKString& /*text*/) {
  return ZILPResult(zilk_result::kNotImplemented);
}

int ClassOf(int entity) {
  int entityClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_QUIET(ZILKMILEntityGetClass, entity, &entityClass);
  return entityClass;
}

}  // namespace

int ZILKGenericAssemblyComponentDefinition::GetTag() const {
  return Ps_TagValue(this);
}

bool ZILKGenericAssemblyComponentDefinition::IsAssembly() const {
  return IsAssemblyTag(GetTag());
}

bool ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(int definition) {
  if (definition == 0) return true;
  return ClassOf(definition) == zilkmil::kClassAssembly;
}

ZILPResult ZILKGenericAssemblyComponentDefinition::GetName(ZILKString& name) const {
  return GetNameOf(GetTag(), name);
}

ZILPResult ZILKGenericAssemblyComponentDefinition::GetNameOf(int definition, ZILKString& name) {
  const ZILPResult read = ReadEntityName(definition, name);
  if (read.IsFailure()) return read;
  // A part's name may carry its version after a semicolon; an assembly's name is kept whole.
  if (definition != 0 && ClassOf(definition) != zilkmil::kClassAssembly) CutVersionSuffix(name);
  return ZILPResult();
}

ZILPResult ZILKGenericAssemblyComponentDefinition::ReadEntityName(int entity, ZILKString& name) {
  return ReadName(entity, name);
}

void ZILKGenericAssemblyComponentDefinition::CutVersionSuffix(ZILKString& name) {
  const int semicolon = name.Find(L';');
  if (semicolon > 0) name = name.SubString(0, static_cast<size_t>(semicolon));
}

ZILPResult ZILKGenericAssemblyComponentDefinition::GetStoragePath(ZILKString& path) const {
  return GetStoragePathOf(GetTag(), path);
}

ZILPResult ZILKGenericAssemblyComponentDefinition::GetStoragePathOf(int definition,
                                                                    ZILKString& path) {
  return ReadStoragePath(definition, path);
}

bool ZILKGenericAssemblyComponentDefinition::IsPartDefinition() const {
  return IsPartDefinitionTag(GetTag());
}

bool ZILKGenericAssemblyComponentDefinition::IsPartDefinitionTag(int definition) {
  ZILKString text;
  if (ReadPartDefinition(definition, text).IsFailure()) return false;
  return text == ZILKString("true");
}
