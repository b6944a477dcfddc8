// Option reads of the attribute transfer.
#include "util/attributes/ps_attribtransferoptions.h"

#include "gk/gk_option.h"
#include "util/ps_optiondoc.h"

namespace {
bool ReadFlag(const Gk_Option* option) {
  bool value = false;
  // The null test comes first, as an unregistered option has no object to ask. After a failed read
  // value is ignored, even if GetValue changed it.
  if (option == nullptr || option->GetValue(value).IsFailure()) return false;
  return value;
}
}  // namespace

bool Ps_AttribTransferOptions::WideCharacters() {
  return ReadFlag(Ps_OptionDoc::EnableWideCharacter);
}

bool Ps_AttribTransferOptions::OverrideFaceColor() {
  return ReadFlag(Ps_OptionDoc::OverrideFaceColorWithBodyColor);
}

// A transfer run reads this once, when it is constructed, and keeps the answer for its whole
// length.
bool Ps_AttribTransferOptions::OlderAttributes() {
  return ReadFlag(Ps_OptionDoc::TranslateOldOrvoGenericAttributes);
}
