// "ATTRIB_XGENERIC_COLOUR": looked up only; field 0 holds the three components.
#include "util/attributes/ps_attcolor.h"

#include <vector>

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
// The position in this list is the field number: the doubles are entry 0, which is the value of
// kColorField.
constexpr ZILKMILAttbFieldTypeEnm kColorFields[] = {zilkmil::kFieldDoubles};
constexpr ZILKMILAttribDefnDef kColorRecord =
    ps_attrib_record::Make("ATTRIB_XGENERIC_COLOUR", ps_attrib_record::kFull, kColorFields);
constexpr int kColorField = 0;
constexpr int kComponents = 3;
}  // namespace

Ps_AttColor::Ps_AttColor() : Ps_AttribSingleton(kColorRecord, Ps_AttribForm::kLookUpOnly) {}

// The parameter is really a plain pointer, so its length cannot be checked: the caller must supply
// three readable doubles.
bool Ps_AttColor::Set(int entity, const double rgb[3]) const {
  if (rgb == nullptr) return false;
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  return write.Doubles(kColorField, kComponents, rgb);
}

bool Ps_AttColor::Get(int entity, double rgb[3]) const {
  // The values go into a local vector first, so rgb stays untouched until both the read and the
  // count have passed.
  std::vector<double> values;
  if (rgb == nullptr || !Ps_AttribRead::Doubles(entity, def_, kColorField, values)) return false;
  // The count must match exactly: with two values the loop would read past the end of the vector,
  // and with four one would be dropped silently.
  if (values.size() != kComponents) return false;
  for (int i = 0; i < kComponents; ++i) rgb[i] = values[i];
  return true;
}
