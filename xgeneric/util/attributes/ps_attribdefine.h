// The definitions of the table's attribute singletons (xgeneric/ps_attribdeclare.h declares
// them): the shape every class shares and the members of the forms that have no algorithm of
// their own. The forms Counter, List, Colour, IndexedText, Height, Note and Extremities are
// written by hand, in the source file of their class.
#pragma once

#include "ProtectedInterfaces/ps_system.h"
#include "util/attributes/ps_attribforms.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribtableentry.h"

// Remembers the kernel session it was made in; Moved tells once per new session that the
// session has changed since.
class Ps_AttribSessionMark {
 public:
  // Starts with the session that is current at construction. In the Local lifetime the mark is
  // built right after the instance, whose constructor has just resolved its definition, so the
  // first Moved answers false unless the session changed in between.
  Ps_AttribSessionMark() : session_(Ps_System::Instance.GetSessionNumber()) {}
  // Compares and updates in one call, which uses up the answer: with 3 remembered and 4 current,
  // the first call stores 4 and returns true, the next returns false. A caller that ignores a true
  // answer is not told again, so it must resolve its definition at once.
  bool Moved() {
    const int now = Ps_System::Instance.GetSessionNumber();
    // Tested for inequality, not for a larger number, so a change in either direction counts as a
    // new session.
    if (now == session_) return false;
    session_ = now;
    return true;
  }

 private:
  // The session number last seen by the constructor or by Moved.
  int session_;
};

// Built on the heap at the first Instance call. Instance does not compare sessions, so moving to
// another kernel session depends on Clear: it deletes the object, and the next Instance builds a
// new one whose constructor resolves the definition again. References obtained before Clear dangle
// after it and must be fetched anew. Clear does nothing when no instance exists, so it may be
// called repeatedly.
#define PS_ATTRIB_DEFINE_LIFETIME_Pointer(Class)         \
  Class* Class::s_instance = nullptr;                    \
  Class& Class::Instance() {                             \
    if (s_instance == nullptr) s_instance = new Class(); \
    return *s_instance;                                  \
  }                                                      \
  void Class::Clear() {                                  \
    if (s_instance == nullptr) return;                   \
    s_instance->def_ = 0;                                \
    delete s_instance;                                   \
    s_instance = nullptr;                                \
  }

// The instance keeps the definition it found until the connector opens another kernel session,
// then finds (or registers) it again there: a tag of an ended session is never used.
#define PS_ATTRIB_DEFINE_LIFETIME_Local(Class)                                             \
  Class& Class::Instance() {                                                               \
    static Class instance;                                                                 \
    static Ps_AttribSessionMark session;                                                   \
    if (session.Moved()) instance.def_ = Ps_AttribTableResolve(ps_attrib_table::k##Class); \
    return instance;                                                                       \
  }

// The Lifetime word is pasted onto a macro name, so it must be exactly Pointer or Local; another
// word leaves an unknown name that does not compile. The class name is pasted too: Ps_AttNote
// resolves through ps_attrib_table::kPs_AttNote, so each class needs a table entry of that name.
// The definition is resolved in the constructor, before Instance can hand the object out.
#define PS_ATTRIB_DEFINE_SHAPE(Class, Lifetime)              \
  PS_ATTRIB_DEFINE_LIFETIME_##Lifetime(Class) Class::Class() \
      : def_(Ps_AttribTableResolve(ps_attrib_table::k##Class)) {}

// Manufacturing forms: a new attribute per write.
#define PS_ATTRIB_DEFINE_MfgDouble(Class, Field, Set, Get)                                     \
  bool Class::Set(int entity, double value) const {                                            \
    return ps_attrib_forms::SetDouble(entity, def_, Field, value, Ps_AttribWrite::Form::kNew); \
  }                                                                                            \
  bool Class::Get(int entity, double& value) const {                                           \
    return Ps_AttribRead::Double(entity, def_, Field, value);                                  \
  }
// Set and Get are macro parameters that name the generated members: passing SetCount and GetCount
// would yield Class::SetCount and Class::GetCount. SetInteger in the body is a different token and
// stays as it is.
#define PS_ATTRIB_DEFINE_MfgInteger(Class, Field, Set, Get)                                     \
  bool Class::Set(int entity, int value) const {                                                \
    return ps_attrib_forms::SetInteger(entity, def_, Field, value, Ps_AttribWrite::Form::kNew); \
  }                                                                                             \
  bool Class::Get(int entity, int& value) const {                                               \
    return Ps_AttribRead::Integer(entity, def_, Field, value);                                  \
  }
// Both directions go through ps_attrib_forms here, while the integer and double forms read
// directly through Ps_AttribRead.
#define PS_ATTRIB_DEFINE_MfgVector(Class, Field, Set, Get)                                     \
  bool Class::Set(int entity, ZILKMILVector value) const {                                     \
    return ps_attrib_forms::SetVector(entity, def_, Field, value, Ps_AttribWrite::Form::kNew); \
  }                                                                                            \
  bool Class::Get(int entity, ZILKMILVector& value) const {                                    \
    return ps_attrib_forms::GetVector(entity, def_, Field, value);                             \
  }
// Set takes no value and stores the integer 1; no generated member stores 0, so a flag cannot be
// switched off through its class. The reader differs from those of the PMI flag forms, so the
// forms are not interchangeable even though all of them store 1.
#define PS_ATTRIB_DEFINE_MfgFlag(Class, Field, Set, Get)                                    \
  bool Class::Set(int entity) const {                                                       \
    return ps_attrib_forms::SetInteger(entity, def_, Field, 1, Ps_AttribWrite::Form::kNew); \
  }                                                                                         \
  bool Class::Get(int entity, bool& flag) const {                                           \
    return ps_attrib_forms::GetFlagOnceThere(entity, def_, Field, flag);                    \
  }
// The type of the second argument picks the reader. The char16_t* overload uses the same raw read
// as ZILKGenericAttUnicodeName, so the caller has to release the text with ZILKMILMemoryRelease;
// the ZILKString overload leaves nothing to release.
#define PS_ATTRIB_DEFINE_MfgText(Class, Field, Set, Get)                                 \
  bool Class::Set(int entity, const ZILKString& text) const {                            \
    return ps_attrib_forms::SetText(entity, def_, Field, text, Ps_UnicodeBuffer::kFixed, \
                                    Ps_AttribWrite::Form::kNew);                         \
  }                                                                                      \
  bool Class::Get(int entity, ZILKString& text) const {                                  \
    return Ps_AttribRead::Unicode(entity, def_, Field, text);                            \
  }                                                                                      \
  bool Class::Get(int entity, char16_t*& text) const {                                   \
    return Ps_AttribRead::RawUnicode(entity, def_, Field, text);                         \
  }

// PMI forms: every write goes into the owner's existing attribute when it has one.
#define PS_ATTRIB_DEFINE_Integer(Class, Field, Set, Get)                                          \
  bool Class::Set(int entity, int value) const {                                                  \
    return ps_attrib_forms::SetInteger(entity, def_, Field, value, Ps_AttribWrite::Form::kReuse); \
  }                                                                                               \
  bool Class::Get(int entity, int& value) const {                                                 \
    return Ps_AttribRead::Integer(entity, def_, Field, value);                                    \
  }
// Differs from MfgDouble only in the write form. With kReuse, setting 2.5 and then 3.0 on one
// entity overwrites the first value in place.
#define PS_ATTRIB_DEFINE_Double(Class, Field, Set, Get)                                          \
  bool Class::Set(int entity, double value) const {                                              \
    return ps_attrib_forms::SetDouble(entity, def_, Field, value, Ps_AttribWrite::Form::kReuse); \
  }                                                                                              \
  bool Class::Get(int entity, double& value) const {                                             \
    return Ps_AttribRead::Double(entity, def_, Field, value);                                    \
  }
// Reuse also matters for a class with accessors for several fields: a second setter fills its
// field in the attribute the first one made, so the values stay together in one attribute.
#define PS_ATTRIB_DEFINE_Vector(Class, Field, Set, Get)                                          \
  bool Class::Set(int entity, ZILKMILVector value) const {                                       \
    return ps_attrib_forms::SetVector(entity, def_, Field, value, Ps_AttribWrite::Form::kReuse); \
  }                                                                                              \
  bool Class::Get(int entity, ZILKMILVector& value) const {                                      \
    return ps_attrib_forms::GetVector(entity, def_, Field, value);                               \
  }
// The count travels with the array: the values 4, 7, 9 need a count of 3. In Get, values is a
// reference to a pointer, so the caller receives an array through it and does not pass in a buffer
// to be filled.
#define PS_ATTRIB_DEFINE_IntegerList(Class, Field, Set, Get)                          \
  bool Class::Set(int entity, int count, const int* values) const {                   \
    return ps_attrib_forms::SetIntegers(entity, def_, Field, count, values,           \
                                        Ps_AttribWrite::Form::kReuse);                \
  }                                                                                   \
  bool Class::Get(int entity, int& count, int*& values) const {                       \
    return ps_attrib_forms::GetIntegersHandedOut(entity, def_, Field, count, values); \
  }
// Same pair of readers as MfgText, with the same release rule for the raw text; only the write
// form differs.
#define PS_ATTRIB_DEFINE_Text(Class, Field, Set, Get)                                    \
  bool Class::Set(int entity, const ZILKString& text) const {                            \
    return ps_attrib_forms::SetText(entity, def_, Field, text, Ps_UnicodeBuffer::kFixed, \
                                    Ps_AttribWrite::Form::kReuse);                       \
  }                                                                                      \
  bool Class::Get(int entity, ZILKString& text) const {                                  \
    return Ps_AttribRead::Unicode(entity, def_, Field, text);                            \
  }                                                                                      \
  bool Class::Get(int entity, char16_t*& text) const {                                   \
    return Ps_AttribRead::RawUnicode(entity, def_, Field, text);                         \
  }
// Written with the kSized buffer and read by the long-text readers. Writer and both readers belong
// together, so a field should not be written through this form and read through Text, or the other
// way round.
#define PS_ATTRIB_DEFINE_LongText(Class, Field, Set, Get)                                \
  bool Class::Set(int entity, const ZILKString& text) const {                            \
    return ps_attrib_forms::SetText(entity, def_, Field, text, Ps_UnicodeBuffer::kSized, \
                                    Ps_AttribWrite::Form::kReuse);                       \
  }                                                                                      \
  bool Class::Get(int entity, ZILKString& text) const {                                  \
    return ps_attrib_forms::GetLongText(entity, def_, Field, text);                      \
  }                                                                                      \
  bool Class::Get(int entity, char16_t*& text) const {                                   \
    return ps_attrib_forms::GetLongRawText(entity, def_, Field, text);                   \
  }
// Stores the same 1 as FlagAssigning and differs only in the reader, so exchanging the two forms
// changes what Get answers and not what is stored. The generated Get neither presets nor resets
// flag; what the caller's variable holds afterwards is up to the reader.
#define PS_ATTRIB_DEFINE_FlagTrueOnly(Class, Field, Set, Get)                                 \
  bool Class::Set(int entity) const {                                                         \
    return ps_attrib_forms::SetInteger(entity, def_, Field, 1, Ps_AttribWrite::Form::kReuse); \
  }                                                                                           \
  bool Class::Get(int entity, bool& flag) const {                                             \
    return ps_attrib_forms::GetFlagTrueOnly(entity, def_, Field, flag);                       \
  }
// As with the other flag forms, the value is fixed at 1 and the class offers no way to store 0.
#define PS_ATTRIB_DEFINE_FlagAssigning(Class, Field, Set, Get)                                \
  bool Class::Set(int entity) const {                                                         \
    return ps_attrib_forms::SetInteger(entity, def_, Field, 1, Ps_AttribWrite::Form::kReuse); \
  }                                                                                           \
  bool Class::Get(int entity, bool& flag) const {                                             \
    return ps_attrib_forms::GetFlagAssigning(entity, def_, Field, flag);                      \
  }
// The overline field is declared as doubles: the flag is the double 1.0 there.
#define PS_ATTRIB_DEFINE_OverLine(Class, Field, Set, Get)                                      \
  bool Class::Set(int entity) const {                                                          \
    return ps_attrib_forms::SetDouble(entity, def_, Field, 1.0, Ps_AttribWrite::Form::kReuse); \
  }                                                                                            \
  bool Class::Get(int entity, bool& flag) const {                                              \
    return ps_attrib_forms::GetDoubleFlagTrueOnly(entity, def_, Field, flag);                  \
  }

// Hand-written forms: nothing here.
#define PS_ATTRIB_DEFINE_Counter(Class, Field, Set, Get)
// These empty macros have to exist because the class macros paste the Form word onto
// PS_ATTRIB_DEFINE_; without them the pasted name would stay in the source and not compile. Such a
// class still gets its Instance and constructor from the shape, so only its accessors are written
// by hand.
#define PS_ATTRIB_DEFINE_List(Class, Field, Set, Get)
// No generated form takes an array of doubles. Ps_AttPMIText::SetColor writes three into one
// field, and GetColor accepts only exactly three.
#define PS_ATTRIB_DEFINE_Colour(Class, Field, Set, Get)
#define PS_ATTRIB_DEFINE_IndexedText(Class, Field, Set, Get)
// Ps_AttPMIText::SetHeight writes through the definition of Ps_AttPMITextHeight, whereas the
// generated forms can reach only the def_ of their own class.
#define PS_ATTRIB_DEFINE_Height(Class, Field, Set, Get)
// Ps_AttNote::Set fills three fields in one call, while a generated form handles a single Field.
#define PS_ATTRIB_DEFINE_Note(Class, Field, Set, Get)
#define PS_ATTRIB_DEFINE_Extremities(Class, Field, Set, Get)

// Accepts a whole accessor row but passes on only what a definition outside the class needs;
// access specifiers have no place there, so Visibility and the public names are dropped.
#define PS_ATTRIB_DEFINE_ACCESSOR(Class, Form, Field, Set, Get, Visibility, PublicSet, PublicGet) \
  PS_ATTRIB_DEFINE_##Form(Class, Field, Set, Get)

// Gives each class one accessor pair. Set and Get are not parameters of this macro, so they pass
// through as plain words and the members really are called Set and Get. The columns from Name to
// Source are unused here, since the constructor reaches the definition through the table entry.
#define PS_ATTRIB_DEFINE_MFG_CLASS(Class, Name, DefClass, Owners, Types, Names, Registration, \
                                   Source, Lifetime, Form, Field, PublicSet, PublicGet)       \
  PS_ATTRIB_DEFINE_SHAPE(Class, Lifetime)                                                     \
  PS_ATTRIB_DEFINE_##Form(Class, Field, Set, Get)

// The accessors come from a macro named after the class: for Ps_AttNote it is
// ZILKGENERIC_ACCESSORS_Ps_AttNote, which receives PS_ATTRIB_DEFINE_ACCESSOR as its argument to
// apply to its rows. A class can thus have several accessors on different fields, and a new class
// needs such a macro even if its forms are written by hand.
#define PS_ATTRIB_DEFINE_PMI_CLASS(Class, Name, DefClass, Owners, Types, Names, Registration, \
                                   Source, Lifetime)                                          \
  PS_ATTRIB_DEFINE_SHAPE(Class, Lifetime)                                                     \
  ZILKGENERIC_ACCESSORS_##Class(PS_ATTRIB_DEFINE_ACCESSOR)
