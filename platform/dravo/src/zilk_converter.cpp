// ZILKConverter: options, representation types and context of one translation.
#include "dravo/zilk_converter.h"

#include <cmath>

#include "dravo/zilk_document_factory.h"

// Holds the settings of one translation: scale factor, representation types, assembly context and
// two sets of options. SetOption fills the defaults, while AddUserOption and AppendUserOptions
// fill the user's set, which GetUserOption searches first. The factory and the assembly context
// are borrowed pointers that the destructor clears but does not delete.
ZILKConverter::ZILKConverter() : factory_(&ZILKDocumentFactory::GetInstance()) {}

ZILKConverter::ZILKConverter(ZILKAssemblyContext* assemblyContext) : ZILKConverter() {
  assemblyContext_ = assemblyContext;
}

ZILKConverter::~ZILKConverter() {
  assemblyContext_ = nullptr;
  factory_ = nullptr;
}

ZILPResult ZILKConverter::SetScaleFactor(double factor) {
  // Written as a negation so that NaN, for which every comparison is false, is refused along with
  // zero and negatives; isfinite then stops infinity. A refused factor leaves the old one in
  // place.
  if (!(factor > 0.0) || !std::isfinite(factor)) return zilk_result::kInvalidValue;
  scaleFactor_ = factor;
  return zilk_result::kSuccess;
}

ZILPResult ZILKConverter::SetRepresentations(const ZILKRepTypes& types) {
  representations_ = types;
  return zilk_result::kSuccess;
}

ZILPResult ZILKConverter::SetOption(const ZILKString& name, const ZILKValue& value) {
  return defaults_.AddOption(name, value);
}

ZILPResult ZILKConverter::AddUserOption(const ZILKString& name, const ZILKValue& value) {
  return userOptions_.AddOption(name, value);
}

ZILPResult ZILKConverter::AppendUserOptions(ZILKOptions& options) {
  ZILPResult result;
  ZILKOption* option = nullptr;
  // Restarts the enumeration kept inside options, so a caller must not be in the middle of
  // enumerating the same object.
  options.InitEnumeration();
  while (options.GetNext(option)) {
    if (option == nullptr) continue;
    ZILKValue value;
    // An option whose value cannot be read is left out without making the whole call fail.
    if (option->GetValue(value).IsSuccess())
      result &= userOptions_.AddOption(option->GetName(), value);
  }
  return result;
}

ZILPResult ZILKConverter::GetUserOption(const ZILKString& name, ZILKOption*& option) {
  option = nullptr;
  if (userOptions_.GetOption(name, option).IsSuccess() && option) return zilk_result::kSuccess;
  if (defaults_.GetOption(name, option).IsSuccess() && option) return zilk_result::kSuccess;
  // A failed lookup may have written to option, so it is cleared again before kNotFound is
  // returned.
  option = nullptr;
  return zilk_result::kNotFound;
}
