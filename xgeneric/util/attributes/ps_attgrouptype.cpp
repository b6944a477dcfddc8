// "ZILATTRIB_GROUP_TYPE": one integer per group or body.
#include "util/attributes/ps_attgrouptype.h"

#include "util/attributes/ps_attribrecord.h"

namespace {
constexpr ZILKMILAttribDefnDef kGroupTypeRecord = ps_attrib_record::Make(
    "ZILATTRIB_GROUP_TYPE", ps_attrib_record::kGroup, ps_attrib_record::kOneInteger);
}  // namespace

Ps_AttGroupType::Ps_AttGroupType() : Ps_IntegerAttrib(kGroupTypeRecord) {}
