// The registration records of the table's attribute definitions (xgeneric/ps_attribtable.h): one
// entry per definition, found by its class, and the finding or registering of a definition from
// its entry.
#pragma once

#include <vector>

#include "util/attributes/ps_attribdefutil.h"
#include "xgeneric/ps_attribtable.h"
#include "zilkmil/zilkmil_options.h"

struct Ps_AttribTableEntry {
  const char* singleton;  // the class that owns the definition
  const char* name;
  ZILKMILAttbDefnClassEnm defClass;
  int nOwners;
  const int* owners;
  int nFields;
  const ZILKMILAttbFieldTypeEnm* types;
  int nNames;                // 0 for a plain definition
  const char* const* names;  // null-terminated
  Ps_AttribForm registration;
  const char* source;  // reported by an asserting registration
};

// One entry per definition, named k<Class>.
namespace ps_attrib_table {
#define PS_ATTRIB_TABLE_DECLARE(Class, ...) extern const Ps_AttribTableEntry k##Class;
ZILKGENERIC_MFG_DEFINITIONS(PS_ATTRIB_TABLE_DECLARE)
ZILKGENERIC_PMI_DEFINITIONS(PS_ATTRIB_TABLE_DECLARE)
ZILKGENERIC_PMI_COMPANION_DEFINITIONS(PS_ATTRIB_TABLE_DECLARE)
#undef PS_ATTRIB_TABLE_DECLARE
}  // namespace ps_attrib_table

// Every entry, manufacturing first, in table order.
const std::vector<const Ps_AttribTableEntry*>& Ps_AttribTable();

// The definition's tag: looked up by name, else registered from the entry (in the named-field
// form when it has names). Silent: whatever tag the kernel wrote. Asserting: a failure other than
// "exists" is reported to the error manager at the entry's source, and 0 answered.
int Ps_AttribTableResolve(const Ps_AttribTableEntry& entry);
