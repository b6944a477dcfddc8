// "ATTRIB_XGENERIC_LINETYPE": one integer per owner, on every displayable entity.
#include "util/attributes/ps_attlinetype.h"

#include "util/attributes/ps_attribrecord.h"

namespace {
constexpr ZILKMILAttribDefnDef kLineTypeRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_LINETYPE", ps_attrib_record::kFull, ps_attrib_record::kOneInteger);
}  // namespace

Ps_AttLineType::Ps_AttLineType() : Ps_IntegerAttrib(kLineTypeRecord) {}
