// "ATTRIB_XGENERIC_CONVFACT": one double per owner.
#include "util/attributes/ps_attconvunit.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
constexpr ZILKMILAttbFieldTypeEnm kConvUnitFields[] = {zilkmil::kFieldDoubles};
constexpr ZILKMILAttribDefnDef kConvUnitRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_CONVFACT", ps_attrib_record::kConversion, kConvUnitFields);
constexpr int kConvUnitField = 0;
}  // namespace

Ps_AttConvUnit::Ps_AttConvUnit() : Ps_AttribSingleton(kConvUnitRecord, Ps_AttribForm::kSilent) {}

bool Ps_AttConvUnit::Set(int entity, double factor) const {
  // No reuse form is asked for here, unlike the colour's Set: after a Set with 25.4, a Set with
  // 1000.0 returns false and Get still gives 25.4.
  Ps_AttribWrite write(entity, def_);
  return write.Double(kConvUnitField, factor);
}

bool Ps_AttConvUnit::Get(int entity, double& factor) const {
  // Must come before the read, so that a caller ignoring the false result scales by 1.0 and leaves
  // its lengths as they were.
  factor = 1.0;  // no recorded factor: no conversion
  return Ps_AttribRead::Double(entity, def_, kConvUnitField, factor);
}
