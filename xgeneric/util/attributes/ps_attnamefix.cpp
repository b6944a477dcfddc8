// The name-character fix of names and aliases.
#include "util/attributes/ps_attnamefix.h"

#include <string>
#include <string_view>

#include "gk/gk_option.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_environment.h"
#include "zilkbase/zilk_message_event.h"

namespace {
constexpr wchar_t kInvalid[] = L"*/\\?:\"<>|";
}  // namespace

bool Ps_AttNameFix::Applies() {
  bool disabled = false;
  if (ZILKEnvironment::GetVariable(ZILKString(L"DisableAttributeNamesFix"), disabled).IsSuccess()) {
    return !disabled;
  }
  const Gk_Option* option = Ps_OptionDoc::DisableAttributeNamesFix;
  if (option == nullptr || option->GetValue(disabled).IsFailure()) return true;
  return !disabled;
}

ZILKString Ps_AttNameFix::Replace(const ZILKString& name) {
  std::wstring text(name.GetWideChars(), name.Length());
  for (wchar_t& c : text) {
    if (std::wstring_view(kInvalid).find(c) != std::wstring_view::npos) c = L'_';
  }
  return ZILKString(text.c_str(), text.size());
}

ZILKString Ps_AttNameFix::Apply(const ZILKString& name) {
  if (name.IsEmpty() || !Applies()) return name;
  const ZILKString fixed = Replace(name);
  if (fixed == name) return fixed;
  // Built from the texts themselves, so that a name of any length and encoding reaches the
  // warning whole.
  ZILKWarningEvent::Fire(ZILKString(L"Invalid character in Name attribute, changed from ") + name +
                         ZILKString(L" to ") + fixed);
  return fixed;
}
