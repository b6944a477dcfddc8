// "ZILATTRIB_TAG": several attributes per owner, one integer field, owned by parts, topology,
// groups and geometry.
#include "util/ps_attpstag.h"

#include <iterator>
#include <vector>

#include "util/ps_attribread.h"
#include "util/ps_attribwrite.h"
#include "zilkmil/zilkmil_codes.h"

namespace {
// Stores one integer on a kernel entity and reads it back. The constructor hands the record below
// to the singleton base; Set and Get then both work on field kField of the definition def_.
const int kOwners[] = {303, 304, 333, 305, 306, 307, 308, 309, 311, 301, 313, 324, 331};
const ZILKMILAttbFieldTypeEnm kFields[] = {zilkmil::kFieldIntegers};
// Both counts come from the arrays, here 13 owners and one field, so they follow any change to the
// lists.
const ZILKMILAttribDefnDef kRecord{
    "ZILATTRIB_TAG", zilkmil::kAttribDefClassMultiple,     static_cast<int>(std::size(kOwners)),
    kOwners,         static_cast<int>(std::size(kFields)), kFields};
constexpr int kField = 0;
}  // namespace

Ps_AttPsTag::Ps_AttPsTag() : Ps_AttribSingleton(kRecord, Ps_AttribForm::kSilent) {}

bool Ps_AttPsTag::Set(int entity, int tag) const {
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  return write.Integer(kField, tag);
}

bool Ps_AttPsTag::Get(int entity, int& tag) const {
  std::vector<int> tags;
  if (!Ps_AttribRead::Integers(entity, def_, kField, tags)) return false;
  tag = tags.front();
  return true;
}
