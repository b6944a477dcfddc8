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

// The variable's text without the blanks around it, or the reason there is none.
ZILPResult TrimmedRaw(const ZILKString& name, std::string& text) {
  std::string raw;
  const ZILPResult r = Raw(name, raw);
  if (r.IsSuccess()) text = Trimmed(raw);
  return r;
}

template <size_t N>
bool IsOneOf(const std::string& text, const char* const (&words)[N]) {
  for (const char* word : words)
    if (strcasecmp(text.c_str(), word) == 0) return true;
  return false;
}

// A number read by parse (strtol, strtod), which must take the whole trimmed text without a range
// error and give a value that fits.
template <class T, class Parse, class Fits>
ZILPResult ReadNumber(const ZILKString& name, T& value, Parse parse, Fits fits) {
  std::string t;
  const ZILPResult r = TrimmedRaw(name, t);
  if (r.IsFailure()) return r;
  if (t.empty()) return zilk_result::kInvalidValue;
  errno = 0;
  char* end = nullptr;
  const auto parsed = parse(t.c_str(), &end);
  if (errno != 0 || *end != '\0' || !fits(parsed)) return zilk_result::kInvalidValue;
  value = static_cast<T>(parsed);
  return zilk_result::kSuccess;
}
}  // namespace

ZILPResult ZILKEnvironment::GetVariable(const ZILKString& name, ZILKString& value) {
  std::string text;
  const ZILPResult r = Raw(name, text);
  if (r.IsSuccess()) value = ZILKString(text.c_str());
  return r;
}

ZILPResult ZILKEnvironment::GetVariable(const ZILKString& name, bool& value) {
  std::string t;
  const ZILPResult r = TrimmedRaw(name, t);
  if (r.IsFailure()) return r;
  static const char* const kTrue[] = {"1", "true", "yes", "on"};
  static const char* const kFalse[] = {"0", "false", "no", "off"};
  if (IsOneOf(t, kTrue)) {
    value = true;
    return zilk_result::kSuccess;
  }
  if (IsOneOf(t, kFalse)) {
    value = false;
    return zilk_result::kSuccess;
  }
  return zilk_result::kInvalidValue;
}

ZILPResult ZILKEnvironment::GetVariable(const ZILKString& name, int& value) {
  return ReadNumber(
      name, value, [](const char* text, char** end) { return std::strtol(text, end, 10); },
      [](long parsed) { return parsed >= INT_MIN && parsed <= INT_MAX; });
}

ZILPResult ZILKEnvironment::GetVariable(const ZILKString& name, double& value) {
  return ReadNumber(
      name, value, [](const char* text, char** end) { return std::strtod(text, end); },
      [](double parsed) { return std::isfinite(parsed); });
}
