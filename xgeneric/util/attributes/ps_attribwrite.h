// Ps_AttribWrite: one write of an attribute singleton's Set. It checks the definition and the
// owner, makes the attribute (or, in the reuse form, takes the entity's existing one when the
// definition allows one per owner), writes fields, and on leaving deletes an attribute it made
// when the Set did not succeed, so a refused Set leaves the entity with the attributes it had.
#pragma once

#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_records.h"

// The two ways a Unicode text reaches the kernel: through a buffer of 1024 UTF-16 units (a longer
// text is refused) or through one sized for the text.
enum class Ps_UnicodeBuffer { kFixed, kSized };
constexpr size_t kPsUnicodeFixedBuffer = 1024;

// Whether the entity may own attributes of the definition; false for tag 0, definition 0 or a
// refused query.
bool Ps_AttribCanOwn(int entity, int def);

class Ps_AttribWrite {
 public:
  enum class Form {
    kNew,   // a new attribute per write
    kReuse  // when the entity already has its one attribute, that one is written
  };

  Ps_AttribWrite(int entity, int def, Form form = Form::kNew);
  Ps_AttribWrite(const Ps_AttribWrite&) = delete;
  Ps_AttribWrite& operator=(const Ps_AttribWrite&) = delete;
  ~Ps_AttribWrite();

  // An attribute to write into (made or reused).
  bool HasAttrib() const { return attrib_ != 0; }
  int Attrib() const { return attrib_; }
  // True when the attribute was made by this write (not reused).
  bool Made() const { return made_; }

  // Field writes. Each answers whether it succeeded and decides the write's outcome: a made
  // attribute stays only when the last field write succeeded (or Keep was called after it).
  bool Integers(int field, int n, const int* values);
  bool Integer(int field, int value) { return Integers(field, 1, &value); }
  bool Doubles(int field, int n, const double* values);
  bool Double(int field, double value) { return Doubles(field, 1, &value); }
  bool String(int field, const char* text);
  bool Unicode(int field, const ZILKString& text, Ps_UnicodeBuffer buffer);
  // A text already in zero-terminated UTF-16.
  bool Utf16(int field, const char16_t* units);
  bool Vectors(int field, int n, const ZILKMILVector* values);
  bool Axes(int field, int n, const ZILKMILSingleAxisDef* axes);
  bool Pointers(int field, int n, void* const* values);

  // Keeps a made attribute although no field was written (an empty text, say). Answers whether
  // there is an attribute.
  bool Keep();

 private:
  bool Record(bool ok) {
    ok_ = ok;
    return ok;
  }

  int attrib_ = 0;
  bool made_ = false;
  bool ok_ = false;
};
