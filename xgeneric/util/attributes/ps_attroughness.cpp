// Ps_AttRoughness's indexed texts: index 0 to 8 selects "RoughnessField0" to "RoughnessField8".
#include "util/attributes/ps_attribforms.h"
#include "util/attributes/ps_attribread.h"
#include "xgeneric/ps_attpmi.h"

namespace {
// Keeps nine Unicode texts in consecutive fields of the roughness attribute. Each call first turns
// its index into a field number and gives up with false, before any kernel access, when there is
// none.
constexpr int kFirstTextField = 4;
constexpr int kTextCount = 9;

// The field of the index; -1 outside the texts.
int TextField(int index) {
  // Index 0 gives field 4 and index 8 gives field 12; index 9 or -1 gives -1, which the callers
  // test for.
  return index >= 0 && index < kTextCount ? kFirstTextField + index : -1;
}
}  // namespace

bool Ps_AttRoughness::SetFieldAt(int entity, int index, const ZILKString& text) const {
  const int field = TextField(index);
  if (field < 0) return false;
  // Reuse lets texts set one after another gather in the same attribute instead of each asking for
  // a new one.
  return ps_attrib_forms::SetText(entity, def_, field, text, Ps_UnicodeBuffer::kFixed,
                                  Ps_AttribWrite::Form::kReuse);
}

bool Ps_AttRoughness::GetFieldAt(int entity, int index, ZILKString& text) const {
  const int field = TextField(index);
  return field >= 0 && Ps_AttribRead::Unicode(entity, def_, field, text);
}

bool Ps_AttRoughness::GetFieldAt(int entity, int index, char16_t*& text) const {
  const int field = TextField(index);
  return field >= 0 && Ps_AttribRead::RawUnicode(entity, def_, field, text);
}
