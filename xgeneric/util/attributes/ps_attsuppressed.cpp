// "ATTRIB_XGENERIC_SUPPRESSED": one integer per owner, on every displayable entity.
#include "util/attributes/ps_attsuppressed.h"

#include "util/attributes/ps_attribrecord.h"

namespace {
constexpr ZILKMILAttribDefnDef kSuppressedRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_SUPPRESSED", ps_attrib_record::kFull, ps_attrib_record::kOneInteger);
}  // namespace

Ps_AttSuppressed::Ps_AttSuppressed() : Ps_IntegerAttrib(kSuppressedRecord) {}
