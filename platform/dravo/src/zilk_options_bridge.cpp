// Option names of representations mapped onto the option registry.
#include "zilk_options_bridge.h"

#include "dravo/zilk_document_utils.h"
#include "gk/gk_optiondoc.h"

namespace zilk_options_bridge {

std::wstring RegistryKey(ZILKDocument* document, const ZILKString& name) {
  const std::wstring text = name.GetWideChars();
  if (!text.empty() && text[0] == L'/') return text;
  const char* system = ZILKDocumentUtils::GetXType(document);
  if (system == nullptr || text.empty()) return std::wstring();
  std::wstring key = L"/";
  for (const char* c = system; *c; ++c) key += static_cast<wchar_t>(*c);
  return key + L"/" + text;
}

ZILPResult SetRegistered(const std::wstring& key, const ZILKValue& value) {
  if (key.empty()) return zilk_result::kSuccess;
  Gk_Option* option = Gk_OptionDoc::fetchOption(key.c_str());
  if (option == nullptr) return zilk_result::kSuccess;
  switch (value.GetType()) {
    case ZILKValue::Type::kBool: {
      bool b = false;
      return value.GetValue(b).IsSuccess() ? option->SetValue(b)
                                           : ZILPResult(zilk_result::kInvalidValue);
    }
    case ZILKValue::Type::kInt: {
      int i = 0;
      if (value.GetValue(i).IsFailure()) return zilk_result::kInvalidValue;
      // A whole number may set a real option ("GenericFileUnitValue" given as 1000) and a flag
      // (0 is off, anything else on), as users write flags in option files.
      switch (option->GetType()) {
        case Gk_Option::Type::kDouble:
          return option->SetValue(double(i));
        case Gk_Option::Type::kBool:
          return option->SetValue(i != 0);
        default:
          return option->SetValue(i);
      }
    }
    case ZILKValue::Type::kDouble: {
      double d = 0;
      return value.GetValue(d).IsSuccess() ? option->SetValue(d)
                                           : ZILPResult(zilk_result::kInvalidValue);
    }
    default:
      return zilk_result::kInvalidValue;  // the registry holds no texts
  }
}

}  // namespace zilk_options_bridge
