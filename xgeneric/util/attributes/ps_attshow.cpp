// "ATTRIB_XGENERIC_SHOW": one integer per owner, on every displayable entity.
#include "util/attributes/ps_attshow.h"

#include "util/attributes/ps_attribrecord.h"

namespace {
constexpr ZILKMILAttribDefnDef kShowRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_SHOW", ps_attrib_record::kFull, ps_attrib_record::kOneInteger);
}  // namespace

Ps_AttShow::Ps_AttShow() : Ps_IntegerAttrib(kShowRecord) {}
