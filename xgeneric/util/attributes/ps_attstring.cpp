// String attributes under a definition name of the caller's choice.
#include "util/attributes/ps_attstring.h"

#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribrecord.h"
#include "util/attributes/ps_atttext.h"

// Binds two string singletons, one narrow and one Unicode, to definition names supplied at run
// time. Instance creates the object in its class's slot, the constructor obtains the definition,
// and Set and Get then work on field 0 through it. After Instance("A"), a call of Instance("B")
// still returns the object bound to "A" as long as the slot is filled.
Ps_AttString& Ps_AttString::Instance(const ZILKString& definitionName) {
  Ps_AttString*& slot = Slot();
  if (slot == nullptr) slot = new Ps_AttString(ZILKStringAsciiCharUtil(definitionName));
  return *slot;
}

// The record lives only while the definition is found or registered: the kernel copies it.
Ps_AttString::Ps_AttString(const char* definitionName)
    : Ps_AttribSingleton(ps_attrib_record::Make(definitionName, ps_attrib_record::kString,
                                                ps_attrib_record::kNarrowText),
                         Ps_AttribForm::kAsserting) {}

bool Ps_AttString::Set(int entity, const ZILKString& text) {
  // The false selects the ASCII form, so a character stored as '?' cannot be recovered by Get.
  return Ps_WriteNarrowText(entity, def_, text, false);
}

bool Ps_AttString::Get(int entity, ZILKString& text) const {
  return Ps_AttribRead::String(entity, def_, ps_atttext::kTextField, text);
}

Ps_AttUnicodeString& Ps_AttUnicodeString::Instance(const ZILKString& definitionName) {
  Ps_AttUnicodeString*& slot = Slot();
  // The temporary that holds the ASCII name lives to the end of this statement, so the pointer
  // stays valid throughout the constructor.
  if (slot == nullptr) slot = new Ps_AttUnicodeString(ZILKStringAsciiCharUtil(definitionName));
  return *slot;
}

Ps_AttUnicodeString::Ps_AttUnicodeString(const char* definitionName)
    : Ps_AttribSingleton(ps_attrib_record::Make(definitionName, ps_attrib_record::kString,
                                                ps_attrib_record::kUnicodeText),
                         Ps_AttribForm::kAsserting) {}

bool Ps_AttUnicodeString::Set(int entity, const ZILKString& text) {
  // A text of 1024 units leaves no room for the terminating zero: Set returns false and nothing is
  // cut short.
  return Ps_WriteUnicodeText(entity, def_, text, Ps_UnicodeBuffer::kFixed);
}

bool Ps_AttUnicodeString::Get(int entity, ZILKString* text) const {
  if (text == nullptr) return false;
  return Ps_AttribRead::Unicode(entity, def_, ps_atttext::kTextField, *text);
}
