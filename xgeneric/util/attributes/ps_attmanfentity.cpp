// Ps_AttManfEntity: the list of manufacturing entity tags on an owner, replaced as a whole by each
// Set.
#include "util/attributes/ps_attribforms.h"
#include "xgeneric/ps_attmfg.h"

namespace {
constexpr int kListField = 0;
}  // namespace

bool Ps_AttManfEntity::Set(int entity, int count, const int* values) const {
  return ps_attrib_forms::SetIntegers(entity, def_, kListField, count, values,
                                      Ps_AttribWrite::Form::kReuse);
}

bool Ps_AttManfEntity::Get(int entity, int& count, int*& values) const {
  return ps_attrib_forms::GetIntegersHandedOut(entity, def_, kListField, count, values);
}
