// "ZILATTRIB_TAG": several attributes per owner, one integer field, owned by parts, topology,
// groups and geometry.
#include "util/ps_attpstag.h"

#include <iterator>

#include "util/ps_attribdefutil.h"
#include "zilkmil/zilkmil_codes.h"

namespace {
const int kOwners[] = {303, 304, 333, 305, 306, 307, 308, 309, 311, 301, 313, 324, 331};
const ZILKMILAttbFieldTypeEnm kFields[] = {zilkmil::kFieldIntegers};
}  // namespace

Ps_AttPsTag* Ps_AttPsTag::s_instance = nullptr;

Ps_AttPsTag::Ps_AttPsTag() {
  ZILKMILAttribDefnDef description;
  description.name = "ZILATTRIB_TAG";
  description.def_class = zilkmil::kAttribDefClassMultiple;
  description.n_owner_types = static_cast<int>(std::size(kOwners));
  description.owner_types = kOwners;
  description.n_fields = static_cast<int>(std::size(kFields));
  description.field_types = kFields;
  def_ = Ps_AttribDefUtil::FindOrRegister(description, false);
}

Ps_AttPsTag& Ps_AttPsTag::Instance() {
  if (s_instance == nullptr) s_instance = new Ps_AttPsTag();
  return *s_instance;
}

void Ps_AttPsTag::Clear() {
  if (s_instance == nullptr) return;
  s_instance->def_ = 0;
  delete s_instance;
  s_instance = nullptr;
}
