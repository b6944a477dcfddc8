// "ATTRIB_XGENERIC_LAYER", registered from the record built at load; a registration the kernel
// refuses is reported to the error manager.
#include "util/attributes/ps_attlayer.h"

#include <vector>

#include "util/attributes/ps_attribdefrecords.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
constexpr int kLayerField = 0;
}  // namespace

Ps_AttLayer::Ps_AttLayer()
    : Ps_AttribSingleton(Ps_AttribDefRecords::Layer(), Ps_AttribForm::kAsserting) {}

bool Ps_AttLayer::Set(int entity, int layer) const {
  Ps_AttribWrite write(entity, def_);
  return write.Integer(kLayerField, layer);
}

bool Ps_AttLayer::Get(int entity, int& layer) const {
  std::vector<int> values;
  if (!Ps_AttribRead::Integers(entity, def_, kLayerField, values)) return false;
  layer = values.front();
  return true;
}
