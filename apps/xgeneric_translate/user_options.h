// The user options of a translation given on the command line as "-o Name=Value": their parsing,
// and the ones an import takes unless the user says otherwise.
#pragma once

#include <string>
#include <vector>

#include "zilkbase/zilk_value.h"

struct UserOption {
  std::string name;
  ZILKValue value;
  std::string text;  // the value as given
};

// Reads "Name=Value": "true" and "false" are booleans, a whole number an integer, another number
// a real, anything else text. False, with `why` in words, for a text without '=', with an empty
// name or an empty value.
bool ParseUserOption(const std::string& text, UserOption& option, std::string& why);

// Checks the user's options against the connector's for an import (`import`) or an export: false,
// with `why` naming the option in words, for a name the translation takes no option by or a value
// of another kind than the option's; a whole number given to an option of any number is handed
// over as a real (the option reads a real only).
bool CheckUserOptions(std::vector<UserOption>& options, bool import, std::string& why);

// The options an import passes before the user's own, so that a user's "-o" overrides them:
// attributes (names, colours) and layers come through.
std::vector<UserOption> ImportDefaultOptions();
