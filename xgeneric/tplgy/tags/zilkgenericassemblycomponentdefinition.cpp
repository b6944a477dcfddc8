// Component-definition queries shared by assembly and body tags.
#include "tplgy/tags/zilkgenericassemblycomponentdefinition.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

int ZILKGenericAssemblyComponentDefinition::GetTag() const {
  return Ps_TagValue(this);
}

bool ZILKGenericAssemblyComponentDefinition::IsAssembly() const {
  return IsAssemblyTag(GetTag());
}

bool ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(int definition) {
  if (definition == 0) return true;
  return Ps_ClassOf(definition) == zilkmil::kClassAssembly;
}

ZILPResult ZILKGenericAssemblyComponentDefinition::GetName(ZILKString& name) const {
  return GetNameOf(GetTag(), name);
}

ZILPResult ZILKGenericAssemblyComponentDefinition::GetNameOf(int definition, ZILKString& name) {
  // An entity without a name leaves the caller's text as it was; that is an answer, not a failure.
  if (ReadEntityName(definition, name).IsFailure()) return ZILPResult();
  // A part's name may carry its version after a semicolon; an assembly's name is kept whole.
  if (definition != 0 && Ps_ClassOf(definition) != zilkmil::kClassAssembly) CutVersionSuffix(name);
  return ZILPResult();
}

ZILPResult ZILKGenericAssemblyComponentDefinition::ReadEntityName(int entity, ZILKString& name) {
  // The toolkit's "not available" when the entity carries no name; the text is then unchanged.
  if (!Ps_AttribTransfer::GetAttName(entity, name)) return ZILPResult(zilk_result::kNullArgument);
  return ZILPResult();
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
  // As with names: no storage path leaves the caller's text as it was.
  static_cast<void>(Ps_AttribTransfer::GetAttStoragePath(definition, path));
  return ZILPResult();
}

bool ZILKGenericAssemblyComponentDefinition::IsPartDefinition() const {
  return IsPartDefinitionTag(GetTag());
}

bool ZILKGenericAssemblyComponentDefinition::IsPartDefinitionTag(int definition) {
  ZILKString text;
  if (!Ps_AttribTransfer::GetAttPartDefinition(definition, text)) return false;
  return text == ZILKString("true");
}
