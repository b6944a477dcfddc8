// Texts of an XCAF document as the toolkit's strings.
#pragma once

#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>

#include "zilkbase/zilk_string.h"

ZILKString PeerXcafText(const TCollection_ExtendedString& text);
// The label's name; false, `name` untouched, when it has none.
bool PeerXcafName(const TDF_Label& label, ZILKString& name);
