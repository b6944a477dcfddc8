// Names: the narrow kernel name and the Unicode name.
#include "util/attributes/ps_attname.h"

#include "util/attributes/ps_attnamefix.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_atttext.h"

namespace {
// The kernel brings this definition itself; the owner list is not used.
const ZILKMILAttribDefnDef kNameRecord = ps_attrib_record::Make(
    "ATTRIB_XGENERIC_NAME", ps_attrib_record::kFull, ps_attrib_record::kNarrowText);
const ZILKMILAttribDefnDef kUnicodeNameRecord = ps_attrib_record::Make(
    "ZILATTRIB_UNICODENAME", ps_attrib_record::kFullWithCoedge, ps_attrib_record::kUnicodeText);
}  // namespace

Ps_AttName::Ps_AttName() : Ps_AttribSingleton(kNameRecord, Ps_AttribForm::kLookUpOnly) {}

bool Ps_AttName::Set(int entity, const ZILKString& name) {
  Ps_AttribWrite write(entity, def_, Ps_AttribWrite::Form::kReuse);
  if (!write.HasAttrib()) return false;  // nothing to write into: no fix, no warning
  // An empty name leaves before the fix and the conversion, so no text is written and no warning
  // can be raised; the answer is whatever Keep reports.
  if (name.IsEmpty()) return write.Keep();
  // The fix works on the wide text before it is converted: while it applies, "a/b" is stored as
  // "a_b".
  const ZILKStringAsciiCharUtil text(Ps_AttNameFix::Apply(name), true);
  return write.String(ps_atttext::kTextField, text.GetChars());
}

// Nothing undoes the name fix on reading, so a name set as "a/b" and stored as "a_b" comes back as
// "a_b".
bool Ps_AttName::Get(int entity, char*& name) const {
  return Ps_AttribRead::RawString(entity, def_, ps_atttext::kTextField, name);
}

ZILKGenericAttUnicodeName::ZILKGenericAttUnicodeName()
    : Ps_AttribSingleton(kUnicodeNameRecord, Ps_AttribForm::kSilent) {}

// Applies no name fix and has no early exit for an empty name, unlike Ps_AttName::Set. Given
// "a:b", this attribute can hold "a:b" while the narrow one holds "a_b".
bool ZILKGenericAttUnicodeName::Set(int entity, const ZILKString& name) {
  return Ps_WriteUnicodeText(entity, def_, name, Ps_UnicodeBuffer::kSized,
                             Ps_AttribWrite::Form::kReuse);
}

bool ZILKGenericAttUnicodeName::Get(int entity, ZILKString& name) const {
  return Ps_AttribRead::Unicode(entity, def_, ps_atttext::kTextField, name);
}

bool ZILKGenericAttUnicodeName::Get(int entity, char16_t*& name) const {
  return Ps_AttribRead::RawUnicode(entity, def_, ps_atttext::kTextField, name);
}
