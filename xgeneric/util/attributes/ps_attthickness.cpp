// "ATTRIB_XGENERIC_THICKNESS": one attribute per owner with an integer and a double field. A
// write that made a new attribute for each value would meet the entity's first one and be
// refused, so both writes go into the attribute the entity already has.
#include "util/attributes/ps_attthickness.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
constexpr ZILKMILAttbFieldTypeEnm kThicknessFields[] = {zilkmil::kFieldIntegers,
                                                        zilkmil::kFieldDoubles};
constexpr ZILKMILAttribDefnDef kThicknessRecord =
    ps_attrib_record::Make("ATTRIB_XGENERIC_THICKNESS", ps_attrib_record::kFull, kThicknessFields);
constexpr int kIntegerField = 0;
constexpr int kDoubleField = 1;
}  // namespace

Ps_AttThickness::Ps_AttThickness() : Ps_AttribSingleton(kThicknessRecord, Ps_AttribForm::kSilent) {}

bool Ps_AttThickness::Set(int entity, int thickness) const {
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  return write.Integer(kIntegerField, thickness);
}

bool Ps_AttThickness::Set(int entity, double thickness) const {
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  return write.Double(kDoubleField, thickness);
}

bool Ps_AttThickness::Get(int entity, int& thickness) const {
  return Ps_AttribRead::Integer(entity, def_, kIntegerField, thickness);
}

bool Ps_AttThickness::Get(int entity, double& thickness) const {
  return Ps_AttribRead::Double(entity, def_, kDoubleField, thickness);
}
