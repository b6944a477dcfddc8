// How an option set on a representation reaches the option registry that connectors read.
#pragma once

#include <string>

#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_value.h"
#include "zilkbase/zilp_result.h"

class ZILKDocument;

namespace zilk_options_bridge {

// The registry key of an option name: the name itself when it starts with '/', else the name
// below the document's system ("/XGeneric/" + name). Empty when the system is not known.
std::wstring RegistryKey(ZILKDocument* document, const ZILKString& name);

// Gives the registered option of that key the value. Success when nothing is registered under
// the key (the caller keeps the value itself); kInvalidValue when the types do not match.
[[nodiscard]] ZILPResult SetRegistered(const std::wstring& key, const ZILKValue& value);

}  // namespace zilk_options_bridge
