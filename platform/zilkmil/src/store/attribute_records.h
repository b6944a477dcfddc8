// Attribute definition and attribute records (extension point for the attribute functions).
#pragma once

#include <string>
#include <vector>

#include "store/entity.h"
#include "zilkmil/zilkmil_options.h"

namespace zilkmil::store {

struct AttribDef : EntityOf<AttribDef> {
  AttribDef() : EntityOf(kClassAttribDef) {}
  std::string name;
  int def_class = kAttribDefClassSingle;
  std::vector<int> owner_classes;
  std::vector<int> field_types;
  std::vector<std::string> field_names;
  ZILKMILAttribDefCallbackFunctions callbacks;
  ZILKMILAttribDefCallbackFlags callback_flags;
  bool session_only = false;  // its attributes are never written to a file nor read from one
  void DumpFields(std::ostream& out) const override;
};

// One field's values; only the vector matching the field type is used.
struct AttribField {
  std::vector<int> integers;
  std::vector<double> doubles;  // doubles, and vectors / axes as 3 / 6 doubles each
  std::string text;             // narrow string
  std::u16string utext;         // Unicode string
  std::vector<void*> pointers;  // never written to a file
  bool written = false;         // a field never written fails to read
};

struct Attribute : EntityOf<Attribute> {
  Attribute() : EntityOf(kClassAttribute) {}
  int owner = 0;
  int def = 0;
  std::vector<AttribField> fields;
  void DumpFields(std::ostream& out) const override;
};

}  // namespace zilkmil::store
