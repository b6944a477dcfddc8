// Ps_AttribRead: the reads of the attribute singletons' Get, from the entity's first attribute
// of a definition. Each answers false, leaving its output as it was, when the definition is 0,
// the entity has no such attribute or the field read fails; what the kernel hands out is
// released (or, for the raw text reads, handed to the caller).
#pragma once

#include <vector>

#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_records.h"

class Ps_AttribRead {
 public:
  // The entity's first attribute of the definition; 0 when it has none.
  static int First(int entity, int def);

  // The value at index 0 of the field, read with the kernel's i-th value reader.
  static bool Integer(int entity, int def, int field, int& value);
  static bool Double(int entity, int def, int field, double& value);
  // Whole fields; false when the field is empty.
  static bool Integers(int entity, int def, int field, std::vector<int>& values);
  static bool Doubles(int entity, int def, int field, std::vector<double>& values);
  static bool Vectors(int entity, int def, int field, std::vector<ZILKMILVector>& values);
  static bool Pointers(int entity, int def, int field, std::vector<void*>& values);
  // Texts: true when a text came back. A narrow text is read as UTF-8.
  static bool String(int entity, int def, int field, ZILKString& text);
  static bool Unicode(int entity, int def, int field, ZILKString& text);
  // The kernel's own buffers, handed to the caller, who releases them with ZILKMILMemoryRelease.
  static bool RawString(int entity, int def, int field, char*& text);
  static bool RawUnicode(int entity, int def, int field, char16_t*& text);
};
