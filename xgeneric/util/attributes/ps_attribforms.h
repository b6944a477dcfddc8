// The writes and reads of the accessor forms of the table's attribute singletons
// (xgeneric/ps_attribdeclare.h), for the entity's attribute of a definition. Writes make the
// attribute or, in the reuse form, take the entity's existing one; a write that fails leaves no
// attribute it made. Reads use the entity's first attribute and leave their outputs as passed
// when it has none.
#pragma once

#include "util/attributes/ps_attribwrite.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_records.h"

namespace ps_attrib_forms {

using WriteForm = Ps_AttribWrite::Form;

bool SetInteger(int entity, int def, int field, int value, WriteForm form);
bool SetDouble(int entity, int def, int field, double value, WriteForm form);
bool SetVector(int entity, int def, int field, const ZILKMILVector& value, WriteForm form);
bool SetIntegers(int entity, int def, int field, int count, const int* values, WriteForm form);
bool SetText(int entity, int def, int field, const ZILKString& text, Ps_UnicodeBuffer buffer,
             WriteForm form);

// Value 0 of a vector field.
bool GetVector(int entity, int def, int field, ZILKMILVector& value);
// The whole integer field as the kernel's own array; true exactly when the read succeeds.
bool GetIntegersHandedOut(int entity, int def, int field, int& count, int*& values);

// Flags stored as the integer 1. The manufacturing reader sets the flag when the attribute is
// there and its integer does not read otherwise than 1 (an unreadable integer still sets it);
// the true-only reader sets it when a 1 is read; the assigning reader, once the attribute is
// there, sets it to whether a 1 is read. Each answers whether the read succeeded.
bool GetFlagOnceThere(int entity, int def, int field, bool& flag);
bool GetFlagTrueOnly(int entity, int def, int field, bool& flag);
bool GetFlagAssigning(int entity, int def, int field, bool& flag);
// A flag stored as the double 1.0, read true-only.
bool GetDoubleFlagTrueOnly(int entity, int def, int field, bool& flag);

// Long texts: the reads succeed exactly when the kernel's read does; once the attribute is there
// the raw read always writes its output (the kernel's buffer or null) and the string read gives
// the empty string when no buffer came back.
bool GetLongText(int entity, int def, int field, ZILKString& text);
bool GetLongRawText(int entity, int def, int field, char16_t*& text);

}  // namespace ps_attrib_forms
