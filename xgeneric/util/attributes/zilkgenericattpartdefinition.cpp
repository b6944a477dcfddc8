// The part-definition mark.
#include "util/attributes/zilkgenericattpartdefinition.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_atttext.h"

namespace {
// Writes a narrow text to field 0 and reads it back unchanged in meaning: neither method compares
// it with "true", which is left to the caller.
const ZILKMILAttribDefnDef kPartDefinitionRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_PART_DEFINITION", ps_attrib_record::kFull, ps_attrib_record::kNarrowText);
}  // namespace

ZILKGenericAttPartDefinition::ZILKGenericAttPartDefinition()
    : Ps_AttribSingleton(kPartDefinitionRecord, Ps_AttribForm::kAsserting) {}

bool ZILKGenericAttPartDefinition::Set(int entity, const ZILKString& text) {
  // The ASCII form is enough for "true"; other texts lose their non-ASCII characters to '?'.
  return Ps_WriteNarrowText(entity, def_, text, false);
}

// The result tells whether a text was read, so a stored "false" also returns true.
bool ZILKGenericAttPartDefinition::Get(int entity, ZILKString& text) const {
  return Ps_AttribRead::String(entity, def_, ps_atttext::kTextField, text);
}
