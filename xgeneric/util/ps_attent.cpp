// "ATTRIB_XGENERIC_ENTITY": one record per owner, put on faces and coedges (substitute surfaces,
// trim pieces) and on bodies and instances (scale factors).
#include "ps_attent.h"

#include <iterator>

#include "ps_attribdefutil.h"
#include "zilkmil/zilkmil_codes.h"

namespace {
// Looks up or registers one kernel attribute definition on first use and keeps its tag in a single
// heap object. The first Instance() call runs the constructor, which fills the description from
// the two tables here; later calls return the same object until Clear() deletes it.
const int kOwners[] = {zilkmil::kClassFace, zilkmil::kClassCoedge, zilkmil::kClassInstance,
                       zilkmil::kClassBody};
const ZILKMILAttbFieldTypeEnm kFields[] = {zilkmil::kFieldDoubles, zilkmil::kFieldIntegers};
}  // namespace

Ps_AttEnt* Ps_AttEnt::s_instance = nullptr;

Ps_AttEnt::Ps_AttEnt() {
  ZILKMILAttribDefnDef description;
  description.name = "ATTRIB_XGENERIC_ENTITY";
  description.def_class = zilkmil::kAttribDefClassSingle;
  description.n_owner_types = static_cast<int>(std::size(kOwners));
  description.owner_types = kOwners;
  description.n_fields = static_cast<int>(std::size(kFields));
  description.field_types = kFields;
  def_ = Ps_AttribDefUtil::FindOrRegister(description, true);
}

Ps_AttEnt& Ps_AttEnt::Instance() {
  if (s_instance == nullptr) s_instance = new Ps_AttEnt();
  return *s_instance;
}

void Ps_AttEnt::Clear() {
  if (s_instance == nullptr) return;
  s_instance->def_ = 0;
  delete s_instance;
  // Back to null, so Exists() answers false and the next Instance() looks the definition up again.
  // References taken before are no longer valid.
  s_instance = nullptr;
}
