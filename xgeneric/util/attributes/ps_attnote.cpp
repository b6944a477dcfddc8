// Ps_AttNote::Set: one parameter of a feature (name, value as text, value type) in a note of its
// own on the feature's group.
#include <array>

#include "util/attributes/ps_attribwrite.h"
#include "xgeneric/ps_attpmi.h"

namespace {
constexpr int kNameField = 0;
constexpr int kValueField = 1;
constexpr int kTypeField = 2;
using Ps_NoteText = std::array<char16_t, kPsUnicodeFixedBuffer>;
}  // namespace

// Both texts are converted before anything is written, so that a note never holds a name
// without its value; the attribute made for a refused note goes again.
bool Ps_AttNote::Set(int entity, const ZILKString& name, const ZILKString& value,
                     const int& valueType) const {
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  if (!write.HasAttrib()) return false;
  Ps_NoteText nameUnits;
  Ps_NoteText valueUnits;
  if (name.convertToUTF16(nameUnits.data(), nameUnits.size()) != 0) return false;
  if (value.convertToUTF16(valueUnits.data(), valueUnits.size()) != 0) return false;
  write.Utf16(kNameField, nameUnits.data());
  write.Utf16(kValueField, valueUnits.data());
  return write.Integer(kTypeField, valueType);
}
