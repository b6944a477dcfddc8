// The declarations of the table's attribute singletons (ps_attribtable.h): the shape every class
// shares and the members of each accessor form. Entities are kernel tags; every accessor answers
// true on success. Raw text reads hand out the kernel's own zero-terminated UTF-16 buffer, which
// the caller releases with ZILKMILMemoryRelease.
#pragma once

#include "xgeneric/ps_attribtable.h"
#include "zilkbase/zilk_string.h"
#include "zilkmil/zilkmil_records.h"

// clang-format off

// The shape: a private constructor that finds or registers the definition, a public copy
// assignment that copies the definition's tag, and the tag as the only member datum.
#define ZILKGENERIC_ATTRIB_LIFETIME_Pointer(Class)                                          \
 public:                                                                                   \
  /* Made on first use; lives until Clear. */                                              \
  static Class& Instance();                                                                \
  /* Forgets the definition: the next Instance finds or registers it again. */             \
  static void Clear();                                                                     \
                                                                                           \
 private:                                                                                  \
  static Class* s_instance;

#define ZILKGENERIC_ATTRIB_LIFETIME_Local(Class)                                    \
 public:                                                                           \
  /* Lives for the whole process; follows the kernel session to its definition. */ \
  static Class& Instance();

#define ZILKGENERIC_ATTRIB_CLASS_BEGIN(Class, Lifetime) \
  class Class {                                         \
    ZILKGENERIC_ATTRIB_LIFETIME_##Lifetime(Class)       \
                                                        \
   public:                                              \
    Class& operator=(const Class&) = default;           \
    int GetAttribDef() const { return def_; }

#define ZILKGENERIC_ATTRIB_CLASS_END(Class) \
 private:                                   \
  Class();                                  \
  Class(const Class&) = delete;             \
  ~Class() = default;                       \
  int def_ = 0;                             \
  };

// The members of each form.
#define ZILKGENERIC_DECLARE_MfgDouble(Set, Get) \
  bool Set(int entity, double value) const;     \
  bool Get(int entity, double& value) const;
#define ZILKGENERIC_DECLARE_MfgInteger(Set, Get) \
  bool Set(int entity, int value) const;         \
  bool Get(int entity, int& value) const;
#define ZILKGENERIC_DECLARE_MfgVector(Set, Get)   \
  bool Set(int entity, ZILKMILVector value) const; \
  bool Get(int entity, ZILKMILVector& value) const;
#define ZILKGENERIC_DECLARE_MfgFlag(Set, Get) \
  bool Set(int entity) const;                 \
  bool Get(int entity, bool& flag) const;
#define ZILKGENERIC_DECLARE_MfgText(Set, Get)         \
  bool Set(int entity, const ZILKString& text) const; \
  bool Get(int entity, ZILKString& text) const;       \
  bool Get(int entity, char16_t*& text) const;
#define ZILKGENERIC_DECLARE_Counter(Set, Get) \
  bool Set(int entity, int count) const;      \
  bool Get(int entity, int& count) const;
#define ZILKGENERIC_DECLARE_List(Set, Get)                       \
  bool Set(int entity, int count, const int* values) const;      \
  /* values: the kernel's own array (ZILKMILMemoryRelease). */ \
  bool Get(int entity, int& count, int*& values) const;
#define ZILKGENERIC_DECLARE_Integer(Set, Get) ZILKGENERIC_DECLARE_MfgInteger(Set, Get)
#define ZILKGENERIC_DECLARE_Double(Set, Get) ZILKGENERIC_DECLARE_MfgDouble(Set, Get)
#define ZILKGENERIC_DECLARE_Vector(Set, Get) ZILKGENERIC_DECLARE_MfgVector(Set, Get)
#define ZILKGENERIC_DECLARE_IntegerList(Set, Get) ZILKGENERIC_DECLARE_List(Set, Get)
#define ZILKGENERIC_DECLARE_Text(Set, Get) ZILKGENERIC_DECLARE_MfgText(Set, Get)
#define ZILKGENERIC_DECLARE_LongText(Set, Get) ZILKGENERIC_DECLARE_MfgText(Set, Get)
#define ZILKGENERIC_DECLARE_FlagTrueOnly(Set, Get) ZILKGENERIC_DECLARE_MfgFlag(Set, Get)
#define ZILKGENERIC_DECLARE_FlagAssigning(Set, Get) ZILKGENERIC_DECLARE_MfgFlag(Set, Get)
#define ZILKGENERIC_DECLARE_OverLine(Set, Get) ZILKGENERIC_DECLARE_MfgFlag(Set, Get)
#define ZILKGENERIC_DECLARE_Height(Set, Get) ZILKGENERIC_DECLARE_MfgDouble(Set, Get)
#define ZILKGENERIC_DECLARE_Colour(Set, Get)          \
  /* rgb: red, green and blue. */                     \
  bool Set(int entity, const double* rgb) const;      \
  /* Only a stored triple is read; rgb is kept else. */ \
  bool Get(int entity, double* rgb) const;
#define ZILKGENERIC_DECLARE_IndexedText(Set, Get)                  \
  /* index 0 to 8; any other index fails and changes nothing. */ \
  bool Set(int entity, int index, const ZILKString& text) const;   \
  bool Get(int entity, int index, ZILKString& text) const;         \
  bool Get(int entity, int index, char16_t*& text) const;
#define ZILKGENERIC_DECLARE_Note(Set, Get) \
  bool Set(int entity, const ZILKString& name, const ZILKString& value, const int& valueType) const;
#define ZILKGENERIC_DECLARE_Extremities(Set, Get)                                     \
  bool Set(int entity, const ZILKMILVector& first, const ZILKMILVector& second) const; \
  /* False, outputs kept, unless both ends are stored. */                            \
  bool Get(int entity, ZILKMILVector& first, ZILKMILVector& second) const;

#define ZILKGENERIC_DECLARE_ACCESSOR(Class, Form, Field, Set, Get, Visibility, PublicSet, PublicGet) \
  ZILKGENERIC_DECLARE_##Form(Set, Get)

// A manufacturing row: the class with its one accessor pair, named Set and Get.
#define ZILKGENERIC_DECLARE_MFG_CLASS(Class, Name, DefClass, Owners, Types, Names, Registration, \
                                      Source, Lifetime, Form, Field, PublicSet, PublicGet)      \
  ZILKGENERIC_ATTRIB_CLASS_BEGIN(Class, Lifetime)                                               \
  ZILKGENERIC_DECLARE_##Form(Set, Get) ZILKGENERIC_ATTRIB_CLASS_END(Class)

// A PMI row: the class with the accessors of its list.
#define ZILKGENERIC_DECLARE_PMI_CLASS(Class, Name, DefClass, Owners, Types, Names, Registration, \
                                      Source, Lifetime)                                         \
  ZILKGENERIC_ATTRIB_CLASS_BEGIN(Class, Lifetime)                                               \
  ZILKGENERIC_ACCESSORS_##Class(ZILKGENERIC_DECLARE_ACCESSOR) ZILKGENERIC_ATTRIB_CLASS_END(Class)

// clang-format on
