// Ps_AttHoleTopFace: how many holes use the owner (a face, a body or a surface) as their top face.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribwrite.h"
#include "xgeneric/ps_attmfg.h"
#include "zilkmil/zilkmil_attributes.h"

namespace {
constexpr int kCountField = 0;
}  // namespace

bool Ps_AttHoleTopFace::Set(int entity, int count) const {
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  return write.Integer(kCountField, count);
}

bool Ps_AttHoleTopFace::Get(int entity, int& count) const {
  const int attrib = Ps_AttribRead::First(entity, def_);
  if (attrib == 0) return false;
  Ps_KernelArray<int> values;
  if (ZILKMILAttribGetIntegers(attrib, kCountField, values.count(), values.out()) !=
          zilkmil::kResultOk ||
      values.Count() == 0) {
    return false;
  }
  count = values[0];
  return true;
}
