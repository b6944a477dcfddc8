// Texts of an XCAF document as the toolkit's strings.
#include "xcaf/peer_xcaf_names.h"

#include <TDataStd_Name.hxx>

ZILKString PeerXcafText(const TCollection_ExtendedString& text) {
  // The engine's wide text is UTF-16, as the toolkit's string takes it.
  static_assert(sizeof(Standard_ExtCharacter) == sizeof(char16_t), "UTF-16 code units");
  return ZILKString(reinterpret_cast<const char16_t*>(text.ToExtString()));
}

bool PeerXcafName(const TDF_Label& label, ZILKString& name) {
  Handle(TDataStd_Name) attribute;
  if (label.IsNull() || !label.FindAttribute(TDataStd_Name::GetID(), attribute)) return false;
  name = PeerXcafText(attribute->Get());
  return true;
}
