// The public transfer interface's forwards, made from the attribute table: each hands the
// caller's arguments to its singleton's accessor. The members with an algorithm are in
// zilkgenericmfgattributetransfer_mfg.cpp and zilkgenericmfgattributetransfer_identity.cpp.
#include "xgeneric/zilkgenericmfgattributetransfer.h"

#include "util/attributes/ps_widetexthandout.h"
#include "xgeneric/ps_attmfg.h"
#include "xgeneric/ps_attpmi.h"

using Xfer = ZILKGenericMfgAttributeTransfer;

// clang-format off

// The definitions of each accessor form: Class is the singleton, Get and Set its accessors,
// PublicGet and PublicSet the members defined.
#define PS_XFER_MEMBER(Name, Parameters, Call) \
  ZILKGENERIC_XFER_IF_GENERATED(Name)(bool Xfer::Name Parameters { return Call; })

// The base of the double, int and vector forms: the getter fills a reference, the setter takes a
// value. The parameter list travels in its own parentheses, so its commas do not split the macro
// arguments.
#define PS_XFER_DEFINE_Scalar(Class, Get, Set, PublicGet, PublicSet, Type) \
  PS_XFER_MEMBER(PublicGet, (int entity, Type& value), Class::Instance().Get(entity, value)) \
  PS_XFER_MEMBER(PublicSet, (int entity, Type value), Class::Instance().Set(entity, value))
#define PS_XFER_DEFINE_MfgDouble(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_DEFINE_Scalar(Class, Get, Set, PublicGet, PublicSet, double)
#define PS_XFER_DEFINE_MfgInteger(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_DEFINE_Scalar(Class, Get, Set, PublicGet, PublicSet, int)
#define PS_XFER_DEFINE_MfgVector(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_DEFINE_Scalar(Class, Get, Set, PublicGet, PublicSet, ZILKMILVector)
// The setter takes no value: calling it is the whole request, and this form offers no member that
// passes false. The getter still reports through a bool reference.
#define PS_XFER_DEFINE_MfgFlag(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_MEMBER(PublicGet, (int entity, bool& value), Class::Instance().Get(entity, value)) \
  PS_XFER_MEMBER(PublicSet, (int entity), Class::Instance().Set(entity))
// The commas inside the lambda are harmless because the parentheses of Ps_HandOutWideText enclose
// them; moved outside, they would split the macro argument.
#define PS_XFER_DEFINE_MfgText(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_MEMBER(PublicGet, (int entity, wchar_t*& text), \
                 Ps_HandOutWideText(text, [entity](ZILKString& read) { \
                   return Class::Instance().Get(entity, read); \
                 })) \
  PS_XFER_MEMBER(PublicSet, (int entity, const wchar_t* text), Class::Instance().Set(entity, ZILKString(text)))
// Set and PublicSet are ignored, so a member that writes a counter must be written by hand.
#define PS_XFER_DEFINE_Counter(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_MEMBER(PublicGet, (int entity, int& count), Class::Instance().Get(entity, count))
// Count and array pass on exactly as given; appending to a stored list is done by hand, as in
// SetAttManfEntity.
#define PS_XFER_DEFINE_List(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_MEMBER(PublicGet, (int entity, int& count, int*& values), Class::Instance().Get(entity, count, values)) \
  PS_XFER_MEMBER(PublicSet, (int entity, int count, int* values), Class::Instance().Set(entity, count, values))
// These aliases work by rescanning: Height pastes to PS_XFER_DEFINE_Height, which becomes
// PS_XFER_DEFINE_MfgDouble and then takes the arguments that follow, ending in a double getter and
// setter.
#define PS_XFER_DEFINE_Integer PS_XFER_DEFINE_MfgInteger
#define PS_XFER_DEFINE_Double PS_XFER_DEFINE_MfgDouble
#define PS_XFER_DEFINE_Height PS_XFER_DEFINE_MfgDouble
#define PS_XFER_DEFINE_Vector PS_XFER_DEFINE_MfgVector
#define PS_XFER_DEFINE_IntegerList PS_XFER_DEFINE_List
#define PS_XFER_DEFINE_Text PS_XFER_DEFINE_MfgText
#define PS_XFER_DEFINE_LongText PS_XFER_DEFINE_MfgText
#define PS_XFER_DEFINE_FlagTrueOnly PS_XFER_DEFINE_MfgFlag
#define PS_XFER_DEFINE_FlagAssigning PS_XFER_DEFINE_MfgFlag
#define PS_XFER_DEFINE_OverLine PS_XFER_DEFINE_MfgFlag
// The pointer is passed by value, so the getter can only write into an array the caller already
// owns; nothing is handed out to release.
#define PS_XFER_DEFINE_Colour(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_MEMBER(PublicGet, (int entity, double* rgb), Class::Instance().Get(entity, rgb)) \
  PS_XFER_MEMBER(PublicSet, (int entity, const double* rgb), Class::Instance().Set(entity, rgb))
#define PS_XFER_DEFINE_IndexedText(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_MEMBER(PublicGet, (int entity, int index, wchar_t*& text), \
                 Ps_HandOutWideText(text, [entity, index](ZILKString& read) { \
                   return Class::Instance().Get(entity, index, read); \
                 })) \
  PS_XFER_MEMBER(PublicSet, (int entity, int index, const wchar_t* text), \
                 Class::Instance().Set(entity, index, ZILKString(text)))
#define PS_XFER_DEFINE_Extremities(Class, Get, Set, PublicGet, PublicSet) \
  PS_XFER_MEMBER(PublicGet, (int entity, ZILKMILVector& first, ZILKMILVector& second), \
                 Class::Instance().Get(entity, first, second))
// Deliberately empty: a row of this form still needs a macro of this name to expand, but gets no
// public member.
#define PS_XFER_DEFINE_Note(Class, Get, Set, PublicGet, PublicSet)

// Get and Set are not parameters here, so they go on as the literal method names. The row lists
// PublicSet before PublicGet, and the call swaps them into the order the forms expect.
#define PS_XFER_DEFINE_MFG(Class, Name, DefClass, Owners, Types, Names, Registration, Source, \
                           Lifetime, Form, Field, PublicSet, PublicGet) \
  PS_XFER_DEFINE_##Form(Class, Get, Set, PublicGet, PublicSet)
// Here Set and Get are parameters, so one class can supply several accessor pairs under different
// names.
#define PS_XFER_DEFINE_ACCESSOR(Class, Form, Field, Set, Get, Visibility, PublicSet, PublicGet) \
  PS_XFER_DEFINE_##Form(Class, Get, Set, PublicGet, PublicSet)
#define PS_XFER_DEFINE_PMI(Class, ...) ZILKGENERIC_ACCESSORS_##Class(PS_XFER_DEFINE_ACCESSOR)

// The member definitions arise here, row by row. A row with a form that has no PS_XFER_DEFINE_
// macro above does not compile.
ZILKGENERIC_MFG_DEFINITIONS(PS_XFER_DEFINE_MFG)
ZILKGENERIC_PMI_DEFINITIONS(PS_XFER_DEFINE_PMI)

// clang-format on

Xfer& Xfer::operator=(const Xfer&) {
  // Nothing is copied: the forwards work through singletons, not through fields of this object.
  return *this;
}

// The text must come from new wchar_t[] or be null, which delete[] accepts.
bool Xfer::ReleaseMemory(wchar_t*& text) {
  delete[] text;
  // Clearing the caller's pointer makes a second call harmless; other copies of it dangle.
  text = nullptr;
  return true;
}
