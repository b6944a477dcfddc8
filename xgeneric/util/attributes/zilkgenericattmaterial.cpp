// The material name.
#include "util/attributes/zilkgenericattmaterial.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_atttext.h"

namespace {
// Stores an entity's material name as UTF-16 in field 0 and reads it back from there.
const ZILKMILAttribDefnDef kMaterialRecord = ps_attrib_record::Make(
    "ZILATTRIB_MATERIAL_NAME", ps_attrib_record::kFullWithCoedge, ps_attrib_record::kUnicodeText);
}  // namespace

ZILKGenericAttMaterial::ZILKGenericAttMaterial()
    : Ps_AttribSingleton(kMaterialRecord, Ps_AttribForm::kSilent) {}

bool ZILKGenericAttMaterial::Set(int entity, const ZILKString& material) {
  // The buffer is sized for the name, so the 1024-unit limit does not apply. The default form asks
  // for a new attribute, so this does not overwrite a name the entity already has.
  return Ps_WriteUnicodeText(entity, def_, material, Ps_UnicodeBuffer::kSized);
}

bool ZILKGenericAttMaterial::Get(int entity, ZILKString& material) const {
  return Ps_AttribRead::Unicode(entity, def_, ps_atttext::kTextField, material);
}
