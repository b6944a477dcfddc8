// Environment variables read as text, booleans and numbers, with strict parsing.
#include "zilkbase/zilk_environment.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// The variable's raw text, or the reason there is none.
ZILPResult Raw(const ZILKString& name, std::string& text) {
  if (name.IsEmpty() || name.Find(L'=') >= 0 || name.Find(L'\0') >= 0) {
    return zilk_result::kNullArgument;
  }
  const ZILKStringAsciiCharUtil narrow(name, true);
  const char* value = std::getenv(narrow.GetChars());
  if (value == nullptr) return zilk_result::kFailure;
  text = value;
  return zilk_result::kSuccess;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}
}  // namespace

ZILPResult ZILKEnvironment::GetVariable(const ZILKString& name, ZILKString& value) {
  std::string text;
  const ZILPResult r = Raw(name, text);
  if (r.IsSuccess()) value = ZILKString(text.c_str());
  return r;
}

ZILPResult ZILKEnvironment::GetVariable(const ZILKString& name, bool& value) {
  std::string text;
  const ZILPResult r = Raw(name, text);
  if (r.IsFailure()) return r;
  const std::string t = Trimmed(text);
  static const char* const kTrue[] = {"1", "true", "yes", "on"};
  static const char* const kFalse[] = {"0", "false", "no", "off"};
  for (const char* word : kTrue) {
    if (strcasecmp(t.c_str(), word) == 0) {
      value = true;
      return zilk_result::kSuccess;
    }
  }
  for (const char* word : kFalse) {
    if (strcasecmp(t.c_str(), word) == 0) {
      value = false;
      return zilk_result::kSuccess;
    }
  }
  return zilk_result::kInvalidValue;
}

ZILPResult ZILKEnvironment::GetVariable(const ZILKString& name, int& value) {
  std::string text;
  const ZILPResult r = Raw(name, text);
  if (r.IsFailure()) return r;
  const std::string t = Trimmed(text);
  if (t.empty()) return zilk_result::kInvalidValue;
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(t.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) {
    return zilk_result::kInvalidValue;
  }
  value = static_cast<int>(parsed);
  return zilk_result::kSuccess;
}

ZILPResult ZILKEnvironment::GetVariable(const ZILKString& name, double& value) {
  std::string text;
  const ZILPResult r = Raw(name, text);
  if (r.IsFailure()) return r;
  const std::string t = Trimmed(text);
  if (t.empty()) return zilk_result::kInvalidValue;
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(t.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return zilk_result::kInvalidValue;
  value = parsed;
  return zilk_result::kSuccess;
}
