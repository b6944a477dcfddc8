// The accessor forms' writes and reads.
#include "util/attributes/ps_attribforms.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "util/attributes/ps_attribread.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_memory.h"

namespace ps_attrib_forms {

namespace {
constexpr int kFlagSet = 1;
constexpr double kDoubleFlagSet = 1.0;
}  // namespace

// The setters share one shape: a write object is built for the entity, definition and form, stores
// a single field and goes out of scope. Each call therefore fills just one field of the attribute.
bool SetInteger(int entity, int def, int field, int value, WriteForm form) {
  Ps_AttribWrite write(entity, def, form);
  return write.Integer(field, value);
}

bool SetDouble(int entity, int def, int field, double value, WriteForm form) {
  Ps_AttribWrite write(entity, def, form);
  return write.Double(field, value);
}

bool SetVector(int entity, int def, int field, const ZILKMILVector& value, WriteForm form) {
  Ps_AttribWrite write(entity, def, form);
  // A single vector goes through the array write with a count of 1, so the parameter's own address
  // serves as the array.
  return write.Vectors(field, 1, &value);
}

bool SetIntegers(int entity, int def, int field, int count, const int* values, WriteForm form) {
  Ps_AttribWrite write(entity, def, form);
  return write.Integers(field, count, values);
}

bool SetText(int entity, int def, int field, const ZILKString& text, Ps_UnicodeBuffer buffer,
             WriteForm form) {
  Ps_AttribWrite write(entity, def, form);
  return write.Unicode(field, text, buffer);
}

bool GetVector(int entity, int def, int field, ZILKMILVector& value) {
  const int attrib = Ps_AttribRead::First(entity, def);
  // The kernel writes into a local, so the caller's vector changes only after a successful read.
  ZILKMILVector read{};
  if (attrib == 0 || ZILKMILAttribGetIthVector(attrib, field, 0, &read) != zilkmil::kResultOk) {
    return false;
  }
  value = read;
  return true;
}

// No copy is made and nothing is released here: the caller receives the pointer the kernel gave.
// Unlike Ps_AttribRead::Integers, an empty field is not turned into a failure, so a true answer
// can come with a count of 0.
bool GetIntegersHandedOut(int entity, int def, int field, int& count, int*& values) {
  const int attrib = Ps_AttribRead::First(entity, def);
  int n = 0;
  int* read = nullptr;
  if (attrib == 0 || ZILKMILAttribGetIntegers(attrib, field, &n, &read) != zilkmil::kResultOk) {
    return false;
  }
  count = n;
  values = read;
  return true;
}

bool GetFlagOnceThere(int entity, int def, int field, bool& flag) {
  const int attrib = Ps_AttribRead::First(entity, def);
  if (attrib == 0) return false;
  // Starting at 1 rather than 0 is what makes an unreadable field count as set: if the failed read
  // leaves the value alone, the flag becomes true while the answer is false. A stored 0 overwrites
  // it, so the flag stays as passed and the answer is true.
  int value = kFlagSet;
  const bool read = ZILKMILAttribGetIthInteger(attrib, field, 0, &value) == zilkmil::kResultOk;
  if (value == kFlagSet) flag = true;
  return read;
}

bool GetFlagTrueOnly(int entity, int def, int field, bool& flag) {
  int value = 0;
  if (!Ps_AttribRead::Integer(entity, def, field, value)) return false;
  // The flag is only ever raised. With a stored 0 the function answers true but the flag keeps its
  // old value, so a caller must set it to false beforehand.
  if (value == kFlagSet) flag = true;
  return true;
}

bool GetFlagAssigning(int entity, int def, int field, bool& flag) {
  const int attrib = Ps_AttribRead::First(entity, def);
  if (attrib == 0) return false;
  int value = 0;
  const bool read = ZILKMILAttribGetIthInteger(attrib, field, 0, &value) == zilkmil::kResultOk;
  // Testing the read as well means a failed one clears the flag. A stored 2 also gives false, but
  // the function then answers true.
  flag = read && value == kFlagSet;
  return read;
}

bool GetDoubleFlagTrueOnly(int entity, int def, int field, bool& flag) {
  double value = 0.0;
  if (!Ps_AttribRead::Double(entity, def, field, value)) return false;
  // The comparison is exact, with no tolerance: a stored 0.999 leaves the flag as passed.
  if (value == kDoubleFlagSet) flag = true;
  return true;
}

bool GetLongRawText(int entity, int def, int field, char16_t*& text) {
  const int attrib = Ps_AttribRead::First(entity, def);
  if (attrib == 0) return false;
  char16_t* read = nullptr;
  const bool ok = ZILKMILAttribGetUniCodeString(attrib, field, &read) == zilkmil::kResultOk;
  // The output is overwritten even when the read failed, so it must not hold the only pointer to
  // an earlier buffer.
  text = read;
  return ok;
}

bool GetLongText(int entity, int def, int field, ZILKString& text) {
  const int attrib = Ps_AttribRead::First(entity, def);
  if (attrib == 0) return false;
  char16_t* read = nullptr;
  const bool ok = ZILKMILAttribGetUniCodeString(attrib, field, &read) == zilkmil::kResultOk;
  if (!ok) return false;
  // The string is built before the release because its constructor reads from the kernel's buffer.
  // A null buffer skips both.
  text = read != nullptr ? ZILKString(read) : ZILKString();
  if (read != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, read);
  return true;
}

}  // namespace ps_attrib_forms
