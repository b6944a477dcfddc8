// The command's user options.
#include "user_options.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool WholeNumber(const std::string& text, int& value) {
  errno = 0;
  char* end = nullptr;
  const long read = std::strtol(text.c_str(), &end, 10);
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
  option.name = text.substr(0, equals);
  const std::string value = text.substr(equals + 1);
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

std::vector<UserOption> ImportDefaultOptions() {
  return {{"TranslateAttributes", ZILKValue(true)}, {"TranslateLayersAndFilters", ZILKValue(true)}};
}
