// The part-definition mark.
#include "util/zilkgenericattpartdefinition.h"

#include "util/ps_attribread.h"
#include "util/ps_atttext.h"

namespace {
// Keeps a part-definition text on a kernel entity in one narrow text attribute. The record goes to
// the singleton base, and Set and Get both work through def_, so a text is looked up under the
// definition it was written with.
const ZILKMILAttribDefnDef kPartDefinitionRecord = ps_atttext::Record(
    "ATTRIB_XGENERIC_PART_DEFINITION", ps_atttext::kFullOwners, ps_atttext::kNarrowField);
}  // namespace

ZILKGenericAttPartDefinition::ZILKGenericAttPartDefinition()
    : Ps_AttribSingleton(kPartDefinitionRecord, Ps_AttribForm::kAsserting) {}

bool ZILKGenericAttPartDefinition::Set(int entity, const ZILKString& text) {
  return Ps_WriteNarrowText(entity, def_, text, false);
}

bool ZILKGenericAttPartDefinition::Get(int entity, ZILKString& text) const {
  return Ps_AttribRead::String(entity, def_, ps_atttext::kTextField, text);
}
