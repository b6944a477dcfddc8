// The options the attribute transfer reads, each false while it is not registered or cannot be
// read (the registered default of all three).
#pragma once

class Ps_AttribTransferOptions {
 public:
  // "/XGeneric/EnableWideCharacter": texts go to the Unicode attributes.
  static bool WideCharacters();
  // "/XGeneric/OverrideFaceColorWithBodyColor": a body's colour also covers coloured faces.
  static bool OverrideFaceColor();
  // "/XGeneric/TranslateOldOrvoGenericAttributes": the older display attributes are written too.
  static bool OlderAttributes();
};
