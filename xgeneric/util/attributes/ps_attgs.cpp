// The older display definitions: one integer per owner, on every displayable entity. Their names
// keep the mixed case under which files of older systems hold them.
#include "util/attributes/ps_attgs.h"

#include "util/attributes/ps_attribrecord.h"

namespace {
using ps_attrib_record::kFull;
using ps_attrib_record::kOneInteger;
using ps_attrib_record::Make;

constexpr ZILKMILAttribDefnDef kLayer = Make("AttGS_PS_Layer", kFull, kOneInteger);
constexpr ZILKMILAttribDefnDef kLineType = Make("AttGS_Cat_LineType", kFull, kOneInteger);
constexpr ZILKMILAttribDefnDef kPick = Make("AttGS_Cat_Pick", kFull, kOneInteger);
constexpr ZILKMILAttribDefnDef kShow = Make("AttGS_Cat_Show", kFull, kOneInteger);
constexpr ZILKMILAttribDefnDef kThickness = Make("AttGS_Cat_Thickness", kFull, kOneInteger);
}  // namespace

Ps_AttGSLayer::Ps_AttGSLayer() : Ps_IntegerAttrib(kLayer) {}
Ps_AttGSLineType::Ps_AttGSLineType() : Ps_IntegerAttrib(kLineType) {}
Ps_AttGSPick::Ps_AttGSPick() : Ps_IntegerAttrib(kPick) {}
Ps_AttGSShow::Ps_AttGSShow() : Ps_IntegerAttrib(kShow) {}
Ps_AttGSThickness::Ps_AttGSThickness() : Ps_IntegerAttrib(kThickness) {}
