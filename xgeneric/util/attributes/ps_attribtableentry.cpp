// The registration records built from the attribute table.
#include "util/attributes/ps_attribtableentry.h"

#include <iterator>

#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_codes.h"

namespace {

// Counts the names ahead of the first null. The table macro appends a null to each list, so two
// names give an array of three and a count of 2, and a list that begins with a null gives 0. The
// bound on N keeps the scan inside the array.
template <size_t N>
constexpr int NameCount(const char* const (&names)[N]) {
  int n = 0;
  while (n < static_cast<int>(N) && names[n] != nullptr) ++n;
  return n;
}

}  // namespace

// Turns one table row into three constant arrays and the entry that points at them. The arrays
// have static storage, so the entry's pointers stay valid for the whole program. The owner and
// field counts are taken from the arrays themselves and follow any edit of a row. Class is pasted
// into every identifier, so it must be unique across the tables; a Registration of Silent becomes
// Ps_AttribForm::kSilent.
#define PS_ATTRIB_TABLE_DEFINE(Class, Name, DefClass, Owners, Types, Names, Registration, Source, \
                               Lifetime)                                                          \
  namespace {                                                                                     \
  constexpr int kOwners##Class[] = {ZILKGENERIC_LIST Owners};                                     \
  constexpr ZILKMILAttbFieldTypeEnm kTypes##Class[] = {ZILKGENERIC_LIST Types};                   \
  constexpr const char* kNames##Class[] = {ZILKGENERIC_LIST Names, nullptr};                      \
  }                                                                                               \
  const Ps_AttribTableEntry ps_attrib_table::k##Class = {                                         \
      #Class,         Name,                                                                       \
      DefClass,       std::size(kOwners##Class),                                                  \
      kOwners##Class, std::size(kTypes##Class),                                                   \
      kTypes##Class,  NameCount(kNames##Class),                                                   \
      kNames##Class,  Ps_AttribForm::k##Registration,                                             \
      Source};
// Manufacturing rows carry four more columns, which play no part in registration. Dropping them
// here lets both row shapes produce the same kind of entry.
#define PS_ATTRIB_TABLE_DEFINE_MFG(Class, Name, DefClass, Owners, Types, Names, Registration, \
                                   Source, Lifetime, Form, Field, PublicSet, PublicGet)       \
  PS_ATTRIB_TABLE_DEFINE(Class, Name, DefClass, Owners, Types, Names, Registration, Source,   \
                         Lifetime)

ZILKGENERIC_MFG_DEFINITIONS(PS_ATTRIB_TABLE_DEFINE_MFG)
ZILKGENERIC_PMI_DEFINITIONS(PS_ATTRIB_TABLE_DEFINE)
ZILKGENERIC_PMI_COMPANION_DEFINITIONS(PS_ATTRIB_TABLE_DEFINE)

const std::vector<const Ps_AttribTableEntry*>& Ps_AttribTable() {
// Only the class is needed to form the address; the variadic part swallows the other columns, so
// one macro fits rows of 9 and of 13.
#define PS_ATTRIB_TABLE_ADDRESS(Class, ...) &ps_attrib_table::k##Class,
  // Built on the first call and kept afterwards. It holds the addresses of the entries, not
  // copies.
  static const std::vector<const Ps_AttribTableEntry*> table = {
      ZILKGENERIC_MFG_DEFINITIONS(PS_ATTRIB_TABLE_ADDRESS)
          ZILKGENERIC_PMI_DEFINITIONS(PS_ATTRIB_TABLE_ADDRESS)
              ZILKGENERIC_PMI_COMPANION_DEFINITIONS(PS_ATTRIB_TABLE_ADDRESS)};
#undef PS_ATTRIB_TABLE_ADDRESS
  return table;
}

// Follows the same steps as Ps_AttribDefUtil::FindOrRegister, but fills the kernel's description
// from the entry, and looks the name up first so that a known definition is not created again.
int Ps_AttribTableResolve(const Ps_AttribTableEntry& entry) {
  const int found = Ps_AttribDefUtil::Find(entry.name);
  if (found != 0) return found;
  int tag = 0;
  ZILKMILResult result = zilkmil::kResultOk;
  // Field names fit only the second description type, so their presence picks the creating call.
  // The number of names is not passed on; the kernel gets just the array.
  if (entry.nNames > 0) {
    ZILKMILAttribDef2ndDef description;
    description.name = entry.name;
    description.def_class = entry.defClass;
    description.n_owner_types = entry.nOwners;
    description.owner_types = entry.owners;
    description.n_fields = entry.nFields;
    description.field_types = entry.types;
    description.field_names = entry.names;
    result = ZILKMILCreateAttribDef_2(&description, &tag);
  } else {
    ZILKMILAttribDefnDef description;
    description.name = entry.name;
    description.def_class = entry.defClass;
    description.n_owner_types = entry.nOwners;
    description.owner_types = entry.owners;
    description.n_fields = entry.nFields;
    description.field_types = entry.types;
    result = ZILKMILCreateAttribDef(&description, &tag);
  }
  if (entry.registration != Ps_AttribForm::kAsserting) return tag;
  // "Exists" is let through along with success, and the tag is then returned as the call left it,
  // starting from 0.
  if (result != zilkmil::kResultOk && result != zilkmil::kResultAttribDefExists) {
    Gk_ErrMgr::checkAbort();
    // The file reported is the entry's own source rather than this one, while the line number is
    // still taken from here.
    Gk_ErrMgr::doAssert(entry.source, __LINE__);
    return 0;
  }
  return tag;
}
