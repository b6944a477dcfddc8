// The command's user options.
#include "user_options.h"

#include <cerrno>
#include <cstdlib>

#include "xgeneric/xgeneric_entrypoints.h"

namespace {

// Turns "-o Name=Value" texts into typed options and checks them against the kinds the connector
// reports. ParseUserOption guesses a type from the spelling alone, trying boolean, then integer,
// then real, then text. CheckUserOptions later compares that guess with the kind looked up by
// name, so parsing must come first. Both report failure by returning false with a sentence in
// `why`.
bool WholeNumber(const std::string& text, int& value) {
  errno = 0;
  char* end = nullptr;
  const long read = std::strtol(text.c_str(), &end, 10);
  // The end checks refuse empty text and trailing characters, so "12mm" fails. The range test
  // matters where long is wider than int: 2147483648 fails here and ParseUserOption then reads it
  // as a real.
  if (errno != 0 || end == text.c_str() || *end != '\0' || read < -2147483647L ||
      read > 2147483647L) {
    return false;
  }
  value = static_cast<int>(read);
  return true;
}

bool RealNumber(const std::string& text, double& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end != text.c_str() && *end == '\0';
}

}  // namespace

bool ParseUserOption(const std::string& text, UserOption& option, std::string& why) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos) {
    why = "the option '" + text + "' has no '=' (use -o Name=Value)";
    return false;
  }
  // Only the first '=' splits, so "A=b=c" gives the name "A" and the value "b=c".
  option.name = text.substr(0, equals);
  const std::string value = text.substr(equals + 1);
  option.text = value;
  if (option.name.empty()) {
    why = "the option '" + text + "' has no name (use -o Name=Value)";
    return false;
  }
  if (value.empty()) {
    why = "the option '" + option.name + "' has no value (use -o Name=Value)";
    return false;
  }
  int whole = 0;
  double real = 0.0;
  // Order decides the type: "5" would also parse as a real, so the integer test must precede it.
  if (value == "true" || value == "false") {
    option.value = ZILKValue(value == "true");
  } else if (WholeNumber(value, whole)) {
    option.value = ZILKValue(whole);
  } else if (RealNumber(value, real)) {
    option.value = ZILKValue(real);
  } else {
    option.value = ZILKValue(value.c_str());
  }
  return true;
}

// Stops at the first bad option; whole numbers before it may already have become reals in the
// caller's vector.
bool CheckUserOptions(std::vector<UserOption>& options, bool import, std::string& why) {
  for (UserOption& option : options) {
    const int kind = XGenericUserOptionKind(option.name.c_str(), import ? 1 : 0);
    const ZILKValue::Type type = option.value.GetType();
    bool taken = true;
    const char* wanted = "";
    switch (kind) {
      case kXGenericOptionUnknown:
        why = "the option '" + option.name + "' is none the " + (import ? "import" : "export") +
              " takes";
        return false;
      case kXGenericOptionBool:
        taken = type == ZILKValue::Type::kBool;
        wanted = "true or false";
        break;
      case kXGenericOptionInteger:
        taken = type == ZILKValue::Type::kInt;
        wanted = "a whole number";
        break;
      case kXGenericOptionNumber:
        taken = type == ZILKValue::Type::kInt || type == ZILKValue::Type::kDouble;
        wanted = "a number";
        if (type == ZILKValue::Type::kInt) {
          int whole = 0;
          // An integer value answers its integer.
          static_cast<void>(option.value.GetValue(whole));
          option.value = ZILKValue(static_cast<double>(whole));
        }
        break;
      // Other kinds leave `taken` true, so the value passes unchanged.
      default:
        break;
    }
    if (!taken) {
      why = "the option '" + option.name + "' takes " + wanted + ", not '" + option.text + "'";
      return false;
    }
  }
  return true;
}

std::vector<UserOption> ImportDefaultOptions() {
  return {{"TranslateAttributes", ZILKValue(true), "true"},
          {"TranslateLayersAndFilters", ZILKValue(true), "true"}};
}
