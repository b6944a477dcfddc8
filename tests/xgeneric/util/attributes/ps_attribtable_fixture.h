// Fixture of the manufacturing and PMI attribute tests: one case per accessor of the attribute
// table, made from the same rows the classes are made from. A case writes a value that depends
// on its seed (so that no two accessors write alike) and checks that it reads that value back.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attpmitextheight.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribtableentry.h"
#include "util/attributes/ps_attribwrite.h"
#include "xgeneric/ps_attmfg.h"
#include "xgeneric/ps_attpmi.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil_testing/test_hooks.h"

// Which of the fixture's entities a definition is written on: its group, a face of the group or
// the body.
enum class AttTableOwner { kGroup, kFace, kBody };

// What a second Set with another value does: refused (a new attribute per write, and the owner
// has its one), overwrites the value, or adds an attribute behind the first (several allowed).
enum class AttTableSecond { kRefused, kOverwrites, kAdds };

// A case holds its value inside set and check, fixed when the case is made, and takes the entity
// and the definition at each call. The same case can therefore be written in one kernel session
// and checked in a later one, once the caller has found the new entity tags.
struct AttTableCase {
  std::string name;  // Class::Member
  // Not owned: it points to the table's own row, which must outlive the case.
  const Ps_AttribTableEntry* entry;
  std::function<int()> def;  // the definition the accessor writes, as its singleton has it now
  std::function<bool(int)> set;
  std::function<bool(int)> check;  // reads the value back: true when it is the one set
  bool reuse;                      // the write takes the owner's existing attribute
  // The order of the tests matters. Without reuse the second write is refused whatever the
  // definition's class; only a reusing write depends on whether the class allows several
  // attributes.
  AttTableSecond Second() const {
    if (!reuse) return AttTableSecond::kRefused;
    return entry->defClass == zilkmil::kAttribDefClassMultiple ? AttTableSecond::kAdds
                                                               : AttTableSecond::kOverwrites;
  }
};

// Searches just the first nOwners entries, as the array carries no end mark.
inline bool AttTableOwns(const Ps_AttribTableEntry& entry, int entityClass) {
  return std::find(entry.owners, entry.owners + entry.nOwners, entityClass) !=
         entry.owners + entry.nOwners;
}

// Group goes before face, so a definition that allows both is written on the group. The body is
// what remains and is not checked against the owners: an entry with none of the three classes also
// ends up there, and its write then shows the mismatch.
inline AttTableOwner AttTableOwnerOf(const Ps_AttribTableEntry& entry) {
  if (AttTableOwns(entry, zilkmil::kClassGroup)) return AttTableOwner::kGroup;
  if (AttTableOwns(entry, zilkmil::kClassFace)) return AttTableOwner::kFace;
  return AttTableOwner::kBody;
}

// The number of the entity's attributes of a definition (-1 when the kernel refuses the query).
inline int AttTableCount(int entity, int def) {
  int n = 0;
  int* attribs = nullptr;
  if (ZILKMILEntityGetAttribs(entity, def, &n, &attribs) != zilkmil::kResultOk) return -1;
  // The array belongs to the caller and may be null when there is nothing to list; the count stays
  // valid after the release.
  if (attribs != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(attribs), zilkmil::kResultOk);
  }
  return n;
}

// Seed 1 gives 1.75 and seed 2 gives 3.0. The results are multiples of 0.25, which a double holds
// exactly for seeds of this size, so the checks can compare with == and need no tolerance.
inline double AttTableDouble(int seed) {
  return 0.5 + 1.25 * seed;
}
// Seed 1 gives 1007 and seed 500 gives 4500, well away from the -1 that the readers start from.
inline int AttTableInt(int seed) {
  return 1000 + 7 * seed;
}
// Seed 2 gives (2.5, -2.25, 6.0). The components differ in size and sign, so a swapped or dropped
// component shows up.
inline ZILKMILVector AttTableVector(int seed) {
  return ZILKMILVector{seed + 0.5, -seed - 0.25, 3.0 * seed};
}
// Exact comparison is intended: the values are stored and read back without arithmetic, and they
// have exact binary forms.
inline bool AttTableSame(const ZILKMILVector& a, const ZILKMILVector& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
// A text of the length that starts with the seed and runs on with characters of several planes.
inline ZILKString AttTableText(int seed, size_t length) {
  static const wchar_t kPattern[] = L"\u00c4\u00f8\u20ac\U0001F600ab\u4e2d ";
  std::wstring text = L"T" + std::to_wstring(seed) + L"-";
  // std::size counts the terminating null too, and the -1 keeps it out of the text. With seed 10
  // and length 12, the prefix "T10-" takes four characters and the pattern fills the other eight.
  for (size_t i = 0; text.size() < length; ++i) text += kPattern[i % (std::size(kPattern) - 1)];
  // Cuts a prefix that is already longer than the wanted length. The length counts wchar_t units,
  // so where those are 16 bits wide the cut can fall inside a character that takes two.
  text.resize(length);
  return ZILKString(text.c_str(), text.size());
}
// Seed 1 gives 1, 12, -24. Three different numbers, one of them negative for seeds from 0 up, make
// a wrong count, order or sign visible.
inline std::vector<int> AttTableInts(int seed) {
  return {seed, seed + 11, -seed - 23};
}

template <class Set, class Get>
AttTableCase AttTableDoubleCase(std::string name, const Ps_AttribTableEntry& entry,
                                std::function<int()> def, bool reuse, int seed, Set set, Get get) {
  // Worked out once and copied into both lambdas along with set and get, so write and check agree
  // and nothing refers to this function's locals after it returns.
  const double value = AttTableDouble(seed);
  return {std::move(name),
          &entry,
          std::move(def),
          [=](int e) { return set(e, value); },
          [=](int e) {
            // Starts at a value that no seed from 0 up produces, so a getter that answers true
            // without writing its output fails the check.
            double read = -1.0;
            return get(e, read) && read == value;
          },
          reuse};
}

template <class Set, class Get>
AttTableCase AttTableIntCase(std::string name, const Ps_AttribTableEntry& entry,
                             std::function<int()> def, bool reuse, int seed, Set set, Get get) {
  const int value = AttTableInt(seed);
  return {std::move(name),
          &entry,
          std::move(def),
          [=](int e) { return set(e, value); },
          [=](int e) {
            // The written integers start at 1000 for seed 0, so an untouched -1 cannot match.
            int read = -1;
            return get(e, read) && read == value;
          },
          reuse};
}

template <class Set, class Get>
AttTableCase AttTableVectorCase(std::string name, const Ps_AttribTableEntry& entry,
                                std::function<int()> def, bool reuse, int seed, Set set, Get get) {
  const ZILKMILVector value = AttTableVector(seed);
  return {std::move(name),
          &entry,
          std::move(def),
          [=](int e) { return set(e, value); },
          [=](int e) {
            // The x written is a whole seed plus 0.5 and can never be -9, so an untouched vector
            // fails.
            ZILKMILVector read{-9.0, -9.0, -9.0};
            return get(e, read) && AttTableSame(read, value);
          },
          reuse};
}

// Takes no seed, because the setter gets only the entity and the one state it can write is true. A
// second write therefore cannot be told from the first by its value.
template <class Set, class Get>
AttTableCase AttTableFlagCase(std::string name, const Ps_AttribTableEntry& entry,
                              std::function<int()> def, bool reuse, Set set, Get get) {
  return {std::move(name),
          &entry,
          std::move(def),
          [=](int e) { return set(e); },
          [=](int e) {
            // Starts false, so the getter must both succeed and report true.
            bool read = false;
            return get(e, read) && read;
          },
          reuse};
}

// Both reads: into a string, and the kernel's own buffer (released here).
template <class Set, class Get, class GetRaw>
AttTableCase AttTableTextCase(std::string name, const Ps_AttribTableEntry& entry,
                              std::function<int()> def, bool reuse, int seed, size_t length,
                              Set set, Get get, GetRaw getRaw) {
  const ZILKString value = AttTableText(seed, length);
  return {std::move(name),
          &entry,
          std::move(def),
          [=](int e) { return set(e, value); },
          [=](int e) {
            ZILKString read;
            char16_t* raw = nullptr;
            // The raw read is tried only after the string read succeeds, and a null buffer counts
            // as a failure even when the getter answers true.
            if (!get(e, read) || !getRaw(e, raw) || raw == nullptr) return false;
            // The text has to be taken over before the release on the next line, since the
            // comparison after it can no longer use the kernel's buffer.
            const ZILKString fromRaw(raw);
            EXPECT_EQ(ZILKMILMemoryRelease(raw), zilkmil::kResultOk);
            return read == value && fromRaw == value;
          },
          reuse};
}

// The kernel's own array comes back; it is released here.
template <class Set, class Get>
AttTableCase AttTableListCase(std::string name, const Ps_AttribTableEntry& entry,
                              std::function<int()> def, bool reuse, int seed, Set set, Get get) {
  // The vector is copied into both lambdas, so the pointer handed to set stays valid for the whole
  // call.
  const std::vector<int> values = AttTableInts(seed);
  return {std::move(name),
          &entry,
          std::move(def),
          [=](int e) { return set(e, static_cast<int>(values.size()), values.data()); },
          [=](int e) {
            int count = -1;
            int* read = nullptr;
            if (!get(e, count, read) || read == nullptr) return false;
            // Copied out before the release. Comparing whole vectors checks the count as well as
            // the order and the values.
            const std::vector<int> back(read, read + count);
            EXPECT_EQ(ZILKMILMemoryRelease(read), zilkmil::kResultOk);
            return back == values;
          },
          reuse};
}

inline AttTableCase AttTableColourCase(std::function<int()> def, int seed) {
  // The remainders keep each component between 0 and 1: seed 1 gives 0.125, 0.5, 0.9375, and seed
  // 17 gives the same colour again. Seeds 500 apart, as the milestone test uses, still differ in
  // red and blue. The steps are powers of two, so the comparison can be exact.
  const std::vector<double> rgb = {0.125 * (seed % 8), 0.5, 1.0 - 0.0625 * (seed % 16)};
  return {"Ps_AttPMIText::SetColor",
          &ps_attrib_table::kPs_AttPMIText,
          std::move(def),
          [=](int e) { return Ps_AttPMIText::Instance().SetColor(e, rgb.data()); },
          [=](int e) {
            // -1 lies outside the range written, so a component the getter leaves alone is
            // noticed.
            double read[3] = {-1.0, -1.0, -1.0};
            return Ps_AttPMIText::Instance().GetColor(e, read) &&
                   std::vector<double>(read, read + 3) == rgb;
          },
          true};
}

// All nine texts, each its own.
inline AttTableCase AttTableIndexedCase(std::function<int()> def, int seed) {
  std::vector<ZILKString> texts;
  // Seed 3 gives field 4 the text seed 34 and length 16. A seed takes nine of its ten numbers, so
  // the fields of neighbouring seeds do not share a text, and a mixed-up index is found by content
  // and by length.
  for (int i = 0; i < 9; ++i) texts.push_back(AttTableText(seed * 10 + i, 12 + i));
  return {"Ps_AttRoughness::SetFieldAt",
          &ps_attrib_table::kPs_AttRoughness,
          std::move(def),
          [=](int e) {
            bool all = true;
            for (int i = 0; i < 9; ++i)
              all = Ps_AttRoughness::Instance().SetFieldAt(e, i, texts[i]) && all;
            return all;
          },
          [=](int e) {
            for (int i = 0; i < 9; ++i) {
              ZILKString read;
              char16_t* raw = nullptr;
              // The type of the last argument picks the overload: the string here, the kernel's
              // own buffer in the call below.
              if (!Ps_AttRoughness::Instance().GetFieldAt(e, i, read) || read != texts[i]) {
                return false;
              }
              if (!Ps_AttRoughness::Instance().GetFieldAt(e, i, raw) || raw == nullptr)
                return false;
              const ZILKString fromRaw(raw);
              // Released before the comparison, so that the early return on a mismatch does not
              // leak the buffer.
              EXPECT_EQ(ZILKMILMemoryRelease(raw), zilkmil::kResultOk);
              if (fromRaw != texts[i]) return false;
            }
            return true;
          },
          true};
}

// The note has no reader of its own: its first note's fields are read from the kernel.
inline AttTableCase AttTableNoteCase(std::function<int()> def, int seed) {
  const ZILKString name = AttTableText(seed, 20);
  const ZILKString value = AttTableText(seed + 1, 30);
  const int type = AttTableInt(seed);
  return {"Ps_AttNote::Set",
          &ps_attrib_table::kPs_AttNote,
          def,
          [=](int e) { return Ps_AttNote::Instance().Set(e, name, value, type); },
          [=](int e) {
            // The tag is asked for at every check, since a restart can change it. This is also why
            // def is copied into the case rather than moved: the check keeps its own copy.
            const int d = def();
            ZILKString readName, readValue;
            int readType = -1;
            // The indexes follow the order of the note's fields: name, value, type.
            return Ps_AttribRead::Unicode(e, d, 0, readName) &&
                   Ps_AttribRead::Unicode(e, d, 1, readValue) &&
                   Ps_AttribRead::Integer(e, d, 2, readType) && readName == name &&
                   readValue == value && readType == type;
          },
          true};
}

inline AttTableCase AttTableExtremitiesCase(std::function<int()> def, int seed) {
  const ZILKMILVector first = AttTableVector(seed);
  // An offset of 100 keeps the two ends apart: seed 1 gives x values of 1.5 and 101.5, so swapped
  // ends fail the check.
  const ZILKMILVector second = AttTableVector(seed + 100);
  using Single = ZILKGenericAttribDimensionExtremities;
  return {"ZILKGenericAttribDimensionExtremities::SetDimensionLineExtremities",
          &ps_attrib_table::kZILKGenericAttribDimensionExtremities,
          std::move(def),
          [=](int e) { return Single::Instance().SetDimensionLineExtremities(e, first, second); },
          [=](int e) {
            // Zero vectors cannot pass as read values, because x is always a whole number plus
            // 0.5.
            ZILKMILVector a{}, b{};
            return Single::Instance().GetDimensionLineExtremities(e, a, b) &&
                   AttTableSame(a, first) && AttTableSame(b, second);
          },
          true};
}

// clang-format off
#define ATT_TABLE_DEF(Class) [] { return Class::Instance().GetAttribDef(); }
// Adjacent literals join into one name, such as "Ps_AttRoughness::SetFieldAt", which the tests
// print on failure.
#define ATT_TABLE_NAME(Class, Set) #Class "::" #Set
// The value type comes last as variadic arguments, and the lambda's parameter of that type selects
// the matching overload of the setter. The instance is fetched at each call, so the lambda holds
// no singleton that a Clear or a restart could end.
#define ATT_TABLE_SETTER(Class, Set, ...) [](int e, __VA_ARGS__ v) { return Class::Instance().Set(e, v); }
// Passes the output by reference; with ZILKString or char16_t* as the type, the same Get name
// gives the two text reads.
#define ATT_TABLE_GETTER(Class, Get, ...) [](int e, __VA_ARGS__& v) { return Class::Instance().Get(e, v); }

// The case macros use a variable called seed from the place where they expand, which is
// AttTableCases. Taking seed++ gives this case the current value and moves the next one on.
#define ATT_TABLE_CASE_MfgDouble(Class, Set, Get, Reuse) \
  AttTableDoubleCase(ATT_TABLE_NAME(Class, Set), ps_attrib_table::k##Class, ATT_TABLE_DEF(Class), Reuse, seed++, \
                     ATT_TABLE_SETTER(Class, Set, double), ATT_TABLE_GETTER(Class, Get, double))
// An alias without parameters: after the row macro pastes the form's name, the preprocessor scans
// again, replaces the alias and only then reads the arguments. A new form that behaves like an
// existing one needs just such a line.
#define ATT_TABLE_CASE_Double ATT_TABLE_CASE_MfgDouble
// The accessors belong to Class, but the row and the definition are those of Ps_AttPMITextHeight.
// Owner, reuse behaviour and tag must come from there, or the case would look at the wrong
// attribute.
#define ATT_TABLE_CASE_Height(Class, Set, Get, Reuse) \
  AttTableDoubleCase(ATT_TABLE_NAME(Class, Set), ps_attrib_table::kPs_AttPMITextHeight, ATT_TABLE_DEF(Ps_AttPMITextHeight), \
                     Reuse, seed++, ATT_TABLE_SETTER(Class, Set, double), ATT_TABLE_GETTER(Class, Get, double))
#define ATT_TABLE_CASE_MfgInteger(Class, Set, Get, Reuse) \
  AttTableIntCase(ATT_TABLE_NAME(Class, Set), ps_attrib_table::k##Class, ATT_TABLE_DEF(Class), Reuse, seed++, \
                  ATT_TABLE_SETTER(Class, Set, int), ATT_TABLE_GETTER(Class, Get, int))
#define ATT_TABLE_CASE_Integer ATT_TABLE_CASE_MfgInteger
// Replaces the Reuse argument with true, so even a manufacturing row, which passes false, counts
// as taking the existing attribute.
#define ATT_TABLE_CASE_Counter(Class, Set, Get, Reuse) ATT_TABLE_CASE_MfgInteger(Class, Set, Get, true)
#define ATT_TABLE_CASE_MfgVector(Class, Set, Get, Reuse) \
  AttTableVectorCase(ATT_TABLE_NAME(Class, Set), ps_attrib_table::k##Class, ATT_TABLE_DEF(Class), Reuse, seed++, \
                     ATT_TABLE_SETTER(Class, Set, ZILKMILVector), ATT_TABLE_GETTER(Class, Get, ZILKMILVector))
#define ATT_TABLE_CASE_Vector ATT_TABLE_CASE_MfgVector
// Does not advance the seed, as a flag has no value to vary. Changing a form to or from a flag
// thus shifts the values of the cases after it.
#define ATT_TABLE_CASE_MfgFlag(Class, Set, Get, Reuse) \
  AttTableFlagCase(ATT_TABLE_NAME(Class, Set), ps_attrib_table::k##Class, ATT_TABLE_DEF(Class), Reuse, \
                   [](int e) { return Class::Instance().Set(e); }, ATT_TABLE_GETTER(Class, Get, bool))
#define ATT_TABLE_CASE_FlagTrueOnly ATT_TABLE_CASE_MfgFlag
#define ATT_TABLE_CASE_FlagAssigning ATT_TABLE_CASE_MfgFlag
#define ATT_TABLE_CASE_OverLine ATT_TABLE_CASE_MfgFlag
// The length is set by the form, and one Get name serves both the string read and the raw read.
#define ATT_TABLE_TEXT_CASE(Class, Set, Get, Reuse, Length) \
  AttTableTextCase(ATT_TABLE_NAME(Class, Set), ps_attrib_table::k##Class, ATT_TABLE_DEF(Class), Reuse, seed++, Length, \
                   [](int e, const ZILKString& v) { return Class::Instance().Set(e, v); }, \
                   ATT_TABLE_GETTER(Class, Get, ZILKString), ATT_TABLE_GETTER(Class, Get, char16_t*))
#define ATT_TABLE_CASE_MfgText(Class, Set, Get, Reuse) ATT_TABLE_TEXT_CASE(Class, Set, Get, Reuse, 40)
#define ATT_TABLE_CASE_Text ATT_TABLE_CASE_MfgText
// 5000 characters instead of 40, so that a long text also has to come back whole through both
// reads.
#define ATT_TABLE_CASE_LongText(Class, Set, Get, Reuse) ATT_TABLE_TEXT_CASE(Class, Set, Get, Reuse, 5000)
// Passes true whatever Reuse says, as the counter form does, and hands over the count and pointer
// separately because the list accessors take both.
#define ATT_TABLE_CASE_List(Class, Set, Get, Reuse) \
  AttTableListCase(ATT_TABLE_NAME(Class, Set), ps_attrib_table::k##Class, ATT_TABLE_DEF(Class), true, seed++, \
                   [](int e, int n, const int* v) { return Class::Instance().Set(e, n, v); }, \
                   [](int e, int& n, int*& v) { return Class::Instance().Get(e, n, v); })
#define ATT_TABLE_CASE_IntegerList ATT_TABLE_CASE_List
// Set, Get and Reuse are ignored here; the function behind it names its accessors and its reuse
// itself.
#define ATT_TABLE_CASE_Colour(Class, Set, Get, Reuse) AttTableColourCase(ATT_TABLE_DEF(Class), seed++)
// One step of the seed is enough for all the texts, because the function multiplies it by ten.
#define ATT_TABLE_CASE_IndexedText(Class, Set, Get, Reuse) AttTableIndexedCase(ATT_TABLE_DEF(Class), seed++)
#define ATT_TABLE_CASE_Note(Class, Set, Get, Reuse) AttTableNoteCase(ATT_TABLE_DEF(Class), seed += 2)
#define ATT_TABLE_CASE_Extremities(Class, Set, Get, Reuse) AttTableExtremitiesCase(ATT_TABLE_DEF(Class), seed++)

// Set and Get are not parameters of this macro, so the literal member names Set and Get are called
// on every manufacturing class. The fixed false marks writes that make a new attribute, which a
// form may override.
#define ATT_TABLE_MFG_ROW(Class, Name, DefClass, Owners, Types, Names, Registration, Source, Lifetime, Form, Field, PublicSet, PublicGet) \
  cases.push_back(ATT_TABLE_CASE_##Form(Class, Set, Get, false));
// Here Set and Get are parameters, because a PMI class can have several accessors with names of
// their own. The fixed true marks writes that take the existing attribute.
#define ATT_TABLE_ACCESSOR_ROW(Class, Form, Field, Set, Get, Visibility, PublicSet, PublicGet) \
  cases.push_back(ATT_TABLE_CASE_##Form(Class, Set, Get, true));
// Goes from a definition to its accessor list by pasting the class name, so each PMI class in the
// table needs a list macro of that name, and one class can add several cases.
#define ATT_TABLE_PMI_ROW(Class, ...) ZILKGENERIC_ACCESSORS_##Class(ATT_TABLE_ACCESSOR_ROW)
// clang-format on

// Every accessor of the table, in table order; the values start from the seed.
inline std::vector<AttTableCase> AttTableCases(int seed) {
  std::vector<AttTableCase> cases;
  // The rows expand to separate push_back statements, so the seed advances in table order and a
  // given start seed always yields the same values. The tests rely on this when they compare sets
  // made from 1 and from 500.
  ZILKGENERIC_MFG_DEFINITIONS(ATT_TABLE_MFG_ROW)
  ZILKGENERIC_PMI_DEFINITIONS(ATT_TABLE_PMI_ROW)
  return cases;
}

// Every class of the table with the definition its singleton holds now (the companion of the PMI
// text included).
struct AttTableClass {
  const Ps_AttribTableEntry* entry;
  // Called when the tag is needed, not stored as a number, because the tag may differ in the next
  // kernel session.
  std::function<int()> def;
};
inline std::vector<AttTableClass> AttTableClasses() {
// Only the class name is used and the other columns fall into the variadic part. The comma at the
// end separates the rows, and a braced list allows it after the last one.
#define ATT_TABLE_CLASS_ROW(Class, ...) {&ps_attrib_table::k##Class, ATT_TABLE_DEF(Class)},
  return {ZILKGENERIC_MFG_DEFINITIONS(ATT_TABLE_CLASS_ROW) ZILKGENERIC_PMI_DEFINITIONS(
      ATT_TABLE_CLASS_ROW) ZILKGENERIC_PMI_COMPANION_DEFINITIONS(ATT_TABLE_CLASS_ROW)};
#undef ATT_TABLE_CLASS_ROW
}

// A started connector with a group holding one face of a body.
class AttTableSession : public TopologySession {
 protected:
  // The body and its group; the group holds the body's face of the given index.
  void Build(int body, size_t faceIndex = 0) {
    body_ = body;
    // A failed ASSERT leaves Build only, not the test that called it; the caller goes on with
    // whatever tags were set so far.
    ASSERT_NE(body_, 0);
    const std::vector<int> faces = List(ZILKMILBodyGetFaces, body_);
    // Checked before the access below, as operator[] does not test the index.
    ASSERT_LT(faceIndex, faces.size());
    face_ = faces[faceIndex];
    // The one face is passed as an array of length 1. The group is what group-owned definitions
    // are written on, so it has to exist before SetAll.
    ASSERT_EQ(ZILKMILGroupCreateFromEntities(body_, zilkmil::kClassGroupClass, 1, &face_, &group_),
              zilkmil::kResultOk);
  }

  // Looks at the members at the time of the call. After a restart a test puts the new tags into
  // body_, face_ and group_, and the old cases then work on the new entities.
  int OwnerFor(const Ps_AttribTableEntry& entry) const {
    switch (AttTableOwnerOf(entry)) {
      case AttTableOwner::kGroup:
        return group_;
      case AttTableOwner::kFace:
        return face_;
      case AttTableOwner::kBody:
        return body_;
    }
    // Reached only for a value outside the three enumerators.
    return 0;
  }

  // Writes every case on its owner; answers whether all writes succeeded.
  bool SetAll(const std::vector<AttTableCase>& cases) const {
    bool all = true;
    for (const AttTableCase& c : cases) {
      // The write is done first and noted afterwards, so a failure is reported by name and the
      // remaining cases are still written.
      const bool set = c.set(OwnerFor(*c.entry));
      EXPECT_TRUE(set) << c.name;
      all = all && set;
    }
    return all;
  }
  void ExpectAll(const std::vector<AttTableCase>& cases, const char* when) const {
    for (const AttTableCase& c : cases) {
      EXPECT_TRUE(c.check(OwnerFor(*c.entry))) << c.name << " " << when;
    }
  }

  // The groups the body owns (read from the kernel's store dump, which names each group's owner).
  std::vector<int> GroupsOf(int body) const {
    std::vector<int> groups;
    int partition = 0;
    EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
    std::istringstream dump(zilkmil::test::DumpPartition(partition));
    // The space at the end closes the number: without it, body 12 would also match the groups of
    // body 123.
    const std::string owner = "group owner=" + std::to_string(body) + " ";
    for (std::string line; std::getline(dump, line);) {
      if (line.find(owner) == std::string::npos) continue;
      // std::stoi reads the number at the start of the line and stops at the first other
      // character, so this relies on each group line beginning with the group's tag. A line
      // without a leading number would throw.
      groups.push_back(std::stoi(line));
    }
    return groups;
  }

  // 0 stands for no entity until Build or a test fills these in. The tags belong to one kernel
  // session and must be set again after a restart.
  int body_ = 0, face_ = 0, group_ = 0;
};

// An absolute path to a sample part of the Open CASCADE data files, so the tests that import it
// need those files installed at this place.
inline const char* AttTableBottomModel() {
  return "/usr/share/opencascade/data/occ/Bottom.brep";
}
