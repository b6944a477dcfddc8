// ZILKGenericMfgAttributeTransfer: how a program that loads the connector reads and writes the
// manufacturing and PMI values of kernel entities, addressed by kernel tag.
//
// Every member is static and answers true when the kernel accepted the read or the write; the
// entity's tag comes first, outputs by reference, written only on success (exceptions below).
// One pair per value, made from the attribute table (ps_attribtable.h), plus the members written
// by hand at the end of the class:
// - A wide-text getter always hands out a new array, also when it answers false (then holding
//   the empty text); the caller frees it with ReleaseMemory and with nothing else.
// - A list getter hands out the kernel's own array, which the caller releases with
//   ZILKMILMemoryRelease.
// - A flag's Set stores 1 and its getter sets the output to true only, so callers preset it; the
//   tolerance's two flags (IsAttGeomTolAllARound, IsAttGeomTolComposite) assign it whenever the
//   entity carries the tolerance.
// - The scalar, vector, flag and text values of holes, threads and patterns take one write per
//   entity: a second Set answers false and the first value stays. The PMI values, the top-face
//   counter and the manufacturing-entity list overwrite.
// Nothing is printed, and no call leaves a rollback mark behind.
#pragma once

#include "xgeneric/ps_attribtable.h"
#include "xgeneric/xgeneric_export.h"
#include "zilkmil/zilkmil_records.h"

// clang-format off

// Names of members that are written by hand (or do not exist): their rows generate nothing.
#define ZILKGENERIC_XFER_PROBE ~, 1
#define ZILKGENERIC_XFER_BY_HAND_None ZILKGENERIC_XFER_PROBE
#define ZILKGENERIC_XFER_BY_HAND_SetAttHoleTopFace ZILKGENERIC_XFER_PROBE
#define ZILKGENERIC_XFER_BY_HAND_SetAttManfEntity ZILKGENERIC_XFER_PROBE
#define ZILKGENERIC_XFER_BY_HAND_GetAttHoleThreadDirection ZILKGENERIC_XFER_PROBE
#define ZILKGENERIC_XFER_BY_HAND_SetAttHoleThreadDirection ZILKGENERIC_XFER_PROBE
#define ZILKGENERIC_XFER_BY_HAND_GetAttCircularPatternInstRot ZILKGENERIC_XFER_PROBE
#define ZILKGENERIC_XFER_BY_HAND_SetAttCircularPatternInstRot ZILKGENERIC_XFER_PROBE

#define ZILKGENERIC_XFER_SECOND(a, b, ...) b
#define ZILKGENERIC_XFER_IS_PROBE(...) ZILKGENERIC_XFER_SECOND(__VA_ARGS__, 0, ~)
#define ZILKGENERIC_XFER_CAT(a, b) ZILKGENERIC_XFER_CAT_(a, b)
#define ZILKGENERIC_XFER_CAT_(a, b) a##b
// ZILKGENERIC_XFER_IF_GENERATED(Name)(code): the code, unless Name is written by hand.
#define ZILKGENERIC_XFER_IF_GENERATED(Name) \
  ZILKGENERIC_XFER_CAT(ZILKGENERIC_XFER_KEEP_, ZILKGENERIC_XFER_IS_PROBE(ZILKGENERIC_XFER_BY_HAND_##Name))
#define ZILKGENERIC_XFER_KEEP_0(...) __VA_ARGS__
#define ZILKGENERIC_XFER_KEEP_1(...)

// The public signatures of each accessor form: D(Get, parameters), D(Set, parameters).
#define ZILKGENERIC_XFER_SIGNATURES_MfgDouble(D, Get, Set) D(Get, int entity, double& value) D(Set, int entity, double value)
#define ZILKGENERIC_XFER_SIGNATURES_MfgInteger(D, Get, Set) D(Get, int entity, int& value) D(Set, int entity, int value)
#define ZILKGENERIC_XFER_SIGNATURES_MfgVector(D, Get, Set) D(Get, int entity, ZILKMILVector& value) D(Set, int entity, ZILKMILVector value)
#define ZILKGENERIC_XFER_SIGNATURES_MfgFlag(D, Get, Set) D(Get, int entity, bool& value) D(Set, int entity)
#define ZILKGENERIC_XFER_SIGNATURES_MfgText(D, Get, Set) D(Get, int entity, wchar_t*& text) D(Set, int entity, const wchar_t* text)
#define ZILKGENERIC_XFER_SIGNATURES_Counter(D, Get, Set) D(Get, int entity, int& count)
#define ZILKGENERIC_XFER_SIGNATURES_List(D, Get, Set) D(Get, int entity, int& count, int*& values) D(Set, int entity, int count, int* values)
#define ZILKGENERIC_XFER_SIGNATURES_Integer ZILKGENERIC_XFER_SIGNATURES_MfgInteger
#define ZILKGENERIC_XFER_SIGNATURES_Double ZILKGENERIC_XFER_SIGNATURES_MfgDouble
#define ZILKGENERIC_XFER_SIGNATURES_Height ZILKGENERIC_XFER_SIGNATURES_MfgDouble
#define ZILKGENERIC_XFER_SIGNATURES_Vector ZILKGENERIC_XFER_SIGNATURES_MfgVector
#define ZILKGENERIC_XFER_SIGNATURES_IntegerList ZILKGENERIC_XFER_SIGNATURES_List
#define ZILKGENERIC_XFER_SIGNATURES_Text ZILKGENERIC_XFER_SIGNATURES_MfgText
#define ZILKGENERIC_XFER_SIGNATURES_LongText ZILKGENERIC_XFER_SIGNATURES_MfgText
#define ZILKGENERIC_XFER_SIGNATURES_FlagTrueOnly ZILKGENERIC_XFER_SIGNATURES_MfgFlag
#define ZILKGENERIC_XFER_SIGNATURES_FlagAssigning ZILKGENERIC_XFER_SIGNATURES_MfgFlag
#define ZILKGENERIC_XFER_SIGNATURES_OverLine ZILKGENERIC_XFER_SIGNATURES_MfgFlag
// rgb: red, green and blue; the getter succeeds only when exactly three values are stored.
#define ZILKGENERIC_XFER_SIGNATURES_Colour(D, Get, Set) D(Get, int entity, double* rgb) D(Set, int entity, const double* rgb)
// index 0 to 8; any other index fails (the getter still hands out an array).
#define ZILKGENERIC_XFER_SIGNATURES_IndexedText(D, Get, Set) \
  D(Get, int entity, int index, wchar_t*& text) D(Set, int entity, int index, const wchar_t* text)
#define ZILKGENERIC_XFER_SIGNATURES_Extremities(D, Get, Set) \
  D(Get, int entity, ZILKMILVector& first, ZILKMILVector& second)
#define ZILKGENERIC_XFER_SIGNATURES_Note(D, Get, Set)

#define ZILKGENERIC_XFER_DECLARE(Name, ...) \
  ZILKGENERIC_XFER_IF_GENERATED(Name)(static bool Name(__VA_ARGS__);)
#define ZILKGENERIC_XFER_DECLARE_MFG(Class, Name, DefClass, Owners, Types, Names, Registration, \
                                     Source, Lifetime, Form, Field, PublicSet, PublicGet)      \
  ZILKGENERIC_XFER_SIGNATURES_##Form(ZILKGENERIC_XFER_DECLARE, PublicGet, PublicSet)
#define ZILKGENERIC_XFER_DECLARE_ACCESSOR(Class, Form, Field, Set, Get, Visibility, PublicSet, PublicGet) \
  ZILKGENERIC_XFER_SIGNATURES_##Form(ZILKGENERIC_XFER_DECLARE, PublicGet, PublicSet)
#define ZILKGENERIC_XFER_DECLARE_PMI(Class, ...) ZILKGENERIC_ACCESSORS_##Class(ZILKGENERIC_XFER_DECLARE_ACCESSOR)

// clang-format on

class XGENERIC_API ZILKGenericMfgAttributeTransfer {
 public:
  ZILKGenericMfgAttributeTransfer() = default;
  ZILKGenericMfgAttributeTransfer(const ZILKGenericMfgAttributeTransfer&) = default;
  // There is nothing to copy.
  ZILKGenericMfgAttributeTransfer& operator=(const ZILKGenericMfgAttributeTransfer& other);

  // The pairs of the attribute table, in table order.
  ZILKGENERIC_MFG_DEFINITIONS(ZILKGENERIC_XFER_DECLARE_MFG)
  ZILKGENERIC_PMI_DEFINITIONS(ZILKGENERIC_XFER_DECLARE_PMI)

  // Frees an array a wide-text getter handed out and sets the pointer to null; true (also for a
  // null pointer).
  static bool ReleaseMemory(wchar_t*& text);

  // How many holes use the face (or body, or surface) as their top face: each Set counts one more.
  static bool SetAttHoleTopFace(int face);
  // Appends the tags to the entity's list of manufacturing entities (repeats are kept). False,
  // with the list unchanged, for a negative count or a null array with a positive count.
  static bool SetAttManfEntity(int entity, int count, int* tags);
  // An entity without a thread direction reads true, with the answer false.
  static bool GetAttHoleThreadDirection(int entity, bool& direction);
  static bool SetAttHoleThreadDirection(int entity, bool direction);
  // An entity without the instance rotation reads false, with the answer false.
  static bool GetAttCircularPatternInstRot(int entity, bool& rotate);
  static bool SetAttCircularPatternInstRot(int entity, bool rotate);

  // The entity's Unicode name.
  static bool GetAttLabel(int entity, wchar_t*& text);
  static bool SetAttLabel(int entity, const wchar_t* text);
  // The entity's narrow name: the kernel's own text (null unless the entity has one), released
  // with ZILKMILMemoryRelease.
  static bool GetAttName(int entity, char*& name);
  // The type of a kernel group (or body).
  static bool GetAttGroupType(int entity, int& type);
  static bool SetAttGroupType(int entity, int type);
  // A kernel tag recorded on the entity (the first one, when there are several).
  static bool GetAttTag(int entity, int& tag);
  static bool SetAttTag(int entity, int tag);
  // Whether the assembly stands for a cut feature, whether the body is a cut's tool.
  static bool IsAssemblyCutFeature(int entity);
  static bool IsAssemblyCutTool(int entity);
};
