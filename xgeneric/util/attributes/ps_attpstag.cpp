// "ZILATTRIB_TAG": several attributes per owner, one integer field, owned by parts, topology,
// groups and geometry.
#include "util/attributes/ps_attpstag.h"

#include <vector>

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
constexpr ZILKMILAttribDefnDef kPsTagRecord =
    ps_attrib_record::Make("ZILATTRIB_TAG", ps_attrib_record::kFull, ps_attrib_record::kOneInteger,
                           zilkmil::kAttribDefClassMultiple);
// Set and Get must use the same field number; the record declares a single integer field, so its
// index is 0.
constexpr int kPsTagField = 0;
}  // namespace

Ps_AttPsTag::Ps_AttPsTag() : Ps_AttribSingleton(kPsTagRecord, Ps_AttribForm::kSilent) {}

bool Ps_AttPsTag::Set(int entity, int tag) const {
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  return write.Integer(kPsTagField, tag);
}

// Reads into a local list first, so a failed read cannot touch tag. When the list holds several
// values only the first is answered: 7 and 9 give 7.
bool Ps_AttPsTag::Get(int entity, int& tag) const {
  std::vector<int> tags;
  if (!Ps_AttribRead::Integers(entity, def_, kPsTagField, tags)) return false;
  tag = tags.front();
  return true;
}
