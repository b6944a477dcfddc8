// "ATTRIB_XGENERIC_PICK": one integer per owner, on every displayable entity.
#include "util/attributes/ps_attpick.h"

#include "util/attributes/ps_attribrecord.h"

namespace {
constexpr ZILKMILAttribDefnDef kPickRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_PICK", ps_attrib_record::kFull, ps_attrib_record::kOneInteger);
}  // namespace

Ps_AttPick::Ps_AttPick() : Ps_IntegerAttrib(kPickRecord) {}
