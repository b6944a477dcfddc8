// "ATTRIB_ZILKGENERICLAYER_POINTER", registered from the record built at load (or under another
// name with that record's owners and field); a registration the kernel refuses is reported to the
// error manager.
#include "util/attributes/ps_attpointer.h"

#include <vector>

#include "util/attributes/ps_attribdefrecords.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribwrite.h"

namespace {
constexpr int kPointerField = 0;
}  // namespace

Ps_AttPointer::Ps_AttPointer() : Ps_AttPointer(Ps_AttribDefRecords::LayerPointer()) {}

// Both ways of building the singleton end here, so the plain and the named one differ only in the
// name inside the description.
Ps_AttPointer::Ps_AttPointer(const ZILKMILAttribDefnDef& description)
    : Ps_AttribSingleton(description, Ps_AttribForm::kAsserting) {}

Ps_AttPointer& Ps_AttPointer::Instance(const char* name) {
  // Bound by reference, so the assignment below fills the shared slot itself and not a local copy.
  Ps_AttPointer*& slot = Slot();
  if (slot != nullptr) return *slot;
  ZILKMILAttribDefnDef description = Ps_AttribDefRecords::LayerPointer();
  if (name != nullptr && name[0] != '\0') description.name = name;
  slot = new Ps_AttPointer(description);
  return *slot;
}

bool Ps_AttPointer::Set(int entity, ZILKGenericLayer* layer) const {
  Ps_AttribWrite write(entity, def_);
  // Pointers takes an array of untyped addresses, so the layer goes into a one-element local whose
  // address is passed.
  void* const pointer = layer;
  return write.Pointers(kPointerField, 1, &pointer);
}

bool Ps_AttPointer::Rebind(int entity, ZILKGenericLayer* layer) const {
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  void* const pointer = layer;
  return write.Pointers(kPointerField, 1, &pointer);
}

bool Ps_AttPointer::Get(int entity, ZILKGenericLayer*& layer) const {
  std::vector<void*> pointers;
  if (!Ps_AttribRead::Pointers(entity, def_, kPointerField, pointers)) return false;
  // The address was converted to void* from a ZILKGenericLayer*, so it must be cast back to
  // exactly that type. Assigned only after a successful read, which keeps layer unchanged on
  // failure.
  layer = static_cast<ZILKGenericLayer*>(pointers.front());
  return true;
}
