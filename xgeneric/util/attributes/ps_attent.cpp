// "ATTRIB_XGENERIC_ENTITY": one record per owner, put on faces and coedges (substitute surfaces,
// trim pieces) and on bodies and instances (scale factors).
#include "util/attributes/ps_attent.h"

#include <iterator>
#include <type_traits>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_codes.h"

namespace {
const int kOwners[] = {zilkmil::kClassFace, zilkmil::kClassCoedge, zilkmil::kClassInstance,
                       zilkmil::kClassBody};
// The order fixes the field numbers: doubles are field 0 and integers field 1. Reordering this
// list means changing kDoublesField and kIntegersField with it.
const ZILKMILAttbFieldTypeEnm kEntFields[] = {zilkmil::kFieldDoubles, zilkmil::kFieldIntegers};
// The record holds pointers to the owner and field arrays, which therefore live at file scope; the
// counts come from std::size and follow any change to the lists.
const ZILKMILAttribDefnDef kEntRecord{"ATTRIB_XGENERIC_ENTITY",
                                      zilkmil::kAttribDefClassSingle,
                                      static_cast<int>(std::size(kOwners)),
                                      kOwners,
                                      static_cast<int>(std::size(kEntFields)),
                                      kEntFields};
constexpr int kDoublesField = 0;
constexpr int kIntegersField = 1;

// The entity's one record; 0 when it has none or several (listing refused: reported).
int SoleRecord(int entity, int def) {
  Ps_KernelArray<int> attribs;
  if (ZILKMILEntityGetAttribs(entity, def, attribs.count(), attribs.out()) != zilkmil::kResultOk) {
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return 0;
  }
  // None and several both give 0, so a reader never picks one of several records arbitrarily.
  return attribs.Count() == 1 ? attribs[0] : 0;
}

// T chooses both the field and the kernel call. The branch not taken is discarded at compile time,
// so an int array never meets the call for doubles.
template <class T>
ZILKMILResult ReadField(int attrib, int* n, T** values) {
  if constexpr (std::is_same_v<T, double>) {
    return ZILKMILAttribGetDoubles(attrib, kDoublesField, n, values);
  } else {
    return ZILKMILAttribGetIntegers(attrib, kIntegersField, n, values);
  }
}

template <class T>
ZILKMILResult WriteField(int attrib, int n, const T* values) {
  if constexpr (std::is_same_v<T, double>) {
    return ZILKMILAttribSetDoubles(attrib, kDoublesField, n, values);
  } else {
    return ZILKMILAttribSetIntegers(attrib, kIntegersField, n, values);
  }
}

template <class T>
bool GetField(int entity, ZILKDynamicArray<T>& out) {
  const int def = Ps_AttEnt::Instance().GetAttribDef();
  // Without an entity or a known definition there is nothing to ask the kernel, so this ends
  // quietly, before SoleRecord could report a refused listing.
  if (entity == 0 || def == 0) return false;
  const int attrib = SoleRecord(entity, def);
  if (attrib == 0) return false;
  Ps_KernelArray<T> values;
  if (ReadField<T>(attrib, values.count(), values.out()) != zilkmil::kResultOk) return false;
  if (values.Count() == 0) return false;
  // Values are added behind what the array already holds: two values there and three in the field
  // leave five. A caller wanting only the field's values passes an empty array.
  for (int i = 0; i < values.Count(); ++i) out.Add(values[i]);
  return true;
}

template <class T>
bool SetField(int entity, const ZILKDynamicArray<T>& in) {
  const int def = Ps_AttEnt::Instance().GetAttribDef();
  if (entity == 0 || def == 0) return false;
  ZILKMILLogical canOwn = 0;
  // Ownership is asked before anything is created. A failed query is reported, while a plain "no"
  // for an entity of another class is an ordinary false.
  if (ZILKMILEntityCanOwnAttribDefn(entity, def, &canOwn) != zilkmil::kResultOk) {
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return false;
  }
  if (canOwn != 1) return false;
  Ps_KernelArray<int> attribs;
  if (ZILKMILEntityGetAttribs(entity, def, attribs.count(), attribs.out()) != zilkmil::kResultOk) {
    Gk_ErrMgr::doAssert(__FILE__, __LINE__);
    return false;
  }
  int attrib = 0;
  // One record serves both fields. If SetDoubles creates it, a later SetIntegers finds that record
  // and fills field 1; until then GetIntegers returns false, because its field is empty.
  if (attribs.Count() == 0) {
    if (ZILKMILCreateEmptyAttrib(entity, def, &attrib) != zilkmil::kResultOk) return false;
  } else if (attribs.Count() == 1) {
    attrib = attribs[0];
  } else {
    return false;  // several records: which one is meant cannot be told
  }
  // Only the field belonging to T is written; the record's other field is not touched.
  return WriteField<T>(attrib, in.Count(), in.begin()) == zilkmil::kResultOk;
}
}  // namespace

Ps_AttEnt::Ps_AttEnt() : Ps_AttribSingleton(kEntRecord, Ps_AttribForm::kAsserting) {}

bool Ps_AttEnt::GetDoubles(int entity, ZILKDynamicArray<double>& values) {
  return GetField(entity, values);
}

bool Ps_AttEnt::GetIntegers(int entity, ZILKDynamicArray<int>& values) {
  return GetField(entity, values);
}

// T is deduced from the array's element type, so this call goes to the doubles field and the
// integer overload below to the integers field.
bool Ps_AttEnt::SetDoubles(int entity, ZILKDynamicArray<double> values) {
  return SetField(entity, values);
}

bool Ps_AttEnt::SetIntegers(int entity, ZILKDynamicArray<int> values) {
  return SetField(entity, values);
}
