// "ATTRIB_XGENERIC_SOLIDM": one integer flag per body.
#include "util/attributes/ps_attmockupsolid.h"

#include "util/attributes/ps_attribrecord.h"

namespace {
// The record is a compile-time constant, so it is complete before any static object's constructor
// could build the singleton from it.
constexpr ZILKMILAttribDefnDef kMockupSolidRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_SOLIDM", ps_attrib_record::kBody, ps_attrib_record::kOneInteger);
}  // namespace

Ps_AttMockupSolid::Ps_AttMockupSolid() : Ps_IntegerAttrib(kMockupSolidRecord) {}
