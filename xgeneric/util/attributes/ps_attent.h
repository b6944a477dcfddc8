// Ps_AttEnt: the attribute singleton of "ATTRIB_XGENERIC_ENTITY", the per-entity record of doubles
// (field 0) and integers (field 1).
#pragma once

#include "util/attributes/ps_attribsingleton.h"
#include "zilkbase/zilk_dynamic_array.h"

class Ps_AttEnt : public Ps_AttribSingleton<Ps_AttEnt> {
 public:
  // Append the values of the entity's one record (doubles: field 0, integers: field 1) to the
  // array; false, array unchanged, when the entity has no record, several, or an empty field.
  static bool GetDoubles(int entity, ZILKDynamicArray<double>& values);
  static bool GetIntegers(int entity, ZILKDynamicArray<int>& values);
  // Replace the field of the entity's record (made when missing) by the array's values; false
  // for the null entity, an entity that cannot own the record, or one that holds several.
  static bool SetDoubles(int entity, ZILKDynamicArray<double> values);
  static bool SetIntegers(int entity, ZILKDynamicArray<int> values);

 private:
  friend class Ps_AttribSingleton<Ps_AttEnt>;
  Ps_AttEnt();
};
