// One attribute write with its clean-up on failure.
#include "util/attributes/ps_attribwrite.h"

#include <array>
#include <memory>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_entity.h"

// A failed query counts as "cannot own", so a dead entity or definition tag ends up the same as a
// refusal.
bool Ps_AttribCanOwn(int entity, int def) {
  if (entity == 0 || def == 0) return false;
  ZILKMILLogical canOwn = 0;
  return ZILKMILEntityCanOwnAttribDefn(entity, def, &canOwn) == zilkmil::kResultOk && canOwn != 0;
}

// Leaves one of three states: no attribute (attrib_ 0, where the writers below record a failure),
// one made here (made_ true), or one found on the entity and reused (made_ false).
Ps_AttribWrite::Ps_AttribWrite(int entity, int def, Form form) {
  if (!Ps_AttribCanOwn(entity, def)) return;
  int attrib = 0;
  const ZILKMILResult made = ZILKMILCreateEmptyAttrib(entity, def, &attrib);
  if (made == zilkmil::kResultOk) {
    attrib_ = attrib;
    // A success that hands back tag 0 does not count as made, so the destructor has nothing to
    // delete.
    made_ = attrib != 0;
    return;
  }
  // Only an attribute that is already there can be reused, and only if the caller asked for it;
  // other failures leave attrib_ at 0.
  if (made != zilkmil::kResultAttribAlreadyPresent || form != Form::kReuse) return;
  Ps_KernelArray<int> attribs;
  if (ZILKMILEntityGetAttribs(entity, def, attribs.count(), attribs.out()) != zilkmil::kResultOk) {
    return;
  }
  if (attribs.Count() > 0) attrib_ = attribs[0];
}

// Takes back an attribute made here whose writing did not succeed, so no half-filled one stays on
// the entity. A reused one is left, as it was there before.
Ps_AttribWrite::~Ps_AttribWrite() {
  if (made_ && !ok_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &attrib_);
}

// Records success from the mere presence of the attribute, without writing a field.
bool Ps_AttribWrite::Keep() {
  return Record(attrib_ != 0);
}

// With no attribute the kernel is not called, but Record still runs, so the failure is noted. The
// other writers follow the same pattern.
bool Ps_AttribWrite::Integers(int field, int n, const int* values) {
  return Record(attrib_ != 0 &&
                ZILKMILAttribSetIntegers(attrib_, field, n, values) == zilkmil::kResultOk);
}

bool Ps_AttribWrite::Doubles(int field, int n, const double* values) {
  return Record(attrib_ != 0 &&
                ZILKMILAttribSetDoubles(attrib_, field, n, values) == zilkmil::kResultOk);
}

bool Ps_AttribWrite::String(int field, const char* text) {
  return Record(attrib_ != 0 && text != nullptr &&
                ZILKMILAttribSetString(attrib_, field, text) == zilkmil::kResultOk);
}

bool Ps_AttribWrite::Unicode(int field, const ZILKString& text, Ps_UnicodeBuffer buffer) {
  if (attrib_ == 0) return Record(false);
  // The fixed buffer lives on the stack; only a text of any length takes the heap.
  if (buffer == Ps_UnicodeBuffer::kFixed) {
    std::array<char16_t, kPsUnicodeFixedBuffer> units;
    if (text.convertToUTF16(units.data(), units.size()) != 0) return Record(false);
    // Utf16 records the outcome itself, so Record is called here just for failures that come
    // before it.
    return Utf16(field, units.data());
  }
  // The size is asked of the text first and used both to allocate and as the limit of the
  // conversion, so the two must stay the same value.
  const size_t size = text.getConvertToUTF16Size();
  const std::unique_ptr<char16_t[]> units(new char16_t[size]);
  if (text.convertToUTF16(units.get(), size) != 0) return Record(false);
  return Utf16(field, units.get());
}

bool Ps_AttribWrite::Utf16(int field, const char16_t* units) {
  return Record(attrib_ != 0 && units != nullptr &&
                ZILKMILAttribSetUniCodeString(attrib_, field, units) == zilkmil::kResultOk);
}

// One kernel call serves vector, position and direction fields alike; CopyField relies on the
// same.
bool Ps_AttribWrite::Vectors(int field, int n, const ZILKMILVector* values) {
  return Record(attrib_ != 0 &&
                ZILKMILAttribSetVector(attrib_, field, n, values) == zilkmil::kResultOk);
}

bool Ps_AttribWrite::Axes(int field, int n, const ZILKMILSingleAxisDef* axes) {
  return Record(attrib_ != 0 &&
                ZILKMILAttribSetAxes(attrib_, field, n, axes) == zilkmil::kResultOk);
}

bool Ps_AttribWrite::Pointers(int field, int n, void* const* values) {
  return Record(attrib_ != 0 &&
                ZILKMILAttribSetPointers(attrib_, field, n, values) == zilkmil::kResultOk);
}
