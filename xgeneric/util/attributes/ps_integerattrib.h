// Ps_IntegerAttrib: the attribute singletons whose definition holds one integer in field 0 (the
// display flags, markers of special entities, the older display attributes). A class derives with
// itself as argument, passes its definition record to the constructor and names
// Ps_AttribSingleton<itself> its friend.
#pragma once

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribsingleton.h"
#include "util/attributes/ps_attribwrite.h"

template <class Derived>
class Ps_IntegerAttrib : public Ps_AttribSingleton<Derived> {
 public:
  // A new attribute with the value on the entity; false when the entity cannot own the
  // definition or already carries its one attribute.
  bool Set(int entity, int value) const {
    Ps_AttribWrite write(entity, this->def_);
    return write.Integer(kField, value);
  }
  // The value of the entity's attribute; false, value unchanged, when it has none.
  bool Get(int entity, int& value) const {
    return Ps_AttribRead::Integer(entity, this->def_, kField, value);
  }

 protected:
  explicit Ps_IntegerAttrib(const ZILKMILAttribDefnDef& description)
      : Ps_AttribSingleton<Derived>(description, Ps_AttribForm::kSilent) {}

 private:
  static constexpr int kField = 0;
};
