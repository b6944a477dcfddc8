// Reads of attribute fields for the attribute singletons.
#include "util/attributes/ps_attribread.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// Shared body of the integer, double and pointer reads, which differ only in element type and in
// the kernel function passed as the reader. The reader fills a local Ps_KernelArray, and the
// output is touched only after every check has passed.
template <class T, class Reader>
bool ReadArray(int entity, int def, int field, std::vector<T>& out, Reader reader) {
  const int attrib = Ps_AttribRead::First(entity, def);
  if (attrib == 0) return false;
  Ps_KernelArray<T> values;
  if (reader(attrib, field, values.count(), values.out()) != zilkmil::kResultOk) return false;
  // An empty field counts as a failure, so the caller's vector keeps its old contents instead of
  // being cleared.
  if (values.Count() == 0) return false;
  // The values are copied out because the kernel array is local to this call. Earlier contents of
  // the vector are replaced, not appended to.
  out.assign(values.Data(), values.Data() + values.Count());
  return true;
}

}  // namespace

int Ps_AttribRead::First(int entity, int def) {
  // A definition that could not be resolved has tag 0, so it ends here as "no attribute" without a
  // kernel call.
  if (entity == 0 || def == 0) return 0;
  int attrib = 0;
  if (ZILKMILEntityGetFirstAttrib(entity, def, &attrib) != zilkmil::kResultOk) return 0;
  return attrib;
}

bool Ps_AttribRead::Integer(int entity, int def, int field, int& value) {
  const int attrib = First(entity, def);
  int read = 0;
  // The test for 0 comes first and short-circuits, so the kernel is never asked to read from
  // attribute 0. The local keeps the caller's value intact on failure.
  if (attrib == 0 || ZILKMILAttribGetIthInteger(attrib, field, 0, &read) != zilkmil::kResultOk) {
    return false;
  }
  value = read;
  return true;
}

bool Ps_AttribRead::Double(int entity, int def, int field, double& value) {
  const int attrib = First(entity, def);
  double read = 0.0;
  if (attrib == 0 || ZILKMILAttribGetIthDouble(attrib, field, 0, &read) != zilkmil::kResultOk) {
    return false;
  }
  value = read;
  return true;
}

bool Ps_AttribRead::Integers(int entity, int def, int field, std::vector<int>& values) {
  return ReadArray(entity, def, field, values, ZILKMILAttribGetIntegers);
}

bool Ps_AttribRead::Doubles(int entity, int def, int field, std::vector<double>& values) {
  return ReadArray(entity, def, field, values, ZILKMILAttribGetDoubles);
}

bool Ps_AttribRead::Pointers(int entity, int def, int field, std::vector<void*>& values) {
  return ReadArray(entity, def, field, values, ZILKMILAttribGetPointers);
}

bool Ps_AttribRead::Vectors(int entity, int def, int field, std::vector<ZILKMILVector>& values) {
  const int attrib = First(entity, def);
  if (attrib == 0) return false;
  int n = 0;
  ZILKMILVector* read = nullptr;
  if (ZILKMILAttribGetVectors(attrib, field, &n, &read) != zilkmil::kResultOk) return false;
  // With no array there is nothing to release, so this return may come before the delete below.
  if (read == nullptr) return false;
  // An array that came back with a count of 0 leaves the vector alone but must still reach the
  // release below; the answer is then false. With a count of 2, elements 0 and 1 are copied.
  if (n > 0) values.assign(read, read + n);
  PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, read);
  return n > 0;
}

bool Ps_AttribRead::RawString(int entity, int def, int field, char*& text) {
  const int attrib = First(entity, def);
  char* read = nullptr;
  if (attrib == 0 || ZILKMILAttribGetString(attrib, field, &read) != zilkmil::kResultOk) {
    return false;
  }
  // A read that succeeds without giving a text is a failure here, whereas
  // ps_attrib_forms::GetLongText turns the same case into an empty string.
  if (read == nullptr) return false;
  text = read;
  return true;
}

bool Ps_AttribRead::RawUnicode(int entity, int def, int field, char16_t*& text) {
  const int attrib = First(entity, def);
  char16_t* read = nullptr;
  if (attrib == 0 || ZILKMILAttribGetUniCodeString(attrib, field, &read) != zilkmil::kResultOk) {
    return false;
  }
  if (read == nullptr) return false;
  text = read;
  return true;
}

bool Ps_AttribRead::String(int entity, int def, int field, ZILKString& text) {
  char* read = nullptr;
  if (!RawString(entity, def, field, read)) return false;
  text = ZILKString(read);
  // RawString answers true only with a non-null buffer and passes its ownership on, so it is
  // released here, once the string has been built from it.
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, read);
  return true;
}

bool Ps_AttribRead::Unicode(int entity, int def, int field, ZILKString& text) {
  char16_t* read = nullptr;
  // On failure no buffer was handed over, so returning at once leaves nothing to release.
  if (!RawUnicode(entity, def, field, read)) return false;
  text = ZILKString(read);
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, read);
  return true;
}
